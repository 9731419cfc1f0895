// Pictures as three byte planes (red, green, blue; rows from the top), each raw or run-length
// coded: the form pictures take in documents and skins. A plane travels with a signed length:
// -n raw n bytes, +n coded in n bytes of (count, value) pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/w32/types.h"

// The largest picture made from planes (pixels).
constexpr uint64_t kMaxPlanePixels = uint64_t(1) << 26;
constexpr int32_t kMaxPlaneSide = 32768;

// Codes a plane of n bytes; answers the coded bytes, or the raw plane when coding would be
// longer (at equal length the coded form), with the signed length into *length.
std::vector<uint8_t> W2D_RunLengthEncode(const uint8_t* plane, size_t n, int32_t* length);
// Writes a plane into every third byte of an interleaved buffer of `pixels` pixels starting at
// the channel (0 red, 1 green, 2 blue). A raw plane (-n) must hold every pixel; a coded one
// (+n) stops at the buffer's end. `available` is the number of bytes the plane really has; a
// length beyond it is refused. 1 when decoded.
int16_t W2D_DecodePlane(int16_t channel, uint8_t* buffer, uint64_t pixels, const uint8_t* plane,
                        uint64_t available, int32_t length);
// The three planes of a bitmap, coded when asked; 1 when made.
int16_t W2D_SplitBitmapPlanes(w32::HBITMAP bitmap, std::vector<uint8_t> planes[3],
                              int32_t lengths[3], bool code);
// A bitmap compatible with the drawing target from three planes; *format receives 4. Sizes
// outside 1..32768 or above 2^26 pixels, and planes that do not decode, are refused (0).
int16_t W2D_CreateBitmapFromPlanes(const std::vector<uint8_t> planes[3], const int32_t lengths[3],
                                   int32_t width, int32_t height, w32::HBITMAP* out,
                                   int16_t* format, bool decode);
// The bitmap's width and height; 0 for a stale bitmap.
int16_t W2D_GetBitmapSize(w32::HBITMAP bitmap, int32_t* width, int32_t* height);
// A bitmap of the program's pictures by resource number, also into *out when given.
w32::HBITMAP Win_LoadBitmapResource(int16_t number, w32::HBITMAP* out);
