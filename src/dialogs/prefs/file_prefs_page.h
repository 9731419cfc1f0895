// The Filing page of the Preferences dialog: how documents are written and read, the recent
// files of the File menu and the automatic backup.
#pragma once

#include <cstdint>

#include "dialogs/prefs/prefs_dlg.h"

class qenFilePrefsGroup;
class qenCheckBtnControl;
class qenDropDownControl;

class qenFilePrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kNativeOnly = 400;
    static constexpr int32_t kClearUndo = 401;
    static constexpr int32_t kCompact = 402;
    static constexpr int32_t kSharing = 403;
    static constexpr int32_t kCheckOnOpen = 404;
    static constexpr int32_t kMenuMaxFiles = 405;
    static constexpr int32_t kShowPath = 406;
    static constexpr int32_t kAutoSave = 407;
    static constexpr int32_t kCommands = 409;
    static constexpr int32_t kMinutes = 412;
    static constexpr int32_t kMaxTmpFiles = 415;

    qenFilePrefsPage(qenDialog* dialog, qenFilePrefsGroup* group);
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    void SetDefaults();

private:
    struct Values {
        int16_t nativeOnly = 0, clearUndo = 0, compact = 1, sharing = 0, checkOnOpen = 0;
        int16_t menuMaxFiles = 5, showPath = 0, autoSave = 0;
        int32_t commands = 0, minutes = 0, maxTmpFiles = 5;
    };
    void ShowValues();
    // The backup rows follow the AutoSave box; the folder box follows the recent-files count.
    void EnableBackupRows(bool on);

    qenFilePrefsGroup* filing_;
    qenCheckBtnControl* boxes_[5] = {};
    qenCheckBtnControl* showPath_ = nullptr;
    qenCheckBtnControl* autoSave_ = nullptr;
    qenDropDownControl* count_ = nullptr;
    Values v_;
};
