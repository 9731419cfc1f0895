// The Space Mouse page of the Preferences dialog: whether the 3D mouse is used, the inversion
// of each of its four motions, and its rotation, pan and zoom sensitivities, each as a field
// with a slider beside it.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"

class qenCheckBtnControl;
class qenEditControl;
class qenSliderControl;
class qenSpaceMousePrefsGroup;

class qenSpaceMousePrefsPage : public qenPrefsCtlPage {
public:
    // The boxes (in the group's switch order), then each row's label, field and slider.
    static constexpr int32_t kInUse = 1101, kInvertRotation = 1102, kInvertZoom = 1103,
                             kInvertXPan = 1104, kInvertYPan = 1105;
    static constexpr int32_t kOrbitalSlider = 1106, kOrbitalLabel = 1107, kOrbitalField = 1108;
    static constexpr int32_t kPanSlider = 1109, kPanLabel = 1110, kPanField = 1111;
    static constexpr int32_t kZoomSlider = 1112, kZoomLabel = 1113, kZoomField = 1114;

    qenSpaceMousePrefsPage(qenDialog* dialog, qenSpaceMousePrefsGroup* group);
    // A moved slider writes its value into its field; a field typed into moves its slider (to
    // 0 while the text does not evaluate).
    void HandleItem(int32_t id, qenEvent* event) override;
    // The boxes and the fields into the group (a field that does not evaluate keeps the
    // group's value), then the group is saved.
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: every box off, every sensitivity 0.5.
    void SetDefaults();

private:
    void Show();
    int16_t Decimals() const;

    qenSpaceMousePrefsGroup* mouse_;
    qenCheckBtnControl* boxes_[5] = {};
    qenEditControl* fields_[3] = {};
    qenSliderControl* sliders_[3] = {};
    bool switches_[5] = {};
    double sensitivities_[3] = {};
    // Set while the page itself writes a field's text, so that its change is not taken back.
    bool settingText_[3] = {};
};
