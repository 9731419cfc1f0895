// Safe replacement of exported files, and the RAW facet file.
#include "files/file_replace.h"
#include "platform/plat/file_mode.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "model/entity_facets.h"

namespace {
int gNotedWriteError = 0;
// Set by the size-limit signal while an export is staged: a write stopped at the limit.
volatile std::sig_atomic_t gSizeLimitReached = 0;
void NoteSizeLimit(int) { gSizeLimitReached = 1; }
}  // namespace

bool FILE_IsWriteError(int error) {
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
    case EIO:
    case EROFS: return true;
    default: return false;
    }
}

void FILE_NoteWriteError(int error) {
    if (gNotedWriteError == 0 && error != 0)
        gNotedWriteError = error;
}

struct ExportStaging::SavedAction {
    struct sigaction action {};
};

ExportStaging::ExportStaging(const std::string& target) : target_(target) {
    gNotedWriteError = 0;
    gSizeLimitReached = 0;
    // The write that reaches the limit fails with EFBIG; the signal only marks that it did.
    struct sigaction note {};
    note.sa_handler = NoteSizeLimit;
    sigemptyset(&note.sa_mask);
    previousSizeAction_ = new SavedAction;
    sizeSignalSet_ = ::sigaction(SIGXFSZ, &note, &previousSizeAction_->action) == 0;
    const std::filesystem::path path(target);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") {
        reason_ = EISDIR;
        return;
    }
    std::string folder = path.parent_path().string();
    if (folder.empty())
        folder = ".";
    std::string pattern = folder + "/.zdx-XXXXXX";
    errno = 0;
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason_ = errno != 0 ? errno : EIO;
        return;
    }
    folder_ = pattern;
    staged_ = folder_ + "/" + name;
}

ExportStaging::~ExportStaging() {
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    if (sizeSignalSet_)
        ::sigaction(SIGXFSZ, &previousSizeAction_->action, nullptr);
    delete previousSizeAction_;
}

int ExportStaging::ProbeReason(const std::vector<std::string>& files, bool failed,
                               int writerError) const {
    if (gNotedWriteError != 0)
        return gNotedWriteError;
    if (gSizeLimitReached)
        return EFBIG;
    // A file that reached the process's size limit was cut there.
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        for (const std::string& file : files) {
            struct stat st {};
            if (::stat(file.c_str(), &st) == 0 && static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)
                return EFBIG;
        }
    // A disk without a free block took no more (for a failed write, none left to this user).
    struct statvfs disk {};
    if (::statvfs(folder_.c_str(), &disk) == 0 && (disk.f_bfree == 0 || (failed && disk.f_bavail == 0)))
        return ENOSPC;
    return FILE_IsWriteError(writerError) ? writerError : 0;
}

bool ExportStaging::Finish(bool written, int writerError) {
    if (folder_.empty())
        return false;
    // What the writer left in the folder: the target first, then the files beside it.
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.is_regular_file(ec))
            files.push_back(entry.path().string());
    if (!written) {
        reason_ = ProbeReason(files, true, writerError);
        return false;
    }
    // A writer that answered success over a write that failed (or was cut by a limit) left a
    // file that is not whole.
    if (const int probe = ProbeReason(files, false, 0); probe != 0) {
        reason_ = probe;
        return false;
    }
    for (const std::string& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (!synced) {
            reason_ = errno != 0 ? errno : EIO;
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        ::close(fd);
    }
    // The files beside the target first, the target last: a failure half-way leaves the
    // target as it was.
    const std::filesystem::path into = std::filesystem::path(target_).parent_path();
    std::stable_partition(files.begin(), files.end(), [&](const std::string& f) { return f != staged_; });
    for (const std::string& file : files) {
        const std::string destination =
            (into.empty() ? std::filesystem::path(".") : into) / std::filesystem::path(file).filename();
        ::chmod(file.c_str(), static_cast<mode_t>(plat::ReplacementFileMode(destination)));
        if (::rename(file.c_str(), destination.c_str()) != 0) {
            reason_ = errno != 0 ? errno : EIO;
            return false;
        }
    }
    const int fd = ::open(into.empty() ? "." : into.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool FILE_WriteReplacing(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    if (path.empty() || !write)
        return false;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return false;
    std::string temp = folder + "." + name + ".zdexport-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        ::fchmod(fd, static_cast<mode_t>(plat::NewFileMode()));
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // The reason of the first call that failed goes to the export's box.
    errno = 0;
    bool ok = write(file);
    int reason = FILE_IsWriteError(errno) ? errno : 0;
    const auto step = [&](bool done) {
        if (!done && reason == 0 && FILE_IsWriteError(errno))
            reason = errno;
        return done;
    };
    ok = step(std::fflush(file) == 0) && ok;
    ok = ok && step(!std::ferror(file)) && step(::fsync(::fileno(file)) == 0);
    ok = step(std::fclose(file) == 0) && ok;
    if (!ok || !step(::rename(temp.c_str(), path.c_str()) == 0)) {
        FILE_NoteWriteError(reason);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool FILE_WriteRawFacetFile(const std::string& path) {
    if (!DocEntities())
        return false;
    qenList entities;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->Header.highlight && !e->Header.deleted)
            entities.Append(e);
    return FILE_WriteReplacing(path, [&entities](std::FILE* file) {
        int32_t bodies = 0;
        GEI_WriteRawFacets(&entities, file, &bodies);
        return !std::ferror(file);
    });
}
