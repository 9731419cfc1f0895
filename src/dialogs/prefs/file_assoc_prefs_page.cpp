// The Associations page: five boxes under one group box and the registration button beside
// them, over a working copy of the group's five values.
#include "dialogs/prefs/file_assoc_prefs_page.h"

#include "prefs/prefs_store.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

// Shows five file types as check boxes and stores their ticks in the group, either through
// SaveSettings or through the button that also registers them. boxes_ and values_ are indexed by
// key, while kRows alone knows the order on screen, so the loops that load and save can ignore the
// layout.
constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
// The boxes from the top, as the page lists them: key index, id, label (fixed texts).
struct Row {
    int key;
    int32_t id;
    const char* label;
};
// The second row has key 2 and the third key 1. Each key from 0 to 4 must appear once, or a slot
// of boxes_ stays unfilled and the loops over the keys would use it.
constexpr Row kRows[5] = {{0, qenFileAssocPrefsPage::kTv, ".tv"},
                          {2, qenFileAssocPrefsPage::kPx, ".px"},
                          {1, qenFileAssocPrefsPage::kZd, ".zd"},
                          {3, qenFileAssocPrefsPage::kDs, ".ds"},
                          {4, qenFileAssocPrefsPage::kDr6, ".dr6"}};

}  // namespace

qenFileAssocPrefsPage::qenFileAssocPrefsPage(qenDialog* dialog, qenFileAssocPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), assoc_(group) {
    AddControl(new qenGroupControl(dialog, 0, 0, PrefsDlg_Text(5330).c_str(),
                                   Rect16{0, 0, 316, 140}),
               1);
    for (int i = 0; i < 5; ++i) {
        // The tops run from 20 to 108, so the last box ends at 126, inside the group box's 140.
        const int16_t top = static_cast<int16_t>(20 + 22 * i);
        boxes_[kRows[i].key] = new qenCheckBtnControl(
            dialog, kRows[i].id, kTabStop | (i == 0 ? kGroupStart : 0), kRows[i].label,
            Rect16{12, top, 120, static_cast<int16_t>(top + 18)});
        AddControl(boxes_[kRows[i].key], 1);
    }
    AddControl(new qenPushBtnControl(dialog, kRegister, kTabStop | kGroupStart,
                                     PrefsDlg_Text(5329).c_str(), Rect16{140, 20, 304, 44}),
               1);
    // Goes through every box, so all five must exist by now.
    Revert();
}

void qenFileAssocPrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || event->group == kEvGroupDlg)
        return;
    if (id == kRegister && event->reason == kEvPushed) {
        // Saving comes first so that the group registers with the ticks on screen. They are then
        // stored without waiting for OK, and a later Revert loads these and not the earlier ones.
        SaveSettings();
        assoc_->RegisterAssociations();
        event->handled = 1;
    }
}

void qenFileAssocPrefsPage::SaveSettings() {
    // Reads the boxes themselves, which is why HandleItem can ignore clicks on them.
    for (int k = 0; k < 5; ++k)
        assoc_->SetType(qenFileAssocPrefsGroup::kTypes[k], boxes_[k]->IsChecked() != 0);
    qenPrefsCtlPage::SaveSettings();
}

void qenFileAssocPrefsPage::Revert() {
    for (int k = 0; k < 5; ++k) {
        values_[k] = assoc_->GetType(qenFileAssocPrefsGroup::kTypes[k]);
        boxes_[k]->SetCheck(values_[k] ? 1 : 0);
    }
}

// Ticks all five on screen; the group changes at the next SaveSettings.
void qenFileAssocPrefsPage::SetDefaults() {
    for (int k = 0; k < 5; ++k) {
        values_[k] = true;
        boxes_[k]->SetCheck(1);
    }
}
