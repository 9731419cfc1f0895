// The Copying page of the Preferences dialog: the copy mode of dragged solids and surfaces
// (one object type shown at a time) and the confirmation of long moves.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"

class qenCopyingPrefsGroup;
class qenCheckBtnControl;
class qenDropDownControl;
class qenEditControl;
class qenRadioBtnControl;

class qenCopyingPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kIndependent = 1200;   // mode 0
    static constexpr int32_t kLinked = 1201;        // mode 2
    static constexpr int32_t kOffPage = 1202;       // mode 1, outside the visible page
    static constexpr int32_t kObjectType = 1203;
    static constexpr int32_t kConfirmMove = 1205;
    static constexpr int32_t kMovePercent = 1206;
    static constexpr int32_t kMinLength = 1207;
    static constexpr const char* kLastObjTypeKey = "PrefsCopyingLastObjType";

    qenCopyingPrefsPage(qenDialog* dialog, qenCopyingPrefsGroup* group);
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: independent copies, no confirmation, 100 % and 1.
    void SetDefaults();
    int16_t ObjectTypeShown() const { return objTypeNdx_; }

private:
    void SynchControls();
    int32_t ModeOfButtons() const;

    qenCopyingPrefsGroup* copying_;
    qenDropDownControl* objectType_ = nullptr;
    qenRadioBtnControl* buttons_[3] = {};  // modes 0, 1, 2
    qenCheckBtnControl* confirm_ = nullptr;
    qenDropDownControl* percent_ = nullptr;
    qenEditControl* minLength_ = nullptr;
    int32_t solidMode_ = 0, surfaceMode_ = 0, movePercent_ = 0;
    bool confirmMove_ = false;
    double minLengthValue_ = 0.0;
    int16_t percentNdx_ = 0;
    int16_t objTypeNdx_ = 0;
};
