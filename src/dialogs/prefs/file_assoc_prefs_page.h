// The Associations page of the Preferences dialog: a box for each document type the desktop
// may open with this program, and the button that registers the checked ones.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"

class qenCheckBtnControl;
class qenFileAssocPrefsGroup;

class qenFileAssocPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kTv = 1300;
    static constexpr int32_t kZd = 1301;
    static constexpr int32_t kPx = 1302;
    static constexpr int32_t kDs = 1303;
    static constexpr int32_t kDr6 = 1304;
    static constexpr int32_t kRegister = 1305;

    qenFileAssocPrefsPage(qenDialog* dialog, qenFileAssocPrefsGroup* group);
    // The button saves the page into the group (and the group into the user's file), then
    // registers the checked types.
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: every type checked.
    void SetDefaults();

private:
    qenFileAssocPrefsGroup* assoc_;
    // The boxes and working values in the group's key order ("tv", "zd", "px", "ds", "dr6").
    qenCheckBtnControl* boxes_[5] = {};
    bool values_[5] = {};
};
