// Pictures as BMP data (the standard bitmap file layout, little-endian, rows bottom-up padded to
// 4 bytes) and the clipboard's pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w32/types.h"

// The largest picture taken from BMP data or the clipboard (pixels per side and in all).
constexpr int32_t kMaxPictureSide = 16384;
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;

// Appends the bitmap as BMP data: a monochrome bitmap as 1 bit per pixel with a 2-entry colour
// table, a colour one as 24 bits. False for a stale bitmap.
bool W2D_WriteBitmapFile(std::vector<uint8_t>& out, w32::HBITMAP bitmap);
// Reads BMP data (1, 4, 8, 16, 24 or 32 bits, every field checked against the data, sizes
// capped) into a new colour bitmap; false, with nothing made, for anything else.
bool W2D_LoadBmpFile(const uint8_t* data, uint64_t size, w32::HBITMAP* out);
// Mode 1: whether the clipboard holds a picture (nothing is made). Other modes: a picture
// entity is made once picture entities exist; until then the program says the picture cannot
// be pasted and answers false.
bool Win_PasteBitmap(int16_t mode);
