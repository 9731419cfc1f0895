// The program's own folders and the whole-file copy, on POSIX calls.
#include "platform/plat/folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace plat {
namespace {

std::string gProgramFolder;
bool gProgramFolderKnown = false;
std::string gDefaultProgramFolder;
std::string gUserDataFolder;    // set by the caller; empty: from the environment
std::string gSharedDataFolder;  // set by the caller; empty: from the environment or default

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return "./";
    return WithSlash(exe.parent_path().string());
}

bool IsRegularFile(const std::string& path, struct stat* info) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (info)
        *info = st;
    return true;
}

}  // namespace

const std::string& ProgramFolder() {
    if (!gProgramFolderKnown) {
        gProgramFolder = gDefaultProgramFolder.empty() ? ExecutableFolder() : gDefaultProgramFolder;
        gProgramFolderKnown = true;
    }
    return gProgramFolder;
}

const std::string& DefaultProgramFolder() { return gDefaultProgramFolder; }

void SetDefaultProgramFolder(const std::string& folder) {
    gDefaultProgramFolder = folder.empty() ? std::string() : WithSlash(folder);
    gProgramFolderKnown = false;
    gProgramFolder.clear();
}

void SetProgramFolder(const std::string& folder) {
    if (folder.empty()) {
        gProgramFolderKnown = false;
        gProgramFolder.clear();
        return;
    }
    gProgramFolder = WithSlash(folder);
    gProgramFolderKnown = true;
}

std::string UserDataFolder() {
    if (!gUserDataFolder.empty())
        return gUserDataFolder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return WithSlash(xdg);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return WithSlash(home) + ".local/share/";
    return std::string();
}

std::string SharedDataFolder() {
    if (!gSharedDataFolder.empty())
        return gSharedDataFolder;
    if (const char* shared = std::getenv("ZD_SHARED_DATA_DIR"); shared && shared[0] == '/')
        return WithSlash(shared);
    return "/usr/local/share/";
}

void SetUserDataFolder(const std::string& folder) { gUserDataFolder = WithSlash(folder); }

void SetSharedDataFolder(const std::string& folder) { gSharedDataFolder = WithSlash(folder); }

void ResetFolders() {
    SetProgramFolder(std::string());
    gUserDataFolder.clear();
    gSharedDataFolder.clear();
}

bool ReplaceFileWithCopy(const std::string& source, const std::string& target,
                         bool clearReadOnly) {
    if (source.empty() || target.empty())
        return false;
    struct stat st {};
    if (!IsRegularFile(source, &st))
        return false;
    std::string temp = target + ".zdcopy-XXXXXX";
    int out = ::mkstemp(temp.data());
    if (out < 0)
        return false;
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    char buffer[65536];
    while (ok) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (in >= 0)
        ::close(in);
    mode_t mode = st.st_mode & 0777;
    if (clearReadOnly)
        mode |= S_IWUSR;
    ok = ok && ::fchmod(out, mode) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    return IsRegularFile(target, nullptr);
}

}  // namespace plat
