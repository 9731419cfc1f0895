// The renderer's images: 8 (grey), 24 (RGB) or 32 (RGBA) bits per pixel, rows top down without
// padding; created empty, given pixel data, duplicated, read from image files and turned into
// the window layer's bitmaps.
#pragma once

#include "raytrace/li_types.h"

#include "platform/w32/types.h"

#include <cstddef>

namespace rt {

// The largest side of an image; a larger one (or a size whose bytes overflow) is refused
// before anything is allocated.
constexpr int32_t kLiImageMaxSide = 16384;
// The most pixels an image file may decode to (8192 x 8192): a picture file or texture of a
// few bytes can name any size, and one above this is refused with a reason
// (LiImageReadProblem) before it is decoded.
constexpr int64_t kLiImageMaxFilePixels = int64_t{8192} * 8192;

// An image of that size and depth without pixel data; 0 for a depth other than 8, 24 and 32
// or a side outside 0 to kLiImageMaxSide.
LiHandle LiImageCreate(int32_t width, int32_t height, int32_t bitsPerPixel = 24);
// Gives the image pixel data of its size (all zero), replacing any; the second form stores the
// size first. kLiBadArgument for an empty or too large size, kLiBadHandle for a stale image.
LiStatus LiImageAllocateData(LiHandle image);
LiStatus LiImageAllocateData(LiHandle image, int32_t width, int32_t height);
// Frees the pixel data only; the image keeps its size.
LiStatus LiImageDeallocateData(LiHandle image);
// Lets go of the image; what still holds it (a driver, a shader) keeps it alive.
LiStatus LiImageDestroy(LiHandle image);
// Copies size, depth and pixels of one image into another.
LiStatus LiImageDup(LiHandle source, LiHandle target);
// Reads an image file (any format FreeImage reads) or bytes of one; 0 when it cannot be read,
// is damaged or too large. Grey images stay 8 bits, images with alpha become 32, others 24.
LiHandle LiImageRead(const char* fileName);
LiHandle LiImageRead(const uint8_t* bytes, size_t size);
// Why the last read of this thread gave 0 ("" after a read that succeeded).
const char* LiImageReadProblem();

// Enquiries: size and depth, and the pixel data (null while none is allocated). The pixels
// stay valid until the data is reallocated or freed.
LiStatus LiImageEnquire(LiHandle image, int32_t* width, int32_t* height, int32_t* bitsPerPixel);
uint8_t* LiImageData(LiHandle image);

// A device-independent bitmap of the image (BGR rows bottom up, padded to 4 bytes): the
// header and the bits, each to be freed with LiDeallocate.
LiStatus LiImageToMSDIB(LiHandle image, w32::BITMAPINFO** header, void** bits);
// A bitmap of the window layer holding the image (delete it with DeleteObject); null when the
// image has no pixels.
w32::HBITMAP LiImageToMSBitmap(LiHandle image);

}  // namespace rt
