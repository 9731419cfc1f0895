// Choosing a picture for a folder of the program: the open file dialog of picture files, and
// the chosen file brought into the folder so that the folder's drop-downs can list it.
#pragma once

#include <cstdint>
#include <string>

// The file kinds of the chooser: the pictures a folder lists, or every picture format.
constexpr int16_t kImageKindsListed = 80;
constexpr int16_t kImageKindsAll = 66;

// Lets the user choose a picture (the open file dialog of `fileKinds`) and copies it into the
// folder `folderId` (the user's own copy of a layered folder) unless it is there already. *name
// receives the file name. False when the user cancels, and when the file cannot be brought in
// (a message says why; a different file of that name in the folder is never replaced).
bool ImageFile_ChooseAndConvert(std::string* name, int16_t folderId, int16_t fileKinds);
