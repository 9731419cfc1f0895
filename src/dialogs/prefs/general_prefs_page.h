// The General page of the Preferences dialog: tooltips, shortcut keys, tool cursors, what is
// remembered between runs, the axis and triad at start-up, the standard-view convention and the
// nudge distance; two buttons that save or reset the palette layout at once.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"

class qenGeneralPrefsGroup;
class qenCheckBtnControl;
class qenRadioBtnControl;

class qenGeneralPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kToolTips = 500;
    static constexpr int32_t kShortCutKeys = 501;
    static constexpr int32_t kToolCursors = 502;
    static constexpr int32_t kAutoRegen = 503;
    static constexpr int32_t kSaveDlgPos = 504;
    static constexpr int32_t kSavePalletPos = 505;
    static constexpr int32_t kSaveLastToolOption = 506;
    static constexpr int32_t kSaveLayoutNow = 507;
    static constexpr int32_t kAxisOnStartup = 508;
    static constexpr int32_t kTriadOnStartup = 509;
    static constexpr int32_t kStandardAxes = 510;
    static constexpr int32_t kAerospaceAxes = 511;
    static constexpr int32_t kNudgeDistance = 513;
    static constexpr int32_t kResetPalettes = 516;

    qenGeneralPrefsPage(qenDialog* dialog, qenGeneralPrefsGroup* group);
    // The regeneration box is never shown in this product (its stored value is kept).
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;

private:
    // The nine check boxes in the order of the group's switches.
    static constexpr int kBoxes = 9;
    qenGeneralPrefsGroup* general_;
    qenCheckBtnControl* boxes_[kBoxes] = {};
    qenRadioBtnControl* standard_ = nullptr;
    qenRadioBtnControl* aerospace_ = nullptr;
};
