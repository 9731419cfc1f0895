// Autosave suspension: readers and dialogs suspend the automatic backup while they work.
#pragma once

#include <cstdint>

// Suspends autosave (nesting count).
void PREFS_SuspendAutoSave();
// Resumes it; true when the count is back to zero.
bool PREFS_ResumeAutoSave();
// The current nesting count.
int32_t PREFS_AutoSaveSuspendCount();
// Back to no suspension (start of a run, tests).
void PREFS_ResetAutoSave();
