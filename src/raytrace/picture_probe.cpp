// Measuring pictures from their headers through FreeImage's no-pixels load.
#include "raytrace/picture_probe.h"

#include <FreeImage.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace rt {

namespace {

struct DibFree {
    void operator()(FIBITMAP* d) const { FreeImage_Unload(d); }
};
struct MemFree {
    void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};

void Initialise() {
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*) {}); });
}

}  // namespace

bool PictureProbeSize(const uint8_t* bytes, size_t size, int32_t* width, int32_t* height) {
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (!bytes || size == 0 || size > 0x7FFFFFFF)
        return false;
    Initialise();
    std::unique_ptr<FIMEMORY, MemFree> mem(
        FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size)));
    if (!mem)
        return false;
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem.get(), static_cast<int>(size));
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif) || !FreeImage_FIFSupportsNoPixels(fif))
        return false;
    FreeImage_SeekMemory(mem.get(), 0, SEEK_SET);
    std::unique_ptr<FIBITMAP, DibFree> header(FreeImage_LoadFromMemory(fif, mem.get(), FIF_LOAD_NOPIXELS));
    if (!header)
        return false;
    const unsigned w = FreeImage_GetWidth(header.get()), h = FreeImage_GetHeight(header.get());
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    if (width)
        *width = static_cast<int32_t>(w);
    if (height)
        *height = static_cast<int32_t>(h);
    return true;
}

bool PictureProbeFileSize(const std::string& path, int32_t* width, int32_t* height) {
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Every header FreeImage reads without pixels lies well within the first megabyte, except
    // for formats whose metadata may come first (JPEG's EXIF, TIFF's directories): those get
    // the whole file up to 64 MB.
    constexpr size_t kHeadBytes = size_t{1} << 20, kMostBytes = size_t{64} << 20;
    std::vector<uint8_t> bytes(kHeadBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (PictureProbeSize(bytes.data(), bytes.size(), width, height))
        return true;
    if (bytes.size() < kHeadBytes)
        return false;
    std::vector<uint8_t> more(kMostBytes - kHeadBytes);
    in.read(reinterpret_cast<char*>(more.data()), static_cast<std::streamsize>(more.size()));
    more.resize(static_cast<size_t>(in.gcount()));
    bytes.insert(bytes.end(), more.begin(), more.end());
    return PictureProbeSize(bytes.data(), bytes.size(), width, height);
}

}  // namespace rt
