// Autosave: the suspension that readers, imports and saves hold while they work, and what
// writes the backup (the document layer installs it: the filing group cannot save documents).
#pragma once

#include <cstdint>

// Suspends autosave (nesting count).
void PREFS_SuspendAutoSave();
// Resumes it; true when the count is back to zero (also when it already was).
bool PREFS_ResumeAutoSave();
// True while the count is above zero.
bool PREFS_IsAutoSaveSuspended();
// The current nesting count.
int32_t PREFS_AutoSaveSuspendCount();
// Back to no suspension (start of a run, tests).
void PREFS_ResetAutoSave();

// Holds autosave suspended for its lifetime, so an open or save that leaves early (or throws)
// never leaves the count raised.
class AutoSaveSuspension {
public:
    AutoSaveSuspension() { PREFS_SuspendAutoSave(); }
    ~AutoSaveSuspension() { PREFS_ResumeAutoSave(); }
    AutoSaveSuspension(const AutoSaveSuspension&) = delete;
    AutoSaveSuspension& operator=(const AutoSaveSuspension&) = delete;
};

// Writes the automatic backup of the open document.
class AutoSaveBackupWriter {
public:
    virtual ~AutoSaveBackupWriter() = default;
    // Whether a document is open in an active document window.
    virtual bool HasActiveDocument() = 0;
    // Writes the backup copy (the document's name, modified state and the recent files
    // unchanged); true when it was written.
    virtual bool WriteBackup() = 0;
};

// Installs the writer (null: backups are not written); answers the one installed before.
AutoSaveBackupWriter* PREFS_InstallAutoSaveBackupWriter(AutoSaveBackupWriter* writer);
AutoSaveBackupWriter* PREFS_AutoSaveBackupWriter();
