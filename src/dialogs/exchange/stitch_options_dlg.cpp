// The Stitching Options dialog: fields for the heal and stitch tolerances, three option boxes.
#include "dialogs/exchange/stitch_options_dlg.h"

#include <cmath>
#include <string>

#include "base/istring.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

namespace {

constexpr double kMostTolerance = 5.0;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* text = gIString->GetString(id);
    std::string out = text ? text : "";
    gIString->ReleaseString(id);
    return out;
}

}  // namespace

qenStitchOptsDlgC::qenStitchOptsDlgC(uint32_t style, uint32_t flags)
    : qenDupDlgBaseC(Text(2528).c_str(), "Stitching Options", 6, style, flags) {
    AddLabel(0, 2529);
    AddField(kHealTol, 0, 0);
    AddLabel(1, 2530);
    AddField(kStitchTol, 1, 0);
    AddCheck(kOption1, 2, 2531);
    AddCheck(kOption2, 3, 2532);
    AddCheck(kOption3, 4, 5095);
    AddButtons(5);
}

double qenStitchOptsDlgC::ClampTolerance(double value) {
    if (!(value >= 0.0))  // negative or not a number
        return 0.0;
    return value > kMostTolerance ? kMostTolerance : value;
}

void qenStitchOptsDlgC::SetHealTol(double value) { healTol_ = ClampTolerance(value); }
void qenStitchOptsDlgC::SetStitchTol(double value) { stitchTol_ = ClampTolerance(value); }

void qenStitchOptsDlgC::SetOption3(int16_t value) {
    option3Hidden_ = value == 2;
    option3_ = value != 0 && value != 2 ? 1 : 0;
    ShowItem(kOption3, option3Hidden_ ? 0 : 1);
}

void qenStitchOptsDlgC::Load() {
    ShowNumber(kHealTol, healTol_);
    ShowNumber(kStitchTol, stitchTol_);
    SetChecked(kOption1, option1_ != 0);
    SetChecked(kOption2, option2_ != 0);
    SetChecked(kOption3, option3_ != 0);
    if (option3Hidden_)
        ShowItem(kOption3, 0);
}

void qenStitchOptsDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (event != nullptr && (id == kHealTol || id == kStitchTol) &&
        event->reason == kEvTextChange) {
        double value = 0.0;
        qenControl* field = FindControl(id);
        const bool read = field != nullptr && field->GetDouble(&value) && std::isfinite(value);
        if (read)
            (id == kHealTol ? healTol_ : stitchTol_) = value;
        EnableItem(kIdOk, read && value >= 0.0 && value <= kMostTyped ? 1 : 0);
        return;
    }
    qenDupDlgBaseC::HandleItem(id, event);
}

bool qenStitchOptsDlgC::Accept() {
    double heal = 0.0, stitch = 0.0;
    if (!ReadNumber(kHealTol, &heal) || !ReadNumber(kStitchTol, &stitch) || heal < 0.0 ||
        heal > kMostTyped || stitch < 0.0 || stitch > kMostTyped)
        return Refuse("Each tolerance must be a number from 0 to 1.", Text(2528));
    healTol_ = heal;
    stitchTol_ = stitch;
    option1_ = IsChecked(kOption1) ? 1 : 0;
    option2_ = IsChecked(kOption2) ? 1 : 0;
    if (!option3Hidden_)
        option3_ = IsChecked(kOption3) ? 1 : 0;
    return true;
}
