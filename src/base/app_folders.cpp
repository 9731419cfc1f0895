// The folder and settings-file tables, the data roots and the path resolver with its
// first-use copies and merges of shipped settings files.
#include "base/app_folders.h"

#include "base/base_preferences.h"
#include "base/current_language.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/win_folders.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

// Turns folder ids and file ids into full paths, creating data folders and seeding or merging
// settings files on the way. Most lookups end in FILE_ResolvePath, which reads the two tables,
// builds a list of candidate folders from the roots and picks one; files common to all users go
// through FILE_GetSharedFilePath instead. The roots and the write permission of the shared root
// are worked out on first use and kept in file-level variables until a setter or
// FILE_ResetFolderState clears them. Paths are built by plain concatenation, so every root and
// sub-path that is not empty has to end in '/'.
struct FolderRow {
    const char* subPath;
    // The language sub-folder is tried first for a named file; it counts only when the program
    // tree has the file there.
    bool localized;
    // The data roots are searched as well as the program tree; without this flag the tree folder
    // is the one candidate.
    bool layered;
};

// Indexed by folder id 0..32.
constexpr FolderRow kFolders[] = {
    {"Airfoil/", false, false},                       // 0
    {"Layouts/", true, true},                         // 1
    {"Environ/", true, true},                         // 2
    {"Texture/", false, false},                       // 3
    {"Help/", true, false},                           // 4
    {"", false, false},                               // 5 the program folder itself
    {"Backup/", false, false},                        // 6
    {"Example/", false, false},                       // 7
    {"DXF/", false, false},                           // 8
    {"Strings/", false, true},                        // 9
    {"ZidudErarez/", false, true},                    // 10
    {"ZidudErarez/Materials/", false, true},          // 11
    {"ZidudErarez/Textures/", false, true},           // 12
    {"ZidudErarez/Backgrounds/", false, true},        // 13
    {"ZidudErarez/Foregrounds/", false, true},        // 14
    {"ZidudErarez/Decals/", false, true},             // 15
    {"ZidudErarez/Posts/", false, true},              // 16
    {"Iges/", false, false},                          // 17
    {"Step/", false, false},                          // 18
    {"Dialogs/", true, false},                        // 19
    {"JournalDemos/", false, false},                  // 20
    {"Quillon/", false, false},                       // 21
    {"Granite/", false, false},                       // 22
    {"Web/", false, false},                           // 23
    {"Web/Viewpoint/", false, false},                 // 24
    {"Web/Macromedia/", false, false},                // 25
    {"BOM/", true, true},                             // 26
    {"Environ/Skins/", false, true},                  // 27
    {"", false, false},                               // 28 the parent of the program folder
    {"ZidudErarez/Textures/EnvMap/", false, true},    // 29
    {"ZidudErarez/EnvMaps/", false, true},            // 30
    {"Environ/Skins/default/", false, false},         // 31
    {"Environ+/", true, true},                        // 32
};
// Catches a row too many or too few, but not rows in the wrong order: the position is the id, so a
// row inserted in the middle would shift every id after it.
static_assert(sizeof kFolders / sizeof kFolders[0] == kFolderIdMax + 1);

// perUser becomes the userFile argument of FILE_ResolvePath, so it decides whether a lookup yields
// the user's own copy, made on demand, or the shipped file.
struct FileRow {
    const char* name;
    bool perUser;
};

// Indexed by file id 0..33.
constexpr FileRow kFiles[] = {
    {"zdPrefs.ini", true},         // 0
    {"zdDialogs.ini", true},       // 1
    {"zdFactoryPrefs.ini", false}, // 2
    {"RGB.txt", true},             // 3
    {"Keys.def", false},           // 4
    {"Materials.ini", true},       // 5
    {"DrawSize.ini", false},       // 6
    {"Render.ini", true},          // 7
    {"RenderFix.ini", false},      // 8
    {"gdt.ini", false},            // 9
    {"StdDim.ini", true},          // 10
    {"XHatch.ini", false},         // 11
    {"Shortcuts.ini", true},       // 12
    {"templates.ini", false},      // 13
    {"PenStyles.ini", true},       // 14
    {"SprutCAM.ini", true},        // 15
    {"Skin.ini", true},            // 16
    {"UserInfo.ini", true},        // 17 the user's name and company
    {"StartUP.dat", false},        // 18
    {"Strings.ini", true},         // 19
    {"adinit.dat", false},         // 20
    {"StdDimen.ini", true},        // 21
    {"SysDimen.ini", true},        // 22
    {"UserMacros.ini", true},      // 23
    {"Help.ini", false},           // 24
    {"FilePaths.ini", true},       // 25
    {"Web.ini", false},            // 26
    {"Reserved.ini", false},       // 27 unused
    {"vorn.lin", true},            // 28
    {"cities.ini", false},         // 29
    {"StrSysIds.ini", false},      // 30
    {"PageSizes.ini", false},      // 31
    {"RenderPresets.ini", true},   // 32
    {"TicketSupport.ini", true},   // 33
};
static_assert(sizeof kFiles / sizeof kFiles[0] == kFileIdCount);

// An empty optional means "not worked out yet", which is different from a kept value; the getters
// fill it on demand.
std::optional<std::string> gUserRoot;
std::optional<std::string> gSharedRoot;
// The result of the write probe. It can also drop to false later, when FILE_GetSharedFilePath
// meets a read-only shared file, and from then on all shared files go to the user root.
std::optional<bool> gSharedWritable;
std::optional<std::string> gJournalDemos;
int16_t gFormatVersion = 9;

// Accepts -1 and -2, which have no row in kFolders, so passing this test is not enough to index
// the table; the table readers check for 0..32 themselves.
bool ValidFolderId(int16_t id) { return id >= kFolderIdMin && id <= kFolderIdMax; }
bool ValidFileId(int16_t id) { return id >= 0 && id < kFileIdCount; }

bool HasControlCharacter(const std::string& text) {
    // The bytes are read as unsigned because a signed char would make the bytes of UTF-8 letters,
    // such as 0xC3, negative and so below 0x20, and names with accents would be refused.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// The existing file at path, trying the exact name first and then its folder ignoring case.
bool ExistingFile(const std::string& path, std::string& actual) {
    return Win_FindFileNoCase(path, actual);
}

} // namespace

// ---- settings files --------------------------------------------------------------------------

const char* FILE_GetIniFileName(int16_t fileId) {
    if (!ValidFileId(fileId)) {
        LOGGER_Assert("FILE_GetIniFileName, !IS_VALID_FILEID (FileID)", __FILE__, __LINE__);
        return nullptr;
    }
    return kFiles[fileId].name;
}

// The validity test comes first and short-circuits, so an id out of range answers false without
// touching the table.
bool FILE_IsUserFile(int16_t fileId) { return ValidFileId(fileId) && kFiles[fileId].perUser; }

const char* FILE_GetIniFilePath(std::string& outPath, int16_t folderId, int16_t fileId) {
    if (!ValidFileId(fileId)) {
        LOGGER_Assert("IS_VALID_FILEID (FileID)", __FILE__, __LINE__);
        outPath.clear();
        return nullptr;
    }
    // Merging is always requested but takes effect just for per-user files: id 0 may be merged
    // with its shipped copy, while id 4 (perUser false) is only looked up.
    FILE_ResolvePath(outPath, folderId, kFiles[fileId].name, FILE_IsUserFile(fileId), true);
    // The pointer belongs to outPath and is good only until that string changes. When the resolver
    // finds no path the result is an empty text, not null.
    return outPath.c_str();
}

std::string FILE_DialogsIniPath() {
    std::string path;
    // Folder 2 is "Environ/" and file 1 is "zdDialogs.ini", a per-user file, so asking for the
    // path can already create or merge the user's copy.
    FILE_GetIniFilePath(path, 2, 1);
    return path;
}

// Tries the shared root first and falls back to the user root. An empty name is refused here,
// unlike in FILE_ResolvePath, because the result must be a file. No language sub-folder is used.
void FILE_GetSharedFilePath(std::string& outPath, int16_t folderId, const std::string& name) {
    if (!ValidFolderId(folderId))
        LOGGER_Assert("IS_VALID_FOLDERID (FolderID)", __FILE__, __LINE__);
    outPath.clear();
    const std::string relative = FILE_ToSlashes(name);
    if (!FILE_IsSafeRelativePath(relative)) {
        LOGGER_Error(("FILE_GetSharedFilePath: refused name '" + name + "'").c_str(), __FILE__,
                     __LINE__);
        return;
    }
    // The probe creates and removes a file, so it runs once and its answer is kept for later
    // calls.
    if (!gSharedWritable)
        gSharedWritable = FILE_IsSharedRootWritable();
    const std::string user = FILE_RootFolderPath(FILE_GetUserRoot(), folderId);
    const std::string shared = FILE_RootFolderPath(FILE_GetSharedRoot(), folderId);
    const std::string tree = _QueryAppFolderPath(folderId);
    std::string found;
    if (*gSharedWritable) {
        FILE_EnsureFolder(shared);
        // A missing shared file is seeded from the program tree. An empty tree path is skipped,
        // since tree + relative would then be looked up from the current folder.
        if (!Win_FileExists((shared + relative).c_str())) {
            if (!tree.empty() && ExistingFile(tree + relative, found))
                Win_CopyFile(found.c_str(), (shared + relative).c_str(), true);
        } else if (FILE_IsFileReadOnly(shared, relative)) {
            // One read-only file is taken as a sign for the whole shared root. The flag is tested
            // again below, so this same call already goes on to the user root.
            gSharedWritable = false;
        }
        if (*gSharedWritable) {
            outPath = shared + relative;
            return;
        }
    }
    FILE_EnsureFolder(user);
    // An existing user copy is left as it is. Otherwise the shared copy is the first choice as
    // seed and the shipped one the second.
    const bool userHas = Win_FileExists((user + relative).c_str());
    if (!userHas && Win_FileExists((shared + relative).c_str()))
        Win_CopyFile((shared + relative).c_str(), (user + relative).c_str(), true);
    else if (!userHas && !tree.empty() && ExistingFile(tree + relative, found))
        Win_CopyFile(found.c_str(), (user + relative).c_str(), true);
    // Set even when there was nothing to copy, so the caller may receive the path of a file that
    // does not exist yet.
    outPath = user + relative;
}

// ---- folders ---------------------------------------------------------------------------------

const char* _QueryFolderSubPath(int16_t folderId) {
    if (folderId >= 0 && folderId <= kFolderIdMax)
        return kFolders[folderId].subPath;
    if (folderId != -1 && folderId != -2)
        LOGGER_Assert("_QueryFolderSubPath() - invalid FolderId", __FILE__, __LINE__);
    return "";
}

std::string _QueryAppFolderPath(int16_t folderId) {
    if (folderId >= 0 && folderId <= kFolderIdMax) {
        std::string path = WINF_GetProgramDir();
        // The folders lie beside the program folder, not in it: id 2 gives the program folder +
        // "../Environ/". Id 5 is the program folder itself, and id 28, with its empty sub-path, is
        // left with just "../".
        if (folderId != 5)
            path += "../";
        return path + kFolders[folderId].subPath;
    }
    if (folderId == -1)
        return WINF_GetProgramDir();
    if (folderId == -2)
        return WINF_GetWindowsDir();
    LOGGER_Assert("_QueryAppFolderPath() - invalid FolderId", __FILE__, __LINE__);
    return std::string();
}

void FILE_GetFolderPath(std::string& outPath, int16_t folderId, const std::string& name) {
    // With both flags off nothing is copied or merged, but the data folders of a layered id are
    // still created when missing.
    FILE_ResolvePath(outPath, folderId, name, false, false);
}

bool FILE_IsLocalizedFolder(int16_t folderId) {
    return folderId >= 0 && folderId <= kFolderIdMax && kFolders[folderId].localized;
}

bool FILE_IsLayeredFolder(int16_t folderId) {
    return folderId >= 0 && folderId <= kFolderIdMax && kFolders[folderId].layered;
}

// Works in four steps: clean the name, choose between plain and language folders, list the
// candidates from the user's folder down to the program tree, then pick. A user file aims at the
// first candidate and is copied there from the first other one that has it. Any other file aims at
// the last, the program tree, and the data roots serve only when the tree lacks it.
void FILE_ResolvePath(std::string& outPath, int16_t folderId, const std::string& nameIn,
                      bool userFile, bool merge) {
    outPath.clear();
    if (!ValidFolderId(folderId))
        LOGGER_Assert("IS_VALID_FOLDERID (FolderID)", __FILE__, __LINE__);
    std::string name = FILE_ToSlashes(nameIn);
    // Dropped before the safety check, which would refuse the name as absolute: "\win\a.lng"
    // becomes "win/a.lng".
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    // An empty name is let through because it asks for the folder itself.
    if (!name.empty() && !FILE_IsSafeRelativePath(name)) {
        LOGGER_Error(("FILE_ResolvePath: refused name '" + nameIn + "'").c_str(), __FILE__,
                     __LINE__);
        return;
    }
    const std::string tree = _QueryAppFolderPath(folderId);
    if (tree.empty())
        return;  // no folder here: never a path relative to the current folder

    // Language sub-folder, used only when the program tree holds the file in it.
    std::string language = IString_CurrentLanguage();
    // The language becomes a path component, so a name that could lead out of the folder is
    // treated as no language at all.
    if (!FILE_IsSafeName(language))
        language.clear();
    bool localized = !language.empty() && !name.empty() && FILE_IsLocalizedFolder(folderId);
    const std::string treeLocalized = tree + language + "/";
    std::string found;
    // The tree alone decides. Once it has the localized file, the language sub-folder is added to
    // every candidate, so that user and shipped copies of one language stay together.
    if (localized && !ExistingFile(treeLocalized + name, found))
        localized = false;

    // The order matters: front() is where user files live, back() is always the program tree, and
    // the copy loop below takes the first match in between.
    std::vector<std::string> candidates;
    if (FILE_IsLayeredFolder(folderId)) {
        const std::string roots[] = {FILE_GetUserRoot(), FILE_GetSharedRoot(),
                                     FILE_GetCustomRoot()};
        for (const std::string& root : roots) {
            // Only the custom root can be empty; the other two hold either the maker sub-path or
            // an override that is not empty.
            if (root.empty() && &root == &roots[2])
                continue;  // no custom root
            std::string folder = FILE_RootFolderPath(root, folderId);
            if (localized)
                folder += language + "/";
            candidates.push_back(folder);
        }
    }
    candidates.push_back(localized ? treeLocalized : tree);
    // The program tree is the installation: a layered folder has the user's folder to write
    // in, so only the data roots' folders are made; the tree's is made only when it is the
    // folder's one place.
    if (candidates.size() > 1)
        FILE_EnsureFolders(std::vector<std::string>(candidates.begin(), candidates.end() - 1));
    else
        FILE_EnsureFolders(candidates);

    std::string target = (userFile ? candidates.front() : candidates.back()) + name;
    // For a user file this is the usual case after the first use: the copy is there, and only the
    // merge remains to be done.
    if (ExistingFile(target, found)) {
        if (userFile && merge) {
            // back() is the tree folder, with the language sub-folder if one is in use, so a
            // localized user file is merged with the shipped file of its own language.
            const std::string shipped = candidates.back() + name;
            std::string shippedFound;
            if (ExistingFile(shipped, shippedFound)) {
                IniFile mine(found, true);
                IniFile theirs(shippedFound, false);
                mine.MergeFrom(theirs);
            }
        }
        // The path as found, not as asked for, because the match may differ from target in case.
        outPath = found;
        return;
    }
    // Reached when target does not exist. For a user file the first candidate was just tried, so
    // in effect the search goes shared, custom, tree.
    for (const std::string& folder : candidates) {
        if (name.empty() || !ExistingFile(folder + name, found))
            continue;
        // A user file is copied and the copy's path is returned; any other file is used where it
        // lies, so target moves to it.
        if (userFile)
            Win_CopyFile(found.c_str(), target.c_str(), true);
        else
            target = found;
        break;
    }
    // With no match this is still the preferred place, where a caller can create the file; with an
    // empty name it is the tree folder.
    outPath = target;
}

// ---- roots -----------------------------------------------------------------------------------

std::string FILE_GetMakerSubPath() {
    return std::string("Korvane-Dorrin") + "/" + "Modeling " + "V8" + "/";
}

std::string FILE_GetUserRoot() {
    if (!gUserRoot)
        gUserRoot = WINF_GetAppDataDir() + FILE_GetMakerSubPath();
    return *gUserRoot;
}

void FILE_SetUserRoot(const std::string& root) {
    // The final '/' is added here because the getters' callers append sub-paths directly. The
    // change counts from the next lookup; paths already handed out stay as they were.
    if (root.empty())
        gUserRoot.reset();
    else
        gUserRoot = FILE_WithSlash(root);
}

std::string FILE_GetSharedRoot() {
    if (!gSharedRoot)
        gSharedRoot = WINF_GetCommonAppDataDir() + FILE_GetMakerSubPath();
    return *gSharedRoot;
}

void FILE_SetSharedRoot(const std::string& root) {
    if (root.empty())
        gSharedRoot.reset();
    else
        gSharedRoot = FILE_WithSlash(root);
    // The kept answer belonged to the old root, so the next shared lookup has to probe again.
    gSharedWritable.reset();
}

std::string FILE_GetCustomRoot() {
    const BasePreferences& prefs = BasePrefs();
    if (!prefs.HavePathPrefs())
        return std::string();
    if (!prefs.CustomFolderChecked())
        return WINF_GetEmptyDir();
    const std::string custom = FILE_ToSlashes(prefs.CustomFolder());
    // Chosen without a folder yet (the page's first state): no custom root, nothing amiss.
    if (custom.empty())
        return std::string();
    // Must be absolute, since a relative folder would change its meaning with the current folder
    // of the process.
    bool safe = custom[0] == '/' && !HasControlCharacter(custom);
    // Compares whole components, so "/data/a..b" is accepted while "/data/../b" is ignored.
    for (const auto& part : std::filesystem::path(custom))
        if (part == "..")
            safe = false;
    if (!safe) {
        LOGGER_Error(("Custom data folder ignored: '" + prefs.CustomFolder() + "'").c_str(),
                     __FILE__, __LINE__);
        return std::string();
    }
    return custom + FILE_GetMakerSubPath();
}

// Ids -1 and -2 have an empty sub-path and so give the root itself.
std::string FILE_RootFolderPath(const std::string& root, int16_t folderId) {
    return root + _QueryFolderSubPath(folderId);
}

std::string FILE_GetTempFolder() { return FILE_GetUserRoot() + "temp/"; }

void FILE_GetTempFilePath(std::string& outPath, const std::string& name) {
    const std::string folder = FILE_GetTempFolder();
    FILE_EnsureFolder(folder);
    outPath = folder + name;
}

void FILE_GetBackupFilePath(std::string& outPath, const std::string& name) {
    // Folder 6 is "Backup/"; only its sub-path is used, so backups go under the user root and not
    // into the program tree.
    const std::string folder = FILE_GetUserRoot() + _QueryFolderSubPath(6);
    FILE_EnsureFolder(folder);
    outPath = folder + name;
}

void FILE_GetInstallIniPath(std::string& outPath) {
    outPath = FILE_GetSharedRoot() + "installinit.ini";
}

// The reference points into the kept value and must not be used after FILE_ResetFolderState.
const std::string& FILE_GetJournalDemosFolder() {
    if (!gJournalDemos)
        gJournalDemos = _QueryAppFolderPath(20);
    return *gJournalDemos;
}

// ---- folder creation -------------------------------------------------------------------------

bool FILE_FolderExists(const std::string& path) { return WINF_DirectoryExists(path.c_str()); }

// Walks up from the full path until a folder exists, noting what is missing. For "/a/b/c/" with
// only "/a/" there, it notes "/a/b/c/" and then "/a/b/". An empty path succeeds without doing
// anything.
bool FILE_CreateFolderPath(const std::string& pathIn) {
    std::string path = pathIn;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    std::vector<std::string> missing;
    while (!path.empty()) {
        if (FILE_FolderExists(path + "/"))
            break;
        missing.push_back(path + "/");
        size_t slash = path.rfind('/');
        // No separator left: this was the first component of a relative path, and it has no parent
        // to look at.
        if (slash == std::string::npos)
            break;
        path.erase(slash);
    }
    // Backwards, because a parent must exist before its child. The first failure ends the work,
    // and folders made before it remain.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!WINF_CreateDirectory(it->c_str(), 0))
            return false;
    }
    return true;
}

void FILE_EnsureFolder(const std::string& path) {
    if (!path.empty() && !FILE_FolderExists(path))
        FILE_CreateFolderPath(path);
}

void FILE_EnsureFolders(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        FILE_EnsureFolder(path);
}

// ---- names and paths -------------------------------------------------------------------------

bool FILE_IsSafeName(const std::string& name) {
    // Looks for ".." anywhere in the text, so "a..b" is refused here although
    // FILE_IsSafeRelativePath, which compares whole components, accepts it.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name != "." && !HasControlCharacter(name);
}

bool FILE_IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || HasControlCharacter(path))
        return false;
    size_t start = 0;
    // "<=" lets the loop also see the empty part after a final '/'. For "a/b" the parts are "a"
    // and "b", then start is 4, past the size of 3, and the loop ends. Empty parts are accepted.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string FILE_ToSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

bool FILE_IsBelowRoot(const std::string& rootIn, const std::string& path) {
    // With its final '/', root "/data" matches "/data/x" but not "/data2/x". The size tests rule
    // out an empty root, "/" alone and a path equal to the root.
    const std::string root = FILE_WithSlash(rootIn);
    if (root.size() < 2 || root[0] != '/' || path.size() <= root.size() ||
        path.compare(0, root.size(), root) != 0)
        return false;
    for (const auto& part : std::filesystem::path(root))
        if (part == "." || part == "..")
            return false;
    // One final '/' is taken off so that folders can be tested too.
    std::string rest = path.substr(root.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    if (rest.empty() || !FILE_IsSafeRelativePath(rest))
        return false;
    // Grows the path one component at a time: root "/data" and rest "a/b" check "/data/a", then
    // "/data/a/b". The root itself is not checked for links.
    std::string walk = root;
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos)
            end = rest.size();
        walk += rest.substr(start, end - start);
        struct stat st {};
        // lstat describes the link itself where stat would follow it. A component that does not
        // exist fails the call and is passed over, so a path still to be created can be accepted.
        if (::lstat(walk.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return false;
        walk += '/';
        start = end + 1;
    }
    return true;
}

// ---- other services --------------------------------------------------------------------------

bool FILE_IsSharedRootWritable() {
    // Really writing answers for permissions, read-only media and a missing folder at once. Mode
    // "w" would empty an existing file of this name, which is then removed.
    const std::string probe = FILE_GetSharedRoot() + "unrealfilename.unrealext";
    FILE* file = std::fopen(probe.c_str(), "w");
    if (!file)
        return false;
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

bool FILE_IsFileReadOnly(const std::string& folder, const std::string& name) {
    return WINF_IsFileReadOnly(folder.c_str(), name.c_str());
}

int16_t SetFileFormatVersion(int16_t version) {
    gFormatVersion = version;
    return gFormatVersion;
}

int16_t GetFileFormatVersion() { return gFormatVersion; }

void FILE_ResetFolderState() {
    gUserRoot.reset();
    gSharedRoot.reset();
    gSharedWritable.reset();
    gJournalDemos.reset();
    // Has to match the initial value of gFormatVersion above.
    gFormatVersion = 9;
}

std::string FILE_WithSlash(std::string path) {
    // An empty path stays empty, because a lone '/' would turn "no path" into the root of the file
    // system.
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}
