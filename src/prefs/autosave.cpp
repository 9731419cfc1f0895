// Autosave suspension count and the installed backup writer.
#include "prefs/autosave.h"

namespace {
int32_t gSuspendCount = 0;
AutoSaveBackupWriter* gWriter = nullptr;
}  // namespace

void PREFS_SuspendAutoSave() { ++gSuspendCount; }

bool PREFS_ResumeAutoSave() {
    if (gSuspendCount > 0)
        --gSuspendCount;
    return gSuspendCount == 0;
}

bool PREFS_IsAutoSaveSuspended() { return gSuspendCount > 0; }

int32_t PREFS_AutoSaveSuspendCount() { return gSuspendCount; }

void PREFS_ResetAutoSave() { gSuspendCount = 0; }

AutoSaveBackupWriter* PREFS_InstallAutoSaveBackupWriter(AutoSaveBackupWriter* writer) {
    AutoSaveBackupWriter* before = gWriter;
    gWriter = writer;
    return before;
}

AutoSaveBackupWriter* PREFS_AutoSaveBackupWriter() { return gWriter; }
