// The "Perspective Distance" dialog and its runner.
#include "display/views/perspective_dist_dlg.h"

#include <cmath>

#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"
#include "views/view_class.h"

namespace {

// Edits the perspective strength of the current view through a dialog and converts between that
// strength and an eye distance. HandleItem receives the dialog's events: the shown event fills the
// controls, while typing and slider moves each update distance_ and pass it to StoreStrength,
// which writes both the application context and the current view. The field and the slider mirror
// each other, so sliderEcho_ marks text changes that the slider caused.
// View_EditPerspectiveDistance must load the context before it builds the dialog, because the
// constructor takes its starting strength from there.
constexpr uint32_t kTitle = 2526, kGroupText = 2678, kOkText = 128, kCancelText = 129,
                   kApplyText = 2159;
constexpr double kLowest = 0.001, kHighest = 1.0, kStep = 0.1;
constexpr uint16_t kPositions = 180;
// The strength that gives the views' default eye distance.
constexpr double kDefaultStrength = 0.8, kDefaultViewDistance = 100.0;

Rect16 R(int l, int t, int r, int b) { return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)}; }

bool PerspectiveOn() { return gAppContext && gAppContext->perspectiveFlag != 0; }

// The one place a strength reaches the program: the application context and the current view.
void StoreStrength(double strength) {
    if (gAppContext)
        gAppContext->perspectiveDistance = strength;
    // Without the test a strength of 0 would reach the view as the default distance of 100, since
    // the conversion answers that for anything not above 0.
    if (gCurrentView && strength > 0.0)
        gCurrentView->SetPerspectiveDistance(PerspectiveDist_ViewDistance(strength));
}

void RedrawCurrentView() {
    if (!gCurrentView)
        return;
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    ViewClass::DrawView(gCurrentView);
}

}  // namespace

// Strength times distance is always 80, so 0.8 gives 100, 0.4 gives 200 and 1.0 gives 80. Zero,
// negative and NaN strengths fail the comparison and get 100, which also avoids a division by
// zero.
double PerspectiveDist_ViewDistance(double strength) {
    return strength > 0.0 ? kDefaultViewDistance * kDefaultStrength / strength : kDefaultViewDistance;
}

// The same product solved for the strength: a distance of 160 gives 0.5, and a distance that is
// not above 0 gives 0.8.
double PerspectiveDist_Strength(double viewDistance) {
    return viewDistance > 0.0 ? kDefaultViewDistance * kDefaultStrength / viewDistance
                              : kDefaultStrength;
}

qenPerspectiveDistDlgC::qenPerspectiveDistDlgC(uint32_t style, uint32_t flags)
    : qenDialog(kIdDialog, Menu_Text(kTitle).c_str(), R(0, 0, 369, 79), flags, style,
                "Perspective Distance") {
    LoadPlacement(0x10000000u, nullptr);
    field_ = new qenFloatControl(this, kFieldId, 0, 0.0, R(8, 20, 88, 39));
    AddControl(field_);
    slider_ = new qenSliderControl(this, kSliderId, 0, R(92, 20, 282, 39));
    AddControl(slider_);
    AddControl(new qenGroupControl(this, kGroupId, 0, "", R(4, 4, 286, 43)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0, Menu_Text(kOkText).c_str(), R(290, 4, 365, 25)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, Menu_Text(kCancelText).c_str(),
                                     R(290, 29, 365, 50)));
    AddControl(new qenPushBtnControl(this, kIdApply, 0x1, Menu_Text(kApplyText).c_str(),
                                     R(290, 54, 365, 75)));
    // Only the member is set here; the field shows it once the shown event runs SetupControls.
    distance_ = gAppContext ? gAppContext->perspectiveDistance : kDefaultStrength;
}

qenPerspectiveDistDlgC::~qenPerspectiveDistDlgC() { SavePlacement(); }

void qenPerspectiveDistDlgC::SetupControls() {
    SetItemText(kGroupId, Menu_Text(kGroupText).c_str());
    // The range has to be in place before the field is written below, because that write runs
    // OnValueTyped, which moves the slider and stores the strength, and refits and redraws a
    // perspective view.
    slider_->SetRange(kLowest, kHighest, kPositions);
    slider_->MoveToValue(kLowest);
    slider_->SetLineStepValue(kStep);
    field_->SetFormat(0);
    // Writing the field raises its change event, which moves the slider to the distance.
    field_->ShowDouble(distance_, 255, 255);
}

void qenPerspectiveDistDlgC::OnValueTyped() {
    // This change came from OnSliderMoved writing the field. Handling it would read the displayed
    // text back and replace the slider's exact value with the formatted one.
    if (sliderEcho_) {
        sliderEcho_ = 0;
        return;
    }
    double number = 0.0;
    // Unreadable or infinite input becomes 0, which counts as invalid below and leaves distance_
    // at its last accepted value.
    if (!field_->GetDouble(&number) || !std::isfinite(number))
        number = 0.0;
    int16_t outside = 0;
    slider_->MoveToValue(number, &outside);
    // Typing 0.0005 marks the dialog invalid and stores nothing; 0.25 is stored and puts the eye
    // at 320. There is no upper limit here: 2 is accepted and gives 40, although the slider's
    // range ends at 1.
    invalid_ = number < kLowest ? 1 : 0;
    if (number > kLowest) {
        distance_ = number;
        StoreStrength(number);
        if (PerspectiveOn()) {
            View_ZoomAll(1);
            RedrawCurrentView();
        }
    }
}

void qenPerspectiveDistDlgC::OnSliderMoved() {
    double value = kLowest;
    slider_->GetValue(&value);
    // The mark is set before the write so that OnValueTyped skips the change, and cleared after it
    // in case the write raised no event; a mark left standing would swallow the next typed value.
    sliderEcho_ = 1;
    field_->ShowDouble(value, 255, 255);
    sliderEcho_ = 0;
    distance_ = value;
    StoreStrength(value);
    if (PerspectiveOn()) {
        View_ZoomAll(1);
        RedrawCurrentView();
    }
}

bool qenPerspectiveDistDlgC::ApplyValue() {
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(distance_ > kLowest))
        return false;
    StoreStrength(distance_);
    View_ZoomAll(PerspectiveOn() ? 1 : 0);
    return true;
}

void qenPerspectiveDistDlgC::OnApply() {
    if (!ApplyValue())
        return;
    if (PerspectiveOn())
        View_ZoomAll(1);
    RedrawCurrentView();
}

void qenPerspectiveDistDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == kIdDialog && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        SetupControls();
        event->handled = 1;
    } else if (id == kFieldId && event->group == kEvGroupEdit && event->reason == kEvTextChange) {
        OnValueTyped();
        event->handled = 1;
    } else if (id == kSliderId && event->group == kEvGroupSlider && event->reason >= 2304 &&
               event->reason <= 2309) {
        OnSliderMoved();
        event->handled = 1;
    } else if (event->group == kEvGroupPushBtn && event->reason == kEvPushed &&
               (id == kIdOk || id == kIdCancel || id == kIdApply)) {
        if (id == kIdOk) {
            ApplyValue();
            End(1);
        } else if (id == kIdCancel) {
            End(0);
        } else {
            OnApply();
        }
        event->handled = 1;
    }
    // Any handled event may have changed invalid_ or the current view, so both buttons are set
    // again each time. Apply also needs a current view to redraw; OK does not.
    if (event->handled) {
        EnableItem(kIdOk, invalid_ ? 0 : 1);
        EnableItem(kIdApply, !invalid_ && gCurrentView ? 1 : 0);
    }
}

bool View_EditPerspectiveDistance(double* distance) {
    if (!gAppContext)
        return false;
    // The strength edited is the current view's, and the flag follows its perspective switch.
    if (gCurrentView) {
        // A view at distance 200 opens the dialog at 0.4. Without a current view the strength
        // already in the context is edited.
        gAppContext->perspectiveDistance = PerspectiveDist_Strength(gCurrentView->GetPerspectiveDistance());
        gAppContext->perspectiveFlag = gCurrentView->IsPerspective() ? 1 : 0;
    }
    qenPerspectiveDistDlgC dlg(0, kDlgModal);
    // A dialog without a native window counts like Cancel, and *distance stays untouched.
    if (!dlg.GetSysObj() || dlg.DoModal() != 1)
        return false;
    if (dlg.Distance() > 0.0) {
        StoreStrength(dlg.Distance());
        if (distance)
            *distance = dlg.Distance();
    }
    return true;
}
