// The pictures a decal copies into the temporary folder: any image file the renderer reads,
// held as 32 bits per pixel (blue, green, red, alpha; rows top down), and written as a 32-bit
// BMP file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecalPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;  // width * height * 4 bytes
};

// Reads the file; grey and colour pictures without alpha get alpha 255. False when it cannot
// be read.
bool DECAL_LoadPicture(const std::string& path, DecalPicture* out);
// Writes the picture over the file; false when it cannot be written.
bool DECAL_WritePicture(const std::string& path, const DecalPicture& picture);
// Creates a new empty file for the base name followed by a number and the extension, trying
// the numbers 0 to 999 and never opening a file that exists; the path, or "" when none could
// be made.
std::string DECAL_CreateNumberedFile(const std::string& base, const char* extension);
