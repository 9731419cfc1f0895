// The automatic backup of the open document: what the filing preferences' autosave calls when
// its command count or its timer says a backup is due.
#pragma once

#include "prefs/autosave.h"

// Writes the backup copy into the Backup folder under the rotating digit.
class DocumentBackupWriter final : public AutoSaveBackupWriter {
public:
    bool HasActiveDocument() override;
    bool WriteBackup() override;
};

// The program's one writer (installed at start-up).
AutoSaveBackupWriter& FILE_DocumentBackupWriter();
