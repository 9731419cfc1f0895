// The progress window: its layout by options, the cached texts, the bars drawn in the paint
// event and the Cancel latch.
#include "toolkit/progress_dlg.h"

#include <cmath>
#include <cstring>

#include "base/ds_line_font.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"

namespace {

// Builds a progress dialog from option bits, then keeps its texts and bar fractions up to date for
// the caller. The progress setters do not draw: they store a fraction and invalidate the changed
// strip, and the dialog's paint event later fills the bars through the frame controls' own device
// contexts. The bar rows here are dialog coordinates and must stay in step with the frame
// rectangles in BuildLayout. Pushing Cancel only sets a flag, which stays set until the layout is
// built again.
constexpr int32_t kLine1 = 101, kFrame1 = 102, kLine2 = 103, kFrame2 = 104;
constexpr int16_t kWidth = 281, kHeight = 152;
constexpr int16_t kBarLeft = 16;
constexpr int16_t kFrameLeft = 13;
// The bars' rows, bottom exclusive.
constexpr int16_t kBar1Top = 28, kBar1Bottom = 51;
constexpr int16_t kBar2Top = 84, kBar2Bottom = 106;
constexpr size_t kTextChars = 255;
constexpr uint32_t kPlacementCode = 0x10000000u;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Truncates, so the bar reaches its full width only at a fraction of 1.
int Pixels(double fraction) {
    return static_cast<int>(qenProgressDlgC::kBarWidth * fraction);
}

// NaN needs its own test: it fails both comparisons and would otherwise reach the cast to int,
// where the result is undefined.
double Clamp(double fraction) {
    if (std::isnan(fraction) || fraction < 0.0)
        return 0.0;
    return fraction > 1.0 ? 1.0 : fraction;
}

}  // namespace

// The modal bit is stripped from the caller's flags and the no-owner bit added, whatever was
// passed.
qenProgressDlgC::qenProgressDlgC(uint32_t options, uint32_t userData, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kTitleText).c_str(), R(0, 0, kWidth, kHeight),
                (flags & ~kDlgModal) | kDlgNoOwner, userData, "Progress"),
      options_(options) {
    BuildLayout();
}

qenProgressDlgC::~qenProgressDlgC() { Hide(); }

void qenProgressDlgC::BuildLayout() {
    cancelled_ = 0;
    text1_.clear();
    text2_.clear();
    LoadPlacement(kPlacementCode, nullptr);
    const bool twoBars = options_ & kTwoBars;
    const bool secondLine = twoBars || (options_ & kSecondLine);
    const bool cancel = options_ & kCancel;
    // The height saved by absent parts: 55 without a second line, 34 without Cancel. With Cancel
    // but no second line, the button moves up from 119 to 64.
    const int shrink = (secondLine ? 0 : 55) + (cancel ? 0 : 34);
    AddControl(new qenTextControl(this, kLine1, 0, "Label1", R(16, 8, 263, 21)));
    AddControl(new qenBoxControl(this, kFrame1, 2, R(13, 25, 266, 53)));
    if (secondLine)
        AddControl(new qenTextControl(this, kLine2, 0, "Label2", R(16, 63, 263, 76)));
    if (twoBars)
        AddControl(new qenBoxControl(this, kFrame2, 2, R(13, 81, 266, 108)));
    if (cancel)
        AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                         R(201, 119 - shrink, 276, 142 - shrink)));
    // The window was created at full height. Its outer rectangle is read and reduced, so the
    // caption and borders keep their size.
    if (shrink && GetSysObj()) {
        w32::RECT r{};
        w32::GetWindowRect(GetSysObj(), &r);
        w32::SetWindowPos(GetSysObj(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top - shrink,
                          w32::SWP_NOMOVE | w32::SWP_NOZORDER | w32::SWP_NOACTIVATE);
    }
}

void qenProgressDlgC::SetLineText(int32_t id, std::string* cache, const char* text,
                                  int16_t force) {
    // Null counts as empty text. Unless forced, a text equal to the cached one is not sent to the
    // control again.
    const char* t = text ? text : "";
    if (!force && *cache == t)
        return;
    *cache = t;
    if (cache->size() > kTextChars)
        cache->resize(kTextChars);
    // The second line may not exist under these options; its text is then only cached.
    if (FindControl(id))
        SetItemText(id, cache->c_str());
}

void qenProgressDlgC::SetText1(const char* text, int16_t force) {
    SetLineText(kLine1, &text1_, text, force);
}

void qenProgressDlgC::SetText2(const char* text, int16_t force) {
    SetLineText(kLine2, &text2_, text, force);
}

void qenProgressDlgC::SetBar(double fraction, double* stored, int16_t barTop, int16_t barBottom) {
    fraction = Clamp(fraction);
    const int before = Pixels(*stored);
    const int after = Pixels(fraction);
    // Steps too small to change the pixel width cause no repaint. The stored fraction stays as it
    // was, and the next call compares with it again.
    if (before == after)
        return;
    // A growing bar repaints the new strip with one pixel of overlap; a shrinking one the
    // whole bar, erased first.
    Rect16 part = R(kBarLeft, barTop, kBarLeft + kBarWidth, barBottom);
    // Growing from 100 to 120 pixels invalidates columns 115 up to, but not including, 136.
    if (after > before) {
        part.left = static_cast<int16_t>(kBarLeft + before - 1);
        part.right = static_cast<int16_t>(kBarLeft + after);
    }
    *stored = fraction;
    if (part.right > part.left && GetSysObj()) {
        ++invalidations_;
        lastInvalid_ = part;
        Win_InvalidateRect(GetSysObj(), part, 1);
    }
}

void qenProgressDlgC::SetProgress1(double fraction) {
    SetBar(fraction, &fraction1_, kBar1Top, kBar1Bottom);
}

void qenProgressDlgC::SetProgress2(double fraction) {
    // Without a second bar the value is kept, but nothing is invalidated.
    if (options_ & kTwoBars)
        SetBar(fraction, &fraction2_, kBar2Top, kBar2Bottom);
    else
        fraction2_ = Clamp(fraction);
}

void qenProgressDlgC::SetLine2Width(int16_t width) {
    qenControl* line = FindControl(kLine2);
    if (!line)
        return;
    // Zero or less hides the line; a later positive width shows it again.
    if (width <= 0) {
        HideItem(kLine2);
        return;
    }
    Rect16 r{};
    GetItemRect(kLine2, &r);
    r.right = static_cast<int16_t>(r.left + width);
    SetItemRect(kLine2, r);
    ShowItem(kLine2, 1);
}

void qenProgressDlgC::PaintBar(int32_t frameId, int16_t height, double fraction,
                               const RGB8& colour) {
    // The bar lies inside its frame, whose own window would paint over the dialog: the frame
    // is brought up to date first and the bar filled into it, 3 pixels in from its edge.
    qenControl* frame = FindControl(frameId);
    if (!frame || !frame->GetSysObj())
        return;
    const w32::HWND window = frame->GetSysObj();
    w32::UpdateWindow(window);
    const w32::HDC dc = w32::GetDC(window);
    if (!dc)
        return;
    const w32::HDC previous = W2D_SetTargetDC(dc);
    W2D_SetColor(&colour);
    // Frame client coordinates: 16 - 13 gives the 3 pixels used for both left and top.
    const int16_t inset = kBarLeft - kFrameLeft;
    W2D_FillRect(2, inset, inset, static_cast<int16_t>(inset + Pixels(fraction)),
                 static_cast<int16_t>(inset + height), 0);
    // The previous target is restored before the release, so later drawing cannot go to a released
    // device context.
    W2D_SetTargetDC(previous);
    w32::ReleaseDC(window, dc);
}

void qenProgressDlgC::PaintBars() {
    PaintBar(kFrame1, kBar1Bottom - kBar1Top, fraction1_, RGB8(0, 0, 255));
    if (options_ & kTwoBars)
        PaintBar(kFrame2, kBar2Bottom - kBar2Top, fraction2_, RGB8(30, 144, 255));
}

void qenProgressDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    // Tested before the dialog's own events, because the next check drops everything that does not
    // come from the dialog itself.
    if (id == kIdCancel && event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        cancelled_ = 1;
        event->handled = 1;
        return;
    }
    if (id != kIdDialog || event->group != kEvGroupDlg)
        return;
    switch (event->reason) {
    case kEvDlgShown:
        // With the caches empty, the next non-empty text reaches its control even if it repeats
        // the one set before.
        text1_.clear();
        text2_.clear();
        Win_RedrawWindow(GetSysObj(), 1);
        event->handled = 1;
        break;
    case kEvDlgHidden:
        Win_RedrawWindow(GetSysObj(), 1);
        event->handled = 1;
        break;
    case kEvDlgPaint:
        // A paint event while the dialog is not open hides the native window instead of drawing
        // the bars.
        if (!IsOpen())
            w32::ShowWindow(GetSysObj(), w32::SW_HIDE);
        else
            PaintBars();
        event->handled = 1;
        break;
    default: break;
    }
}
