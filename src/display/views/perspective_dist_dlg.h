// The "Perspective Distance" dialog: a number field and a slider that set how strong the
// perspective of the views is. Every accepted change is in force at once; while the current
// view draws in perspective it is refitted and redrawn with each change.
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenFloatControl;
class qenSliderControl;

class qenPerspectiveDistDlgC : public qenDialog {
public:
    enum : int32_t { kGroupId = 101, kFieldId = 102, kSliderId = 103 };

    // style: the dialog's user data word; flags: its dialog flags (1 modal).
    qenPerspectiveDistDlgC(uint32_t style, uint32_t flags);
    ~qenPerspectiveDistDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

    double Distance() const { return distance_; }
    bool Invalid() const { return invalid_ != 0; }

private:
    void SetupControls();
    void OnValueTyped();
    void OnSliderMoved();
    bool ApplyValue();
    void OnApply();

    qenFloatControl* field_ = nullptr;
    qenSliderControl* slider_ = nullptr;
    double distance_ = 0.8;
    int16_t sliderEcho_ = 0;
    int16_t invalid_ = 0;
};

// The perspective strength (the application context's perspective distance, 0.8 at start)
// and the eye distance it gives the views: 0.8 is the views' default of 100, a larger value
// brings the eye nearer (a stronger perspective).
double PerspectiveDist_ViewDistance(double strength);
double PerspectiveDist_Strength(double viewDistance);

// View > Perspective Distance: runs the dialog on the current view's strength; after OK stores
// the dialog's value (when above 0) in the application context, the current view and *distance
// and answers true; after Cancel answers false (a value taken while it was open stays).
bool View_EditPerspectiveDistance(double* distance);
