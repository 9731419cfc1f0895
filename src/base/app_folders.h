// Where every file of the program lives: the folder table (folder ids), the settings-file
// table (file ids), the data roots, the path resolver with its first-use copies and merges,
// and the temporary, backup and first-run paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


// Folder ids run from -2 to 32 (-1 the program folder, -2 the other platform's system folder,
// which resolves to nothing here); file ids from 0 to 33.
constexpr int16_t kFolderIdMin = -2;
constexpr int16_t kFolderIdMax = 32;
constexpr int16_t kFileIdCount = 34;

// ---- settings files --------------------------------------------------------------------------

// The file name of a file id; null (with an assertion in the log) for an id outside 0..33.
const char* FILE_GetIniFileName(int16_t fileId);
// True for the file ids of which every user has an own copy.
bool FILE_IsUserFile(int16_t fileId);
// The full path of a settings file (FILE_ResolvePath with the user-file flag of the id and the
// merge flag set). Returns outPath's text, or null (outPath emptied, an assertion in the log)
// for an invalid file id.
const char* FILE_GetIniFilePath(std::string& outPath, int16_t folderId, int16_t fileId);
// The user's dialogs settings file (zdDialogs.ini in the settings folder), where the dialogs and
// palettes keep their placements and options; empty when it has no path.
std::string FILE_DialogsIniPath();
// The path of a file that all users share: the shared root when it is writable, else the
// user root, seeded from the shared copy or the program tree on first use.
void FILE_GetSharedFilePath(std::string& outPath, int16_t folderId, const std::string& name);

// ---- folders ---------------------------------------------------------------------------------

// The sub-path of a folder id 0..32 ("Environ/", ...); "" for -2, -1 and (with an assertion)
// for invalid ids.
const char* _QueryFolderSubPath(int16_t folderId);
// The program-tree folder of a folder id: the program folder, "../" (except for id 5) and the
// sub-path; the program folder for -1; "" for -2 and (with an assertion) invalid ids.
std::string _QueryAppFolderPath(int16_t folderId);
// The path of a name in a folder id, or with an empty name the folder itself
// (FILE_ResolvePath without user-file and merge flags).
void FILE_GetFolderPath(std::string& outPath, int16_t folderId, const std::string& name);
// The resolver. name may hold sub-folders ("win/Strings_English USA.lng"); '\' is read as
// '/', one leading separator is dropped, and a name with a "." or ".." component or a control
// character is refused (outPath empty, an error in the log). outPath is empty for folder ids
// without a program-tree folder (-2 and invalid ids) as well.
void FILE_ResolvePath(std::string& outPath, int16_t folderId, const std::string& name,
                      bool userFile, bool merge);
bool FILE_IsLocalizedFolder(int16_t folderId);
bool FILE_IsLayeredFolder(int16_t folderId);

// ---- roots -----------------------------------------------------------------------------------

// "Korvane-Dorrin/Modeling V8/".
std::string FILE_GetMakerSubPath();
// The user's data folder (WINF_GetAppDataDir) followed by the maker sub-path; computed on
// first use and kept. FILE_SetUserRoot replaces the kept value (empty: compute again).
std::string FILE_GetUserRoot();
void FILE_SetUserRoot(const std::string& root);
// The shared data folder (WINF_GetCommonAppDataDir) followed by the maker sub-path; kept
// like the user root.
std::string FILE_GetSharedRoot();
void FILE_SetSharedRoot(const std::string& root);
// The custom root: empty without a preferences store, when "CustomIsChecked" is off or "Custom" is
// empty; else
// "Custom" ('\' read as '/') directly followed by the maker sub-path. A custom folder that is
// not an absolute path, or holds a ".." component, is ignored (an error in the log).
std::string FILE_GetCustomRoot();
// root + the sub-path of the folder id.
std::string FILE_RootFolderPath(const std::string& root, int16_t folderId);

// The user root followed by "temp/" (not created here).
std::string FILE_GetTempFolder();
// The temporary folder, created when missing, followed by the name.
void FILE_GetTempFilePath(std::string& outPath, const std::string& name);
// The user root followed by "Backup/", created when missing, then the name.
void FILE_GetBackupFilePath(std::string& outPath, const std::string& name);
// The shared root followed by "installinit.ini" (nothing is created).
void FILE_GetInstallIniPath(std::string& outPath);
// The program-tree folder of folder id 20, computed on the first call and kept.
const std::string& FILE_GetJournalDemosFolder();

// ---- folder creation -------------------------------------------------------------------------

bool FILE_FolderExists(const std::string& path);
// Creates a folder and its missing parents; true when nothing had to be created or every
// creation succeeded.
bool FILE_CreateFolderPath(const std::string& path);
void FILE_EnsureFolder(const std::string& path);
void FILE_EnsureFolders(const std::vector<std::string>& paths);

// ---- names and paths -------------------------------------------------------------------------

// True when a name that becomes one path component (language, skin, file name) stays in its
// folder: not empty, no '/', '\', "..", and no control character.
bool FILE_IsSafeName(const std::string& name);
// True when a relative path (sub-folders and a name) stays below its folder: no "." or ".."
// component, no control character, not absolute. '\' must already be converted.
bool FILE_IsSafeRelativePath(const std::string& path);
// The text with every '\' turned into '/'.
std::string FILE_ToSlashes(std::string path);
// The path with a final '/' (an empty path stays empty).
std::string FILE_WithSlash(std::string path);
// True when path lies strictly below root, root is absolute, path holds no "." or ".."
// component, and no existing component of path below root is a symbolic link.
bool FILE_IsBelowRoot(const std::string& root, const std::string& path);

// ---- other services --------------------------------------------------------------------------

// Opens the shared root + "unrealfilename.unrealext" for writing; when that works, removes it
// and answers true. A missing shared root answers false (it is not created).
bool FILE_IsSharedRootWritable();
// The read-only state of folder + name; false when the file does not exist.
bool FILE_IsFileReadOnly(const std::string& folder, const std::string& name);
// The format version of the native documents being written (initially 9).
int16_t SetFileFormatVersion(int16_t version);
int16_t GetFileFormatVersion();

// For tests: forgets every kept value (user root, shared root and their overrides, the
// shared-root write permission, the journal demo folder) and sets the format version to 9.
void FILE_ResetFolderState();
