// Picture images through FreeImage: the format table, reading with a header check and tone
// mapping, writing with each format's preparation, rescaling, colour planes and texture images.
#include "drafting/pict_images.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// FreeImage's last complaint, for the caller's message.
thread_local std::string gFreeImageMessage;

// FreeImage calls this with its complaint text; each call overwrites the one before, so only the
// latest is kept. The text is per thread, so loads running side by side do not mix their messages.
void NoteFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
    gFreeImageMessage = message ? message : "";
}

// Installs the message handler on the first call; the static initialiser runs once even when
// several threads arrive together. The public functions that load, save or rescale reach this
// before their first FreeImage work, so complaints are captured for WithLibraryMessage.
void EnsureFreeImage() {
    static const bool ready = [] {
        FreeImage_SetOutputMessage(NoteFreeImageMessage);
        return true;
    }();
    (void)ready;
}

// Releases a bitmap through FreeImage's own call, which is what lets the functions below return
// early at any step without freeing by hand.
struct DibDeleter {
    void operator()(FIBITMAP* b) const {
        if (b)
            FreeImage_Unload(b);
    }
};
using Dib = std::unique_ptr<FIBITMAP, DibDeleter>;

struct MemDeleter {
    void operator()(FIMEMORY* m) const {
        if (m)
            FreeImage_CloseMemory(m);
    }
};
using Mem = std::unique_ptr<FIMEMORY, MemDeleter>;

// The codes are FreeImage's own FREE_IMAGE_FORMAT values: SaveFormat and LoadChecked cast them
// straight to that enum, so a changed number selects another format. Several extensions may share
// one code, as "jpg" and "jpeg" do.
struct FormatEntry {
    int code;
    const char* extension;
};
// In the order the extensions are tested.
constexpr FormatEntry kFormats[] = {
    {0, "bmp"},   {21, "cut"},  {24, "dds"},  {27, "g3"},   {25, "gif"},   {26, "hdr"},
    {1, "ico"},   {5, "iff"},   {5, "lbm"},   {3, "jng"},   {2, "jpg"},    {2, "jif"},
    {2, "jpeg"},  {2, "jpe"},   {4, "koa"},   {6, "mng"},   {7, "pbm"},    {9, "pcd"},
    {10, "pcx"},  {11, "pgm"},  {13, "png"},  {14, "ppm"},  {20, "psd"},   {16, "ras"},
    {28, "sgi"},  {17, "tga"},  {17, "targa"}, {18, "tif"}, {18, "tiff"},  {19, "wbmp"},
    {22, "xbm"},  {23, "xpm"},
};

std::string Extension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    std::string ext = dot ? dot + 1 : name;
    // The detour through unsigned char matters: std::tolower is undefined for negative values,
    // which plain char can give for non-ASCII bytes.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool HasExtension(const char* name) {
    const char* slash = std::strrchr(name, '/');
    const char* dot = std::strrchr(name, '.');
    // A dot counts only after the last slash, so "pics.v2/cover" has no extension while
    // "pics/cover.png" has one.
    return dot && (!slash || dot > slash);
}

void SetError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

// Adds the library's last complaint in brackets when there is one. It relies on the message having
// been cleared at the start of the operation, as LoadChecked and SaveDib do; otherwise an older
// complaint would be attached.
std::string WithLibraryMessage(const std::string& text) {
    if (gFreeImageMessage.empty())
        return text;
    return text + " (" + gFreeImageMessage + ")";
}

// Measures the file by seeking to its end, then reads it in one go. An empty file, one above
// kPictMaxFileBytes, a failed allocation and a short read all end in the same "cannot be read"
// message, and the file is closed on each of these paths.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* out, std::string* error) {
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        SetError(error, std::string("The picture file cannot be opened: ") + path);
        return false;
    }
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    // The size is checked before the buffer is allocated, and the failed ftell value -1 is caught
    // by size > 0 before the cast to unsigned could turn it into a huge number.
    ok = ok && size > 0 && static_cast<uint64_t>(size) <= kPictMaxFileBytes &&
         std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        try {
            out->resize(static_cast<size_t>(size));
        } catch (...) {
            ok = false;
        }
    }
    ok = ok && std::fread(out->data(), 1, out->size(), f) == out->size();
    std::fclose(f);
    if (!ok)
        SetError(error, std::string("The picture file cannot be read: ") + path);
    return ok;
}

// A 32-bit FreeImage bitmap into RGBA rows from the top (FreeImage's line 0 is the bottom row).
bool FromDib32(FIBITMAP* dib, PictRaster* out) {
    const auto w = static_cast<int32_t>(FreeImage_GetWidth(dib));
    const auto h = static_cast<int32_t>(FreeImage_GetHeight(dib));
    if (w <= 0 || h <= 0 || FreeImage_GetBPP(dib) != 32)
        return false;
    PictRaster r;
    r.width = w;
    r.height = h;
    try {
        r.rgba.resize(r.Bytes());
    } catch (...) {
        return false;
    }
    for (int32_t y = 0; y < h; ++y) {
        const BYTE* line = FreeImage_GetScanLine(dib, h - 1 - y);
        uint8_t* row = r.rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int32_t x = 0; x < w; ++x) {
            // The channel offsets come from FreeImage's constants because its byte order depends
            // on the platform, so a plain copy of the row could swap red and blue.
            row[x * 4 + 0] = line[x * 4 + FI_RGBA_RED];
            row[x * 4 + 1] = line[x * 4 + FI_RGBA_GREEN];
            row[x * 4 + 2] = line[x * 4 + FI_RGBA_BLUE];
            row[x * 4 + 3] = line[x * 4 + FI_RGBA_ALPHA];
        }
    }
    *out = std::move(r);
    return true;
}

// The reverse of FromDib32, with the same row flip and channel mapping. The result is a separate
// bitmap that shares no memory with the raster; null means an inconsistent raster or a failed
// allocation.
Dib ToDib32(const PictRaster& image) {
    // The loops below trust width and height, so a pixel buffer of any other size than Bytes() is
    // refused before they could read beyond it.
    if (image.Empty() || image.rgba.size() != image.Bytes())
        return nullptr;
    Dib dib(FreeImage_Allocate(image.width, image.height, 32, FI_RGBA_RED_MASK,
                               FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
    if (!dib)
        return nullptr;
    for (int32_t y = 0; y < image.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(dib.get(), image.height - 1 - y);
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
        for (int32_t x = 0; x < image.width; ++x) {
            line[x * 4 + FI_RGBA_RED] = row[x * 4 + 0];
            line[x * 4 + FI_RGBA_GREEN] = row[x * 4 + 1];
            line[x * 4 + FI_RGBA_BLUE] = row[x * 4 + 2];
            line[x * 4 + FI_RGBA_ALPHA] = row[x * 4 + 3];
        }
    }
    return dib;
}

// Whether the image holds more than 8 bits a channel and is tone-mapped before use.
bool IsDeep(FIBITMAP* dib) {
    switch (FreeImage_GetImageType(dib)) {
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_RGBF:
    case FIT_RGBAF:
    case FIT_FLOAT:
    case FIT_DOUBLE: return true;
    default: return false;
    }
}

// Any loaded bitmap as 32 bits: deep ones through the Drago operator, the rest converted.
Dib To32Bits(FIBITMAP* dib) {
    if (IsDeep(dib)) {
        FIBITMAP* source = dib;
        Dib rgbf;
        // The types with an alpha channel are first reduced to three-channel floating point, which
        // loses their alpha; the other deep types go to the operator directly.
        if (FreeImage_GetImageType(dib) == FIT_RGBA16 || FreeImage_GetImageType(dib) == FIT_RGBAF) {
            rgbf.reset(FreeImage_ConvertToRGBF(dib));
            if (!rgbf)
                return nullptr;
            source = rgbf.get();
        }
        // Tone mapping yields a 24-bit image, so a further conversion is needed to reach the 32
        // bits that FromDib32 insists on.
        Dib mapped(FreeImage_ToneMapping(source, FITMO_DRAGO03, 0, 0));
        if (!mapped)
            return nullptr;
        return Dib(FreeImage_ConvertTo32Bits(mapped.get()));
    }
    // Sixteen-bit greyscale is not counted as deep by IsDeep, so it is converted here without tone
    // mapping. The remaining types, such as complex or 32-bit integer images, give null.
    if (FreeImage_GetImageType(dib) != FIT_BITMAP && FreeImage_GetImageType(dib) != FIT_UINT16)
        return nullptr;
    return Dib(FreeImage_ConvertTo32Bits(dib));
}

// The bitmap prepared for the format it is saved in.
Dib PrepareForSave(FIBITMAP* dib, int code) {
    switch (code) {
    case FIF_ICO: return Dib(FreeImage_Rescale(dib, 128, 128, FILTER_CATMULLROM));
    case FIF_JPEG:
    case FIF_PBM:
    case FIF_PGM:
    case FIF_PPM: return Dib(FreeImage_ConvertTo24Bits(dib));
    // WBMP holds one bit per pixel, so Floyd-Steinberg dithering stands in for the grey levels
    // that plain thresholding would lose.
    case FIF_WBMP: return Dib(FreeImage_Dither(dib, FID_FS));
    case FIF_GIF: {
        // Goes through 24 bits first, because the Wu quantiser works on colour pixels rather than
        // on a palette; the alpha channel is dropped on the way.
        Dib rgb(FreeImage_ConvertTo24Bits(dib));
        return rgb ? Dib(FreeImage_ColorQuantize(rgb.get(), FIQ_WUQUANT)) : nullptr;
    }
    case FIF_HDR: return Dib(FreeImage_ConvertToRGBF(dib));
    default:
        // No conversion is needed, but a full-size copy is still made so that the returned Dib
        // owns its bitmap and does not free the caller's.
        return Dib(FreeImage_Copy(dib, 0, 0, static_cast<int>(FreeImage_GetWidth(dib)),
                                  static_cast<int>(FreeImage_GetHeight(dib))));
    }
}

// The format code a file is written in: the extension's, BMP for a name without one; -1 (with
// the message) when it cannot be written.
int SaveFormat(const char* path, std::string* error) {
    if (!HasExtension(path))
        return FIF_BMP;
    const int code = PICT_FormatFromExtension(path);
    if (code < 0) {
        // "lwi" is not in the format table, so it arrives here like an unknown extension and
        // merely gets a message of its own.
        SetError(error, Extension(path) == "lwi"
                            ? std::string("Pictures cannot be saved in the LWI format: ") + path
                            : std::string("No picture format has this file extension: ") + path);
        return -1;
    }
    // Some formats in the table can be read but not written by FreeImage, so having a code is not
    // enough for a target file.
    if (!FreeImage_FIFSupportsWriting(static_cast<FREE_IMAGE_FORMAT>(code))) {
        SetError(error, std::string("Pictures cannot be saved in this format: ") + path);
        return -1;
    }
    return code;
}

// Saves through a file beside the target that replaces it only once written whole, so that a
// failed save leaves an earlier file as it was.
bool SaveDib(FIBITMAP* dib, int code, const char* path, std::string* error) {
    gFreeImageMessage.clear();
    Dib prepared = PrepareForSave(dib, code);
    const std::string part = std::string(path) + ".part";
    // The order matters: the rename runs only after a successful preparation and save. FreeImage
    // is told the format by code, so the ".part" ending does not affect what is written, and
    // keeping the file beside the target avoids a move between file systems.
    if (!prepared ||
        !FreeImage_Save(static_cast<FREE_IMAGE_FORMAT>(code), prepared.get(), part.c_str(), 0) ||
        std::rename(part.c_str(), path) != 0) {
        std::remove(part.c_str());
        SetError(error, WithLibraryMessage(std::string("The picture cannot be saved: ") + path));
        return false;
    }
    return true;
}

// Loads bytes in memory as a FreeImage bitmap after checking its header.
Dib LoadChecked(const uint8_t* data, size_t size, int formatHint, std::string* error) {
    EnsureFreeImage();
    gFreeImageMessage.clear();
    // The size limit of 1 GiB also keeps the casts to DWORD and int below from losing any bits.
    if (!data || size == 0 || size > kPictMaxFileBytes) {
        SetError(error, "The picture data is empty or too large.");
        return nullptr;
    }
    // FreeImage reads from the caller's buffer here instead of copying it, so data must stay valid
    // until this function returns. The loaded bitmap has its own memory and outlives the stream.
    Mem mem(FreeImage_OpenMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size)));
    if (!mem) {
        SetError(error, "The picture data cannot be read.");
        return nullptr;
    }
    // The content decides first and the hint is used only when the bytes are not recognised. A GIF
    // file named "a.png" is therefore still read as a GIF.
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(mem.get(), static_cast<int>(size));
    if (fif == FIF_UNKNOWN && formatHint >= 0)
        fif = static_cast<FREE_IMAGE_FORMAT>(formatHint);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        SetError(error, "The data is no picture in a known format.");
        return nullptr;
    }
    // Formats that can load without pixels have their size checked before the costly decoding, so
    // a small file claiming huge dimensions is refused cheaply. Other formats are checked only
    // after loading.
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        FreeImage_SeekMemory(mem.get(), 0, SEEK_SET);
        Dib header(FreeImage_LoadFromMemory(fif, mem.get(), FIF_LOAD_NOPIXELS));
        if (!header) {
            SetError(error, WithLibraryMessage("The picture's header is damaged."));
            return nullptr;
        }
        const unsigned w = FreeImage_GetWidth(header.get()), h = FreeImage_GetHeight(header.get());
        // Both limits are needed: 16384 x 16384 passes the side test but has 268,435,456 pixels,
        // four times the allowed 67,108,864. An image of 16384 x 4096 lands exactly on the limit
        // and is accepted. The product is taken in 64 bits so that it cannot wrap.
        if (w == 0 || h == 0 || w > kPictMaxDecodeSide || h > kPictMaxDecodeSide ||
            int64_t{w} * int64_t{h} > kPictMaxDecodePixels) {
            SetError(error, "The picture is too large or has no size (" + std::to_string(w) +
                                " x " + std::to_string(h) + " pixels; at most " +
                                std::to_string(kPictMaxDecodePixels) + " pixels are read).");
            return nullptr;
        }
    }
    // Rewinds the stream, since the header pass has moved its position and the full load must
    // start at the first byte.
    FreeImage_SeekMemory(mem.get(), 0, SEEK_SET);
    Dib dib(FreeImage_LoadFromMemory(fif, mem.get(), 0));
    if (!dib || !FreeImage_HasPixels(dib.get())) {
        SetError(error, WithLibraryMessage("The picture is damaged and cannot be read."));
        return nullptr;
    }
    // Repeats the limits on the decoded bitmap, which covers the formats without a header-only
    // load.
    const unsigned w = FreeImage_GetWidth(dib.get()), h = FreeImage_GetHeight(dib.get());
    if (w == 0 || h == 0 || w > kPictMaxDecodeSide || h > kPictMaxDecodeSide ||
        int64_t{w} * int64_t{h} > kPictMaxDecodePixels) {
        SetError(error, "The picture is too large or has no size.");
        return nullptr;
    }
    return dib;
}

}  // namespace

int PICT_FormatFromExtension(const char* name) {
    if (!name)
        return -1;
    const std::string ext = Extension(name);
    for (const FormatEntry& f : kFormats)
        if (ext == f.extension)
            return f.code;
    return -1;
}

int32_t PICT_NextPowerOfTwo(int32_t n) {
    if (n <= 0)
        return -1;
    int32_t p = 1;
    // Stops at 2^30, because one more doubling would overflow int32_t. For example, 300 gives 512,
    // while 256 stays 256.
    while (p < n && p < (int32_t(1) << 30))
        p <<= 1;
    return p;
}

void PICT_FitSize(int32_t width, int32_t height, int32_t limit, int32_t* outWidth,
                  int32_t* outHeight) {
    int32_t w = width, h = height;
    if (width > limit || height > limit) {
        if (width == height) {
            w = h = limit;
        } else if (width > height) {
            w = limit;
            // With 3000 x 1000 and a limit of 2048, the height becomes 1000 * 2048 / 3000 = 682,
            // truncated. The product is formed in 64 bits, and the lower bound of 1 keeps a very
            // thin image, such as 5000 x 1, from vanishing.
            h = std::max<int32_t>(1, static_cast<int32_t>(int64_t{height} * limit / width));
        } else {
            h = limit;
            w = std::max<int32_t>(1, static_cast<int32_t>(int64_t{width} * limit / height));
        }
    }
    if (outWidth)
        *outWidth = w;
    if (outHeight)
        *outHeight = h;
}

bool PICT_ReadImageMemory(const uint8_t* data, size_t size, int formatHint, PictRaster* out,
                          std::string* error) {
    if (!out)
        return false;
    Dib dib = LoadChecked(data, size, formatHint, error);
    if (!dib)
        return false;
    Dib dib32 = To32Bits(dib.get());
    if (!dib32 || !FromDib32(dib32.get(), out)) {
        SetError(error, WithLibraryMessage("The picture cannot be converted to colour pixels."));
        return false;
    }
    return true;
}

bool PICT_ReadImageFile(const char* path, PictRaster* out, std::string* error) {
    if (!path || !*path || !out) {
        SetError(error, "No picture file is named.");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes, error))
        return false;
    // The reason is collected separately so that the path can be added to it; the in-memory reader
    // knows no file name.
    std::string why;
    if (!PICT_ReadImageMemory(bytes.data(), bytes.size(), PICT_FormatFromExtension(path), out,
                              &why)) {
        SetError(error, why + " " + path);
        return false;
    }
    return true;
}

bool PICT_WriteImageFile(const PictRaster& image, const char* path, std::string* error) {
    EnsureFreeImage();
    if (!path || !*path) {
        SetError(error, "No picture file is named.");
        return false;
    }
    // The format is settled before the bitmap is built, so an unusable extension is reported
    // without copying any pixels.
    const int code = SaveFormat(path, error);
    if (code < 0)
        return false;
    Dib dib = ToDib32(image);
    if (!dib) {
        SetError(error, "The picture has no pixels to save.");
        return false;
    }
    return SaveDib(dib.get(), code, path, error);
}

bool ConvertPictureFile(const char* source, const char* target) {
    std::string error;
    return PICT_ConvertImageFile(source, target, &error);
}

bool PICT_ConvertImageFile(const char* source, const char* target, std::string* error) {
    if (!source || !target) {
        SetError(error, "No picture file is named.");
        return false;
    }
    // Checking the target's format first means that an unwritable one costs no reading or
    // decoding. The source is then held wholly in memory and its file closed before anything is
    // saved.
    const int code = SaveFormat(target, error);
    if (code < 0)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(source, &bytes, error))
        return false;
    Dib dib = LoadChecked(bytes.data(), bytes.size(), PICT_FormatFromExtension(source), error);
    if (!dib)
        return false;
    // Deep images and those with fewer than 8 bits per pixel become 32-bit here; the others go to
    // PrepareForSave as loaded, without a detour through PictRaster.
    if (IsDeep(dib.get()) || FreeImage_GetBPP(dib.get()) < 8) {
        // The new bitmap is complete before the assignment releases the old one, so reading from
        // dib in the same statement is sound.
        dib = To32Bits(dib.get());
        if (!dib) {
            SetError(error, WithLibraryMessage("The picture cannot be converted."));
            return false;
        }
    }
    return SaveDib(dib.get(), code, target, error);
}

bool PICT_Rescale(PictRaster* image, int32_t width, int32_t height) {
    EnsureFreeImage();
    if (!image || width <= 0 || height <= 0 || width > kPictMaxDecodeSide ||
        height > kPictMaxDecodeSide)
        return false;
    Dib dib = ToDib32(*image);
    if (!dib)
        return false;
    Dib scaled(FreeImage_Rescale(dib.get(), width, height, FILTER_CATMULLROM));
    if (!scaled)
        return false;
    // FromDib32 accepts 32 bits only, so a scaled bitmap of another depth is converted first.
    Dib scaled32 = FreeImage_GetBPP(scaled.get()) == 32 ? std::move(scaled)
                                                         : Dib(FreeImage_ConvertTo32Bits(scaled.get()));
    return scaled32 && FromDib32(scaled32.get(), image);
}

// ---- colour planes -------------------------------------------------------------------------

namespace {

// Replaces the plane by its (count, value) pairs if they take no more room than the raw bytes;
// otherwise the plane stays as it is and the length turns negative. The bytes 7 7 7 9 become 3 7 1
// 9 with length 4, whereas 7 8 9 stays raw with length -3.
void CodePlane(std::vector<uint8_t>& plane, int32_t* length) {
    const size_t n = plane.size();
    std::vector<uint8_t> coded;
    coded.reserve(n);
    size_t i = 0;
    // Gives up as soon as another pair would exceed the raw size, so coded never outgrows its
    // reservation.
    while (i < n && coded.size() + 2 <= n) {
        const uint8_t value = plane[i];
        size_t run = 1;
        // A run ends at 255 because the count must fit in one byte; 300 equal bytes become two
        // pairs, with counts 255 and 45.
        while (i + run < n && run < 255 && plane[i + run] == value)
            ++run;
        coded.push_back(static_cast<uint8_t>(run));
        coded.push_back(value);
        i += run;
    }
    // Stopping early leaves i below n, which marks the coding as incomplete and selects raw
    // storage.
    if (i == n && coded.size() <= n) {
        *length = static_cast<int32_t>(coded.size());
        plane.swap(coded);
    } else {
        *length = -static_cast<int32_t>(n);
    }
}

// Decodes one plane into `out` (exactly `pixels` bytes); false when it does not fill it or
// claims more bytes than it has.
bool DecodePlane(const std::vector<uint8_t>& plane, int32_t length, size_t pixels,
                 std::vector<uint8_t>* out) {
    out->assign(pixels, 0);
    if (length < 0) {
        // Widened before negating, because the negative of the smallest int32_t does not fit in 32
        // bits.
        const auto n = static_cast<size_t>(-static_cast<int64_t>(length));
        if (n != pixels || n > plane.size())
            return false;
        std::copy(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(n), out->begin());
        return true;
    }
    const auto n = static_cast<size_t>(length);
    if (n == 0 || n > plane.size() || n % 2 != 0)
        return false;
    size_t p = 0;
    for (size_t i = 0; i + 1 < n; i += 2) {
        const size_t count = plane[i];
        // p never exceeds pixels, so the subtraction cannot wrap; a run that would pass the end is
        // refused before it is written. A count of zero, which CodePlane never produces, is
        // refused too.
        if (count == 0 || count > pixels - p)
            return false;
        std::fill_n(out->begin() + static_cast<std::ptrdiff_t>(p), count, plane[i + 1]);
        p += count;
    }
    return p == pixels;
}

}  // namespace

void PICT_SplitPlanes(const PictRaster& image, bool bottomFirst, std::vector<uint8_t> planes[3],
                      int32_t lengths[3]) {
    // Clears earlier results first, so an unusable image leaves empty planes with length 0, a
    // length that DecodePlane refuses.
    for (int c = 0; c < 3; ++c) {
        planes[c].clear();
        lengths[c] = 0;
    }
    if (image.Empty() || image.rgba.size() != image.Bytes())
        return;
    const size_t w = static_cast<size_t>(image.width);
    const size_t pixels = w * static_cast<size_t>(image.height);
    for (int c = 0; c < 3; ++c)
        planes[c].resize(pixels);
    for (int32_t row = 0; row < image.height; ++row) {
        // With bottomFirst and a height of 3, plane row 0 takes image row 2. PICT_JoinPlanes uses
        // the same formula for its target row, so the same flag must be given both ways to get the
        // rows back in order.
        const int32_t source = bottomFirst ? image.height - 1 - row : row;
        const uint8_t* from = image.rgba.data() + static_cast<size_t>(source) * w * 4;
        for (size_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                planes[c][static_cast<size_t>(row) * w + x] = from[x * 4 + static_cast<size_t>(c)];
    }
    for (int c = 0; c < 3; ++c)
        CodePlane(planes[c], &lengths[c]);
}

bool PICT_JoinPlanes(const std::vector<uint8_t> planes[3], const int32_t lengths[3], int32_t width,
                     int32_t height, bool bottomFirst, PictRaster* out) {
    if (!planes || !lengths || !out || width < 1 || height < 1 || width > kPictMaxSide ||
        height > kPictMaxSide)
        return false;
    const size_t w = static_cast<size_t>(width);
    const size_t pixels = w * static_cast<size_t>(height);
    std::vector<uint8_t> decoded[3];
    // All three planes are decoded before the raster is built, so one bad plane leaves *out
    // unchanged.
    for (int c = 0; c < 3; ++c)
        if (!DecodePlane(planes[c], lengths[c], pixels, &decoded[c]))
            return false;
    PictRaster r;
    r.width = width;
    r.height = height;
    r.rgba.resize(pixels * 4);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t target = bottomFirst ? height - 1 - row : row;
        uint8_t* to = r.rgba.data() + static_cast<size_t>(target) * w * 4;
        for (size_t x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c)
                to[x * 4 + static_cast<size_t>(c)] = decoded[c][static_cast<size_t>(row) * w + x];
            to[x * 4 + 3] = 255;
        }
    }
    *out = std::move(r);
    return true;
}

// ---- texture --------------------------------------------------------------------------------

bool PICT_TextureImage(const PictRaster& image, int alpha, PictTextureImage* out) {
    if (!out || image.Empty() || image.rgba.size() != image.Bytes())
        return false;
    PictTextureImage t;
    const size_t w = static_cast<size_t>(image.width);
    // A negative alpha selects the padded power-of-two texture with the colour key; zero or above
    // selects the plain copy, where s and t keep their default of 1 and values over 255 count as
    // 255.
    if (alpha >= 0) {
        t.width = image.width;
        t.height = image.height;
        t.texels = image.rgba;
        for (size_t i = 3; i < t.texels.size(); i += 4)
            t.texels[i] = static_cast<uint8_t>(std::min(alpha, 255));
        *out = std::move(t);
        return true;
    }
    t.width = PICT_NextPowerOfTwo(image.width);
    t.height = PICT_NextPowerOfTwo(image.height);
    // The picture fills only a corner of the padded texture: 300 x 200 goes into 512 x 256, giving
    // s = 300/512, about 0.586, and t = 200/256 = 0.78125.
    t.s = static_cast<float>(image.width) / static_cast<float>(t.width);
    t.t = static_cast<float>(image.height) / static_cast<float>(t.height);
    try {
        t.texels.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
    } catch (...) {
        return false;
    }
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* from = image.rgba.data() + static_cast<size_t>(y) * w * 4;
        // Steps by the texture's width, not the image's, so the texels right of and below the
        // picture keep their zeros and are transparent.
        uint8_t* to = t.texels.data() + static_cast<size_t>(y) * static_cast<size_t>(t.width) * 4;
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* p = from + x * 4;
            uint8_t* q = to + x * 4;
            q[0] = p[0];
            q[1] = p[1];
            q[2] = p[2];
            // All three channels must match exactly; a key pixel keeps its colour and only its
            // alpha becomes 0.
            const bool key = p[0] == kPictKeyRed && p[1] == kPictKeyGreen && p[2] == kPictKeyBlue;
            q[3] = key ? 0 : p[3];
        }
    }
    *out = std::move(t);
    return true;
}
