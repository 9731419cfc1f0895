// The program's own folders, kept for the run (program, per-user data, shared data; each with a
// trailing '/'), and the whole-file copy that replaces its target in one step.
#pragma once

#include <string>

namespace plat {

// The folder set by SetProgramFolder, else the default one (SetDefaultProgramFolder), else the
// executable's folder (from /proc/self/exe, "./" when that cannot be read), found once and kept.
const std::string& ProgramFolder();
// Sets the program folder (tests, a relocated tree); empty restores the default.
void SetProgramFolder(const std::string& folder);
// The folder an empty SetProgramFolder and ResetFolders go back to; empty: the executable's.
// A test binary, which does not lie in a program tree, takes a private one, so that nothing it
// does makes folders beside the build.
void SetDefaultProgramFolder(const std::string& folder);
const std::string& DefaultProgramFolder();

// The folder set by SetUserDataFolder, else $XDG_DATA_HOME (when absolute), else
// $HOME/.local/share/. Empty when none of them is known.
std::string UserDataFolder();
// The folder set by SetSharedDataFolder, else $ZD_SHARED_DATA_DIR (when absolute), else
// /usr/local/share/.
std::string SharedDataFolder();
// An empty text restores the default.
void SetUserDataFolder(const std::string& folder);
void SetSharedDataFolder(const std::string& folder);
// Forgets all three settings: the folders are found again from the executable and the
// environment (tests).
void ResetFolders();

// Copies a regular file over the target as a whole: a new file beside the target is renamed
// over it, so a failed copy leaves an existing target unchanged and a symbolic link at the
// target is replaced rather than written through. The copy keeps the source's permissions;
// with clearReadOnly the owner may write it. True only when the copy succeeded and the target
// is a regular file.
bool ReplaceFileWithCopy(const std::string& source, const std::string& target,
                         bool clearReadOnly);

}  // namespace plat
