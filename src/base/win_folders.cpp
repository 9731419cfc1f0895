// Files and folders of the system: program folder, data folders, file tests, folder creation,
// copying, deletion and listing, on POSIX calls.
#include "base/win_folders.h"

#include "base/log.h"
#include "base/qen_list.h"
#include "platform/plat/services.h"
#include "platform/plat/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

const char* CopyOut(const std::string& text, char* buffer, size_t size) {
    if (buffer && size >= 2) {
        size_t n = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return buffer;
    }
    return text.c_str();
}

// Upper case of ASCII letters only: names on disk are UTF-8, whose bytes above 127 must not
// be folded.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Matches name against a pattern of '*' (any run) and '?' (any one character), byte-wise.
bool GlobMatch(const char* pattern, const char* name) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == *name)) {
            ++pattern;
            ++name;
        } else if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool IsRegularFile(const std::string& path, struct stat* info = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (info)
        *info = st;
    return true;
}

// The folder part of a path (up to and including its last '/'), "./" when it has none.
std::string FolderPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace

// ---- program folder and data folders ---------------------------------------------------------

const char* WINF_GetProgramDir(char* buffer, size_t size) {
    return CopyOut(plat::ProgramFolder(), buffer, size);
}

void WINF_SetProgramDir(const std::string& folder) { plat::SetProgramFolder(folder); }

namespace {
const std::string& ModulePath() {
    static const std::string path = [] {
        const std::string p = plat::ExecutablePath();
        return p.empty() ? std::string("Unknown") : p;
    }();
    return path;
}
}  // namespace

const char* WINF_GetProgramFileName() {
    static const std::string name = [] {
        const std::string& path = ModulePath();
        const size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name.c_str();
}

std::string WINF_GetModulePath() { return ModulePath(); }

std::string WINF_GetWindowsDirText() { return std::string(); }

std::string Win_GetTempDir() {
    std::string folder = plat::PrivateTempFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

bool WINF_GetTempDirBuffer(char* buffer, size_t size) {
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    const std::string folder = Win_GetTempDir();
    if (folder.empty() || folder.size() >= size)
        return false;
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return true;
}

void WINF_NoOp() {}

bool WINF_StubFalse() { return false; }

const char* WINF_GetWindowsDir(char* buffer, size_t size) {
    static const std::string kNone;
    LOGGER_Assert("WINF_GetWindowsDir: there is no system folder of that kind here", __FILE__,
                  __LINE__);
    return CopyOut(kNone, buffer, size);
}

std::string WINF_GetAppDataDir() {
    std::string folder = plat::UserDataFolder();
    if (folder.empty())
        LOGGER_Assert("WINF_GetAppDataDir: neither XDG_DATA_HOME nor HOME names a folder",
                      __FILE__, __LINE__);
    return folder;
}

std::string WINF_GetCommonAppDataDir() { return plat::SharedDataFolder(); }

void WINF_SetAppDataDir(const std::string& folder) { plat::SetUserDataFolder(folder); }

void WINF_SetCommonAppDataDir(const std::string& folder) { plat::SetSharedDataFolder(folder); }

std::string WINF_GetEmptyDir() { return std::string(); }

std::string WINF_GetLanguageName() {
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && v[0]) {
            value = v;
            break;
        }
    }
    if (!value)
        return std::string();
    std::string code;
    for (const char* p = value; *p && *p != '_' && *p != '.' && *p != '@'; ++p)
        code += *p;
    if (code == "C" || code == "POSIX" || code.size() < 2)
        return std::string();
    code.resize(2);
    for (char& c : code)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return code;
}

// ---- files -----------------------------------------------------------------------------------

bool Win_FileExists(const char* path, bool* readOnly) {
    if (!path || !path[0])
        return false;
    struct stat st {};
    if (!IsRegularFile(path, &st))
        return false;
    // Read-only for this user: the file's read-only mark (the owner's write bit, which
    // Win_SetFileReadOnly sets and clears), or no write permission for whoever runs the program
    // (another owner, a group or a mount that does not let us write).
    if (readOnly)
        *readOnly = (st.st_mode & S_IWUSR) == 0 || ::access(path, W_OK) != 0;
    return true;
}

bool Win_FindFileNoCase(const std::string& path, std::string& actualPath) {
    if (path.empty())
        return false;
    if (IsRegularFile(path)) {
        actualPath = path;
        return true;
    }
    if (path.back() == '/')
        return false;
    const std::string folder = FolderPart(path);
    const std::string wanted = Upper(path.substr(path.rfind('/') == std::string::npos
                                                     ? 0
                                                     : path.rfind('/') + 1));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<std::string> matches;
    while (dirent* entry = ::readdir(dir)) {
        if (Upper(entry->d_name) == wanted)
            matches.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    // Several names may differ in case only; the byte-wise first one that is a file wins.
    std::sort(matches.begin(), matches.end());
    const std::string prefix = path.find('/') == std::string::npos ? std::string() : folder;
    for (const std::string& name : matches) {
        if (IsRegularFile(prefix + name)) {
            actualPath = prefix + name;
            return true;
        }
    }
    return false;
}

bool WINF_DirectoryExists(const char* path) {
    if (!path || !path[0])
        return false;
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool WINF_CreateDirectory(const char* path, int force) {
    if (!path || !path[0])
        return false;
    if (force == 0 && WINF_DirectoryExists(path))
        return true;
    return ::mkdir(path, 0777) == 0;
}

bool Win_CopyFile(const char* source, const char* target, bool clearReadOnly) {
    if (!source || !target)
        return false;
    return plat::ReplaceFileWithCopy(source, target, clearReadOnly);
}

bool WINF_DeleteFolderTree(const char* path) {
    if (!path || !path[0])
        return false;
    std::string folder = path;
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder[0] != '/' || folder == "/")
        return false;
    for (const auto& part : std::filesystem::path(folder)) {
        if (part == "." || part == "..")
            return false;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // remove_all never follows symbolic links: a link inside the tree is removed itself.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return !ec && ::lstat(folder.c_str(), &st) != 0;
}

bool WINF_IsFileReadOnly(const char* folder, const char* name) {
    if (!folder || !name)
        return false;
    std::string path = std::string(folder) + name;
    bool readOnly = false;
    return Win_FileExists(path.c_str(), &readOnly) && readOnly;
}

bool Win_SetFileReadOnly(const char* path, bool readOnly) {
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return false;
    const bool now = (st.st_mode & S_IWUSR) == 0;
    if (now == readOnly)
        return true;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(path, mode) == 0;
}

bool Win_StubZeroPair(const char*, int16_t* volumeId, int32_t* directoryId) {
    if (volumeId)
        *volumeId = 0;
    if (directoryId)
        *directoryId = 0;
    return true;
}

void Win_Beep(int) {
    if (::isatty(STDERR_FILENO)) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

bool WINF_RenameFile(const char* oldPath, const char* newPath) {
    struct stat st;
    const bool ok = oldPath && newPath && *oldPath && *newPath &&
                    ::lstat(newPath, &st) != 0 && errno == ENOENT &&
                    ::rename(oldPath, newPath) == 0;
    if (!ok)
        Win_Beep(0);
    return ok;
}

std::string WINF_QuillonArguments(const char* path, int versionCode, bool flag) {
    static const char* const kSchemas[] = {" 70", " 71", " 80", " 90", " 91",
                                           " 100", " 101", " 110", " 111", " 120"};
    std::string args = "\"";
    args += path ? path : "";
    args += "\"";
    args += versionCode >= 0 && versionCode <= 9 ? kSchemas[versionCode] : " 110";
    args += flag ? " 1" : " 0";
    return args;
}

bool WINF_StartQuillon(const char* path, int versionCode, bool flag) {
    LOGGER_Message(("The Parasolid helper is not available: " +
                    WINF_QuillonArguments(path, versionCode, flag))
                       .c_str(),
                   nullptr, -1);
    return false;
}

// ---- listing ---------------------------------------------------------------------------------

int SYS_ListFiles(const char* path, const char* pattern, qenList* items) {
    if (!path || !pattern || !items)
        return 0;
    const std::string folder = path;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    const std::string wanted = Upper(std::string("*") + pattern);
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' || std::strlen(name) >= 256)
            continue;
        if (!GlobMatch(wanted.c_str(), Upper(name).c_str()))
            continue;
        if (IsRegularFile(folder + name))
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        std::string ua = Upper(a), ub = Upper(b);
        return ua != ub ? ua < ub : a < b;
    });
    int appended = 0;
    char item[256];
    for (const std::string& name : names) {
        std::memset(item, 0, sizeof item);
        std::memcpy(item, name.data(), name.size());
        if (!items->Append(item))
            break;
        appended = 1;
    }
    return appended;
}

bool WINF_ListFiles(const char* folder, const char* extension, qenList* items) {
    return SYS_ListFiles(folder, extension, items) == 1;
}
