// The Skins page: two rows of label and drop-down list (the skins found in the skins folder,
// the two icon sets) and the press-effect box, over working copies of the group's values.
#include "dialogs/prefs/skin_prefs_page.h"

#include "base/log.h"
#include "prefs/skin_prefs_group.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"
#include "toolkit/skin_pict.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;
constexpr size_t kMaxListText = 1023;

// Selects the entry that reads the text; a text not in the list leaves the selection as it is.
void SelectText(qenDropDownControl* list, const std::string& text) {
    std::string item;
    for (int16_t i = 0; list->GetItemText(i, &item); ++i)
        if (item == text) {
            list->SetSelection(i);
            return;
        }
}

}  // namespace

qenSkinPrefsPage::qenSkinPrefsPage(qenDialog* dialog, qenSkinPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), skin_(group) {
    skins_ = new qenDropDownControl(dialog, kSkinList, kTabStop | kGroupStart,
                                    Rect16{160, 4, 312, 200}, nullptr, 0, 0);
    AddControl(skins_, 1);
    AddControl(new qenTextControl(dialog, kSkinLabel, 0, PrefsDlg_Text(5291).c_str(),
                                  Rect16{8, 8, 156, 24}),
               1);
    AddControl(new qenTextControl(dialog, kIconsLabel, 0, PrefsDlg_Text(5542).c_str(),
                                  Rect16{8, 38, 156, 54}),
               1);
    icons_ = new qenDropDownControl(dialog, kIconsList, kTabStop | kGroupStart,
                                    Rect16{160, 34, 312, 200}, nullptr, 0, 0);
    AddControl(icons_, 1);
    press_ = new qenCheckBtnControl(dialog, kPressEffect, kTabStop | kGroupStart,
                                    PrefsDlg_Text(5551).c_str(), Rect16{8, 68, 312, 86});
    AddControl(press_, 1);
    for (const std::string& name : skin_->SkinNames())
        skins_->Add(name.c_str());
    icons_->Add("Classic");
    icons_->Add("Modern");
    Revert();
}

void qenSkinPrefsPage::UpdateControls() {
    SelectText(skins_, skinName_);
    SelectText(icons_, iconsName_);
    press_->SetCheck(pressEffect_);
}

void qenSkinPrefsPage::HandleItem(int32_t, qenEvent*) {}

void qenSkinPrefsPage::SaveSettings() {
    std::string text;
    if (icons_->GetSelectedText(&text))
        skin_->SetIconsName(text.substr(0, kMaxListText), true);
    if (skins_->GetSelectedText(&text)) {
        std::string name = text.substr(0, kMaxListText);
        const std::string before = name;
        skin_->SetSkinName(name, true);
        if (name != before)
            LOGGER_Assert("sBefore == sAfter", __FILE__, __LINE__);
        RedrawAllWindows(1);
    }
    const bool pressed = press_->IsChecked() != 0;
    if (pressed != skin_->GetPressEffect()) {
        skin_->SetPressEffect(pressed);
        Skin_ClearCache();
    }
    qenPrefsCtlPage::SaveSettings();
}

void qenSkinPrefsPage::Revert() {
    skinName_ = skin_->GetSkinName();
    iconsName_ = skin_->GetIconsName();
    pressEffect_ = skin_->GetPressEffect() ? 1 : 0;
    UpdateControls();
}

void qenSkinPrefsPage::SetDefaults() {
    skinName_ = skin_->BuiltInSkinName();
    pressEffect_ = 0;
    UpdateControls();
}
