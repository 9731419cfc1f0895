// Owner-drawn controls: a native window the program paints itself, with a logical canvas that
// may be larger than the window and two scroll bars that come and go with it, paint, mouse,
// key and wheel events routed to virtual operations, and in-place editing through a small edit
// field laid over a cell, opened at once or after a delay.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "base/qen_timer.h"
#include "toolkit/edit_controls.h"
#include "toolkit/slider_control.h"

class qenOwnerDrawControl;

// Bits of the scroll flag word.
enum : uint32_t {
    kODAutoHideVert = 1u << 0,   // hide the vertical bar when the canvas fits
    kODAutoHideHorz = 1u << 1,
    kODNeverVert = 1u << 23,
    kODVertShown = 1u << 24,
    kODVertNeeded = 1u << 25,    // the bar is enabled
    kODNeverHorz = 1u << 29,
    kODHorzShown = 1u << 30,
    kODHorzNeeded = 1u << 31,
};

// The thickness of a scroll bar in the layout arithmetic.
constexpr int32_t kODBarSize = 16;
// Ids below the owner's high word of the scroll bars and the edit field.
constexpr int32_t kODVertBarId = 1000, kODHorzBarId = 1001, kODEditId = 1002;

// The canvas the subclass draws on, in pixels, with the line steps of its scroll bars.
struct ODCanvasSize {
    int32_t width = 0;
    int32_t height = 0;
    int32_t vertLine = 0;
    int32_t horzLine = 0;
};

// A scroll bar that scrolls its owner. Its range and positions are 32-bit: the bar reads the
// thumb through the scroll information's track position.
class qenODSliderControl : public qenSliderControl {
public:
    qenODSliderControl(qenOwnerDrawControl* owner, int32_t id, bool vertical);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    void SetRange32(int32_t minimum, int32_t maximum);
    int32_t GetMin32() const { return min_; }
    int32_t GetMax32() const { return max_; }
    // Clamped into the range.
    void SetPos32(int32_t position);
    int32_t GetPos32() const;
    // Applied only when below the number of positions.
    bool SetLineStep32(int32_t step);
    bool SetPageStep32(int32_t step);
    int32_t GetLineStep32() const { return line_; }
    int32_t GetPageStep32() const { return page_; }
    bool IsVertical() const { return vertical_; }

private:
    qenOwnerDrawControl* owner_;
    bool vertical_;
    int32_t min_ = 0, max_ = 0, line_ = 1, page_ = 1;
};

// The in-place edit field of an owner-drawn control.
class qenIPEditControl : public qenEditControl {
public:
    explicit qenIPEditControl(qenOwnerDrawControl* owner);
    // The dialog deletes its controls last made first, so the field usually goes before its
    // owner: each tells the other when it goes.
    ~qenIPEditControl() override;
    void ForgetOwner() { owner_ = nullptr; }
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

private:
    qenOwnerDrawControl* owner_;
};

// The one-shot timer of a delayed edit.
class qenIPETimer : public qenTimer {
public:
    qenIPETimer();
    void Notify(int32_t code) override;
    void Start(qenOwnerDrawControl* owner);

private:
    qenOwnerDrawControl* owner_ = nullptr;
};

class qenOwnerDrawControl : public qenControl {
public:
    // Rectangle right and bottom inclusive.
    qenOwnerDrawControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text, const Rect16& rect);
    ~qenOwnerDrawControl() override;

    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    void OnGetRect(Rect16* rect, int16_t mapped) override;
    void BeforeSetRect(Rect16* rect, int16_t flag, int16_t clientFlag) override;
    void AfterSetRect(const Rect16* rect, int16_t flag, int16_t clientFlag) override;
    void BeforeResize(Size16* size) override;
    void AfterResize(const Size16* size) override;
    void AfterShow(int16_t show) override;
    void AfterEnable(int16_t enable) override;

    // ---- what subclasses give ----
    virtual void OnPaint(qenDialog* dialog, qenEvent* event) { event->handled = 1; }
    virtual void OnMouseMove(qenDialog* dialog, qenEvent* event) { event->handled = 1; }
    virtual void OnMouseButton(qenDialog* dialog, qenEvent* event) { event->handled = 1; }
    virtual void OnKey(qenDialog* dialog, qenEvent* event) { event->handled = 1; }
    virtual void OnWheel(qenDialog* dialog, qenEvent* event) {}
    // Where the edit field goes (control client coordinates, right and bottom inclusive).
    virtual bool GetEditRect(Rect16* rect) { return false; }
    virtual int32_t GetEditTextLimit() { return 256; }
    virtual bool GetEditText(char* buffer, int32_t length);
    virtual void OnBeginEdit() {}
    // The base beeps and refuses.
    virtual bool ApplyEditText(const char* text);
    virtual void OnEndEdit() {}
    virtual bool GetCanvasSize(ODCanvasSize* size) { return false; }

    // ---- size and scrolling ----
    using qenUserObj::SetSize;
    // Ignored unless both are positive; recomputes the scroll flags.
    int16_t SetSize(int32_t width, int32_t height);
    bool UpdateScrollFlags();
    // Answers whether the control has a scroll bar.
    bool UpdateScrollBars(bool recompute);
    int32_t ScrollVertTo(int32_t position);
    int32_t ScrollHorzTo(int32_t position);
    int32_t GetVertPos() const { return vertPos_; }
    int32_t GetHorzPos() const { return horzPos_; }
    qenODSliderControl* GetVertBar() const { return vertBar_; }
    qenODSliderControl* GetHorzBar() const { return horzBar_; }
    uint32_t& GetScrollFlags() { return scrollFlags_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    // The control's full rectangle less the shown bars (dialog coordinates, right and bottom
    // exclusive).
    bool GetContentRect(Rect16* rect);

    // ---- in-place editing ----
    bool BeginInPlaceEdit(bool delayed);
    bool EndInPlaceEdit(bool apply);
    qenIPEditControl* GetInPlaceEdit(bool* active) const {
        if (active)
            *active = editing_;
        return edit_;
    }
    bool IsEditing() const { return editing_; }
    // Called by the field as it is deleted.
    void ForgetInPlaceEdit(const qenIPEditControl* edit) {
        if (edit_ == edit)
            edit_ = nullptr;
    }
    void SetEditDelay(int32_t tenths) { editDelay_ = tenths; }
    int32_t GetEditDelay() const { return editDelay_; }
    qenIPETimer* GetEditTimer() const { return timer_; }

    // ---- painting ----
    RGB8 SetBackColor(const RGB8& colour);
    RGB8 GetBackColor() const { return backColour_; }
    void Repaint(bool erase);
    void InvalidateRect(const Rect16& rect, bool erase);
    // The native window's client rectangle (right and bottom exclusive).
    bool GetClientRect(Rect16* rect) const;

private:
    void PlaceBars();

    int32_t width_ = 0, height_ = 0;
    int32_t vertPos_ = 0, horzPos_ = 0;
    qenODSliderControl* vertBar_ = nullptr;
    qenODSliderControl* horzBar_ = nullptr;
    qenIPETimer* timer_ = nullptr;
    int32_t editDelay_ = 8;
    uint32_t scrollFlags_ = 0;
    qenIPEditControl* edit_ = nullptr;
    bool editing_ = false;
    int16_t savedCollapse_ = -1;
    RGB8 backColour_{0, 0, 0};
};
