// The General page: its controls, showing the general group's values and saving them back;
// the layout buttons act at once (Cancel does not undo them).
#include "dialogs/prefs/general_prefs_page.h"

#include <string>

#include "base/document_units.h"
#include "display/views/saved_views.h"
#include "prefs/prefs_store.h"
#include "prefs/window_placements.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

// The boxes in creation order: id, label text.
struct Box {
    int32_t id;
    uint32_t text;
};
constexpr Box kBoxTable[] = {{500, 2635}, {501, 2636}, {502, 2637}, {503, 2638}, {504, 2639},
                             {508, 2642}, {509, 2643}, {506, 5706}, {505, 2640}};

}  // namespace

qenGeneralPrefsPage::qenGeneralPrefsPage(qenDialog* dialog, qenGeneralPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), general_(group) {
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2634).c_str(), Rect16{0, 0, 306, 188}), 1);
    int16_t row = 0;
    for (int i = 0; i < kBoxes; ++i) {
        // The hidden regeneration box takes no row of its own.
        const int16_t top = static_cast<int16_t>(16 + 16 * row);
        boxes_[i] = new qenCheckBtnControl(dialog, kBoxTable[i].id, kTabStop | kGroupStart,
                                           Text(kBoxTable[i].text).c_str(),
                                           Rect16{8, top, 300, int16_t(top + 16)});
        AddControl(boxes_[i], 1);
        if (kBoxTable[i].id != kAutoRegen)
            ++row;
    }
    AddControl(new qenPushBtnControl(dialog, kSaveLayoutNow, kTabStop | kGroupStart,
                                     Text(5765).c_str(), Rect16{8, 160, 160, 182}),
               1);
    AddControl(new qenPushBtnControl(dialog, kResetPalettes, kTabStop | kGroupStart,
                                     Text(5544).c_str(), Rect16{166, 160, 298, 182}),
               1);
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2644).c_str(), Rect16{0, 192, 306, 228}), 1);
    standard_ = new qenRadioBtnControl(dialog, kStandardAxes, kTabStop | kGroupStart,
                                       Text(2645).c_str(), Rect16{8, 206, 150, 224});
    AddControl(standard_, 1);
    aerospace_ = new qenRadioBtnControl(dialog, kAerospaceAxes, kTabStop,
                                        Text(2646).c_str(), Rect16{156, 206, 300, 224});
    AddControl(aerospace_, 1);
    AddControl(new qenTextControl(dialog, 512, 0, Text(2647).c_str(), Rect16{8, 238, 150, 254}), 1);
    AddControl(new qenEditControl(dialog, kNudgeDistance, kTabStop | kGroupStart, "",
                                  Rect16{154, 234, 254, 255}),
               1);
    Revert();
}

void qenGeneralPrefsPage::Activate(int16_t show, int16_t focus) {
    qenPrefsCtlPage::Activate(show, focus);
    if (show)
        GetDialog()->HideItem(kAutoRegen);
}

void qenGeneralPrefsPage::Revert() {
    const bool values[kBoxes] = {general_->GetToolTips(),          general_->GetShortCutKeys(),
                                 general_->GetToolCursors(),       general_->GetAutoRegen() != 0,
                                 general_->GetSaveDlgPos(),        general_->GetAxisOnStartup(),
                                 general_->GetTriadOnStartup(),    general_->GetSaveLastToolOption(),
                                 general_->GetSavePalletPos()};
    for (int i = 0; i < kBoxes; ++i)
        boxes_[i]->SetCheck(values[i] ? 1 : 0);
    const bool aerospace = general_->GetAerospaceViewDefs();
    aerospace_->SetChecked(aerospace ? 1 : 0);
    standard_->SetChecked(aerospace ? 0 : 1);
    GetDialog()->SetItemNumber(kNudgeDistance,
                               InchesToUnits(general_->GetNudgeDistance(), GetCurrentUnit()), 4);
}

void qenGeneralPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupPushBtn && event->reason == kEvPushed) {
        if (id == kSaveLayoutNow) {
            general_->SaveWindowPlacements();
            event->handled = 1;
        } else if (id == kResetPalettes) {
            if (WindowLayout* layout = PREFS_WindowLayout())
                layout->ResetPalettes();
            event->handled = 1;
        }
    } else if (event->reason == kEvRadioClicked && (id == kStandardAxes || id == kAerospaceAxes)) {
        aerospace_->SetChecked(id == kAerospaceAxes ? 1 : 0);
        standard_->SetChecked(id == kStandardAxes ? 1 : 0);
        event->handled = 1;
    }
}

void qenGeneralPrefsPage::SaveSettings() {
    general_->SetToolTips(boxes_[0]->IsChecked() != 0);
    general_->SetShortCutKeys(boxes_[1]->IsChecked() != 0);
    general_->SetToolCursors(boxes_[2]->IsChecked() != 0);
    general_->SetAutoRegen(boxes_[3]->IsChecked() != 0 ? 1 : 0);
    general_->SetSaveDlgPos(boxes_[4]->IsChecked() != 0);
    general_->SetAxisOnStartup(boxes_[5]->IsChecked() != 0);
    general_->SetTriadOnStartup(boxes_[6]->IsChecked() != 0);
    general_->SetSaveLastToolOption(boxes_[7]->IsChecked() != 0);
    general_->SetSavePalletPos(boxes_[8]->IsChecked() != 0);
    const bool wasAerospace = general_->GetAerospaceViewDefs();
    const bool aerospace = aerospace_->IsChecked() != 0;
    general_->SetAerospaceViewDefs(aerospace);
    // The distance is typed in the document's unit (an expression); stored in inches as typed.
    double typed = 0.0;
    if (GetDialog()->GetItemDouble(kNudgeDistance, &typed))
        general_->SetNudgeDistance(UnitsToInches(typed, GetCurrentUnit()));
    qenPrefsCtlPage::SaveSettings();
    // A new convention redefines the standard views of the current window at once.
    if (aerospace != wasAerospace)
        View_CreateStandardViews(aerospace ? 1 : 0);
}
