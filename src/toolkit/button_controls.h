// Push buttons and radio buttons of the toolkit. A push button's click reaches the dialog as
// event 1280. Radio buttons may be joined into a radio set, which keeps the chosen id of its
// buttons and shows none checked when the values it collected differ. Drawn buttons paint their
// own face: the bitmap button (a palette-style cell with a picture) and the frame button of the
// tolerance dialog (a preview of a feature-control frame).
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/qen_control.h"

// Button style bits: a bitmap button and an owner-drawn one.
constexpr uint32_t kBtnBitmap = 0x2;
constexpr uint32_t kBtnOwnerDrawn = 0x4;
constexpr uint32_t kBtnDrawnBits = kBtnBitmap | kBtnOwnerDrawn;
// The pressed and the raised palette cell.
constexpr uint32_t kCellLookPressed = 140;
constexpr uint32_t kCellLookRaised = 148;

class qenPushBtnControl : public qenControl {
public:
    // flags bit 0: the default button; bits 28 and 29 tab stop and group start.
    // Bits 1 and 2 (bitmap, owner-drawn) are cleared.
    qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                      const Rect16& rect);
};

// An owner-drawn push button: no text; the face is painted on event 1282.
class qenDrawnBtnControl : public qenControl {
public:
    qenDrawnBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);
};

// A palette-style cell with a picture resource: raised, or pressed with the picture one pixel
// further right and down.
class qenBitmapBtnControl : public qenDrawnBtnControl {
public:
    qenBitmapBtnControl(qenDialog* dialog, int32_t id, int32_t bitmapId, uint32_t flags,
                        const Rect16& rect);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    // Ignored below 1 or when equal to the current picture; otherwise repaints at once.
    void SetBitmap(int32_t id);
    int32_t GetBitmap() const { return bitmapId_; }

private:
    int32_t bitmapId_ = 0;
};

// Radio buttons of the feature-control page that the frame buttons stand for.
constexpr int32_t kFrameRadioNone = 304;
constexpr int32_t kFrameStyleSingle = 305;
constexpr int32_t kFrameStyleDouble = 307;
constexpr int32_t kFrameStyleShared = 309;

// A button showing a preview of a feature-control frame of one style (305, 307 or 309); a click
// checks the radio button of that style on the dialog.
class qenFrameBtnControl : public qenDrawnBtnControl {
public:
    qenFrameBtnControl(qenDialog* dialog, int32_t id, int32_t frameStyle, uint32_t flags,
                       const Rect16& rect);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    int32_t GetFrameStyle() const { return frameStyle_; }

private:
    void Draw(const Rect16& item) const;
    int32_t frameStyle_ = 0;
};

class qenRadioBtnSet;

class qenRadioBtnControl : public qenControl {
public:
    // flags bits 28 and 29: tab stop and group start. Not in a set.
    qenRadioBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                       const Rect16& rect);
    // Leaves its set, so a set that outlives its buttons never reaches a deleted one.
    ~qenRadioBtnControl() override;

    // A click on a button of a set chooses it (marked handled); without a set the dialog sees it.
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    // Checked exactly when the set is not mixed and holds this button's id.
    void Refresh() override;
    // The set's first button clears the set.
    void Reset() override;

    int16_t IsChecked() const;
    int16_t IsUnchecked() const { return IsChecked() ? 0 : 1; }
    int16_t SetChecked(int16_t flag);
    int16_t Uncheck() { return SetChecked(0); }
    qenRadioBtnSet* GetSet() const { return set_; }

private:
    friend class qenRadioBtnSet;
    qenRadioBtnSet* set_ = nullptr;
};

// The chosen id of a group of radio buttons, collected from the selected entities. The set does
// not own its buttons (the dialog does).
class qenRadioBtnSet {
public:
    qenRadioBtnSet() = default;
    ~qenRadioBtnSet();
    qenRadioBtnSet(const qenRadioBtnSet&) = delete;
    qenRadioBtnSet& operator=(const qenRadioBtnSet&) = delete;

    // False for a null button or one already in the set.
    int16_t Add(qenRadioBtnControl* button);
    // Collects one entity's value; answers whether the values differ.
    int16_t AddValue(int32_t id);
    // Changed: not mixed and the chosen id differs from the loaded one. The id is the chosen one
    // when changed, else the loaded one.
    int16_t GetChangedValue(int32_t* id) const;
    int16_t IsMixed() const { return mixed_; }
    int32_t GetValueCount() const { return count_; }
    qenRadioBtnControl* GetButton(int16_t index) const;
    int16_t GetCount() const { return static_cast<int16_t>(buttons_.size()); }
    int32_t GetCurrentId() const { return currentId_; }

    // The user chose a button.
    void Choose(int32_t id);
    // Back to empty.
    void Clear();
    // A button being deleted leaves the set.
    void Forget(qenRadioBtnControl* button);

private:
    std::vector<qenRadioBtnControl*> buttons_;
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    int32_t loadedId_ = 0;
    int32_t currentId_ = 0;
};
