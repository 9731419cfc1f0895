// The size of a picture read from its header alone: no pixels are decoded, so measuring a large
// picture costs no memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rt {

// Width and height from the picture's header; false when the bytes are no picture of a known
// format, the format cannot report its size without decoding, or the header does not read.
bool PictureProbeSize(const uint8_t* bytes, size_t size, int32_t* width, int32_t* height);
// The same for a file, of which only the first bytes a header can need are read.
bool PictureProbeFileSize(const std::string& path, int32_t* width, int32_t* height);

}  // namespace rt
