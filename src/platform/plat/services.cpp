// Services of the operating system: private folders, file operations kept inside the
// program's roots, processes started from argument vectors, documents and URLs, memory,
// system description and monitors.
#include "platform/plat/services.h"

#include "platform/plat/diag.h"
#include "platform/plat/folders.h"
#include "platform/plat/host.h"
#include "platform/plat/qt_support.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

// Wraps POSIX, std::filesystem and Qt calls, reporting failure mostly through return values and,
// in several places, a Diag line. Deletion is fenced: DeleteFileOrTree acts only on paths that
// IsBelowDeletionRoot accepts, measured against the program's own folders plus those registered
// through AddDeletionRoot. Two lists are the shared state, the extra roots and the open requests,
// and ResetServices empties both. Under a headless host, documents and URLs are recorded instead
// of opened, and the work areas come from the host rather than from Qt's screens.
extern char** environ;

namespace fs = std::filesystem;

namespace plat {

namespace {

std::vector<std::string> gExtraRoots;
std::vector<std::string> gOpenRequests;

std::string Slashed(std::string s) {
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

}  // namespace

// Makes one level only, so the parent must exist. A folder already there is accepted when the
// effective user owns it, and group and other rights are taken away: mode 0755 has bits in 077 and
// becomes 0700.
bool EnsurePrivateFolder(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return false;
    // EEXIST also comes back for a plain file or a link of that name; the open below sorts those
    // out.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        Diag(DiagLevel::Error, "Cannot make the private folder " + path + ": " + std::strerror(errno));
        return false;
    }
    // O_NOFOLLOW makes a path that ends in a symbolic link fail. Owner and mode are then checked
    // and changed through the descriptor, so they concern the very folder that was opened, even if
    // the name is changed meanwhile.
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        Diag(DiagLevel::Error, "The private folder " + path + " is not a folder of its own.");
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    if (ok && (st.st_mode & 077) != 0)
        ok = fchmod(fd, 0700) == 0;
    close(fd);
    if (!ok)
        Diag(DiagLevel::Error, "The private folder " + path + " belongs to someone else or cannot be made private.");
    return ok;
}

// A relative or unset XDG_RUNTIME_DIR is ignored; user 1000 then gets /tmp/zandor-1000. An empty
// result means the folder could not be made private, so callers must test for it.
std::string PrivateRuntimeFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/')
        folder = std::string(runtime) + "/zandor";
    else
        folder = "/tmp/zandor-" + std::to_string(geteuid());
    return EnsurePrivateFolder(folder) ? folder : std::string();
}

namespace {
// Only builds the name and touches no disk, which lets DeletionRoots and PrivateTempFolder share
// it. With TMPDIR=/var/tmp// and user 1000 it gives /var/tmp/zandor-tmp-1000.
std::string PrivateTempPath() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/zandor-tmp-" + std::to_string(geteuid());
}
}  // namespace

std::string PrivateTempFolder() {
    const std::string folder = PrivateTempPath();
    return EnsurePrivateFolder(folder) ? folder : std::string();
}

namespace {
// XDG_DOCUMENTS_DIR from the user's folder names ($XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/.config/user-dirs.dirs): a line XDG_DOCUMENTS_DIR="$HOME/Name" or "/absolute". Empty when
// the file or the line is not there.
std::string UserDirsDocuments(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path file = config && config[0] == '/' ? fs::path(config) / "user-dirs.dirs"
                                                     : fs::path(home) / ".config" / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // The key must start the line, so commented or indented entries are passed over.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home /home/u, $HOME/Papers becomes /home/u/Papers.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // The first matching line decides: a relative value there ends the search with an empty
        // result.
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return std::string();
}
}  // namespace

// Tries the environment variable, the user's folder names, ~/Documents and at last the home folder
// itself. The variable is taken as given, while the two middle choices must be existing folders.
std::string DocumentsFolder() {
    const char* docs = std::getenv("XDG_DOCUMENTS_DIR");
    if (docs && docs[0] == '/')
        return docs;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::string();
    std::error_code ec;
    const std::string named = UserDirsDocuments(home);
    if (!named.empty() && fs::is_directory(named, ec))
        return named;
    const fs::path d = fs::path(home) / "Documents";
    return fs::is_directory(d, ec) ? d.string() : std::string(home);
}

// Relies on Linux's /proc; when the link cannot be read the result is empty.
std::string ExecutablePath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// ---- file operations -----------------------------------------------------------------------

void AddDeletionRoot(const std::string& folder) {
    if (!folder.empty() && folder.front() == '/')
        gExtraRoots.push_back(fs::path(folder).lexically_normal().string());
}

void ResetDeletionRoots() { gExtraRoots.clear(); }

namespace {

// Built afresh for each check, so a root added or reset counts from the next call on.
std::vector<std::string> DeletionRoots() {
    std::vector<std::string> roots = gExtraRoots;
    roots.push_back(ProgramFolder());
    roots.push_back(UserDataFolder());
    roots.push_back(SharedDataFolder());
    roots.push_back(PrivateTempPath());  // named, not made, by the check
    std::vector<std::string> out;
    for (std::string& r : roots) {
        // A root must be a real folder of some depth; "/" or a relative text never counts.
        fs::path p = fs::path(r).lexically_normal();
        // The leading slash counts as a part: /usr has two and is dropped, /usr/share has three
        // and stays.
        if (!p.is_absolute() || std::distance(p.begin(), p.end()) < 3)
            continue;
        // The closing slash makes the later prefix test stop at a folder boundary.
        out.push_back(Slashed(p.string()));
    }
    return out;
}

}  // namespace

// The path need not exist. Dot parts are refused before normalising, because lexical normalising
// would fold them away and the test would no longer see them.
bool IsBelowDeletionRoot(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return false;
    for (const auto& part : fs::path(path))
        if (part == "." || part == "..")
            return false;
    const std::string normal = fs::path(path).lexically_normal().string();
    for (const std::string& root : DeletionRoots()) {
        // For the root /a/b/, the path /a/b/c passes; /a/b/ itself is not longer than the root,
        // and /a/bcd differs at the slash, so both are refused.
        if (normal.size() <= root.size() || normal.compare(0, root.size(), root) != 0)
            continue;
        // No link among the folders between the root and the last component.
        fs::path walk = fs::path(root);
        // The last component is left out, since a link may itself be deleted. For /a/b/x/y under
        // /a/b/ only /a/b/x is examined.
        const fs::path rest = fs::path(normal.substr(root.size())).parent_path();
        bool linked = false;
        for (const auto& part : rest) {
            walk /= part;
            std::error_code ec;
            if (fs::is_symlink(fs::symlink_status(walk, ec))) {
                linked = true;
                break;
            }
        }
        // A link rules out this root only; a deeper root that also contains the path can still
        // accept it.
        if (!linked)
            return true;
    }
    return false;
}

bool DeleteFileOrTree(const std::string& path) {
    if (!IsBelowDeletionRoot(path)) {
        Diag(DiagLevel::Warning, "Refused to delete outside the program's folders: " + path);
        return false;
    }
    std::error_code ec;
    // The status is that of a link itself, so a link to a folder goes to the plain remove below
    // and its target keeps its contents.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st))
        return false;
    if (fs::is_directory(st))
        return fs::remove_all(path, ec) != static_cast<std::uintmax_t>(-1) && !ec;
    return fs::remove(path, ec) && !ec;
}

bool CopyFileTo(const std::string& source, const std::string& target, bool overwrite) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return false;
    // Asking for the link's own status makes a dangling link count as an existing target.
    if (!overwrite && fs::exists(fs::symlink_status(target, ec)))
        return false;
    if (overwrite)
        return ReplaceFileWithCopy(source, target, false);
    // With copy_options::none the copy also fails if the target has appeared since the test above.
    return fs::copy_file(source, target, fs::copy_options::none, ec) && !ec;
}

bool MoveFileTo(const std::string& source, const std::string& target) {
    std::error_code ec;
    // The target is tested first because a POSIX rename silently replaces an existing file.
    if (!fs::exists(fs::symlink_status(source, ec)) || fs::exists(fs::symlink_status(target, ec)))
        return false;
    fs::rename(source, target, ec);
    if (!ec)
        return true;
    // A rename cannot cross file systems. Only a regular file is then copied instead; folders and
    // links report failure and stay where they are.
    if (ec != std::errc::cross_device_link || !fs::is_regular_file(fs::symlink_status(source)))
        return false;
    ec.clear();
    if (!fs::copy_file(source, target, fs::copy_options::none, ec) || ec)
        return false;
    // The source goes only after the copy has succeeded.
    return fs::remove(source, ec);
}

bool ListFolder(const std::string& folder, std::vector<FileEntry>& entries) {
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return false;
        FileEntry e;
        e.name = it->path().filename().string();
        // A separate error code keeps one unreadable entry from ending the whole listing.
        std::error_code ec2;
        // Links are followed here, so a link to a folder is listed as a folder.
        e.folder = it->is_directory(ec2);
        if (!e.folder && it->is_regular_file(ec2))
            e.size = it->file_size(ec2);
        entries.push_back(std::move(e));
    }
    // Directory order is unspecified, so the names are sorted by bytes: "Z" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return true;
}

// ---- processes, documents ------------------------------------------------------------------

int StartProcess(const std::string& program, const std::vector<std::string>& args,
                 const ProcessOptions& options) {
    // Returns the process id without waiting, or the exit code when options.wait is set; -1 stands
    // for failure. No shell is involved, so spaces and quotes in the arguments reach the program
    // unchanged.
    if (program.empty())
        return -1;
    std::vector<std::string> argv_s;
    argv_s.push_back(program);
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // The pointers refer into argv_s, so they are taken only once it is complete; a later
    // insertion could move the strings.
    std::vector<char*> argv;
    for (std::string& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
#endif
    pid_t pid = -1;
    // A program name with a slash is used as a path; a bare name is looked up in PATH.
    const int rc = program.find('/') != std::string::npos
                       ? posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ)
                       : posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, hence strerror(rc) rather than errno.
    if (rc != 0) {
        Diag(DiagLevel::Warning, "Cannot start " + program + ": " + std::strerror(rc));
        return -1;
    }
    if (!options.wait)
        return pid;
    int status = 0;
    // A signal can interrupt the wait, which is then resumed.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool OpenDocument(const std::string& path) {
    std::error_code ec;
    if (path.empty() || path.front() != '/' || !fs::exists(path, ec)) {
        Diag(DiagLevel::Warning, "Cannot open the document " + path + ": no such file.");
        return false;
    }
    // True here means that the request was recorded; OpenRequests hands the list out.
    if (CurrentHost().IsHeadless()) {
        gOpenRequests.push_back(path);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool OpenUrl(const std::string& url) {
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // Schemes outside these four are refused before the desktop sees them, under a headless host
    // too.
    if (!u.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto" ||
                          scheme == "file")) {
        Diag(DiagLevel::Warning, "Refused to open the address " + url);
        return false;
    }
    if (CurrentHost().IsHeadless()) {
        gOpenRequests.push_back(url);
        return true;
    }
    return QDesktopServices::openUrl(u);
}

const std::vector<std::string>& OpenRequests() { return gOpenRequests; }

void ResetServices() {
    gOpenRequests.clear();
    gExtraRoots.clear();
}

// ---- system information ----------------------------------------------------------------

bool ParseMemInfo(const std::string& text, MemoryStatus& status) {
    status = MemoryStatus{};
    std::istringstream in(text);
    // The classic locale keeps the user's digit grouping from changing how numbers are read.
    in.imbue(std::locale::classic());
    std::string key;
    uint64_t kb = 0;
    bool total = false, avail = false;
    uint64_t freeKb = 0, buffers = 0, cached = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        ls.imbue(std::locale::classic());
        // Takes the name with its colon and the number and ignores the unit; a line without a
        // number is skipped.
        if (!(ls >> key >> kb))
            continue;
        if (key == "MemTotal:") { status.totalPhysical = kb * 1024; total = true; }
        else if (key == "MemAvailable:") { status.availablePhysical = kb * 1024; avail = true; }
        else if (key == "MemFree:") freeKb = kb;
        else if (key == "Buffers:") buffers = kb;
        else if (key == "Cached:") cached = kb;
        else if (key == "SwapTotal:") status.totalSwap = kb * 1024;
        else if (key == "SwapFree:") status.freeSwap = kb * 1024;
    }
    // A zero total is refused because the percentage below divides by it.
    if (!total || status.totalPhysical == 0) {
        status = MemoryStatus{};
        return false;
    }
    if (!avail)  // older kernels
        status.availablePhysical = (freeKb + buffers + cached) * 1024;
    // The cap keeps the load between 0 and 100; the unsigned subtraction would otherwise wrap.
    status.availablePhysical = std::min(status.availablePhysical, status.totalPhysical);
    // Integer division rounds the free share down and so the load up: 1 of 3 parts available is 33
    // percent, giving a load of 67.
    status.loadPercent = static_cast<int>(
        100 - status.availablePhysical * 100 / status.totalPhysical);
    return true;
}

bool GetMemoryStatus(MemoryStatus& status) {
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    text << in.rdbuf();
    // An unreadable file leaves the text empty, which the parser answers with false and a cleared
    // status.
    return ParseMemInfo(text.str(), status);
}

std::string SystemDescription() {
    std::string text;
    struct utsname u {};
    if (uname(&u) == 0)
        text = std::string(u.sysname) + " " + u.release + " " + u.machine;
    std::ifstream os("/etc/os-release");
    std::string line;
    while (std::getline(os, line)) {
        // Searching from position 0 matches only at the line's start; the key is 12 characters
        // long.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            text += " (" + name + ")";
            break;
        }
    }
    return text;
}

int MonitorCount() { return CurrentHost().MonitorCount(); }

std::vector<w32::RECT> MonitorWorkAreas() {
    std::vector<w32::RECT> areas;
    if (!CurrentHost().IsHeadless()) {
        for (QScreen* screen : QGuiApplication::screens()) {
            const QRect r = screen->availableGeometry();
            // RECT edges are exclusive, whereas QRect::right() is the last column inside: 1920
            // columns from 0 give 1920 here, not 1919.
            areas.push_back(w32::RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
        }
    }
    // Callers get at least one area, even when Qt lists no screen.
    if (areas.empty())
        areas.push_back(CurrentHost().WorkArea());
    return areas;
}

int ScreenDpi() { return CurrentHost().Dpi(); }

}  // namespace plat
