// Files and folders of the system as the program sees them: the program folder, the per-user
// and shared data folders, file tests, folder creation, copying, deletion and listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class qenList;

// The folder of the running executable with a trailing '/', found once from /proc/self/exe
// and kept for the run. With a buffer of size 2 or more it also copies at most size - 1
// characters into it (terminated) and returns the buffer; otherwise it returns the kept text.
const char* WINF_GetProgramDir(char* buffer = nullptr, size_t size = 0);

// Lets the caller (tests, a relocated tree) set the program folder; empty restores the
// executable's folder.
void WINF_SetProgramDir(const std::string& folder);

// The running executable: its file name ("zandor") and its full path, found once from
// /proc/self/exe; "Unknown" for both when it cannot be read.
const char* WINF_GetProgramFileName();
std::string WINF_GetModulePath();

// The system folder of the other platform has no counterpart here: the result is always the
// empty text, and every call posts one assertion to the log. Same buffer rule as above.
const char* WINF_GetWindowsDir(char* buffer = nullptr, size_t size = 0);
// The same as a text: always empty (the folder is unavailable), without an assertion.
std::string WINF_GetWindowsDirText();

// The temporary folder for the program's own files, with a trailing '/': the user's private
// one (mode 0700 under $TMPDIR or /tmp), never the shared folder itself, so that no other user
// can place or read files there. Empty when no safe folder could be made.
std::string Win_GetTempDir();
// The same into a buffer (at most size - 1 characters, terminated); false, with an empty
// buffer, when the folder is unavailable or does not fit.
bool WINF_GetTempDirBuffer(char* buffer, size_t size);

// The user's data folder with a trailing '/': the one set by WINF_SetAppDataDir, else
// $XDG_DATA_HOME (when absolute), else $HOME/.local/share. Empty, with an assertion in the
// log, when none of them is known.
std::string WINF_GetAppDataDir();
// The data folder shared by all users with a trailing '/': the one set by
// WINF_SetCommonAppDataDir, else $ZD_SHARED_DATA_DIR (when absolute), else /usr/local/share/.
std::string WINF_GetCommonAppDataDir();
// Setters for the caller (tests always set both); an empty text restores the default.
void WINF_SetAppDataDir(const std::string& folder);
void WINF_SetCommonAppDataDir(const std::string& folder);
// The empty folder path.
std::string WINF_GetEmptyDir();

// Two-letter code of the user's language from LC_ALL, LC_MESSAGES or LANG (the first that is
// set and not empty): "de_DE.UTF-8" gives "de". Empty for "C", "POSIX" or when none is set.
std::string WINF_GetLanguageName();

// True when the path names an existing regular file (symbolic links are followed). The
// read-only flag, when asked, receives whether the file is marked read-only (no owner's write
// bit) or this user may not write it (access(2)).
bool Win_FileExists(const char* path, bool* readOnly = nullptr);
// Finds a file by its exact path, then by one scan of its folder comparing the last path
// component without regard to case. actualPath receives the path as it is on disk.
bool Win_FindFileNoCase(const std::string& path, std::string& actualPath);
// True when the folder exists.
bool WINF_DirectoryExists(const char* path);
// With force 0 an existing folder gives true; otherwise creates the folder (one level) and
// answers whether that succeeded.
bool WINF_CreateDirectory(const char* path, int force);
// Copies a regular file, replacing the target as a whole (a new file renamed over it, so a
// failed copy leaves an existing target unchanged and a symbolic link at the target is
// replaced rather than written through). True only when the copy succeeded and the target
// exists. With clearReadOnly the copy is made writable for its owner.
bool Win_CopyFile(const char* source, const char* target, bool clearReadOnly);
// Deletes a folder with everything in it without following symbolic links (a link is removed,
// never what it points to). Refuses an empty or relative path, the file-system root and any
// path with a "." or ".." component. One trailing '/' is ignored. False when the folder does
// not exist or could not be deleted completely.
bool WINF_DeleteFolderTree(const char* path);
// The read-only state of folder + name when that is an existing file; false otherwise.
bool WINF_IsFileReadOnly(const char* folder, const char* name);
// Sets (no write permission for anyone) or clears (owner may write) the read-only state when
// it differs. False when the file cannot be changed.
bool Win_SetFileReadOnly(const char* path, bool readOnly);
// Renames a file. A missing path, a target that exists already (it would be replaced) or a
// failed rename beeps and answers false.
bool WINF_RenameFile(const char* oldPath, const char* newPath);
// Lists folder + "*" + extension as SYS_ListFiles does.
bool WINF_ListFiles(const char* folder, const char* extension, qenList* items);
// The arguments of the Parasolid helper: the quoted path, the schema of the version code (0 " 70",
// 1 " 71", 2 " 80", 3 " 90", 4 " 91", 5 " 100", 6 " 101", 7 " 110", 8 " 111", 9 " 120", others
// " 110") and " 1" or " 0" for the flag.
std::string WINF_QuillonArguments(const char* path, int versionCode, bool flag);
// The Parasolid helper does not exist on this platform: answers false (the format is not
// available).
bool WINF_StartQuillon(const char* path, int versionCode, bool flag);
// Hooks of the platform layer that do nothing, or only answer false.
void WINF_NoOp();
bool WINF_StubFalse();
// Volume and directory ids have no meaning here: writes 0 to both and answers success.
bool Win_StubZeroPair(const char* folder, int16_t* volumeId, int32_t* directoryId);
// The system's beep (the terminal bell when stderr is a terminal); the argument is ignored.
void Win_Beep(int sound);

// Appends to items (a list of 256-byte items) the names of the regular, not hidden (no
// leading '.') files of the folder (path ending in '/') whose names match "*" + pattern,
// compared without regard to case. Names are appended in a fixed order (ignoring case, then
// byte-wise), names of 256 bytes or more are skipped. 1 when at least one name was appended.
// A null path or pattern, or a folder that cannot be read, gives 0.
int SYS_ListFiles(const char* path, const char* pattern, qenList* items);
