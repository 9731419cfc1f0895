// The Localization page: the language list ("Auto" and the languages found), the comma box
// and two notes.
#include "dialogs/prefs/local_prefs_page.h"

#include "prefs/prefs_store.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_dialog.h"

namespace {

constexpr uint32_t kTabStop = kPrefsTabStop;
constexpr uint32_t kGroupStart = kPrefsGroupStart;

std::string Text(uint32_t id) { return PrefsDlg_Text(id); }

}  // namespace

qenLocalPrefsPage::qenLocalPrefsPage(qenDialog* dialog, qenLocalPrefsGroup* group)
    : qenPrefsCtlPage(dialog, group, 0), local_(group) {
    AddControl(new qenTextControl(dialog, 902, 0, Text(5314).c_str(), Rect16{8, 8, 156, 24}), 1);
    languages_ = new qenDropDownControl(dialog, kLanguage, kTabStop | kGroupStart,
                                        Rect16{160, 4, 312, 200}, nullptr, 0, 0);
    AddControl(languages_, 1);
    comma_ = new qenCheckBtnControl(dialog, kComma, kTabStop | kGroupStart, Text(2664).c_str(),
                                    Rect16{8, 40, 312, 58});
    AddControl(comma_, 1);
    AddControl(new qenTextControl(dialog, 903, 0, Text(5315).c_str(), Rect16{8, 196, 312, 228}),
               1);
    AddControl(new qenTextControl(dialog, 904, 0, Text(5316).c_str(), Rect16{8, 232, 312, 264}),
               1);
    languages_->Add("Auto");
    for (const std::string& name : local_->Languages())
        languages_->Add(name.c_str());
    Revert();
}

void qenLocalPrefsPage::ShowValues() {
    comma_->SetCheck(commaOn_);
    // A language that is not in the list shows no selection.
    std::string item;
    int16_t found = -1;
    for (int16_t i = 0; found < 0 && languages_->GetItemText(i, &item); ++i)
        if (item == language_)
            found = i;
    languages_->SetSelection(found);
}

void qenLocalPrefsPage::Revert() {
    commaOn_ = local_->GetCommaAsDecimal();
    language_ = local_->ChosenLanguage();
    ShowValues();
}

void qenLocalPrefsPage::SetDefaults() {
    commaOn_ = 0;
    ShowValues();
}

void qenLocalPrefsPage::SaveSettings() {
    local_->SetCommaAsDecimal(comma_->IsChecked() ? 1 : 0);
    std::string chosen;
    if (languages_->GetSelectedText(&chosen))
        local_->SetChosenLanguage(chosen.substr(0, 1023));
    qenPrefsCtlPage::SaveSettings();
}
