// Choosing a picture for a folder of the program: the open file dialog of picture files, and
// the chosen file copied into the folder so that the folder's drop-downs can list it.
#pragma once

#include <cstdint>
#include <string>

// The file kinds of the chooser: all files, every picture format, the pictures a folder lists.
constexpr int16_t kImageKindsAny = 0;
constexpr int16_t kImageKindsAll = 66;
constexpr int16_t kImageKindsListed = 80;

// Whether a file name carries a picture suffix the kind accepts: the suffixes of every kind, and
// for kind 66 the further formats; found anywhere in the name, letter case counting.
bool ImageFile_IsAcceptedName(const std::string& name, int16_t fileKind);

// Lets the user choose a picture (the open file dialog of `fileKind`) and copies it, byte for
// byte and under its own name, into the folder `folderId` (the user's own copy of a layered
// folder), replacing a file of that name; the copy is made writable. *name receives the file
// name (at most 254 characters). False when the user cancels (silently), when the name has no
// accepted suffix (a warning), and when the copy fails, the file chosen from the folder itself
// included (an error naming both paths).
bool ImageFile_ChooseAndCopy(std::string* name, int16_t folderId, int16_t fileKind);
