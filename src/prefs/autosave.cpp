// Autosave suspension count.
#include "prefs/autosave.h"

namespace {
int32_t gSuspendCount = 0;
}

void PREFS_SuspendAutoSave() { ++gSuspendCount; }

bool PREFS_ResumeAutoSave() {
    if (gSuspendCount > 0)
        --gSuspendCount;
    return gSuspendCount == 0;
}

int32_t PREFS_AutoSaveSuspendCount() { return gSuspendCount; }

void PREFS_ResetAutoSave() { gSuspendCount = 0; }
