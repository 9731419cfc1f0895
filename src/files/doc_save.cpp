// Save, Save As, backups and opening native documents by name.
#include "files/cgm_export.h"
#include "platform/plat/file_mode.h"
#include "files/eps_writer.h"
#include "files/facet_file.h"
#include "files/polyline_file.h"
#include "files/text_file.h"
#include "files/doc_save.h"
#include "files/ai_export.h"
#include "document/document_events.h"
#include "files/stl_files.h"
#include "files/file_replace.h"
#include "files/catia_exchange.h"

#include "document/file_question.h"

#include "base/alert_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/app_folders.h"
#include "base/file_in_use.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "files/file_progress.h"
#include "base/win_folders.h"
#include "base/log.h"
#include "base/product_table.h"
#include "document/stream/doc_container.h"
#include "files/doc_reader.h"
#include "files/doc_writer.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "views/view_class.h"
#include "views/view_env.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "platform/plat/diag.h"
#include "platform/plat/system_dialogs.h"
#include "prefs/autosave.h"
#include "prefs/file_prefs_group.h"
#include "document/selection/select_set.h"
#include "base/run_state.h"
#include "document/document.h"

namespace {

constexpr int kLayoutFolder = 1;
constexpr int kMaxNameLength = 26;
constexpr const char* kNotSavedText = "The document was not saved.";

// The file of the open document when it was read in part (empty otherwise), and whether the
// read under way found damage.
std::string gDamagedPath;
enum class DamagedRead { None, Pending };
DamagedRead gDamagedRead = DamagedRead::None;
// The file of the open document when its read did not keep hidden feature inputs, and how
// many (the first save over that file asks); the count of the read under way.
std::string gFlattenedPath;
int32_t gFlattenedCount = 0;
int32_t gFlattenedRead = 0;

int gBackupDigit = 0;  // 0 to 9, the next digit to use
SaveFault gFault = SaveFault::None;

bool TakeFault(SaveFault f) {
    if (gFault != f)
        return false;
    gFault = SaveFault::None;
    return true;
}

// Syncs the file to the disk; 0, or the reason (errno) of the call that failed.
int SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    const int reason = ::fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
    ::close(fd);
    return reason;
}

void SyncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A fresh, unused file name next to the target.
std::string MakeTempPath(const std::string& target) {
    std::string pattern = target + ".saveXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    const int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return buf.data();
}

void SetError(int16_t code) {
    gRunState.errorCode = code;
}

}  // namespace

void FILE_ResetBackupCounter() { gBackupDigit = 0; }
void FILE_SetSaveFault(SaveFault fault) { gFault = fault; }

std::string FILE_BackupNameFor(const std::string& documentName, char digit) {
    const std::string stem = FILE_PRODUCT_STEM;
    std::string name = documentName.substr(0, kMaxNameLength - stem.size());
    const size_t dot = name.find('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name + ".bk" + digit + "." + stem;
}

bool FILE_MakeBackupSpec(const std::string& documentPath, std::string* out) {
    if (!out || documentPath.empty())
        return false;
    // The digit rotates through the first "MaxTmpFiles" digits (0 keeps it at '0').
    const qenFilePrefsGroup* filing = PREFS_GetFileGroup();
    const int names = filing ? filing->BackupNameCount() : 5;
    if (gBackupDigit >= names || gBackupDigit < 0)
        gBackupDigit = 0;
    const char digit = static_cast<char>('0' + gBackupDigit);
    ++gBackupDigit;
    const std::string name =
        FILE_BackupNameFor(std::filesystem::path(documentPath).filename().string(), digit);
    // Under the user's own settings root: the program's folder may not be writable.
    FILE_GetBackupFilePath(*out, name);
    return !out->empty();
}

namespace {

// The six characters mkstemp puts in place of its X's.
bool IsUniqueSuffix(const std::string& text) {
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a file is an older copy of the document that a save stopped after its rename left
// behind: the earlier file under its second name, no longer the document, with no other name,
// a native document of its own and not newer than the document. A user's file that only
// shares the name is none of that.
bool IsOlderCopyOf(const std::string& path, const struct stat& st, const struct stat& document) {
    if (st.st_nlink != 1 || st.st_mtime > document.st_mtime)
        return false;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        double version = FILE_NEWEST_VERSION;
        if (DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), &version, 1)) {
            STRM_CloseFile(s, type);
            return true;
        }
    }
    return false;
}

// A second name for the file under a name nobody uses yet: the full path, ".bak" and six
// characters, made the way mkstemp makes its names.
bool LinkUnderUniqueName(const std::string& fullPath, std::string* asidePath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string pattern = fullPath + ".bakXXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        const int fd = ::mkstemp(buf.data());
        if (fd < 0)
            return false;
        ::close(fd);
        const std::string candidate = buf.data();
        // The name is ours now; the empty file gives way to the second name of the document.
        ::unlink(candidate.c_str());
        if (::link(fullPath.c_str(), candidate.c_str()) == 0) {
            if (asidePath)
                *asidePath = candidate;
            return true;
        }
        if (errno == EEXIST)
            continue;  // taken in between: another name
        // File systems without hard links: a copy under a name that must not exist yet.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec))
            continue;
        if (std::filesystem::copy_file(fullPath, candidate, ec)) {
            if (asidePath)
                *asidePath = candidate;
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace

bool FILE_MoveAsideForSave(const std::string& fullPath, std::string* asidePath) {
    struct stat target {};
    if (::stat(fullPath.c_str(), &target) != 0)
        return false;
    // A name left by an earlier save that was stopped half-way and that still names this very
    // file is taken again as it is.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string candidate = fullPath + letter;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && SameFile(st, target)) {
            if (asidePath)
                *asidePath = candidate;
            return true;
        }
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string candidate = fullPath + letter;
        // A second name for the same file: the earlier file is never without its own name.
        if (::link(fullPath.c_str(), candidate.c_str()) == 0) {
            if (asidePath)
                *asidePath = candidate;
            return true;
        }
        if (errno == EEXIST)
            continue;  // someone else's file, or an older state: left as it is
        // File systems without hard links: a copy that must not exist yet.
        std::error_code ec;
        if (std::filesystem::exists(candidate, ec))
            continue;
        if (std::filesystem::copy_file(fullPath, candidate, ec)) {
            if (asidePath)
                *asidePath = candidate;
            return true;
        }
    }
    // Every letter is taken by files that are not this document: they stay, and the earlier
    // file gets a unique name instead.
    return LinkUnderUniqueName(fullPath, asidePath);
}

void FILE_RemoveSaveLeftovers(const std::string& fullPath) {
    std::error_code ec;
    const std::filesystem::path target(fullPath);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    const std::string name = target.filename().string();
    struct stat document {};
    if (name.empty() || ::stat(fullPath.c_str(), &document) != 0)
        return;  // only while the document itself keeps its own name
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        if (other.size() <= name.size() || other.compare(0, name.size(), name) != 0)
            continue;
        const std::string rest = other.substr(name.size());
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // The temporary files (".save" and six characters) of saves that never finished.
        const bool temp = rest.size() == 11 && rest.compare(0, 5, ".save") == 0 &&
                          IsUniqueSuffix(rest.substr(5));
        // Second names of the earlier file that a stopped save left: a letter, or ".bak" and six
        // characters. Only while they still name this very file; a file of the same name that is
        // not the document (the user's own, an older state) is left alone.
        const bool letter = rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z';
        const bool unique = rest.size() == 10 && rest.compare(0, 4, ".bak") == 0 &&
                            IsUniqueSuffix(rest.substr(4));
        if (temp || ((letter || unique) && (SameFile(st, document) ||
                                            IsOlderCopyOf(it->path().string(), st, document))))
            stale.push_back(it->path());
    }
    for (const auto& path : stale)
        std::filesystem::remove(path, ec);
}

std::string FILE_EnsureExtension(const std::string& name, const std::string& stem) {
    if (stem.empty())
        return name;
    if (name.find(stem) != std::string::npos && !name.empty() && name.back() == stem.back())
        return name;
    return name + stem;
}

std::string FILE_TakeErrorText(bool show) {
    if (gRunState.errorCode == 0)
        return {};
    uint32_t id = 799;
    switch (gRunState.errorCode) {
    case -100: id = 798; break;
    case -45: id = 795; break;
    case -43: id = 794; break;
    case -41: id = 796; break;
    case -39: id = 797; break;
    case -34: id = 793; break;
    default: break;
    }
    gRunState.errorCode = 0;
    std::string text = FILE_MessageText(id);
    if (show)
        AlertBox(kMessageBoxOk, text.c_str(), "");
    return text;
}

namespace {

// The file a save writes for a path: the path itself, or, when it is a symbolic link, the file
// the link leads to (followed link by link, a relative one from the link's folder), so that the
// link stays and its target is updated. A loop of links gives the path itself.
std::string SaveTargetOf(const std::string& path) {
    std::filesystem::path at(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)) || ec)
            return at.string();
        const std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec)
            return path;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return path;
}

}  // namespace

namespace {

// Writes the current document as a native document of either form.
bool SaveNativeDocument(const std::string& documentPath, int16_t fileType, int16_t mode) {
    // What is written, and where the document stays bound (the link it was opened through).
    const std::string path = SaveTargetOf(documentPath);
    // The first system call that failed, and its reason, for the failure message.
    int failure = 0;
    const auto noteFailure = [&failure] {
        if (failure == 0)
            failure = errno != 0 ? errno : EIO;
    };
    const uint8_t type = fileType == FILE_TYPE_NATIVE_ASCII ? STRM_ASCII_DOCUMENT : STRM_BINARY_DOCUMENT;
    STRM_SetHeaderVersion(FILE_VersionNumberForFormat(GetFileFormatVersion()));
    STRM_SetProductRow(0, 1);

    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    // A file-size limit reached while writing is a write error, not the end of the program: the
    // earlier file stays and the save reports its failure.
    struct sigaction ignoreSize {}, previousSize {};
    ignoreSize.sa_handler = SIG_IGN;
    sigemptyset(&ignoreSize.sa_mask);
    const bool sizeSignalSet = ::sigaction(SIGXFSZ, &ignoreSize, &previousSize) == 0;
    struct RestoreSizeSignal {
        bool set;
        struct sigaction* previous;
        ~RestoreSizeSignal() {
            if (set)
                ::sigaction(SIGXFSZ, previous, nullptr);
        }
    } restoreSizeSignal{sizeSignalSet, &previousSize};
    // What earlier saves of this document left when they were stopped half-way goes first.
    if (existed)
        FILE_RemoveSaveLeftovers(path);
    std::string aside;
    bool ok = true;
    // The earlier file is kept under a letter name until the new one is in place.
    // A file this user may not write (or that is marked read-only) is not replaced: the folder
    // would let the new file be renamed over it, but the file itself says no.
    bool readOnlyTarget = false;
    if (existed && mode != FILE_SAVE_BACKUP && Win_FileExists(path.c_str(), &readOnlyTarget) &&
        readOnlyTarget) {
        failure = EACCES;
        ok = false;
    }
    errno = 0;
    if (ok && existed && !FILE_MoveAsideForSave(path, &aside)) {
        noteFailure();
        ok = false;
    }
    errno = 0;
    std::string temp = ok ? MakeTempPath(path) : std::string();
    if (ok && temp.empty()) {
        noteFailure();
        ok = false;
    }
    if (ok) {
        // The new file gets the earlier file's permissions, or the usual ones of a new file.
        struct stat st {};
        if (existed && ::stat(path.c_str(), &st) == 0) {
            ::chmod(temp.c_str(), st.st_mode & 07777);
        } else {
            ::chmod(temp.c_str(), static_cast<mode_t>(plat::NewFileMode()));
        }
    }
    if (ok) {
        // The stream keeps the reason of a system call of its own that failed (a full disk, a
        // size limit); a record that could not be written has none and says its own in the log.
        // errno itself is no guide here: calls that succeed may leave it set.
        const auto noteStreamFailure = [&failure] {
            if (failure == 0)
                failure = STRM_SystemError();
        };
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_WRITE, temp.c_str(), nullptr, 1);
        if (!s) {
            noteStreamFailure();
            if (failure == 0)
                failure = EIO;
            ok = false;
        } else if (!FILE_WriteDocument(nullptr, mode == FILE_SAVE_SELECTION ? 1 : 0, s, type)) {
            noteStreamFailure();
            ok = false;
        } else if (TakeFault(SaveFault::Write)) {
            SetError(-34);
            ok = false;
        }
    }
    if (ok && TakeFault(SaveFault::Sync)) {
        SetError(-34);
        ok = false;
    } else if (ok) {
        const int reason = SyncFile(temp);
        if (reason != 0) {
            if (failure == 0)
                failure = reason;
            SetError(-34);
            ok = false;
        }
    }
    if (ok && TakeFault(SaveFault::Rename)) {
        SetError(-34);
        ok = false;
    } else if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        noteFailure();  // errno is the rename's own
        SetError(-34);
        ok = false;
    }
    if (ok) {
        SyncFolder(path);
        temp.clear();
    }
    if (!temp.empty())
        std::remove(temp.c_str());
    if (!aside.empty())
        std::remove(aside.c_str());
    // Older copies that saves stopped half-way left beside the document go once it is saved.
    if (ok)
        FILE_RemoveSaveLeftovers(path);
    if (!ok) {
        // An export that saves a document on its way (the PDF's attachment) tells this reason.
        if (FILE_IsWriteError(failure))
            FILE_NoteWriteError(failure);
        std::string error = FILE_TakeErrorText(false);
        // The file and why it could not be written, where a system call told it.
        if (failure != 0)
            error = path + ": " + std::strerror(failure);
        else if (!error.empty())
            error = path + ": " + error;
        else
            error = path;
        std::string name = std::filesystem::path(path).filename().string();
        std::string text;
        if (!name.empty() && name[0] == '.') {
            text = FILE_MessageText(3757);
        } else {
            text = FILE_MessageText(mode == FILE_SAVE_BACKUP ? 3759 : 3758);
            if (!error.empty())
                text += " - " + error;
        }
        LOGGER_Error((FILE_MessageText(mode == FILE_SAVE_BACKUP ? 3759 : 3758) + " - " +
                      plat::LogSafeText(error))
                         .c_str(),
                     __FILE__, __LINE__);
        if (fileType == FILE_TYPE_NATIVE_ASCII)
            text = "Could Not Save ASCII File";
        AlertBox(kMessageBoxOk, text.c_str(), FILE_MessageText(3760).c_str());
        return false;
    }
    if (mode == FILE_SAVE_PLAIN || mode == FILE_SAVE_AS) {
        FILE_SetDocumentPath(documentPath);
        SetDocumentModified(false);
        // Saved whole under a name of its own: the document is no longer the damaged file's.
        if (documentPath != gDamagedPath)
            gDamagedPath.clear();
        // Written once without the hidden inputs (or under another name): nothing to ask again.
        gFlattenedPath.clear();
        gFlattenedCount = 0;
    }
    return true;
}

// Files of a type no writer of this program makes are said so and left alone.
bool RefuseType(const std::string& path, int16_t fileType) {
    char ext[32] = {};
    if (!FILE_GetKindExtension(fileType, ext, sizeof ext) || !ext[0])
        std::snprintf(ext, sizeof ext, "%d", fileType);
    const std::string text = std::string("Files of type \"") + ext +
                             "\" cannot be written: the writer for this format is not available.\n" +
                             std::filesystem::path(path).filename().string();
    AlertBox(kMessageBoxOk, text.c_str(), FILE_MessageText(3760).c_str());
    return false;
}

}  // namespace

bool FILE_SaveDocumentAs(const std::string& documentPath, int16_t fileType, int16_t mode) {
    if (documentPath.empty())
        return false;
    switch (fileType) {
    case FILE_TYPE_NATIVE:
    case FILE_TYPE_NATIVE_ASCII:
    case FILE_TYPE_SOLID_MODELLER:
        return SaveNativeDocument(documentPath, fileType, mode);
    case FILE_TYPE_RAW_FACETS:
        if (FILE_WriteRawFacetFile(documentPath))
            return true;
        AlertBox(kMessageBoxOk, (FILE_MessageText(3758) + " - " + documentPath).c_str(),
                 FILE_MessageText(3760).c_str());
        return false;
    case FILE_TYPE_CATIA:
        return CatiaExport(documentPath, mode) != 0;
    case FILE_TYPE_FACETS: {
        FileSpec spec;
        return spec.SetFullPath(documentPath.c_str()) && FacetFile_Write(spec) != 0;
    }
    case FILE_TYPE_STL: {
        FileSpec spec;
        if (!spec.SetFullPath(documentPath.c_str()))
            return false;
        return StlWriteAscii(spec, mode) != 0;
    }
    case FILE_TYPE_TEXT: {
        // The text writer says nothing itself; a file it cannot make is said here.
        FileSpec spec;
        if (spec.SetFullPath(documentPath.c_str()) && TextFile_Write(spec, mode))
            return true;
        AlertBox(kMessageBoxOk, (FILE_MessageText(3758) + " - " + documentPath).c_str(),
                 FILE_MessageText(3760).c_str());
        return false;
    }
    case FILE_TYPE_POLYLINES: {
        FileSpec spec;
        return spec.SetFullPath(documentPath.c_str()) && PolylineFile_Write(spec, mode) != 0;
    }
    case FILE_TYPE_EPS:
    case FILE_TYPE_CGM: {
        // The EPS page is a redraw of the active view; the view is drawn again for the window.
        FileSpec spec;
        bool written = spec.SetFullPath(documentPath.c_str()) != 0;
        if (written && fileType == FILE_TYPE_EPS)
            written = EpsWriter_Write(spec);
        else if (written)
            written = CgmExport_Write(spec, mode) != 0;
        if (fileType == FILE_TYPE_EPS)
            WithoutWriteMarks([] { View_Env().ViewCommand(gCurrentView, 1); });
        if (written)
            return true;
        AlertBox(kMessageBoxOk, (FILE_MessageText(3758) + " - " + documentPath).c_str(),
                 FILE_MessageText(3760).c_str());
        return false;
    }
    case FILE_TYPE_ILLUSTRATOR: {
        // The writer says on the message line when the file cannot be made.
        FileSpec spec;
        return spec.SetFullPath(documentPath.c_str()) && AiExport_Write(spec, mode) != 0;
    }
    default:
        return RefuseType(documentPath, fileType);
    }
}

void FILE_SetDamagedDocument(const std::string& path) { gDamagedPath = path; }
const std::string& FILE_FlattenedDocument() { return gFlattenedPath; }
const std::string& FILE_DamagedDocument() { return gDamagedPath; }

namespace {

// Opens a native document of either form and reads it with the mode and layer option behind
// the entities of the document.
NativeOpen ReadNative(const std::string& path, int16_t mode, int16_t layerOption,
                      DocumentSettings* settings) {
    if (path.empty() || !DocEntities())
        return NativeOpen::Failed;
    double version = FILE_NEWEST_VERSION;
    uint8_t type = STRM_BINARY_DOCUMENT;
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), &version, 1);
    if (!s) {
        type = STRM_ASCII_DOCUMENT;
        version = FILE_NEWEST_VERSION;
        s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), &version, 1);
    }
    if (!s) {
        LOGGER_Error("Not a native document", __FILE__, __LINE__);
        return NativeOpen::NotNative;
    }
    // A merged document's layers go below a layer named after its file.
    char stem[kFileSpecTextSize] = {};
    FILE_NameWithoutExtension(FileSpec(path.c_str()), stem, sizeof stem);
    if (!FILE_ReadDocument(s, type, settings, version, mode, layerOption, stem))
        return NativeOpen::Failed;
    // A document read in part is told once, with what was dropped; an opened one is marked so
    // that a plain save does not overwrite the intact part of its file without asking a name.
    const std::string damage = FILE_ReadDamage();
    if (!damage.empty()) {
        const std::string name = std::filesystem::path(path).filename().string();
        LOGGER_Error(
            ("Damaged document " + plat::LogSafeText(path) + ": not read: " + damage).c_str(),
            __FILE__, __LINE__);
        std::string text = "The document \"" + name + "\" is damaged. Not read: " + damage + ".";
        if (mode == FILE_READ_OPEN)
            text += " Save it under a new name to keep the original file.";
        // Captioned with the product's name, as the program's other boxes.
        const char* product = ProductTable::Current().GetName(nullptr, 0);
        AlertBox(kMessageBoxOk, text.c_str(), product ? product : "");
        gDamagedRead = mode == FILE_READ_OPEN ? DamagedRead::Pending : gDamagedRead;
    }
    // Hidden feature inputs are not kept by a program without feature history: said once, and
    // an opened document's first save over its file asks first.
    if (const int32_t inputs = FILE_ReadFlattenedInputs(); inputs > 0) {
        const std::string name = std::filesystem::path(path).filename().string();
        std::string text = "The document \"" + name + "\" holds " + std::to_string(inputs) +
                           (inputs == 1 ? " hidden feature input" : " hidden feature inputs") +
                           " (solids and surfaces used up by its Booleans and other features). "
                           "This program keeps no feature history, so they were not kept; the "
                           "picture is the same.";
        if (mode == FILE_READ_OPEN)
            text += " Saving over the file asks first, since it would remove them from it.";
        const char* product = ProductTable::Current().GetName(nullptr, 0);
        AlertBox(kMessageBoxOk, text.c_str(), product ? product : "");
        if (mode == FILE_READ_OPEN)
            gFlattenedRead = inputs;
    }
    return NativeOpen::Read;
}


// Reads the file into a fresh document: an empty entity list and a layer tree with the
// default layers stand in for the open ones while it is read. On success they take their
// places (the old entities go, the selection and the undo history are emptied); on failure
// the open document comes back as it was, modified flag included.
NativeOpen ReadFreshDocument(const std::string& path, DocumentSettings* settings) {
    if (path.empty() || !DocEntities())
        return NativeOpen::Failed;
    gDamagedRead = DamagedRead::None;
    gFlattenedRead = 0;
    const bool wasModified = IsDocumentModified();
    EntListClass* oldList = DocEntities();
    LayerClass* oldLayers = DocLayers();
    auto* freshList = new EntListClass();
    gDocument->entities = freshList;
    // Building the tree tells the document, whose list is already the fresh one.
    auto* freshLayers = new LayerClass(1, 0);
    gDocument->layers = freshLayers;
    const NativeOpen result = ReadNative(path, FILE_READ_OPEN, 1, settings);
    if (result != NativeOpen::Read) {
        FreeEntList(freshList);
        delete freshList;
        gDocument->entities = oldList;
        gDocument->layers = oldLayers;
        delete freshLayers;
        SetDocumentModified(wasModified);
        return result;
    }
    // The fresh entities move into the old list, so that whoever holds the list keeps it.
    gDocument->entities = oldList;
    DeselectAll();
    if (DocUndo())
        DocUndo()->ClearAll();
    oldList->Clear(true);
    oldList->first = freshList->first;
    oldList->last = freshList->last;
    for (EntListElement* n = oldList->first; n; n = n->next)
        n->owner = oldList;
    freshList->Reset();
    delete freshList;
    delete oldLayers;
    if (gDocument) {
        gDocument->activeDrawingView = nullptr;
        gDocument->resolvePending = false;
        gDocument->docBoxValid = 0;
        gDocument->extentsDirty = 1;
    }
    FILE_SetDamagedDocument(gDamagedRead == DamagedRead::Pending ? path : std::string());
    gDamagedRead = DamagedRead::None;
    gFlattenedPath = gFlattenedRead > 0 ? path : std::string();
    gFlattenedCount = gFlattenedRead;
    gFlattenedRead = 0;
    return result;
}

}  // namespace

void DeselectAll() {
    if (!gSelect)
        return;
    gSelect->DeselectAll(1);
}

void FILE_SetDocumentPath(const std::string& path) {
    if (!gDocument)
        return;
    // The in-use lock belongs to the file the document is bound to: a new binding lets the
    // old file go (a shared save takes the new file's lock once it is written).
    char before[2 * kFileSpecTextSize];
    if (gDocument->file.name[0] &&
        (!gDocument->file.GetFullPath(before, sizeof before) || path != before))
        FILE_ReleaseInUse(gDocument->file);
    gDocument->file = FileSpec();
    if (!path.empty() && !gDocument->file.SetFullPath(path.c_str()))
        LOGGER_Error(
            ("The document cannot be bound to a path this long: " + plat::LogSafeText(path)).c_str(),
                     __FILE__, __LINE__);
}

std::string FILE_GetDocumentPath() {
    if (!gDocument)
        return {};
    char path[2 * kFileSpecTextSize];
    return gDocument->file.GetFullPath(path, sizeof path) ? path : std::string();
}

namespace {

bool SamePathNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void Beeps() {
    Win_Beep(0);
    Win_Beep(0);
}

// A question with two answers; true for the first (yes, OK).
bool AskYes(const std::string& text, const std::string& title) {
    return AlertBox(kMessageBoxOkCancel, text.c_str(), title.c_str());
}

bool IsReadOnly(const std::string& path) {
    bool readOnly = false;
    return Win_FileExists(path.c_str(), &readOnly) && readOnly;
}

// The save-as name question; false when it is cancelled.
bool AskSaveName(std::string* chosen) {
    if (SaveNameQuestion question = Doc_SaveNameQuestion())
        return question(FILE_GetDocumentPath(), chosen);
    plat::FileDialogRequest request;
    request.save = true;
    request.title = FILE_MessageText(3760);
    request.filters = std::string("*.") + FILE_PRODUCT_STEM + "|*." + FILE_PRODUCT_STEM + "|";
    const std::string own = FILE_GetDocumentPath();
    if (own.empty()) {
        request.fileName = FILE_MessageText(605) + "." + FILE_PRODUCT_STEM;
    } else {
        request.fileName = std::filesystem::path(own).filename().string();
        request.folder = std::filesystem::path(own).parent_path().string();
    }
    request.defaultExtension = FILE_PRODUCT_STEM;
    request.confirmOverwrite = false;  // the save asks its own questions
    const plat::FileDialogResult answer = plat::Dialogs().FileDialog(nullptr, request);
    if (!answer.ok || answer.path.empty())
        return false;
    *chosen = answer.path;
    return true;
}

}  // namespace

bool FILE_SaveDocument(int16_t fileType, int16_t mode) {
    if (!DocEntities())
        return false;
    // What the save itself marks is no command of the user's.
    AutoSaveSuspension suspended;
    const std::string own = FILE_GetDocumentPath();
    std::string target;
    if (mode == FILE_SAVE_BACKUP) {
        // A document without a file of its own is backed up under the untitled name.
        const std::string named =
            own.empty() ? FILE_MessageText(605) + "." + FILE_PRODUCT_STEM : own;
        if (!FILE_MakeBackupSpec(named, &target))
            return false;
        FILE_CreateFolderPath(std::filesystem::path(target).parent_path().string());
        fileType = FILE_TYPE_NATIVE;
    } else if (mode == FILE_SAVE_PLAIN) {
        target = own;
        fileType = FILE_TYPE_NATIVE;
        // The file of a document that was read in part still holds what could not be read: a
        // plain save asks for a name rather than overwrite it.
        if (!own.empty() && own == gDamagedPath)
            target.clear();
        // The file still holds the hidden feature inputs the read did not keep: the first save
        // over it asks.
        if (!target.empty() && target == gFlattenedPath) {
            const std::string name = std::filesystem::path(own).filename().string();
            const std::string text =
                "Save \"" + name + "\" without the " + std::to_string(gFlattenedCount) +
                (gFlattenedCount == 1 ? " hidden feature input" : " hidden feature inputs") +
                " it held when it was opened? They cannot be brought back from the saved file.";
            const char* product = ProductTable::Current().GetName(nullptr, 0);
            if (!AskYes(text, product ? product : ""))
                return false;
        }
    }
    bool chosen = false;
    bool otherReadOnly = false;
    if (target.empty() || mode == FILE_SAVE_AS || mode == FILE_SAVE_SELECTION) {
        if (!AskSaveName(&target))
            return false;
        chosen = true;
        if (IsReadOnly(target)) {
            target = FILE_EnsureExtension(target, std::string(".") + FILE_PRODUCT_STEM);
            otherReadOnly = !SamePathNoCase(target, own);
        }
    }
    const bool share = PREFS_GetFileGroup() && PREFS_GetFileGroup()->GetNetFileSharing();
    if (fileType == FILE_TYPE_NATIVE) {
        bool readOnly = false;
        const bool exists = Win_FileExists(target.c_str(), &readOnly);
        if (mode == FILE_SAVE_BACKUP) {
            if (exists)
                Win_SetFileReadOnly(target.c_str(), false);
        } else if (otherReadOnly) {
            Beeps();
            if (AskYes(FILE_MessageText(802) + "\n\n" + FILE_MessageText(804), FILE_MessageText(803)))
                return false;
            if (!AskYes(FILE_MessageText(802) + "\n\n" + FILE_MessageText(805), FILE_MessageText(803)))
                return false;
            Win_SetFileReadOnly(target.c_str(), false);
        } else if (exists && share && !readOnly) {
            // A shared file is written only while this program holds its in-use lock; one that
            // another program has open is left alone.
            FileSpec spec;
            if (spec.SetFullPath(target.c_str()) && !FILE_HoldsInUse(spec) && FILE_IsInUse(spec)) {
                Beeps();
                AlertBox(kMessageBoxOk, (FILE_MessageText(814) + "\n\n" + kNotSavedText).c_str(),
                         FILE_MessageText(810).c_str());
                return false;
            }
        } else if (!exists && !own.empty() && !chosen) {
            // The document's own file went away since it was opened.
            Beeps();
            if (!AskYes(FILE_MessageText(806) + "\n\n" + FILE_MessageText(807), FILE_MessageText(25)))
                return false;
        }
    }
    const bool clearUndo = PREFS_GetFileGroup() && PREFS_GetFileGroup()->GetClearUndoOnSave();
    if (clearUndo && mode != FILE_SAVE_BACKUP) {
        if (DocUndo())
            DocUndo()->ClearAll();
        EntList_PurgeDeleted(1, nullptr);
    }
    MarkEntitiesForWrite(mode, 1);
    const bool ok = FILE_SaveDocumentAs(target, fileType, mode);
    MarkEntitiesForWrite(mode, 0);
    if (ok && share && mode != FILE_SAVE_BACKUP && gDocument && SamePathNoCase(FILE_GetDocumentPath(), target))
        FILE_MarkInUse(gDocument->file);  // the file the document is now bound to is in use
    FILE_TakeErrorText(true);
    return ok;
}

bool FILE_AskSaveChanges() {
    if (IsDocumentModified()) {
        std::string name = std::filesystem::path(FILE_GetDocumentPath()).filename().string();
        if (name.empty())
            name = FILE_MessageText(605);
        name.resize(std::min<size_t>(name.size(), 200));
        // The question's caption is the product's name, as every save question of the program.
        const char* product = ProductTable::Current().GetName(nullptr, 0);
        const int32_t answer = Alerts().Ask(
            FILE_ASK_SAVE_STYLE, (FILE_MessageText(3988) + " \"" + name + "\"?").c_str(),
            product ? product : "");
        if (answer == FILE_ANSWER_CANCEL)
            return false;
        if (answer != FILE_ANSWER_NO && !FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN))
            return false;
    }
    return true;
}

bool FILE_CloseDocument() {
    if (!FILE_AskSaveChanges())
        return false;
    DocEvents().EntitiesClosing();
    if (DocUndo())
        DocUndo()->ClearAll();
    // The selection lets go of the entities before they are freed: the layers' reset below
    // tells the open palettes, which read the selection again.
    DeselectAll();
    if (DocEntities())
        DocEntities()->Clear(true);
    if (DocLayers())
        DocLayers()->Reset(1, 0);
    FILE_SetDocumentPath("");
    gDamagedPath.clear();
    gFlattenedPath.clear();
    gFlattenedCount = 0;
    SetDocumentModified(false);
    return true;
}

void FILE_ClearDocument() {
    DocEvents().EntitiesClosing();
    if (DocUndo())
        DocUndo()->ClearAll();
    if (DocLayers())
        DocLayers()->Reset(1, 0);
    DeselectAll();
    if (DocEntities())
        DocEntities()->Clear(true);
}

bool FILE_OpenFromShell(const std::string& folder, const std::string& name, bool merge) {
    if (folder.empty() || name.empty())
        return false;
    const std::string path = (std::filesystem::path(folder) / name).string();
    if (!Win_FileExists(path.c_str()))
        return false;
    return FILE_OpenDocument(path, merge);
}

bool FILE_MergeNamedDocument(const std::string& name) {
    std::string path;
    FILE_GetFolderPath(path, kLayoutFolder, name);
    if (name.empty() || !Win_FileExists(path.c_str())) {
        LOGGER_Assert("folder.GetFullName(name, fullname)", "filemgr", __LINE__);
        return false;
    }
    DocumentSettings settings;
    return ReadNative(path, FILE_READ_MERGE, 0, &settings) == NativeOpen::Read;
}

NativeOpen FILE_OpenNativeFile(const std::string& path, bool merge, DocumentSettings* settings) {
    DocumentSettings local;
    DocumentSettings* st = settings ? settings : &local;
    if (merge)
        return ReadNative(path, FILE_READ_MERGE, 1, st);
    const NativeOpen result = ReadFreshDocument(path, st);
    if (result == NativeOpen::Read) {
        FILE_SetDocumentPath(path);
        SetDocumentModified(false);
    }
    return result;
}

bool FILE_OpenDocument(const std::string& path, bool merge) {
    return FILE_OpenNativeFile(path, merge, nullptr) == NativeOpen::Read;
}

bool FILE_RevertDocument(const std::string& path) { return FILE_OpenDocument(path, false); }
