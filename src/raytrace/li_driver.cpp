// The renderer's output drivers: memory image, window, FreeImage files and PostScript.
#include "raytrace/li_driver.h"

#include "raytrace/li_image.h"
#include "raytrace/li_render_device.h"
#include "raytrace/li_system.h"

#include "platform/w32/gdi.h"

#include <FreeImage.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace rt {
using namespace detail;

namespace detail {

struct DriverObject : Object {
    Driver* driver = nullptr;
};

// A value set on the driver itself hides the system control of the same number. The result is null
// when neither has an entry, so callers test it before reading.
const ControlEntry* Driver::FindControl(uint32_t id) const {
    auto it = controls.find(id);
    if (it != controls.end())
        return &it->second;
    return Control(id);
}

// The fallback stands in only for a control with no entry at all. A stored 0 or false is returned
// as it is, and an entry that is not boolean is read through its integer member.
int32_t Driver::Int(uint32_t id, int32_t fallback) const {
    const ControlEntry* c = FindControl(id);
    if (!c)
        return fallback;
    return c->value.type == kLiBoolean ? c->value.b : c->value.i;
}

// A control of another type counts as absent. Handle and Pointer read different members of the
// same value type, so use the one that matches how the control was set.
LiHandle Driver::Handle(uint32_t id) const {
    const ControlEntry* c = FindControl(id);
    return c && c->value.type == kLiPointer ? c->value.h : 0;
}

void* Driver::Pointer(uint32_t id) const {
    const ControlEntry* c = FindControl(id);
    return c && c->value.type == kLiPointer ? c->value.p : nullptr;
}

// Gives the frame to render into. A missing, empty or differently sized image gets a new zeroed
// buffer whatever the clear control says; one that already fits is cleared unless control 0x1A000C
// is 0, in which case the previous pixels stay under the new render.
std::shared_ptr<ImageObject> Driver::Begin(int32_t width, int32_t height) {
    if (!image || image->width != width || image->height != height || image->data.empty()) {
        if (!image)
            image = std::make_shared<ImageObject>();
        image->width = width;
        image->height = height;
        // Depths of 8 and 32 are kept and all others become 24. This has to come before the buffer
        // is sized, because the next statement asks for Channels().
        if (image->bitsPerPixel != 8 && image->bitsPerPixel != 32)
            image->bitsPerPixel = 24;
        image->data.assign(static_cast<size_t>(width) * height * image->Channels(), 0);
    } else if (Int(0x1A000C, 1) != 0) {
        std::fill(image->data.begin(), image->data.end(), uint8_t{0});
    }
    return image;
}

// Keeps a copy of its own in a new object, so that a later render into this driver does not write
// into the image that was handed over.
LiStatus Driver::Copy(const std::shared_ptr<ImageObject>& from) {
    if (!from || from->data.empty())
        return kLiBadArgument;
    image = std::make_shared<ImageObject>(*from);
    return kLiOk;
}

}  // namespace detail

namespace {

// "lidrvimg": the frame is the target image (driver or system control 0x1A000E).
struct ImageDriver : Driver {
    // Makes the target the driver's image before the base method runs, so any resizing or clearing
    // happens in the target object itself and its handle shows the result. A 640 by 480 target
    // given an 800 by 600 render becomes 800 by 600. Without a valid target the answer is null.
    std::shared_ptr<ImageObject> Begin(int32_t width, int32_t height) override {
        auto target = Sys().handles.Get<ImageObject>(Handle(0x1A000E), Kind::Image);
        if (!target)
            return nullptr;
        image = target;
        return Driver::Begin(width, height);
    }
    LiStatus Copy(const std::shared_ptr<ImageObject>& from) override {
        auto target = Sys().handles.Get<ImageObject>(Handle(0x1A000E), Kind::Image);
        if (!target || !from || from->data.empty())
            return kLiBadArgument;
        // Assigns into the existing object instead of replacing it, because the target's handle
        // must go on naming the same image. When source and target are one object there is nothing
        // to copy.
        if (target != from)
            *target = *from;
        image = target;
        return kLiOk;
    }
};

// "lidrvwin": keeps its own image and draws finished tiles into the window of control 0x1A0012.
struct WindowDriver : Driver {
    // Draws the pixels from x0, y0 up to but not including x1, y1 at the same place in the window,
    // without scaling. It returns quietly when there is no window, no image or an empty rectangle.
    void Draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        auto* window = static_cast<w32::HWND>(Pointer(0x1A0012));
        if (!window || !image || image->data.empty() || x1 <= x0 || y1 <= y0)
            return;
        const int w = x1 - x0, h = y1 - y0, ch = image->Channels();
        // Rows of a device-independent bitmap start on multiples of four bytes: a tile 5 pixels
        // wide needs 15 bytes and gets 16.
        const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
        std::vector<uint8_t> bits(stride * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = image->data.data() +
                                   (static_cast<size_t>(y0 + y) * image->width + x0 + x) * ch;
                uint8_t* q = bits.data() + stride * y + x * 3;
                // The bitmap wants blue, green, red while the image holds red first. A one-channel
                // image repeats its grey value in all three places, and p[0] serves as the last
                // byte in both cases.
                q[0] = ch == 1 ? p[0] : p[2];
                q[1] = ch == 1 ? p[0] : p[1];
                q[2] = p[0];
            }
        w32::BITMAPINFO info;
        info.bmiHeader.biWidth = w;
        // A negative height tells GDI that the first row is the top one, which is how the tile was
        // copied; a positive one would show it upside down.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biBitCount = 24;
        w32::HDC dc = w32::GetDC(window);
        if (!dc)
            return;
        w32::SetDIBitsToDevice(dc, x0, y0, w, h, 0, 0, 0, h, bits.data(), &info,
                               w32::DIB_RGB_COLORS);
        w32::ReleaseDC(window, dc);
    }
    void Tile(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override { Draw(x0, y0, x1, y1); }
    // Reports only whether there is an image to show; Draw gives no status, so a missing window
    // still answers kLiOk.
    LiStatus Refresh() override {
        if (!image || image->data.empty())
            return kLiNoScene;
        Draw(0, 0, image->width, image->height);
        return kLiOk;
    }
    LiStatus Copy(const std::shared_ptr<ImageObject>& from) override {
        // The base method must store the copy first, since Refresh draws the driver's own image
        // and not the argument.
        LiStatus s = Driver::Copy(from);
        return s == kLiOk ? Refresh() : s;
    }
};

// Writes an image as ASCII85 data: 4 bytes become 5 characters, "z" for four zeros, "~>" ends.
void WriteAscii85(FILE* out, const std::vector<uint8_t>& bytes) {
    // The column count runs on across calls of put, so a group of five characters may be split
    // between two lines. ASCII85 decoders skip the line breaks.
    int column = 0;
    auto put = [&](const char* text, int n) {
        for (int i = 0; i < n; ++i) {
            std::fputc(text[i], out);
            if (++column == 72) {
                std::fputc('\n', out);
                column = 0;
            }
        }
    };
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        // The first byte is the most significant one, as ASCII85 requires, whatever the byte order
        // of the machine.
        uint32_t v = (uint32_t{bytes[i]} << 24) | (uint32_t{bytes[i + 1]} << 16) |
                     (uint32_t{bytes[i + 2]} << 8) | bytes[i + 3];
        if (v == 0) {
            put("z", 1);
            continue;
        }
        char c[5];
        // The remainders come out lowest digit first, so the group is filled from its end. Bytes
        // 0, 0, 0, 1 give the digits 0, 0, 0, 0, 1 and the text !!!!" for them.
        for (int k = 4; k >= 0; --k) {
            c[k] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        put(c, 5);
    }
    // One to three bytes left over are padded with zeros to a full group, of which one character
    // more than the number of real bytes is written; the decoder takes the length from that. A
    // single byte 255 becomes "rr". The "z" short form is not used here, as it stands for four
    // whole bytes.
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = (v << 8) | (k < rest ? bytes[i + k] : 0);
        char c[5];
        for (int k = 4; k >= 0; --k) {
            c[k] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        put(c, static_cast<int>(rest + 1));
    }
    std::fputs("~>\n", out);
}

// The image texts of controls 0x500009 and 0x50000A, each one line: control characters become
// blanks (a line break would end a PostScript comment and start code).
std::vector<std::string> ImageTexts(const Driver& d) {
    // The result has exactly two entries, with an empty string for a control that is absent or not
    // a string, so the writers index 0 and 1 without checking.
    std::vector<std::string> texts;
    for (uint32_t id : {0x500009u, 0x50000Au}) {
        const ControlEntry* c = d.FindControl(id);
        std::string t = c && c->value.type == kLiString && c->value.s ? c->value.s : "";
        for (char& ch : t)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F)
                ch = ' ';
        texts.push_back(t);
    }
    return texts;
}

// The file drivers write the image they are given (or the frame they rendered) to the file of
// control 0x1A000D; JPEG and PostScript files carry the image texts too.
struct FileDriver : Driver {
    FREE_IMAGE_FORMAT format = FIF_BMP;  // FIF_UNKNOWN: PostScript

    // A render without an output file is no error: the frame just stays in the driver. Begin must
    // have set the image before this runs.
    LiStatus End() override { return Handle(0x1A000D) ? Write(*image) : kLiOk; }
    LiStatus Copy(const std::shared_ptr<ImageObject>& from) override {
        if (!from || from->data.empty())
            return kLiBadArgument;
        image = std::make_shared<ImageObject>(*from);
        // Unlike End, this always goes through Write, so handing over an image with no output file
        // set gives kLiFileError.
        return Write(*from);
    }

    // The common way out for rendered and copied images. It checks file and pixels once, so
    // neither writer below has to deal with a null stream or an empty buffer. The stream is not
    // closed here and remains with its file object.
    LiStatus Write(const ImageObject& im) {
        auto file = Sys().handles.Get<FileObject>(Handle(0x1A000D), Kind::File);
        if (!file || !file->stream || file->mode == 1 || im.data.empty())
            return kLiFileError;
        if (format == FIF_UNKNOWN)
            return WritePostScript(im, file->stream);
        return WriteFreeImage(im, file->stream);
    }

    // Packs the pixels as grey or RGB, dropping any fourth channel, and wraps them in a one-page
    // program. One pixel becomes one point, since the bounding box uses the picture's size
    // directly.
    LiStatus WritePostScript(const ImageObject& im, FILE* out) {
        const int ch = im.Channels();
        std::vector<uint8_t> bytes;
        bytes.reserve(static_cast<size_t>(im.width) * im.height * (ch == 1 ? 1 : 3));
        for (size_t i = 0, n = static_cast<size_t>(im.width) * im.height; i < n; ++i) {
            const uint8_t* p = im.data.data() + i * ch;
            bytes.push_back(p[0]);
            if (ch != 1) {
                bytes.push_back(p[1]);
                bytes.push_back(p[2]);
            }
        }
        std::fprintf(out,
                     "%%!PS-Adobe-3.0\n%%%%Creator: Zandor renderer\n%%%%BoundingBox: 0 0 %d %d\n"
                     "%%%%LanguageLevel: 2\n%%%%Pages: 1\n",
                     im.width, im.height);
        // The image texts as the title, the second line continuing it.
        const std::vector<std::string> texts = ImageTexts(*this);
        // A second text without a first still needs the title line, left blank, because the "%%+"
        // line can only continue a comment before it.
        if (!texts[0].empty() || !texts[1].empty()) {
            std::fprintf(out, "%%%%Title: %s\n", texts[0].c_str());
            if (!texts[1].empty())
                std::fprintf(out, "%%%%+ %s\n", texts[1].c_str());
        }
        // The image operator fills the unit square, which the scale enlarges to the picture's
        // size. The matrix turns the rows over because ours run from the top while PostScript's y
        // axis points up: 640 by 480 gives [640 0 0 -480 0 480].
        std::fprintf(out,
                     "%%%%EndComments\n%%%%Page: 1 1\n"
                     "gsave\n%d %d scale\n%d %d 8 [%d 0 0 %d 0 %d]\n"
                     "currentfile /ASCII85Decode filter false %d colorimage\n",
                     im.width, im.height, im.width, im.height, im.width, -im.height, im.height,
                     ch == 1 ? 1 : 3);
        WriteAscii85(out, bytes);
        // Percent signs are written as they stand here because fputs does not format; in the
        // fprintf texts above, each one has to be doubled.
        std::fputs("grestore\nshowpage\n%%Trailer\n%%EOF\n", out);
        std::fflush(out);
        // The single writes are not checked. The stream's error flag remembers a failure of any of
        // them, and the flush before it brings out errors that buffering would have hidden.
        return std::ferror(out) ? kLiFileError : kLiOk;
    }

    // Builds a FreeImage bitmap, encodes it in memory and then copies the bytes to the open
    // stream. Every path after the allocation runs down to the unload at the end, so keep early
    // returns out of it.
    LiStatus WriteFreeImage(const ImageObject& im, FILE* out) {
        const int ch = im.Channels();
        // JPEG has no alpha, so a four-channel image is saved there as 24 bits; the other formats
        // keep their channel count.
        const int bpp = format == FIF_JPEG && ch == 4 ? 24 : ch * 8;
        FIBITMAP* dib = FreeImage_Allocate(im.width, im.height, bpp);
        if (!dib)
            return kLiNoMemory;
        // An 8-bit bitmap stores palette indexes, so entry i is set to grey level i to make the
        // pixel values their own brightness.
        if (bpp == 8) {
            RGBQUAD* palette = FreeImage_GetPalette(dib);
            for (int i = 0; i < 256; ++i)
                palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = static_cast<BYTE>(i);
        }
        const int outCh = bpp / 8;
        for (int32_t y = 0; y < im.height; ++y) {
            // FreeImage counts scan lines from the bottom, so our row 0 goes to line height - 1.
            BYTE* row = FreeImage_GetScanLine(dib, im.height - 1 - y);
            const uint8_t* from = im.data.data() + static_cast<size_t>(y) * im.width * ch;
            for (int32_t x = 0; x < im.width; ++x) {
                const uint8_t* p = from + x * ch;
                if (outCh == 1) {
                    row[x] = p[0];
                    continue;
                }
                // The FI_RGBA constants give each colour's place in FreeImage's pixel, which
                // depends on the platform; fixed offsets could swap red and blue.
                row[x * outCh + FI_RGBA_RED] = p[0];
                row[x * outCh + FI_RGBA_GREEN] = p[1];
                row[x * outCh + FI_RGBA_BLUE] = p[2];
                if (outCh == 4)
                    row[x * outCh + FI_RGBA_ALPHA] = p[3];
            }
        }
        int flags = 0;
        if (format == FIF_JPEG) {
            int quality = Int(0x4F0001, 95);
            // FreeImage takes the JPEG quality in the flags themselves. Values outside 1 to 100
            // are pulled to the nearer end: 0 becomes 1 and 250 becomes 100.
            flags = quality < 1 ? 1 : quality > 100 ? 100 : quality;
        } else if (format == FIF_TIFF) {
            flags = TIFF_NONE;
        }
        // The image texts: a JPEG comment of two lines.
        const std::vector<std::string> texts = ImageTexts(*this);
        std::string joined = texts[0];
        // The line break goes in only between two texts, so a lone second text does not start with
        // an empty line.
        if (!texts[1].empty())
            joined += (joined.empty() ? "" : "\n") + texts[1];
        if (!joined.empty() && format == FIF_JPEG) {
            FITAG* tag = FreeImage_CreateTag();
            if (tag) {
                const char* key = "Comment";
                FreeImage_SetTagKey(tag, key);
                // Length and count include the closing zero byte of an ASCII tag. They and the
                // type must be set before the value, because FreeImage uses them to decide how
                // much to copy.
                FreeImage_SetTagLength(tag, static_cast<DWORD>(joined.size() + 1));
                FreeImage_SetTagCount(tag, static_cast<DWORD>(joined.size() + 1));
                FreeImage_SetTagType(tag, FIDT_ASCII);
                FreeImage_SetTagValue(tag, joined.c_str());
                FreeImage_SetMetadata(FIMD_COMMENTS, dib, key, tag);
                FreeImage_DeleteTag(tag);
            }
        }
        FIMEMORY* mem = FreeImage_OpenMemory();
        bool ok = mem && FreeImage_SaveToMemory(format, dib, mem, flags);
        BYTE* data = nullptr;
        DWORD size = 0;
        // The acquired pointer belongs to the memory stream and is valid only until it is closed,
        // so the bytes are written out before that.
        if (ok)
            ok = FreeImage_AcquireMemory(mem, &data, &size) && size > 0;
        if (ok)
            ok = std::fwrite(data, 1, size, out) == size && std::fflush(out) == 0;
        if (mem)
            FreeImage_CloseMemory(mem);
        FreeImage_Unload(dib);
        return ok ? kLiOk : kLiFileError;
    }
};

// Creates a driver, gives it a handle and passes its ownership to the system's list. Moving the
// unique_ptr does not move the driver, so the plain pointer in the handle's object stays good.
template <class T>
void AddDriver(const char* name, FREE_IMAGE_FORMAT format = FIF_BMP) {
    auto driver = std::make_unique<T>();
    driver->name = name;
    // Must be decided at compile time: the image and window drivers have no format member, so an
    // ordinary if would not compile for them.
    if constexpr (std::is_same_v<T, FileDriver>)
        driver->format = format;
    auto object = std::make_shared<DriverObject>();
    object->driver = driver.get();
    driver->handle = Sys().handles.Add(Kind::Driver, object);
    Sys().drivers.push_back(std::move(driver));
}

// Handle 0 stands for the current driver, so the result is null both for a bad handle and when no
// driver has been set.
Driver* DriverOf(LiHandle handle) {
    if (handle == 0)
        return Sys().current;
    return FindDriver(handle);
}

}  // namespace

namespace detail {

void CreateDrivers() {
    // A repeated call leaves existing drivers alone, which keeps their handles and their control
    // values.
    if (!Sys().drivers.empty())
        return;
    AddDriver<ImageDriver>("lidrvimg");
    AddDriver<WindowDriver>("lidrvwin");
    AddDriver<FileDriver>("lidrvbmp", FIF_BMP);
    AddDriver<FileDriver>("lidrvtga", FIF_TARGA);
    AddDriver<FileDriver>("lidrvtif", FIF_TIFF);
    AddDriver<FileDriver>("lidrvjpg", FIF_JPEG);
    AddDriver<FileDriver>("lidrvps", FIF_UNKNOWN);
}

Driver* FindDriver(LiHandle handle) {
    auto object = Sys().handles.Get<DriverObject>(handle, Kind::Driver);
    return object ? object->driver : nullptr;
}

}  // namespace detail

LiStatus LiDriverFindFromName(const char* name, LiHandle* driver) {
    // Cleared before any check, so the caller reads 0 after every failure that follows.
    if (driver)
        *driver = 0;
    if (!name || !driver)
        return kLiBadArgument;
    if (!Sys().started)
        return kLiNotStarted;
    for (const auto& d : Sys().drivers)
        if (d->name == name) {
            *driver = d->handle;
            return kLiOk;
        }
    return kLiNotFound;
}

LiStatus LiDriverSet(LiHandle driver) {
    Driver* d = FindDriver(driver);
    if (!d)
        return kLiBadHandle;
    Sys().current = d;
    Journal("LiDriverSet(" + d->name + ")");
    return kLiOk;
}

LiHandle LiDriverGet() { return Sys().current ? Sys().current->handle : 0; }

LiStatus LiDriverSetControl(LiHandle driver, uint32_t id, const LiValue& value) {
    Driver* d = DriverOf(driver);
    if (!d)
        return kLiBadHandle;
    // Only a number known to the control table has its type checked. An unsigned control also
    // takes a signed or enum value; other mismatches are refused before an entry is created.
    const LiControlInfo* info = LiControlFind(id);
    if (info && info->type != value.type &&
        !(info->type == kLiUInt32 && (value.type == kLiInt32 || value.type == kLiEnum)))
        return kLiWrongType;
    ControlEntry& entry = d->controls[id];
    entry.value = value;
    // The text is copied into the entry and the value pointed at that copy, so the caller's buffer
    // may go away after the call. A null string is stored as an empty one.
    if (value.type == kLiString) {
        entry.text = value.s ? value.s : "";
        entry.value.s = entry.text.c_str();
    }
    return kLiOk;
}

LiStatus LiDriverRefresh(LiHandle driver) {
    Driver* d = DriverOf(driver);
    return d ? d->Refresh() : kLiBadHandle;
}

LiStatus LiDriverReset() {
    Driver* d = Sys().current;
    if (!d)
        return kLiBadHandle;
    // The memory driver keeps its image because that is the caller's target. For the others, the
    // next Begin finds none and allocates a zeroed one, even with clearing switched off.
    if (d->name != "lidrvimg")
        d->image.reset();
    return kLiOk;
}

LiStatus LiDriverCopyImage(LiHandle image) {
    Driver* d = Sys().current;
    if (!d)
        return kLiBadHandle;
    auto im = Sys().handles.Get<ImageObject>(image, Kind::Image);
    if (!im)
        return kLiBadHandle;
    return d->Copy(im);
}

LiStatus LiDriverLineThickness(LiHandle driver, float weight) {
    Driver* d = DriverOf(driver);
    if (!d)
        return kLiBadHandle;
    // Written as a negation so that a NaN is refused along with zero and negative weights.
    if (!(weight > 0.0f))
        return kLiBadArgument;
    d->lineThickness = weight;
    return kLiOk;
}

}  // namespace rt
