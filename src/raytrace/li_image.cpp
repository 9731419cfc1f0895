// The renderer's images: creation, pixel data, duplication, reading through FreeImage and the
// conversions to the window layer's bitmaps.
#include "raytrace/li_image.h"

#include "raytrace/li_state.h"
#include "raytrace/li_system.h"

#include "platform/w32/gdi.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace rt {
using namespace detail;

namespace {

// Keeps images as shared objects behind handles: a handle is looked up, and the size, depth and
// pixel vector of its object are read or changed. An image starts as a bare size, and LiImageData
// gives null until pixels have been allocated. Reading a file loads its bytes and passes them to
// the memory form, which checks the size, decodes through FreeImage and builds the result with the
// same create and allocate calls. A thread-local string carries the reason of a refused read to
// LiImageReadProblem. The two bitmap functions copy pixels out with blue first.
bool SizeOk(int64_t w, int64_t h, int32_t bpp) {
    if (w <= 0 || h <= 0 || w > kLiImageMaxSide || h > kLiImageMaxSide)
        return false;
    // 16384 * 16384 * 4 stays far below the size type; checked anyway for the depth.
    uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(bpp / 8);
    // The limit is 4 GiB; the largest image the side check lets through, at 32 bits, takes 1 GiB.
    return bytes <= (uint64_t{1} << 31) * 2;
}

bool DepthOk(int32_t bpp) { return bpp == 8 || bpp == 24 || bpp == 32; }

// Owning wrappers release the FreeImage objects on each early return of LiImageRead.
struct DibDeleter {
    void operator()(FIBITMAP* d) const { FreeImage_Unload(d); }
};
struct MemDeleter {
    void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};
using Dib = std::unique_ptr<FIBITMAP, DibDeleter>;

void EnsureFreeImage() {
    // The static's initialiser runs once, even when several threads read their first picture
    // together. The empty handler swallows FreeImage's messages.
    static bool once = [] {
        FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*) {});
        return true;
    }();
    (void)once;
}

}  // namespace

LiHandle LiImageCreate(int32_t width, int32_t height, int32_t bitsPerPixel) {
    // A side of 0 is accepted here, for an image whose size comes later; LiImageAllocateData
    // refuses it until then.
    if (!DepthOk(bitsPerPixel) || width < 0 || height < 0 || width > kLiImageMaxSide ||
        height > kLiImageMaxSide)
        return 0;
    auto image = std::make_shared<ImageObject>();
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    Journal("LiImageCreate(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
            std::to_string(bitsPerPixel) + ")");
    return Sys().handles.Add(Kind::Image, image);
}

LiStatus LiImageAllocateData(LiHandle image) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    if (!SizeOk(im->width, im->height, im->bitsPerPixel))
        return kLiBadArgument;
    try {
        // The new block is built beside the old one and swapped in only when complete, so running
        // out of memory leaves the former pixels in place.
        std::vector<uint8_t> data(static_cast<size_t>(im->width) * im->height * im->Channels(), 0);
        im->data.swap(data);
    } catch (const std::bad_alloc&) {
        return kLiNoMemory;
    }
    return kLiOk;
}

LiStatus LiImageAllocateData(LiHandle image, int32_t width, int32_t height) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    // Checked before the size is stored, so a refused size leaves the image as it was.
    if (!SizeOk(width, height, im->bitsPerPixel))
        return kLiBadArgument;
    im->width = width;
    im->height = height;
    return LiImageAllocateData(image);
}

LiStatus LiImageDeallocateData(LiHandle image) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(im->data);
    return kLiOk;
}

LiStatus LiImageDestroy(LiHandle image) {
    return Sys().handles.Remove(image, Kind::Image) ? kLiOk : kLiBadHandle;
}

LiStatus LiImageDup(LiHandle source, LiHandle target) {
    auto from = Sys().handles.Get<ImageObject>(source, Kind::Image);
    auto to = Sys().handles.Get<ImageObject>(target, Kind::Image);
    if (!from || !to)
        return kLiBadHandle;
    // Compares the objects, so copying an image onto itself does nothing.
    if (from == to)
        return kLiOk;
    to->width = from->width;
    to->height = from->height;
    to->bitsPerPixel = from->bitsPerPixel;
    to->data = from->data;
    return kLiOk;
}

namespace {

// One string per thread, so reads on different threads do not overwrite each other's reason.
thread_local std::string tReadProblem;

// 0, with the reason kept for LiImageReadProblem.
LiHandle Refused(std::string why) {
    tReadProblem = std::move(why);
    return 0;
}

// A picture's size as a file may give it: a side from 1 to kLiImageMaxSide and at most
// kLiImageMaxFilePixels pixels.
bool FileSizeOk(unsigned w, unsigned h, std::string* why) {
    if (w == 0 || h == 0) {
        *why = "the picture has no size";
        return false;
    }
    // Tested at 32 bits, the widest depth a read produces. A picture of 16384 x 4096 is exactly
    // the 67108864 pixels allowed; one more row is refused although both sides are in range.
    if (!SizeOk(w, h, 32) || int64_t{w} * int64_t{h} > kLiImageMaxFilePixels) {
        *why = "the picture is too large (" + std::to_string(w) + " x " + std::to_string(h) +
               " pixels; at most " + std::to_string(kLiImageMaxFilePixels) + " pixels are read)";
        return false;
    }
    return true;
}

}  // namespace

LiHandle LiImageRead(const uint8_t* bytes, size_t size) {
    EnsureFreeImage();
    tReadProblem.clear();
    // The upper bound keeps the size within the int and DWORD that FreeImage takes below.
    if (!bytes || size == 0 || size > 0x7FFFFFFF)
        return Refused(size == 0 ? "the picture file is empty" : "the picture file is too large");
    // FreeImage reads straight from the caller's buffer, so the bytes must stay put until this
    // call returns. The const_cast only suits its signature; the stream is just read.
    std::unique_ptr<FIMEMORY, MemDeleter> mem(
        FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size)));
    if (!mem)
        return Refused("the picture cannot be read");
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem.get(), static_cast<int>(size));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif))
        return Refused("the file is no picture in a known format");
    // The header first where the format allows: a huge size is refused before decoding.
    std::string why;
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        FreeImage_SeekMemory(mem.get(), 0, SEEK_SET);
        // Loads the dimensions without pixel data, so a few bytes claiming a vast picture cost no
        // large allocation.
        Dib header(FreeImage_LoadFromMemory(fif, mem.get(), FIF_LOAD_NOPIXELS));
        if (!header)
            return Refused("the picture's header is damaged");
        if (!FileSizeOk(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), &why))
            return Refused(why);
    }
    // The header pass has moved the stream, and decoding must start at the first byte again.
    FreeImage_SeekMemory(mem.get(), 0, SEEK_SET);
    Dib dib(FreeImage_LoadFromMemory(fif, mem.get(), 0));
    if (!dib || !FreeImage_HasPixels(dib.get()))
        return Refused("the picture is damaged");
    const unsigned w = FreeImage_GetWidth(dib.get()), h = FreeImage_GetHeight(dib.get());
    // Repeated on the decoded picture, as formats without a header-only mode have not been checked
    // yet.
    if (!FileSizeOk(w, h, &why))
        return Refused(why);
    int32_t bpp = 24;
    // Only 8-bit pictures with black as the lowest value stay grey. An 8-bit palette picture with
    // colours becomes 24 bits, or 32 if it has transparency.
    if (FreeImage_GetImageType(dib.get()) == FIT_BITMAP && FreeImage_GetBPP(dib.get()) == 8 &&
        FreeImage_GetColorType(dib.get()) == FIC_MINISBLACK)
        bpp = 8;
    else if (FreeImage_IsTransparent(dib.get()) || FreeImage_GetBPP(dib.get()) == 32)
        bpp = 32;
    Dib converted(bpp == 8 ? FreeImage_ConvertTo8Bits(dib.get())
                           : bpp == 32 ? FreeImage_ConvertTo32Bits(dib.get())
                                       : FreeImage_ConvertTo24Bits(dib.get()));
    if (!converted)
        return 0;
    LiHandle image = LiImageCreate(static_cast<int32_t>(w), static_cast<int32_t>(h), bpp);
    // When allocation fails the handle is dropped as well, so no empty image stays in the table.
    if (!image || LiImageAllocateData(image) != kLiOk) {
        LiImageDestroy(image);
        return 0;
    }
    uint8_t* out = LiImageData(image);
    const int ch = bpp / 8;
    for (unsigned y = 0; y < h; ++y) {
        const BYTE* row = FreeImage_GetScanLine(converted.get(), static_cast<int>(h - 1 - y));
        uint8_t* to = out + static_cast<size_t>(y) * w * ch;
        for (unsigned x = 0; x < w; ++x) {
            if (ch == 1) {
                to[x] = row[x];
            } else {
                // FreeImage's channel order depends on the platform, so its index constants pick
                // the bytes; the target is red, green, blue in any case.
                to[x * ch + 0] = row[x * ch + FI_RGBA_RED];
                to[x * ch + 1] = row[x * ch + FI_RGBA_GREEN];
                to[x * ch + 2] = row[x * ch + FI_RGBA_BLUE];
                if (ch == 4)
                    to[x * ch + 3] = row[x * ch + FI_RGBA_ALPHA];
            }
        }
    }
    return image;
}

LiHandle LiImageRead(const char* fileName) {
    tReadProblem.clear();
    if (!fileName || !*fileName)
        return Refused("no picture file is named");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return Refused("the picture file cannot be opened");
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // A failed tellg gives -1, which must be caught before the cast to size_t turns it into a huge
    // length.
    if (size <= 0 || size > 0x7FFFFFFF)
        return Refused(size <= 0 ? "the picture file is empty" : "the picture file is too large");
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Refused("the picture file cannot be read");
    return LiImageRead(bytes.data(), bytes.size());
}

// Points into this thread's string, so the text changes with the thread's next read; copy it to
// keep it.
const char* LiImageReadProblem() { return tReadProblem.c_str(); }

LiStatus LiImageEnquire(LiHandle image, int32_t* width, int32_t* height, int32_t* bitsPerPixel) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    // Each output is optional: a null pointer skips that value.
    if (width)
        *width = im->width;
    if (height)
        *height = im->height;
    if (bitsPerPixel)
        *bitsPerPixel = im->bitsPerPixel;
    return kLiOk;
}

uint8_t* LiImageData(LiHandle image) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    return im && !im->data.empty() ? im->data.data() : nullptr;
}

LiStatus LiImageToMSDIB(LiHandle image, w32::BITMAPINFO** header, void** bits) {
    if (!header || !bits)
        return kLiBadArgument;
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    if (im->data.empty())
        return kLiBadArgument;
    const int ch = im->Channels();
    // Rounds a row of 3-byte pixels up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16
    // bytes.
    const size_t stride = (static_cast<size_t>(im->width) * 3 + 3) & ~size_t{3};
    auto* info = static_cast<w32::BITMAPINFO*>(std::calloc(1, sizeof(w32::BITMAPINFO)));
    auto* out = static_cast<uint8_t*>(std::calloc(stride * im->height, 1));
    // free accepts null, so one branch cleans up whichever of the two allocations succeeded. The
    // caller's pointers are still untouched at this point.
    if (!info || !out) {
        std::free(info);
        std::free(out);
        return kLiNoMemory;
    }
    // Constructs the struct in the raw block, which resets its contents; the fields must therefore
    // be filled in afterwards.
    new (info) w32::BITMAPINFO();
    info->bmiHeader.biWidth = im->width;
    info->bmiHeader.biHeight = im->height;
    info->bmiHeader.biBitCount = 24;
    info->bmiHeader.biSizeImage = static_cast<w32::DWORD>(stride * im->height);
    for (int32_t y = 0; y < im->height; ++y) {
        const uint8_t* from = im->data.data() + static_cast<size_t>(y) * im->width * ch;
        // A positive biHeight means bottom-up rows, so the image's top row goes last in the block.
        uint8_t* to = out + stride * (im->height - 1 - y);
        for (int32_t x = 0; x < im->width; ++x) {
            const uint8_t* p = from + x * ch;
            // Grey repeats its single byte three times. The test matters: p[2] of a grey pixel
            // belongs to another pixel, or lies past the end at the last one. Alpha is dropped.
            to[x * 3 + 0] = ch == 1 ? p[0] : p[2];
            to[x * 3 + 1] = ch == 1 ? p[0] : p[1];
            to[x * 3 + 2] = p[0];
        }
    }
    *header = info;
    *bits = out;
    return kLiOk;
}

w32::HBITMAP LiImageToMSBitmap(LiHandle image) {
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im || im->data.empty())
        return nullptr;
    const int ch = im->Channels();
    // Four bytes per pixel need no row padding. The fourth byte stays 0; an image's alpha is not
    // carried over.
    std::vector<uint8_t> bgrx(static_cast<size_t>(im->width) * im->height * 4, 0);
    for (size_t i = 0, n = static_cast<size_t>(im->width) * im->height; i < n; ++i) {
        const uint8_t* p = im->data.data() + i * ch;
        bgrx[i * 4 + 0] = ch == 1 ? p[0] : p[2];
        bgrx[i * 4 + 1] = ch == 1 ? p[0] : p[1];
        bgrx[i * 4 + 2] = p[0];
    }
    // CreateBitmap takes rows top down, so unlike in LiImageToMSDIB nothing is flipped.
    return w32::CreateBitmap(im->width, im->height, 1, 32, bgrx.data());
}

}  // namespace rt
