// The Space Mouse page: five boxes in a column, then a row of label, field and slider for each
// sensitivity, over a working copy of the group's eight values.
#include "dialogs/prefs/space_mouse_prefs_page.h"

#include "prefs/prefs_store.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
// Slider events of the toolkit: moved, stepped or dragged.
constexpr int16_t kSliderFirst = 2304, kSliderLast = 2309;

constexpr int32_t kBoxIds[5] = {qenSpaceMousePrefsPage::kInUse,
                                qenSpaceMousePrefsPage::kInvertRotation,
                                qenSpaceMousePrefsPage::kInvertZoom,
                                qenSpaceMousePrefsPage::kInvertXPan,
                                qenSpaceMousePrefsPage::kInvertYPan};
constexpr uint32_t kBoxTexts[5] = {5245, 5246, 5247, 5248, 5249};
struct Row {
    int32_t label, field, slider;
    uint32_t text;
};
constexpr Row kRows[3] = {
    {qenSpaceMousePrefsPage::kOrbitalLabel, qenSpaceMousePrefsPage::kOrbitalField,
     qenSpaceMousePrefsPage::kOrbitalSlider, 5250},
    {qenSpaceMousePrefsPage::kPanLabel, qenSpaceMousePrefsPage::kPanField,
     qenSpaceMousePrefsPage::kPanSlider, 5251},
    {qenSpaceMousePrefsPage::kZoomLabel, qenSpaceMousePrefsPage::kZoomField,
     qenSpaceMousePrefsPage::kZoomSlider, 5252}};

qenSpaceMousePrefsGroup::Switch SwitchAt(int i) {
    return static_cast<qenSpaceMousePrefsGroup::Switch>(i);
}
qenSpaceMousePrefsGroup::Sensitivity SensitivityAt(int i) {
    return static_cast<qenSpaceMousePrefsGroup::Sensitivity>(i);
}

}  // namespace

qenSpaceMousePrefsPage::qenSpaceMousePrefsPage(qenDialog* dialog, qenSpaceMousePrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), mouse_(group) {
    for (int i = 0; i < 5; ++i) {
        const int16_t top = static_cast<int16_t>(8 + 22 * i);
        boxes_[i] = new qenCheckBtnControl(dialog, kBoxIds[i],
                                           kTabStop | (i == 0 ? kGroupStart : 0),
                                           PrefsDlg_Text(kBoxTexts[i]).c_str(),
                                           Rect16{8, top, 300, static_cast<int16_t>(top + 18)});
        AddControl(boxes_[i], 1);
    }
    for (int i = 0; i < 3; ++i) {
        const int16_t top = static_cast<int16_t>(128 + 30 * i);
        AddControl(new qenTextControl(dialog, kRows[i].label, 0, PrefsDlg_Text(kRows[i].text).c_str(),
                                      Rect16{8, static_cast<int16_t>(top + 4), 120,
                                             static_cast<int16_t>(top + 20)}),
                   1);
        fields_[i] = new qenEditControl(dialog, kRows[i].field, kTabStop | kGroupStart, "",
                                        Rect16{124, top, 184, static_cast<int16_t>(top + 21)});
        AddControl(fields_[i], 1);
        // The toolkit's slider: 0 to 1 over 10000 positions, steps of 0.01 and 0.1.
        sliders_[i] = new qenSliderControl(dialog, kRows[i].slider, kTabStop | kGroupStart,
                                           Rect16{190, top, 316, static_cast<int16_t>(top + 24)});
        AddControl(sliders_[i], 1);
    }
    Revert();
}

int16_t qenSpaceMousePrefsPage::Decimals() const {
    const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
    return units ? units->DisplayDecimals() : 3;
}

void qenSpaceMousePrefsPage::Show() {
    for (int i = 0; i < 5; ++i)
        boxes_[i]->SetCheck(switches_[i] ? 1 : 0);
    for (int i = 0; i < 3; ++i) {
        settingText_[i] = true;
        fields_[i]->SetDouble(sensitivities_[i], Decimals());
        settingText_[i] = false;
        // A value beyond the slider's range puts the slider at its end and stays as it is.
        sliders_[i]->MoveToValue(sensitivities_[i]);
    }
}

void qenSpaceMousePrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->group == kEvGroupDlg)
        return;
    for (int i = 0; i < 3; ++i) {
        if (id == kRows[i].slider && event->reason >= kSliderFirst &&
            event->reason <= kSliderLast) {
            double value = 0.0;
            if (sliders_[i]->GetValue(&value)) {
                sensitivities_[i] = value;
                settingText_[i] = true;
                fields_[i]->SetDouble(value, Decimals());
                settingText_[i] = false;
            }
            event->handled = 1;
            return;
        }
        if (id == kRows[i].field && event->reason == kEvTextChange) {
            if (settingText_[i]) {
                settingText_[i] = false;
            } else {
                double value = 0.0;
                sensitivities_[i] = fields_[i]->GetDouble(&value) ? value : 0.0;
                sliders_[i]->MoveToValue(sensitivities_[i]);
            }
            event->handled = 1;
            return;
        }
    }
}

void qenSpaceMousePrefsPage::SaveSettings() {
    for (int i = 0; i < 5; ++i)
        mouse_->SetSwitch(SwitchAt(i), boxes_[i]->IsChecked() != 0);
    for (int i = 0; i < 3; ++i) {
        double value = 0.0;
        if (fields_[i]->GetDouble(&value))
            mouse_->SetSensitivity(SensitivityAt(i), value);
    }
    qenPrefsCtlPage::SaveSettings();
}

void qenSpaceMousePrefsPage::Revert() {
    for (int i = 0; i < 5; ++i)
        switches_[i] = mouse_->GetSwitch(SwitchAt(i));
    for (int i = 0; i < 3; ++i)
        sensitivities_[i] = mouse_->GetSensitivity(SensitivityAt(i));
    Show();
}

void qenSpaceMousePrefsPage::SetDefaults() {
    for (bool& on : switches_)
        on = false;
    for (double& value : sensitivities_)
        value = 0.5;
    Show();
}
