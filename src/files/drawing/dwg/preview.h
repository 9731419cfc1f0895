// The preview picture of DWG files: the image data the file header's address leads to (R13 to
// R2000), the section AcDb:Preview (R2004 and later). Its layout:
//
//   16 bytes  the start sentinel 1F 25 6D 07 D4 36 28 28 9D 57 CA 3F 9D 44 10 2B
//   RL        the size of what follows up to the end sentinel
//   RC        the number of entries, then per entry: RC its kind (1 the header data, 2 a BMP
//             picture without its file header, 3 a WMF picture, 6 a PNG picture), RL where its
//             bytes start, RL their size
//   the bytes of the entries, one after the other
//   16 bytes  the end sentinel E0 DA 92 F8 2B C9 D7 D7 62 A8 35 C0 62 BB EF D4
//
// R13 to R2000 give the starts as file addresses; the writer counts those of R2004 and later
// from the section's start (the pages' places are settled after). The reader takes the
// entries' bytes as they follow the directory, in the order of their starts, whatever the
// starts count from.
//
// The drawing database keeps one picture: the BMP (as DXF files keep it too) or, when the file
// has none, the PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/drawing/group.h"
#include "files/drawing/header.h"

namespace drawing::dwg {

// The picture of the preview data at p (n bytes to the end of its file or section); empty when
// the data holds none. Error DamagedFile for data that leaves its bounds or a wrong sentinel.
Bytes readPreview(const uint8_t* p, size_t n);

// Whether a picture's bytes are a PNG (else a BMP).
bool isPngPicture(const Bytes& picture);

// Whether the version's preview can hold the picture: a BMP any, a PNG R2013 and later.
bool previewHolds(const Bytes& picture, Version version);

// The preview data holding the picture (none when empty), its start counted from base.
std::string previewData(const Bytes& picture, uint64_t base);

}  // namespace drawing::dwg
