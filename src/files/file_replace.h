// Writing an exported file safely: the text goes to a temporary file of its own beside the
// target, which replaces the target only once it is whole, so a failed export leaves a file of
// the same name as it was.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Runs write on a fresh temporary file in the target's folder; when it answers true and the
// file is flushed and synced, renames it over path (keeping an existing file's permissions).
// Otherwise the temporary file goes and path is untouched. True when path was written.
bool FILE_WriteReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write);

// The reason (an errno value) of a write of an export that failed, for the box that tells the
// user: writers that know it note it (FILE_WriteReplacing does); the first since the export
// began counts. 0 is ignored.
void FILE_NoteWriteError(int error);
// Whether an errno value is one a write gives: a full disk, a size limit, a quota, an
// input/output error, a read-only disk.
bool FILE_IsWriteError(int error);

// An export written out of sight: the writer writes the target's name (and any file it writes
// beside it) inside a fresh hidden folder next to the target, and each file takes its place
// beside the target only once the writer answered that it wrote them and they are whole and on
// the disk. On any failure nothing of the export is left under a name of the target's folder
// and the reason is kept. While the staging lives a file-size limit reached is a write error,
// not the end of the program.
class ExportStaging {
public:
    explicit ExportStaging(const std::string& target);
    ~ExportStaging();
    ExportStaging(const ExportStaging&) = delete;
    ExportStaging& operator=(const ExportStaging&) = delete;

    // False when the hidden folder could not be made (a missing folder, no right to write
    // there, a full disk): Reason() says why.
    bool Ready() const { return !folder_.empty(); }
    const std::string& Target() const { return target_; }
    // Where the writer writes the target: its own name inside the hidden folder.
    const std::string& StagedPath() const { return staged_; }
    // The writer's answer. Written: every file it wrote is synced and renamed beside the target
    // (keeping the permissions of a file it replaces, else the user's umask); true when all are.
    // Not written, or a file cut short (a write error the writer noted, a file at the size
    // limit, a disk with no block left): false, and nothing moves.
    // writerError: errno as the writer left it, taken as the reason when it is one a write
    // gives (a full disk, a size limit, a quota, an input/output error, a read-only disk) and
    // nothing better is known.
    bool Finish(bool written, int writerError = 0);
    // The errno value of the failure; 0 when no system call told one.
    int Reason() const { return reason_; }

private:
    int ProbeReason(const std::vector<std::string>& files, bool failed, int writerError) const;

    std::string target_, folder_, staged_;
    int reason_ = 0;
    bool sizeSignalSet_ = false;
    struct SavedAction;
    SavedAction* previousSizeAction_ = nullptr;
};

// The RAW facet export (file type 31): the bodies of the entities marked for writing, faceted,
// as text. True when the file was written.
bool FILE_WriteRawFacetFile(const std::string& path);
