// The progress dialog.
#include "toolkit/progress_dlg.h"

#include <algorithm>

#include "toolkit/check_controls.h"

namespace {
constexpr int16_t kWidth = 260;
constexpr int16_t kBarLeft = 10, kBarTop = 34, kBarRight = 250, kBarBottom = 48;
}  // namespace

qenProgressDlgC::qenProgressDlgC(uint32_t, uint32_t option, uint32_t style)
    : qenDialog(kIdDialog, "Progress", Rect16{0, 0, kWidth, 60}, (style & ~kDlgModal) | kDlgNoOwner,
                option, "ProgressDlg") {
    text_ = new qenTextControl(this, 101, 0, "", Rect16{10, 8, 250, 26});
    AddControl(text_);
    AddControl(new qenBoxControl(this, 102, 0, Rect16{kBarLeft, kBarTop, kBarRight, kBarBottom}));
    AddControl(new qenBoxControl(this, 103, 0x1, Rect16{kBarLeft, kBarTop, kBarLeft, kBarBottom}));
    bar_ = static_cast<qenBoxControl*>(FindControl(103));
    CenterOver(nullptr);
}

qenProgressDlgC::~qenProgressDlgC() { Hide(); }

void qenProgressDlgC::SetText1(const char* text) {
    if (text_)
        text_->SetTextByProgram(text ? text : "");
}

void qenProgressDlgC::SetProgress1(double fraction) {
    fraction_ = std::clamp(fraction, 0.0, 1.0);
    if (!bar_)
        return;
    const int16_t right = static_cast<int16_t>(kBarLeft + (kBarRight - kBarLeft - 1) * fraction_);
    bar_->SetRect(Rect16{kBarLeft, kBarTop, right, kBarBottom - 1}, 1, 0);
}
