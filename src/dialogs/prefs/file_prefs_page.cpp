// The Filing page: its controls, the working copy of the eleven values it shows, and saving
// them into the filing group (which limits and applies them).
#include "dialogs/prefs/file_prefs_page.h"

#include <string>

#include "prefs/file_prefs_group.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

}  // namespace

qenFilePrefsPage::qenFilePrefsPage(qenDialog* dialog, qenFilePrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), filing_(group) {
    const int32_t ids[5] = {kNativeOnly, kClearUndo, kCompact, kSharing, kCheckOnOpen};
    const uint32_t texts[5] = {2619, 2620, 2621, 2622, 5297};
    for (int i = 0; i < 5; ++i) {
        const int16_t top = static_cast<int16_t>(i * 18);
        boxes_[i] = new qenCheckBtnControl(dialog, ids[i], kTabStop | kGroupStart,
                                           Text(texts[i]).c_str(), Rect16{4, top, 300, int16_t(top + 18)});
        AddControl(boxes_[i], 1);
    }
    AddControl(new qenGroupControl(dialog, 0, 0, Text(2623).c_str(), Rect16{0, 94, 306, 146}), 1);
    AddControl(new qenTextControl(dialog, 0, 0, Text(2624).c_str(), Rect16{8, 112, 180, 128}), 1);
    count_ = new qenDropDownControl(dialog, kMenuMaxFiles, kTabStop | kGroupStart,
                                    Rect16{186, 108, 250, 300}, nullptr, 0, 0);
    AddControl(count_, 1);
    count_->Add(Text(1877).c_str());
    for (int n = 1; n <= qenFilePrefsGroup::kMaxRecent; ++n)
        count_->Add(std::to_string(n).c_str());
    showPath_ = new qenCheckBtnControl(dialog, kShowPath, kTabStop | kGroupStart,
                                       Text(2625).c_str(), Rect16{8, 128, 300, 146});
    AddControl(showPath_, 1);
    AddControl(new qenGroupControl(dialog, 0, 0, "", Rect16{0, 150, 306, 258}), 1);
    autoSave_ = new qenCheckBtnControl(dialog, kAutoSave, kTabStop | kGroupStart,
                                       Text(2626).c_str(), Rect16{8, 160, 300, 178});
    AddControl(autoSave_, 1);
    // Three rows of (text, field, text): the commands, the minutes and the backup files.
    const uint32_t rows[3][2] = {{2628, 2627}, {2630, 2629}, {2632, 2631}};
    for (int r = 0; r < 3; ++r) {
        const int32_t first = 408 + 3 * r;
        const int16_t top = static_cast<int16_t>(184 + 24 * r);
        AddControl(new qenTextControl(dialog, first, 0, Text(rows[r][0]).c_str(),
                                      Rect16{8, int16_t(top + 2), 150, int16_t(top + 18)}),
                   1);
        AddControl(new qenEditControl(dialog, first + 1, kTabStop | kGroupStart, "",
                                      Rect16{154, top, 204, int16_t(top + 21)}),
                   1);
        AddControl(new qenTextControl(dialog, first + 2, 0, Text(rows[r][1]).c_str(),
                                      Rect16{210, int16_t(top + 2), 300, int16_t(top + 18)}),
                   1);
    }
    Revert();
}

void qenFilePrefsPage::EnableBackupRows(bool on) {
    for (int32_t id = 408; id <= 416; ++id)
        GetDialog()->EnableItem(id, on ? 1 : 0);
}

void qenFilePrefsPage::ShowValues() {
    const int16_t flags[5] = {v_.nativeOnly, v_.clearUndo, v_.compact, v_.sharing, v_.checkOnOpen};
    for (int i = 0; i < 5; ++i)
        boxes_[i]->SetCheck(flags[i] ? 1 : 0);
    showPath_->SetCheck(v_.showPath ? 1 : 0);
    autoSave_->SetCheck(v_.autoSave ? 1 : 0);
    GetDialog()->SetItemLong(kCommands, v_.commands);
    GetDialog()->SetItemLong(kMinutes, v_.minutes);
    GetDialog()->SetItemLong(kMaxTmpFiles, v_.maxTmpFiles);
    if (!count_->SetSelection(v_.menuMaxFiles))
        count_->SetSelection(0);
    EnableBackupRows(v_.autoSave != 0);
}

void qenFilePrefsPage::Revert() {
    v_.nativeOnly = filing_->GetNativeOnly();
    v_.clearUndo = filing_->GetClearUndoOnSave();
    v_.compact = filing_->GetCompactFile();
    v_.sharing = filing_->GetNetFileSharing();
    v_.checkOnOpen = filing_->GetAcisCheckOnOpen();
    v_.menuMaxFiles = filing_->GetMenuMaxFiles();
    v_.showPath = filing_->GetShowPath();
    v_.autoSave = filing_->GetAutoSave();
    v_.commands = filing_->GetAutoSaveCommands();
    v_.minutes = filing_->GetAutoSaveMinutes();
    v_.maxTmpFiles = filing_->GetMaxTmpFiles();
    ShowValues();
}

void qenFilePrefsPage::SetDefaults() {
    v_ = Values();
    v_.compact = 0;  // every box off, as a fresh page shows them
    ShowValues();
}

void qenFilePrefsPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kMenuMaxFiles && event->reason == kEvSelChange) {
        int16_t index = 0;
        const bool read = count_->GetSelectedIndex(&index, nullptr, 0) != 0;
        GetDialog()->EnableItem(kShowPath, read && index != 0 ? 1 : 0);
        event->handled = 1;
    } else if (id == kAutoSave && event->reason == kEvCheckClicked) {
        EnableBackupRows(autoSave_->IsChecked() != 0);
        event->handled = 1;
    }
}

void qenFilePrefsPage::SaveSettings() {
    filing_->SetNativeOnly(boxes_[0]->IsChecked() != 0);
    filing_->SetClearUndoOnSave(boxes_[1]->IsChecked() != 0);
    filing_->SetCompactFile(boxes_[2]->IsChecked() != 0);
    filing_->SetNetFileSharing(boxes_[3]->IsChecked() != 0);
    filing_->SetAcisCheckOnOpen(boxes_[4]->IsChecked() != 0);
    filing_->SetShowPath(showPath_->IsChecked() != 0);
    filing_->SetAutoSave(autoSave_->IsChecked() != 0);
    // A field that holds no whole number keeps the value it had; the group limits the rest.
    const auto number = [this](int32_t id, int32_t* value) {
        int32_t read = 0;
        if (GetDialog()->GetItemLong(id, &read))
            *value = read < 0 ? 0 : read > 32767 ? 32767 : read;
    };
    number(kCommands, &v_.commands);
    number(kMinutes, &v_.minutes);
    number(kMaxTmpFiles, &v_.maxTmpFiles);
    filing_->SetAutoSaveCommands(static_cast<int16_t>(v_.commands));
    filing_->SetAutoSaveMinutes(static_cast<int16_t>(v_.minutes));
    filing_->SetMaxTmpFiles(static_cast<int16_t>(v_.maxTmpFiles));
    int16_t index = 0;
    if (count_->GetSelectedIndex(&index, nullptr, 0) && index >= 0)
        filing_->SetMenuMaxFiles(index);
    qenPrefsCtlPage::SaveSettings();
    // What the group limited (the backup files) shows as it was stored.
    v_.maxTmpFiles = filing_->GetMaxTmpFiles();
    GetDialog()->SetItemLong(kMaxTmpFiles, v_.maxTmpFiles);
}
