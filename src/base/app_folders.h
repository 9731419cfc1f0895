// Where the program's files live: the user root and its temporary folder. The folder and
// settings-file tables build on these.
#pragma once

#include <string>

// The user root: $XDG_DATA_HOME (default ~/.local/share) followed by the maker sub-path,
// ending with '/'. Callers (and tests) may set it; an empty text restores the default.
std::string FILE_GetUserRoot();
void FILE_SetUserRoot(const std::string& root);

// The relative folder of the program's data below a root: "Korvane-Dorrin/Modeling V8/".
std::string FILE_GetMakerSubPath();

// The user root followed by "temp/" (not created here).
std::string FILE_GetTempFolder();

// The temporary folder, created when missing, followed by the name.
void FILE_GetTempFilePath(std::string& outPath, const std::string& name);
