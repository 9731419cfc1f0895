// The Skins page of the Preferences dialog: the skin of the palettes and the other drawn
// elements, the icon set ("Classic" or "Modern") and the press effect of pressed buttons.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/prefs/prefs_dlg.h"

class qenCheckBtnControl;
class qenDropDownControl;
class qenSkinPrefsGroup;

class qenSkinPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kSkinList = 1400, kIconsList = 1401;
    static constexpr int32_t kSkinLabel = 1402, kIconsLabel = 1403, kPressEffect = 1405;

    qenSkinPrefsPage(qenDialog* dialog, qenSkinPrefsGroup* group);
    // The lists take effect when the page is saved.
    void HandleItem(int32_t id, qenEvent* event) override;
    // The icon set, then the skin (every window redrawn while one is chosen), then the press
    // effect (the skin pictures rebuilt when it changed); then the group is saved.
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: no skin and no press effect; the icon set stays.
    void SetDefaults();

private:
    void UpdateControls();

    qenSkinPrefsGroup* skin_;
    std::string skinName_;
    std::string iconsName_;
    int16_t pressEffect_ = 0;
    qenDropDownControl* skins_ = nullptr;
    qenDropDownControl* icons_ = nullptr;
    qenCheckBtnControl* press_ = nullptr;
};
