// The Localization page of the Preferences dialog: the language of the interface (used from
// the next start) and the decimal comma of the numbers it shows and reads.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/prefs/prefs_dlg.h"

class qenLocalPrefsGroup;
class qenCheckBtnControl;
class qenDropDownControl;

class qenLocalPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kComma = 900;
    static constexpr int32_t kLanguage = 901;

    qenLocalPrefsPage(qenDialog* dialog, qenLocalPrefsGroup* group);
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: the point as the separator; the language stays.
    void SetDefaults();

private:
    void ShowValues();

    qenLocalPrefsGroup* local_;
    qenCheckBtnControl* comma_ = nullptr;
    qenDropDownControl* languages_ = nullptr;
    int16_t commaOn_ = 0;
    std::string language_;
};
