// The automatic backup: a native copy of the open document beside the user's settings.
#include "files/autosave_backup.h"

#include "document/document.h"
#include "files/doc_save.h"

bool DocumentBackupWriter::HasActiveDocument() { return gDocument != nullptr; }

bool DocumentBackupWriter::WriteBackup() {
    if (!gDocument)
        return false;
    return FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_BACKUP);
}

AutoSaveBackupWriter& FILE_DocumentBackupWriter() {
    static DocumentBackupWriter writer;
    return writer;
}
