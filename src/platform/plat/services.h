// Services of the operating system below the program's own folder and file functions:
// private folders, file operations kept inside the program's roots, starting programs and
// opening documents (argument vectors, never a shell), memory, system description, monitors.
#pragma once

#include "platform/w32/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Makes `path` (one level) a folder only the user can enter, or checks that an existing one
// is: a real folder (not a link), owned by the user, mode 0700 (tightened when looser).
// False, with a message in the log, when it cannot be made safe.
bool EnsurePrivateFolder(const std::string& path);
// The per-user folder of the program's lock, server, pipe and crash reports:
// $XDG_RUNTIME_DIR/zandor when that variable names an absolute folder, else
// /tmp/zandor-<uid>; made private on first use. Empty when no safe folder could be made.
std::string PrivateRuntimeFolder();
// The per-user private temporary folder (0700): <$TMPDIR or /tmp>/zandor-tmp-<uid>.
std::string PrivateTempFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else the one user-dirs.dirs names when it
// exists, else $HOME/Documents when it exists, else $HOME. The program's own folders are in platform/plat/folders.h.
std::string DocumentsFolder();
// The executable's own path (/proc/self/exe).
std::string ExecutablePath();

// ---- file operations ---------------------------------------------------------------------
// The roots below which DeleteFileOrTree may delete: the program, user-data, shared-data and
// private temp folders, plus those added here (tests add their temporary folders).
void AddDeletionRoot(const std::string& folder);
void ResetDeletionRoots();
// True when `path` (made absolute and normal, without resolving its last component) lies
// strictly below one of the roots, with no "." or ".." parts and no link among its folders.
bool IsBelowDeletionRoot(const std::string& path);
// Deletes a file, a link (never what it points to) or a folder tree; refused (false) outside
// the roots.
bool DeleteFileOrTree(const std::string& path);
// Copies a file (replacing the target only when `overwrite`); false on any failure.
bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite);
// Moves a file or folder (a rename, else copy and delete for files across devices).
bool MoveFileTo(const std::string& source, const std::string& target);
struct FileEntry {
    std::string name;
    bool folder = false;
    uint64_t size = 0;
};
// The entries of a folder ("." and ".." left out), sorted by name; false when unreadable.
bool ListFolder(const std::string& folder, std::vector<FileEntry>& entries);

// ---- processes, documents ------------------------------------------------------------------
struct ProcessOptions {
    std::string workingFolder;  // empty: the current one
    bool wait = false;          // wait for the end and give its exit code
};
// Starts `program` (a path, or a name looked up in PATH) with `args` as its argument vector,
// never through a shell. Answers the process id (wait: the exit code), or -1 when it could
// not be started.
int StartProcess(const std::string& program, const std::vector<std::string>& args,
                 const ProcessOptions& options = ProcessOptions());
// Opens a document with its associated program, or a URL in the browser (xdg-open through
// Qt). Headless: nothing is started, the request is recorded. False when refused (empty,
// a relative path, a missing file, a URL scheme other than http, https, mailto or file).
bool OpenDocument(const std::string& path);
bool OpenUrl(const std::string& url);
// The documents and URLs asked for while headless (tests); cleared by ResetServices.
const std::vector<std::string>& OpenRequests();
void ResetServices();

// ---- system information ----------------------------------------------------------------
struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalSwap = 0;
    uint64_t freeSwap = 0;
    int loadPercent = 0;  // used physical memory in percent
};
// From /proc/meminfo; false (all zero) when it cannot be read.
bool GetMemoryStatus(MemoryStatus& status);
// Parses the text of /proc/meminfo (exposed for tests).
bool ParseMemInfo(const std::string& text, MemoryStatus& status);
// "Linux 6.1.0 x86_64 (Debian GNU/Linux 12 (bookworm))" from uname and /etc/os-release.
std::string SystemDescription();
// Monitors of the host: count, the work area of each (the headless host has one 1920x1080
// screen) and the dpi (96 headless).
int MonitorCount();
std::vector<w32::RECT> MonitorWorkAreas();
int ScreenDpi();

}  // namespace plat
