// The interactive placement of a picture file: File > Open of a picture, and the open
// dispatcher's reader of pictures.
#pragma once

#include <cstdint>

class FileSpec;

// Kind 1 (a picture opened) shows it as its image, kind 2 as the picture icon. Prompt 642,
// one point (Escape ends it: 0), prompt 643, the file read, and the picture made at its pixel
// size times the view's screen scale with its lower left corner at the point, on the work
// plane, in one undo command; a file that cannot be read is told with its reason (0). 1 when
// a picture was placed.
int16_t PICT_PlacePicture(int16_t kind, const char* path);
// The open dispatcher's reader of pictures (its handler 3): PICT_PlacePicture(1, the file).
int16_t PICT_PlacePictureReader(FileSpec* spec, int16_t fileTypeId, int16_t mode);
