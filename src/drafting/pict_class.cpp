// The picture entity: constructors, record, undo, stretching and transforms, copies, picking,
// extents and drawing, and the texture hand-off to the display code.
#include "drafting/pict_class.h"

#include "raytrace/li_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/bmp_image.h"
#include "base/log.h"
#include "base/memory.h"
#include "document/active_view.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/undo/entity_undo.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "math/matrix3d.h"
#include "platform/w32/gdi.h"
#include "prefs/file_prefs_group.h"

namespace {

// Null until the display code installs its operations; until then pictures keep their data but
// show no image.
PictTextureOps* gTextureOps = nullptr;

constexpr int32_t kColourPictureSize = 256;
constexpr int16_t kFormatOld = 1;
// This format adds the full pixels and the corner points behind what the older one holds.
constexpr int16_t kFormatPixels = 2;
// Hit test and extents of a picture shown as its icon: pixel boxes.
constexpr int32_t kIconHitPixels = 20;
constexpr int16_t kPictureIcon = 151;  // the picture icon's bitmap
constexpr int32_t kIconPixels = 32;
// The extents of a picture shown as its icon use this wider box, not the icon's own square.
constexpr int32_t kIconBoxWidth = 200;
constexpr int32_t kIconBoxHeight = 20;

// In these two stream types a block of bytes is written as hex digits, two characters for each
// byte.
bool Ascii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

// The folder and the name of a path (the name alone when it has no folder).
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
    // "a/b/c.bmp" gives the folder "a/b" and the name "c.bmp"; "/c.bmp" gives an empty folder.
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder->clear();
        *name = path;
    } else {
        *folder = path.substr(0, slash);
        *name = path.substr(slash + 1);
    }
}

// The field has a fixed size and is filled up with zeros. Longer text is cut one character short
// of it, so the last byte is zero, as ReadData expects.
void WriteField(DocumentStream* s, uint8_t type, const std::string& text) {
    char field[PictClass::kNameChars] = {};
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), PictClass::kNameChars - 1));
    STRM_WriteChars(s, type, field, PictClass::kNameChars);
}

bool SameWithin(const Pt3D& a, const Pt3D& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// Whether (x, y) lies in the triangle a, b, c (either orientation, edges included).
bool InTriangle(double x, double y, const double a[2], const double b[2], const double c[2]) {
    // The sign tells on which side of the line from p to q the point lies, 0 being on it. For the
    // triangle (0,0), (4,0), (0,4) the point (1,1) gives 4, 8 and 4 and is inside; (5,1) gives 4
    // and -8, mixed signs, and is outside.
    const auto side = [&](const double p[2], const double q[2]) {
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0]);
    };
    const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// The pick pixel in the two triangles (2, 3, 0) and (3, 2, 1) of pixel corners.
bool InQuad(double x, double y, const double px[4][2]) {
    // Corners 0 and 1 lie opposite each other, as do 2 and 3. The two triangles share the diagonal
    // from 2 to 3 and together cover the picture.
    return InTriangle(x, y, px[2], px[3], px[0]) || InTriangle(x, y, px[3], px[2], px[1]);
}

// A window pixel next to a known model point taken back into the model (through the view plane
// of that point).
Pt3D PixelToModel(const Pt3D& anchor, double dx, double dy) {
    // Measures how many pixels one step along each view axis covers at the anchor, then solves the
    // two equations backwards for the wanted pixel offset. At 10 pixels a unit with y downward, a
    // = 10, d = -10 and det = -100; the offset (20, -30) gives du = 2 and dv = 3.
    const ActiveView& view = Doc_ActiveView();
    Pt3D v = anchor;
    view.DrawProjectPoints(1, &v);
    double x0 = 0, y0 = 0, xu = 0, yu = 0, xv = 0, yv = 0;
    view.ViewToPixelF(v.x, v.y, &x0, &y0);
    view.ViewToPixelF(v.x + 1, v.y, &xu, &yu);
    view.ViewToPixelF(v.x, v.y + 1, &xv, &yv);
    const double a = xu - x0, b = xv - x0, c = yu - y0, d = yv - y0;
    const double det = a * d - b * c;
    // Without a usable scale the offset cannot be turned back, so the point falls on the anchor.
    if (std::fabs(det) < 1e-300)
        return anchor;
    const double du = (d * dx - b * dy) / det, dv = (a * dy - c * dx) / det;
    // The depth of the anchor is kept, so the result lies in the plane through it that faces the
    // view.
    return view.ViewToWorld(Pt3D(v.x + du, v.y + dv, v.z));
}

}  // namespace

// Changes only the pointer. Textures that pictures already hold are later released through the
// operations installed at that time. The answer lets the caller put the former ones back.
PictTextureOps* PictClass_InstallTextureOps(PictTextureOps* ops) {
    PictTextureOps* previous = gTextureOps;
    gTextureOps = ops;
    return previous;
}

namespace {

// The picture icon as a picture of its own, for the OpenGL views (read once from the program's
// pictures; kept for the run, its texture made on first use). Null when the file is missing.
PictClass* IconPicture() {
    static PictClass* icon = nullptr;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a missing file is looked for once and not again at each
        // redraw.
        tried = true;
        const std::string path = w32::GetBitmapFolder() + "/" + std::to_string(kPictureIcon) + ".bmp";
        auto* made = new (std::nothrow) PictClass(path.c_str(), 1);
        if (made && !made->Unusable())
            icon = made;
        else
            delete made;
    }
    return icon;
}

}  // namespace

bool PICT_DrawBitmap(PictClass* picture, int left, int top, int right, int bottom) {
    // The box must have an area: right beyond left and bottom beyond top, in pixels that grow
    // downward.
    if (!picture || !gTextureOps || picture->Unusable() || picture->Image().Empty() ||
        right <= left || bottom <= top)
        return false;
    gTextureOps->DrawBitmap(picture, left, top, right, bottom);
    return true;
}

// ---- constructors -------------------------------------------------------------------------

void PictClass::ResetImage(uint8_t kind, uint8_t displayMode) {
    // The common start of the constructors. It leaves the path, the record's names and the load
    // error alone, so callers must set those themselves.
    SetType(QEN_PICTURE);
    SetSubType(kind);
    DeleteTexture();
    image_ = PictRaster{};
    rawData_.clear();
    width_ = height_ = 0;
    modelScaled_ = 1;
    displayMode_ = displayMode;
    inModel_ = 1;
    unusable_ = false;
}

PictClass::PictClass() { ResetImage(2, 1); }

// Makes a picture of one opaque colour, 256 by 256 pixels or 262144 bytes. It sets no corners,
// unlike the constructor that reads a file.
PictClass::PictClass(uint8_t red, uint8_t green, uint8_t blue, int16_t) {
    ResetImage(2, 1);
    PictRaster r;
    r.width = r.height = kColourPictureSize;
    try {
        r.rgba.resize(r.Bytes());
    } catch (...) {
        // A failed allocation leaves an unusable picture and lets no exception out of the
        // constructor.
        unusable_ = true;
        return;
    }
    for (size_t i = 0; i < r.rgba.size(); i += 4) {
        r.rgba[i] = red;
        r.rgba[i + 1] = green;
        r.rgba[i + 2] = blue;
        r.rgba[i + 3] = 255;
    }
    image_ = std::move(r);
    width_ = height_ = kColourPictureSize;
}

PictClass::PictClass(const char* path, int16_t) {
    ResetImage(2, 1);
    // The answer is not needed here: after a failure the picture is marked unusable and loadError_
    // holds the reason.
    ReadImageFile(path);
}

PictClass::PictClass(PictRaster image, uint8_t displayMode) {
    ResetImage(2, displayMode);
    // The byte count must match the size, because later loops index the pixels by width and height
    // alone. The limit on the sides also lets them fit the 16-bit fields below.
    if (image.Empty() || image.rgba.size() != image.Bytes() || image.width > kPictMaxSide ||
        image.height > kPictMaxSide) {
        unusable_ = true;
        loadError_ = "The picture is empty or larger than 2048 pixels on a side.";
        return;
    }
    image_ = std::move(image);
    width_ = static_cast<int16_t>(image_.width);
    height_ = static_cast<int16_t>(image_.height);
}

PictClass::PictClass(rt::LiHandle image, uint8_t displayMode) {
    ResetImage(2, displayMode);
    SetFromLwImage(image);
}

// The base part is built anew, so header and points are not copied; CloneTransformed adds them.
// The texture handles are left out on purpose: two pictures with one handle would release it
// twice.
PictClass::PictClass(const PictClass& other) : EntData() {
    ResetImage(other.Header.subtype ? other.Header.subtype : 2, other.displayMode_);
    image_ = other.image_;
    path_ = other.path_;
    recordName_ = other.recordName_;
    recordFolder_ = other.recordFolder_;
    width_ = other.width_;
    height_ = other.height_;
    modelScaled_ = other.modelScaled_;
    inModel_ = other.inModel_;
    unusable_ = other.unusable_;
    loadError_ = other.loadError_;
}

PictClass::~PictClass() { DeleteTexture(); }

// ---- image --------------------------------------------------------------------------------

bool PictClass::SetImage(PictRaster image) {
    // The texture was made from the old pixels and must go before they change. A refused image
    // leaves the old pixels in place but marks the picture unusable; an accepted one moves the
    // corners back to its pixel size, so any earlier placing is lost.
    DeleteTexture();
    if (image.Empty() || image.rgba.size() != image.Bytes() || image.width > kPictMaxSide ||
        image.height > kPictMaxSide) {
        unusable_ = true;
        return false;
    }
    image_ = std::move(image);
    width_ = static_cast<int16_t>(image_.width);
    height_ = static_cast<int16_t>(image_.height);
    unusable_ = false;
    SetCornersToSize();
    return true;
}

bool PictClass::ReadImageFile(const char* path) {
    // The path is kept even when reading fails. The record's names are cleared because WriteData
    // would otherwise prefer them to the new path.
    path_ = path ? path : "";
    recordName_.clear();
    recordFolder_.clear();
    PictRaster read;
    if (!PICT_ReadImageFile(path, &read, &loadError_)) {
        unusable_ = true;
        return false;
    }
    // An image above the limit is scaled down here, since SetImage would refuse it.
    if (read.width > kPictMaxSide || read.height > kPictMaxSide) {
        int32_t w = 0, h = 0;
        PICT_FitSize(read.width, read.height, kPictMaxSide, &w, &h);
        if (!PICT_Rescale(&read, w, h)) {
            loadError_ = "The picture cannot be scaled down: " + path_;
            unusable_ = true;
            return false;
        }
    }
    loadError_.clear();
    return SetImage(std::move(read));
}

bool PictClass::ExportImage(const char* path, std::string* error) const {
    return PICT_WriteImageFile(image_, path, error);
}

bool PictClass::Rescale(int32_t width, int32_t height) {
    if (width > kPictMaxSide || height > kPictMaxSide)
        return false;
    // Works on a copy, so a failed scaling leaves the picture as it was.
    PictRaster scaled = image_;
    if (!PICT_Rescale(&scaled, width, height))
        return false;
    // After scaling, the picture is again shown in full and scaled with the model, and SetImage
    // sets the corners to the new pixel size.
    modelScaled_ = displayMode_ = inModel_ = 1;
    return SetImage(std::move(scaled));
}

bool PictClass::TextureImage(int alpha, PictTextureImage* out) const {
    return PICT_TextureImage(image_, alpha, out);
}

// With both pointers given, s and t receive the share of a power-of-two texture that the image
// fills: 300 pixels of 512 give about 0.586. With either one null, the texture is bound in the
// other mode and neither is written.
bool PictClass::BindTexture(float* s, float* t) {
    if (image_.Empty()) {
        unusable_ = true;
        return false;
    }
    if (unusable_ || !gTextureOps)
        return false;
    const bool picture = s && t;
    if (!gTextureOps->Bind(this, !picture))
        return false;
    if (picture) {
        *s = static_cast<float>(image_.width) / static_cast<float>(PICT_NextPowerOfTwo(image_.width));
        *t = static_cast<float>(image_.height) /
             static_cast<float>(PICT_NextPowerOfTwo(image_.height));
    }
    return true;
}

namespace {
// Answers which start of the renderer is current; null until installed.
PictRendererGenerationFn gRendererGeneration = nullptr;
}  // namespace

void PictClass_InstallRendererGeneration(PictRendererGenerationFn generation) {
    gRendererGeneration = generation;
}

void PictClass::ReleaseImage() {
    // A handle may be freed only during the renderer start that made it. After another start, or
    // with no generation function installed, it is just forgotten, because the number no longer
    // names this picture's image.
    if (lwImage && gRendererGeneration && gRendererGeneration() == lwGeneration) {
        rt::LiImageDeallocateData(lwImage);
        rt::LiImageDestroy(lwImage);
    }
    lwImage = 0;
    lwGeneration = -1;
}

bool PictClass_RasterFromLwImage(rt::LiHandle image, PictRaster* out) {
    int32_t w = 0, h = 0, bits = 0;
    if (!out || !image || rt::LiImageEnquire(image, &w, &h, &bits) != rt::kLiOk || w <= 0 || h <= 0)
        return false;
    // The depth in bits becomes bytes per pixel: 8 gives 1, 24 gives 3, 32 gives 4. Other counts
    // are refused.
    const int32_t channels = bits / 8;
    const uint8_t* data = rt::LiImageData(image);
    if (!data || (channels != 1 && channels != 3 && channels != 4))
        return false;
    PictRaster raster;
    raster.width = w;
    raster.height = h;
    raster.rgba.resize(raster.Bytes());
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* from = data + i * channels;
        uint8_t* to = &raster.rgba[i * 4];
        to[0] = from[0];
        // A one-channel image fills red only and leaves green and blue at 0.
        to[1] = channels == 1 ? 0 : from[1];
        to[2] = channels == 1 ? 0 : from[2];
        // Alpha comes from the key colour alone: pixels of exactly that colour become transparent
        // and the others opaque. A fourth channel in the source is not read.
        const bool key = to[0] == kPictKeyRed && to[1] == kPictKeyGreen && to[2] == kPictKeyBlue;
        to[3] = key ? 0 : 255;
    }
    *out = std::move(raster);
    return true;
}

// Copies the pixels and does not free the handle given. Unlike SetImage, a failure here empties
// the picture and does not keep the old pixels.
void PictClass::SetFromLwImage(rt::LiHandle image) {
    DeleteTexture();
    PictRaster raster;
    if (!PictClass_RasterFromLwImage(image, &raster) || raster.width > kPictMaxSide ||
        raster.height > kPictMaxSide) {
        image_ = PictRaster();
        width_ = height_ = 0;
        unusable_ = true;
        loadError_ = "The rendered image is empty or larger than 2048 pixels on a side.";
        return;
    }
    image_ = std::move(raster);
    width_ = static_cast<int16_t>(image_.width);
    height_ = static_cast<int16_t>(image_.height);
    unusable_ = false;
    loadError_.clear();
    SetCornersToSize();
}

uint32_t PictClass::BuildLwImage(int32_t generation) {
    // The image is made once for a renderer start and then reused. It stays the picture's own and
    // is freed by ReleaseImage, so callers must not destroy it.
    if (lwImage && lwGeneration == generation)
        return lwImage;
    lwImage = 0;  // of an earlier start: gone with it
    if (unusable_ || image_.Empty() || image_.rgba.size() != image_.Bytes())
        return 0;
    // The renderer's image has 24 bits and no alpha, so transparent pixels arrive with their plain
    // colour.
    const rt::LiHandle made = rt::LiImageCreate(image_.width, image_.height, 24);
    if (!made)
        return 0;
    uint8_t* data = rt::LiImageAllocateData(made) == rt::kLiOk ? rt::LiImageData(made) : nullptr;
    if (!data) {
        // The image exists without its data at this point and must be destroyed, since its handle
        // has not been stored yet.
        rt::LiImageDestroy(made);
        return 0;
    }
    const size_t n = static_cast<size_t>(image_.width) * static_cast<size_t>(image_.height);
    // Four bytes a pixel become three: pixel 5 goes from byte 20 to byte 15.
    for (size_t i = 0; i < n; ++i) {
        data[i * 3] = image_.rgba[i * 4];
        data[i * 3 + 1] = image_.rgba[i * 4 + 1];
        data[i * 3 + 2] = image_.rgba[i * 4 + 2];
    }
    // Stored only once the pixels are complete, so a failed build leaves no handle behind.
    lwImage = made;
    lwGeneration = generation;
    return lwImage;
}

// Drops what was made from the pixels: the renderer's image, the texture and the bitmap. It must
// run before the pixels change. The handles are cleared each time, so a second call does nothing.
void PictClass::DeleteTexture() {
    ReleaseImage();
    if (texture && gTextureOps)
        gTextureOps->Release(texture);
    texture = 0;
    if (bitmap && gTextureOps)
        gTextureOps->ReleaseBitmap(bitmap);
    bitmap = nullptr;
}

bool PictClass::GetPixel(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b) const {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height ||
        image_.rgba.size() != image_.Bytes())
        return false;
    // Row 0 is the top row. In a picture 100 pixels wide, pixel (3, 2) begins at byte (2 * 100 +
    // 3) * 4 = 812.
    const size_t i = (static_cast<size_t>(y) * image_.width + x) * 4;
    if (r) *r = image_.rgba[i];
    if (g) *g = image_.rgba[i + 1];
    if (b) *b = image_.rgba[i + 2];
    return true;
}

void PictClass::SetCornersToSize() {
    const double w = image_.width, h = image_.height;
    // One model unit for each pixel, in the order lower left, upper right, upper left, lower
    // right. Corners 0 and 1 are thus opposite, and picking, stretching and the frame depend on
    // this order. A 640 by 480 picture has corner 1 at (640, 480, 0).
    const Pt3D corners[4] = {Pt3D(0, 0, 0), Pt3D(w, h, 0), Pt3D(0, h, 0), Pt3D(w, 0, 0)};
    AssignPts(corners, 4);
}

// Brings back just the four values that UndoAction saved; the pixels are not part of them.
void PictClass::RestoreInfo(const Info& info) {
    width_ = info.width;
    height_ = info.height;
    modelScaled_ = info.modelScaled;
    displayMode_ = info.displayMode;
}

// ---- record -------------------------------------------------------------------------------

int16_t PictClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // File versions up to 8 get the older format, later ones the format with pixels and corners.
    const int16_t format = formatVersion > 8 ? kFormatPixels : kFormatOld;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, format);
    std::string folder, name;
    SplitPath(path_, &folder, &name);
    if (!recordName_.empty() || !recordFolder_.empty()) {
        // The fields as a record brought them (a name may hold what a path cannot).
        name = recordName_;
        folder = recordFolder_;
    }
    WriteField(s, type, name);
    WriteField(s, type, folder);
    // The file's volume and folder identifiers: none on this system.
    STRM_WriteShort(s, type, 0);
    STRM_WriteLong(s, type, 0);
    STRM_WriteShort(s, type, 0);
    STRM_WriteLong(s, type, 0);
    const bool hasImage = !image_.Empty() && image_.rgba.size() == image_.Bytes();
    // The size comes from the pixels when there are any; otherwise the stored fields are written.
    STRM_WriteShort(s, type, hasImage ? static_cast<int16_t>(image_.width) : width_);
    STRM_WriteShort(s, type, hasImage ? static_cast<int16_t>(image_.height) : height_);
    STRM_WriteByte(s, type, modelScaled_);
    STRM_WriteByte(s, type, displayMode_);
    STRM_WriteLong(s, type, 0);
    // The sizes of the data blocks stand together ahead of the blocks, in the same order as the
    // blocks, and ReadData relies on both.
    STRM_WriteLong(s, type, static_cast<int32_t>(rawData_.size()));
    STRM_WriteLong(s, type, 0);
    STRM_WriteLong(s, type, 0);  // no stored bitmap image
    std::vector<uint8_t> planes[3];
    int32_t lengths[3] = {0, 0, 0};
    // When the preferences ask for native data only, the colour planes are left out. Their lengths
    // stay 0, which tells the reader that no plane follows.
    const qenFilePrefsGroup* filing = PREFS_GetFileGroup();
    if (hasImage && !(filing && filing->GetNativeOnly()))
        PICT_SplitPlanes(image_, format == kFormatOld, planes, lengths);
    for (int32_t length : lengths)
        STRM_WriteLong(s, type, length);
    if (!rawData_.empty())
        STRM_WriteHexBytes(s, type, rawData_.data(), static_cast<int32_t>(rawData_.size()));
    // A length can be negative; its magnitude is the number of bytes. The sign is written too,
    // because the reader hands it to PICT_JoinPlanes.
    for (int c = 0; c < 3; ++c)
        if (lengths[c] != 0)
            STRM_WriteHexBytes(s, type, planes[c].data(), std::abs(lengths[c]));
    if (format == kFormatPixels) {
        const int32_t w = hasImage ? image_.width : 0, h = hasImage ? image_.height : 0;
        STRM_WriteLong(s, type, w);
        STRM_WriteLong(s, type, h);
        // The byte count is written beside width and height so that the reader can check them
        // against each other: 100 by 50 pixels must give 20000.
        STRM_WriteLong(s, type, hasImage ? static_cast<int32_t>(image_.Bytes()) : 0);
        STRM_WriteLong(s, type, 32);
        // The record's pixel rows run from the bottom row up.
        for (int32_t row = h - 1; row >= 0; --row) {
            const uint8_t* p = image_.rgba.data() + static_cast<size_t>(row) * w * 4;
            for (int32_t i = 0; i < w * 4; ++i)
                STRM_WriteByte(s, type, p[i]);
        }
        STRM_WriteLong(s, type, NumDefPts);
        for (int32_t i = 0; i < NumDefPts; ++i)
            Pts[i].Write(s, type);
    }
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

// Reads the record into local values and changes the picture's data only when the whole has held
// up. A failure answers ENT_RECORD_DROP when the stream stands behind the record, so that the
// document can go on, and ENT_RECORD_STOP when that place cannot be reached.
int16_t PictClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const auto damaged = [](const char* what) {
        LOGGER_Error((std::string("Damaged picture record: ") + what).c_str(), __FILE__, __LINE__);
    };
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length < 0 || length - 16 > StreamBytesLeft(s)) {
        damaged("its block length does not fit the file");
        return ENT_RECORD_STOP;
    }
    // Without a known start or with a length of 0 the end is unknown, and drop then has to stop
    // the read.
    const int64_t end = start >= 0 && length > 0 ? start + length : -1;
    // A record that cannot be taken is stepped over so that the document reads on.
    const auto drop = [&](const char* what) {
        damaged(what);
        unusable_ = true;
        if (end >= 0 && STRM_Seek(s, type, end) == 0)
            return ENT_RECORD_DROP;
        return ENT_RECORD_STOP;
    };
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    if (format <= 0 || format > kFormatPixels)
        return drop("no known format");
    char name[kNameChars + 1] = {}, folder[kNameChars + 1] = {};
    if (STRM_ReadChars(s, type, name, kNameChars) < 0 ||
        STRM_ReadChars(s, type, folder, kNameChars) < 0)
        return drop("it ends early");
    // The writer keeps one character of each field for the terminating zero.
    name[kNameChars - 1] = folder[kNameChars - 1] = '\0';
    // These four values are not used but must be read to bring the stream to the size fields.
    STRM_ReadShort(s, type);
    STRM_ReadLong(s, type);
    STRM_ReadShort(s, type);
    STRM_ReadLong(s, type);
    const int16_t w = STRM_ReadShort(s, type);
    const int16_t h = STRM_ReadShort(s, type);
    const uint8_t modelScaled = STRM_ReadByte(s, type);
    const uint8_t displayMode = STRM_ReadByte(s, type);
    STRM_ReadLong(s, type);
    const int32_t rawSize = STRM_ReadLong(s, type);
    STRM_ReadLong(s, type);
    const int32_t bitmapSize = STRM_ReadLong(s, type);
    int32_t lengths[3];
    for (int32_t& l : lengths)
        l = STRM_ReadLong(s, type);
    if (s->LastReadFailed())
        return drop("it ends early");
    // Hex text needs two characters a byte, so a block of 500 bytes must find 1000 characters
    // left.
    const int64_t perByte = Ascii(type) ? 2 : 1;
    // Each block length goes through this test before memory is taken for it, so a damaged length,
    // negative or huge, ends the record first.
    const auto fits = [&](int64_t bytes) {
        return bytes >= 0 && bytes * perByte <= StreamBytesLeftBefore(s, end);
    };
    if (!fits(rawSize))
        return drop("its raw block is longer than the record");
    if (!fits(bitmapSize))
        return drop("its bitmap is longer than the record");
    std::vector<uint8_t> raw(static_cast<size_t>(rawSize));
    if (rawSize > 0 && STRM_ReadHexBytes(s, type, raw.data(), rawSize) != rawSize)
        return drop("its raw block ends early");
    PictRaster fromBitmap;
    if (bitmapSize > 0) {
        std::vector<uint8_t> bmp(static_cast<size_t>(bitmapSize));
        if (STRM_ReadHexBytes(s, type, bmp.data(), bitmapSize) != bitmapSize)
            return drop("its bitmap ends early");
        uint8_t* pixels = nullptr;
        int32_t bw = 0, bh = 0;
        int16_t bpp = 0;
        // A bitmap that cannot be decoded or is too large does not end the record: fromBitmap
        // stays empty and the planes or pixels can still supply the picture.
        if (BmpReadPixels(bmp.data(), bmp.size(), &pixels, &bw, &bh, &bpp) && pixels && bw > 0 &&
            bh > 0 && bw <= kPictMaxSide && bh <= kPictMaxSide) {
            fromBitmap.width = bw;
            fromBitmap.height = bh;
            fromBitmap.rgba.resize(fromBitmap.Bytes());
            for (size_t p = 0; p < static_cast<size_t>(bw) * bh; ++p) {
                // bpp serves here as bytes per pixel. Below 3 the first byte goes into all three
                // colours and gives grey.
                const uint8_t* q = pixels + p * static_cast<size_t>(bpp);
                fromBitmap.rgba[p * 4 + 0] = q[0];
                fromBitmap.rgba[p * 4 + 1] = bpp >= 3 ? q[1] : q[0];
                fromBitmap.rgba[p * 4 + 2] = bpp >= 3 ? q[2] : q[0];
                fromBitmap.rgba[p * 4 + 3] = 255;
            }
        }
        MemFree(pixels);
    }
    std::vector<uint8_t> planes[3];
    int planesRead = 0;
    for (int c = 0; c < 3; ++c) {
        if (lengths[c] == 0)
            continue;
        // Widened to 64 bits before the sign is dropped, because the most negative 32-bit number
        // has no positive counterpart in 32 bits.
        const int64_t n = std::llabs(static_cast<int64_t>(lengths[c]));
        if (!fits(n))
            return drop("a colour plane is longer than the record");
        planes[c].resize(static_cast<size_t>(n));
        if (STRM_ReadHexBytes(s, type, planes[c].data(), static_cast<int32_t>(n)) != n)
            return drop("a colour plane ends early");
        ++planesRead;
    }
    PictRaster image;
    // A stored bitmap goes before the planes, which count only when all three are there. In the
    // newer format the pixels read below replace either one.
    if (!fromBitmap.Empty()) {
        image = std::move(fromBitmap);
    } else if (planesRead == 3) {
        if (!PICT_JoinPlanes(planes, lengths, w, h, format == kFormatOld, &image))
            return drop("its colour planes do not make a picture of its size");
    }
    std::vector<Pt3D> corners;
    if (format == kFormatPixels) {
        const int32_t pw = STRM_ReadLong(s, type);
        const int32_t ph = STRM_ReadLong(s, type);
        const int32_t pixelBytes = STRM_ReadLong(s, type);
        const int32_t bits = STRM_ReadLong(s, type);
        if (s->LastReadFailed())
            return drop("it ends early");
        // The product is formed in 64 bits and must equal the stored byte count exactly, so the
        // loop below reads just as many bytes as the record declares.
        if (pw < 1 || ph < 1 || pw > kPictMaxSide || ph > kPictMaxSide || bits != 32 ||
            static_cast<int64_t>(pixelBytes) != int64_t{pw} * ph * 4)
            return drop("its pixel size does not hold together");
        if (!fits(pixelBytes))
            return drop("its pixels are longer than the record");
        PictRaster pixels;
        pixels.width = pw;
        pixels.height = ph;
        try {
            pixels.rgba.resize(pixels.Bytes());
        } catch (...) {
            return drop("no memory for its pixels");
        }
        // Filled from the last row to the first, the order in which WriteData sends them.
        for (int32_t row = ph - 1; row >= 0; --row) {
            uint8_t* p = pixels.rgba.data() + static_cast<size_t>(row) * pw * 4;
            for (int32_t i = 0; i < pw * 4; ++i)
                p[i] = STRM_ReadByte(s, type);
        }
        const int32_t count = STRM_ReadLong(s, type);
        // Counts 24 bytes a corner. The division cancels the doubling inside fits, since corners
        // are not written as hex: four corners ask for 96 in either kind of stream.
        if (s->LastReadFailed() || count < 0 || count > 4 || !fits(int64_t{count} * 24 / perByte))
            return drop("its corners do not hold together");
        corners.resize(static_cast<size_t>(count));
        for (Pt3D& p : corners)
            p.Read(s, type);
        if (s->LastReadFailed())
            return drop("it ends early");
        image = std::move(pixels);
    }
    if (image.Empty())
        return drop("it has no pixels");
    // Taken whole: the picture changes only now.
    DeleteTexture();
    image_ = std::move(image);
    rawData_ = std::move(raw);
    // Kept as read, so that saving the document again writes the same two fields, even where the
    // joined path would split differently.
    recordName_ = name;
    recordFolder_ = folder;
    path_ = folder[0] ? std::string(folder) + "/" + name : std::string(name);
    // Taken from the pixels and not from the size fields of the record, which may differ.
    width_ = static_cast<int16_t>(image_.width);
    height_ = static_cast<int16_t>(image_.height);
    modelScaled_ = modelScaled;
    displayMode_ = displayMode;
    unusable_ = false;
    // The older format holds no corners, so the points the entity already has are left alone.
    if (format == kFormatPixels)
        AssignPts(corners.empty() ? nullptr : corners.data(), static_cast<int32_t>(corners.size()));
    return ENT_RECORD_DONE;
}

// ---- undo ---------------------------------------------------------------------------------

int16_t PictClass::UndoAction(int16_t kind, int32_t argument) {
    // Takes the four values by name and hands them over with the function that puts them back
    // through RestoreInfo. A new field that must survive undo has to be added to Info, here and in
    // RestoreInfo.
    const Info info{width_, height_, modelScaled_, displayMode_};
    UndoRestoreFunc restore =
        &RestoreEntitySnapshot<PictClass, Info, QEN_PICTURE, &PictClass::RestoreInfo>;
    return RecordEntityUndo(this, kind, argument, &info, sizeof info, restore);
}

// ---- geometry -----------------------------------------------------------------------------

bool PictClass::DrawnCorners(int32_t pixelW, int32_t pixelH, Pt3D out[4]) const {
    if (!Pts || NumDefPts < 1)
        return false;
    // A width of 0 asks for the picture as it stands: its own points when it is scaled with the
    // model, otherwise a box of its pixel size. A positive width asks for a box of that many
    // pixels, whatever the scaling.
    if (pixelW <= 0 && modelScaled_ && NumDefPts >= 4) {
        for (int i = 0; i < 4; ++i)
            out[i] = Pts[i];
        return true;
    }
    const double w = pixelW > 0 ? pixelW : image_.width;
    const double h = pixelH > 0 ? pixelH : image_.height;
    // Window y grows downward: the box stands up and to the right of corner 0.
    out[0] = Pts[0];
    // The box follows the order of the stored points: 1 up and to the right, 2 up, 3 to the right.
    // It is measured in pixels of the active view, so its model size changes with the zoom.
    out[1] = PixelToModel(Pts[0], w, -h);
    out[2] = PixelToModel(Pts[0], 0, -h);
    out[3] = PixelToModel(Pts[0], w, 0);
    return true;
}

void PictClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    Pt3D corners[4];
    // Any other state is measured as the icon's box of 200 by 20 pixels at corner 0.
    const bool shown = displayMode_ == 1 && NumDefPts == 4;
    if (!DrawnCorners(shown ? 0 : kIconBoxWidth, shown ? 0 : kIconBoxHeight, corners))
        return;
    // Widens the box it is given and does not start a new one, so the caller must set min and max
    // first. Each corner is a copy, and in mode 4 the copy is projected, which leaves the points
    // themselves alone.
    for (Pt3D p : corners) {
        if (mode == 4)
            Doc_ActiveView().DrawProjectPoints(1, &p);
        min->x = std::min(min->x, p.x);
        min->y = std::min(min->y, p.y);
        min->z = std::min(min->z, p.z);
        max->x = std::max(max->x, p.x);
        max->y = std::max(max->y, p.y);
        max->z = std::max(max->z, p.z);
    }
}

bool PictClass::ContainsPixel(double x, double y) const {
    if (!Pts || NumDefPts < 4)
        return false;
    double px[4][2];
    // Tests the stored corners even for a picture that is drawn at its pixel size or as its icon;
    // HitTest is the one that follows what is drawn.
    for (int i = 0; i < 4; ++i)
        Doc_ActiveView().WorldToPixelF(Pts[i], &px[i][0], &px[i][1]);
    return InQuad(x, y, px);
}

int16_t PictClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || !pickBox || !Pts || NumDefPts < 1)
        return 0;
    {
        // A picture at its own pixel size is not drawn at points 1 to 3, so the count is lowered
        // for one call to let only corner 0 be picked. It must be restored before any return, or
        // the entity would lose its other corners.
        const int32_t n = NumDefPts;
        if (!modelScaled_)
            NumDefPts = 1;
        const int16_t found = HitList_PointsInBox(this, filter, pickBox, hit);
        NumDefPts = n;
        if (found)
            return 1;
    }
    Pt3D corners[4];
    // No point was hit, so the area decides: the picture as drawn, or a box of 20 by 20 pixels at
    // corner 0 when it is not shown in full.
    const bool shown = displayMode_ == 1;
    if (!DrawnCorners(shown ? 0 : kIconHitPixels, shown ? 0 : kIconHitPixels, corners))
        return 0;
    const ActiveView& view = Doc_ActiveView();
    double px[4][2];
    for (int i = 0; i < 4; ++i)
        view.WorldToPixelF(corners[i], &px[i][0], &px[i][1]);
    // The area is tested with the middle of the pick box, which is in view coordinates and is
    // turned into a pixel first.
    const double cx = (pickBox[0] + pickBox[2]) * 0.5, cy = (pickBox[1] + pickBox[3]) * 0.5;
    double x = 0, y = 0;
    view.ViewToPixelF(cx, cy, &x, &y);
    if (!InQuad(x, y, px))
        return 0;
    // The caller may pass no hit when it wants only the yes or no.
    if (hit) {
        Pt3D at = view.ViewToWorld(Pt3D(cx, cy, 0));
        HitList_Add(hit, this, 0, &at, nullptr, 3);
        hit->entity = this;
        hit->kind = 3;
    }
    return 1;
}

int16_t PictClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix || !Pts)
        return 0;
    // Stretching needs picked corners and all four points; otherwise the whole picture is
    // transformed.
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || NumDefPts != 4))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Each corner's neighbours on the quadrilateral and its opposite corner.
        static const int kNeighbours[4][2] = {{3, 2}, {2, 3}, {0, 1}, {1, 0}};
        static const int kOpposite[4] = {1, 0, 3, 2};
        // Stretching uses only the shift in the matrix; a rotation or scale in it has no effect on
        // this path.
        const Pt3D t(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t r = 0; r < NumRefs; ++r) {
            const int32_t k = Refs[r].index;
            if (k < 0 || k > 3)
                continue;
            const Pt3D before = Pts[k];
            Pts[k] += t;
            for (int n : kNeighbours[k]) {
                const int o = kOpposite[k];
                // The edge from the fixed opposite corner to the neighbour. The neighbour moves by
                // the part of the shift along this edge, which keeps a rectangle rectangular. With
                // corner 0 at (0,0) and corner 1 at (4,3), dragging corner 1 by (2,1) moves corner
                // 2 from (0,3) to (0,4) and corner 3 from (4,0) to (6,0).
                const Pt3D e = Pts[n] - Pts[o];
                double len = e.Length();
                // Avoids a division by zero; the edge is zero as well, so the neighbour does not
                // move.
                if (len == 0)
                    len = 1e-14;
                const double along = (t.x * e.x + t.y * e.y + t.z * e.z) / len;
                const Pt3D move = e * (along / len);
                Pts[n] += move;
                if (SameWithin(Pts[n], Pts[o], 1e-6)) {
                    Pts[n] -= move;
                    Pts[k] = before;
                }
            }
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
    }
    // The entity is brought up to date before the entities linked to it are told, so that they
    // work from its new state.
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* PictClass::CloneTransformed(const Matrix3D* transform) {
    if (!Pts || NumDefPts != 4)
        return nullptr;
    auto* copy = new (std::nothrow) PictClass(*this);
    if (!copy)
        return nullptr;
    Pt3D corners[4];
    // The transform works on a local copy, so the source picture keeps its place.
    std::copy(Pts, Pts + 4, corners);
    if (transform)
        TransformPoints(4, corners, transform);
    copy->AssignPts(corners, 4);
    // Without its points the copy would be of no use, so it is deleted and null is answered. On
    // success the caller receives a new entity.
    if (!copy->Pts) {
        delete copy;
        return nullptr;
    }
    // The copy constructor does not take over the header's flags, so this is done here.
    FlagData::Copy(&copy->Header, &Header);
    copy->Changed();
    return copy;
}

int16_t PictClass::Changed() { return EntData::Changed(); }

// ---- drawing ------------------------------------------------------------------------------

void PictClass::DrawGeometry(int16_t mode) {
    // The background needs no corners and is therefore handled before the test of the points.
    if (mode == 7) {
        if (!unusable_ && gTextureOps)
            gTextureOps->DrawBackground(this);
        return;
    }
    // A highlighted picture is drawn as such even when a normal drawing is asked for.
    if (mode == DRAW_NORMAL && Header.highlight)
        mode = DRAW_HIGHLIGHT;
    const int32_t n = NumDefPts;
    if (!Pts || (n != 2 && n != 4))
        return;
    const bool outline = mode == 2 || mode == -2;
    // Printing takes the 2D path even from an OpenGL view, and so does a picture with only two
    // points.
    const bool gl = n == 4 && DrawOut().GLDrawing() && !DrawOut().Printing();
    const bool shows = displayMode_ == 1 && !unusable_ && gTextureOps && !image_.Empty();
    Pt3D corners[4];
    // A first answer; the icon branch below decides anew for pictures not shown in full.
    bool framed = outline || mode == DRAW_HIGHLIGHT || !shows;
    if (gl) {
        if (shows && !outline && mode != DRAW_ERASE) {
            DrawnCorners(0, 0, corners);
            gTextureOps->DrawQuad(this, corners);
        }
    } else {
        // On a 2D device only a picture facing the view is drawn, as the box of corners 0 and 1
        // on the screen (its pixel size when it is not scaled with the model).
        const ActiveView& view = Doc_ActiveView();
        // The diagonal of a picture that faces the view is at a right angle to the view direction,
        // so the product is near 0. Otherwise the method ends here, without frame or marks.
        const Pt3D diagonal = Pts[1] - Pts[0];
        const double length = diagonal.Length();
        const Pt3D toViewer = view.ViewDirection();
        if (length <= 0 ||
            std::fabs((diagonal.x * toViewer.x + diagonal.y * toViewer.y + diagonal.z * toViewer.z) /
                      length) > 1e-5)
            return;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        view.WorldToPixelF(Pts[0], &x0, &y0);
        view.WorldToPixelF(Pts[1], &x1, &y1);
        if (!modelScaled_) {
            // Its own pixel size, which a print multiplies by the output's scale so that the
            // picture keeps its size on paper.
            const double k = DrawOut().Printing() ? DrawOut().PrintScale() : 1.0;
            const double f = std::isfinite(k) && k > 0 ? k : 1.0;
            // The box grows to the right and, since pixel y runs downward, up from corner 0. A 640
            // by 480 picture printed at an output scale of 4 covers 2560 by 1920 device pixels.
            x1 = x0 + image_.width * f;
            y1 = y0 - image_.height * f;
        }
        // Corner 1 can lie to either side of corner 0 on the screen, so the edges are sorted into
        // left, top, right and bottom.
        if (shows && !outline && mode != DRAW_ERASE)
            gTextureOps->DrawBitmap(this, static_cast<int>(std::lround(std::min(x0, x1))),
                                    static_cast<int>(std::lround(std::min(y0, y1))),
                                    static_cast<int>(std::lround(std::max(x0, x1))),
                                    static_cast<int>(std::lround(std::max(y0, y1))));
    }
    // A picture not shown in full (display mode other than 1) stands as the picture icon, up
    // and to the right of corner 0, in place of its frame (an outline mode frames the icon's
    // square).
    if (displayMode_ != 1 && !outline && mode != DRAW_ERASE) {
        PictClass* icon = gl ? IconPicture() : nullptr;
        if (icon && gTextureOps) {
            // An OpenGL view draws the icon as the texture of its square.
            DrawnCorners(kIconPixels, kIconPixels, corners);
            gTextureOps->DrawQuad(icon, corners);
        } else if (!gl) {
            double x = 0, y = 0;
            Doc_ActiveView().WorldToPixelF(Pts[0], &x, &y);
            const auto c16 = [](double v) {
                // Far outside the window a pixel position can exceed 16 bits; the limit keeps it
                // from wrapping round into view.
                return static_cast<int16_t>(std::clamp(std::lround(v), -30000L, 30000L));
            };
            // Left, top, right, bottom: with corner 0 at pixel (100, 200) this is 100, 168, 132,
            // 200.
            const int16_t rect[4] = {c16(x), c16(y - kIconPixels), c16(x + kIconPixels), c16(y)};
            DrawOut().PixelPicture(kPictureIcon, rect);
        }
        // The icon takes the place of the frame, which stays for a highlight and for an OpenGL
        // view whose icon could not be loaded.
        framed = mode == DRAW_HIGHLIGHT || (gl && !icon);
    }
    // The frame: in the outline modes, around a highlighted picture, and for a picture that
    // shows no image.
    if (framed && mode != DRAW_ERASE) {
        SetEntityColor(this, mode, nullptr);
        // The frame follows what stands on the screen: the picture's own outline, the icon's
        // square, or a box of 20 pixels for a picture with two points.
        if (n == 4 && displayMode_ == 1)
            DrawnCorners(0, 0, corners);
        else if (displayMode_ != 1)
            DrawnCorners(kIconPixels, kIconPixels, corners);
        else
            DrawnCorners(kIconHitPixels, kIconHitPixels, corners);
        // The corners are joined in the order 0, 3, 1, 2 because 0 and 1 are opposite; in number
        // order the lines would cross.
        const Pt3D loop[5] = {corners[0], corners[3], corners[1], corners[2], corners[0]};
        DrawOut().Polyline(5, loop, nullptr, 2);
    }
    if (Header.displayFlags & 1)
        DrawPointMarks(2, mode);
    if (Select_MarksSwitch() == 0 && (mode == DRAW_HIGHLIGHT || Header.highlight))
        DrawOut().SelectionMarks(this, mode);
}
