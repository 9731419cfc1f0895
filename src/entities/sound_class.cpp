// The sound entity: its record with the picture as a bitmap file image read through the
// program's bounded bitmap reader, its undo block, copies, icon drawing and picking.
#include "entities/sound_class.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/bmp_image.h"
#include "base/log.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/stream/ent_data_stream.h"
#include "document/undo/entity_undo.h"
#include "document/hit_tests.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"
#include "views/view_class.h"

namespace {

// Turns a sound's fields and picture into a document record and back, and gives the entity its
// undo, copy, draw and pick behaviour. SoundPicture_Encode puts the picture into the record as a
// bitmap file image; ReadData checks that image against its block before SoundPicture_Decode sees
// it. The entity, its copies and its undo steps share one set of pixels. An undo step carries a
// pointer to a heap object, which RestoreFields or FreeFields releases. Drawing and picking both
// build the icon's square from the first point, so a change to one needs the same change in the
// other.
constexpr int32_t kFileHeaderBytes = 14;
constexpr int32_t kInfoHeaderBytes = 40;
constexpr uint16_t kBitmapMagic = 19778;  // "BM"

// Low byte first, whatever the byte order of the machine: 19778 is 0x4D42, so it goes out as 0x42,
// 0x4D, the letters B and M that ReadData looks for.
void PutLe16(std::vector<uint8_t>* out, uint16_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}

void PutLe32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The bytes are widened before shifting; a plain uint8_t would be promoted to signed int, and a
// top byte of 128 or more shifted by 24 would not fit in it.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The undo block holds a pointer to these, owned by the block until it is restored or freed.
struct SavedFields {
    FileSpec file;
    int32_t secondId = 0;
    uint8_t kind = 0;
    // Holding the shared pointer keeps the pixels alive for the undo step, even after the sound
    // drops or replaces its picture.
    std::shared_ptr<const SoundPicture> picture;
    int32_t size = 0;
};

}  // namespace

// ---- pictures ------------------------------------------------------------------------------------

std::vector<uint8_t> SoundPicture_Encode(const SoundPicture& p) {
    std::vector<uint8_t> out;
    const int16_t bpp = p.bytesPerPixel;
    // The pixel count must match the dimensions exactly; the loops below index the vector without
    // further checks and rely on this.
    if (p.width <= 0 || p.height <= 0 || (bpp != 1 && bpp != 3 && bpp != 4) ||
        p.pixels.size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.height) *
                                static_cast<size_t>(bpp))
        return out;
    // Grey pixels have no form of their own in the output: one byte a pixel is widened to three
    // equal ones, and only four-byte pixels keep their alpha.
    const int32_t outBytes = bpp == 4 ? 4 : 3;
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels of 3 bytes make 15, and (15 +
    // 3) with the low two bits cleared gives 16. The 64-bit arithmetic keeps the product with the
    // height from wrapping.
    const uint64_t row = (static_cast<uint64_t>(p.width) * static_cast<uint64_t>(outBytes) + 3) &
                         ~static_cast<uint64_t>(3);
    const uint64_t bits = row * static_cast<uint64_t>(p.height);
    const uint64_t total = kFileHeaderBytes + kInfoHeaderBytes + bits;
    // The limit equals the largest int32_t, so the size fits the header's 32-bit fields and also
    // the signed byte count that WriteData passes on.
    if (total > UINT32_MAX / 2)
        return out;
    out.reserve(static_cast<size_t>(total));
    PutLe16(&out, kBitmapMagic);
    PutLe32(&out, static_cast<uint32_t>(total));
    PutLe16(&out, 0);
    PutLe16(&out, 0);
    PutLe32(&out, kFileHeaderBytes + kInfoHeaderBytes);
    PutLe32(&out, kInfoHeaderBytes);
    PutLe32(&out, static_cast<uint32_t>(p.width));
    // A positive height announces that the last row comes first, which is the order of the loop
    // below.
    PutLe32(&out, static_cast<uint32_t>(p.height));  // bottom-up
    PutLe16(&out, 1);
    PutLe16(&out, static_cast<uint16_t>(outBytes * 8));
    PutLe32(&out, 0);  // uncompressed
    PutLe32(&out, static_cast<uint32_t>(bits));
    PutLe32(&out, 2835);
    PutLe32(&out, 2835);
    PutLe32(&out, 0);
    PutLe32(&out, 0);
    // Pixels are kept top to bottom in memory, so walking y downwards gives the bottom-up order of
    // the file.
    for (int32_t y = p.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int32_t x = 0; x < p.width; ++x) {
            const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * static_cast<size_t>(p.width) +
                                           static_cast<size_t>(x)) *
                                          static_cast<size_t>(bpp)];
            const uint8_t r = px[0], g = bpp == 1 ? px[0] : px[1], b = bpp == 1 ? px[0] : px[2];
            // The file wants blue, green, red, the reverse of the order in memory.
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
            if (outBytes == 4)
                out.push_back(px[3]);
        }
        // Pads from this row's own start, since the 54 header bytes before the first row are not a
        // multiple of four.
        while (out.size() - start < row)
            out.push_back(0);
    }
    return out;
}

std::shared_ptr<const SoundPicture> SoundPicture_Decode(const uint8_t* data, uint64_t size) {
    // Too short even for the file header; a null or truncated image gives null like one that does
    // not decode.
    if (!data || size < kFileHeaderBytes)
        return nullptr;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    int16_t bpp = 0;
    if (!BmpReadPixels(data, size, &pixels, &width, &height, &bpp) || !pixels)
        return nullptr;
    std::shared_ptr<SoundPicture> picture;
    // The reader's buffer is released by hand below, so a failed allocation is caught here instead
    // of leaving the function past MemFree.
    try {
        picture = std::make_shared<SoundPicture>();
        picture->width = width;
        picture->height = height;
        picture->bytesPerPixel = bpp;
        picture->pixels.assign(pixels, pixels + static_cast<size_t>(width) *
                                                    static_cast<size_t>(height) *
                                                    static_cast<size_t>(bpp));
    } catch (const std::bad_alloc&) {
        // Drops a half-built picture, so callers get a complete one or null.
        picture.reset();
    }
    MemFree(pixels);
    return picture;
}

// ---- the entity ----------------------------------------------------------------------------------

SoundClass::SoundClass() {
    // RestoreFields compares this type before it casts, so an undo step applies to sounds alone.
    SetType(QEN_SOUND);
    SetSubType(0);
}

int16_t SoundClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    // The record version is 1 for every document format, and ReadData accepts no other. The fields
    // that follow have no tags: their order and widths must stay the same as in ReadData.
    STRM_WriteShort(s, type, 1);
    STRM_WriteChars(s, type, File.name, static_cast<int32_t>(kFileSpecTextSize));
    STRM_WriteChars(s, type, File.folder, static_cast<int32_t>(kFileSpecTextSize));
    STRM_WriteShort(s, type, File.volumeId);
    STRM_WriteLong(s, type, File.directoryId);
    STRM_WriteShort(s, type, File.spare16);
    STRM_WriteLong(s, type, SecondId);
    STRM_WriteByte(s, type, Kind);
    STRM_WriteLong(s, type, Size);
    // A sound without a picture writes no image; readers find the block's end instead.
    if (Picture) {
        const std::vector<uint8_t> image = SoundPicture_Encode(*Picture);
        // Encode answers an empty image for a picture whose size and pixels disagree; the record
        // then looks like that of a sound without a picture.
        if (image.size() > kFileHeaderBytes) {
            // Written in two pieces, the 14-byte file header and the rest, just as ReadData takes
            // them: it needs the header first to learn the full size.
            STRM_WriteHexBytes(s, type, image.data(), kFileHeaderBytes);
            STRM_WriteHexBytes(s, type, image.data() + kFileHeaderBytes,
                               static_cast<int32_t>(image.size() - kFileHeaderBytes));
        }
    }
    STRM_WriteLong(s, type, 0);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t SoundClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY || !s->GetFile())
        return ENT_RECORD_DROP;
    // The block's end is counted from before the length field, so the length includes the field
    // itself.
    const int64_t start = ftello(s->GetFile());
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed() || length <= 0)
        return ENT_RECORD_DROP;
    const int64_t end = start + length;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format != 1)
        return ENT_RECORD_DROP;
    // Fields go into locals first; a record refused halfway leaves the sound as it was.
    FileSpec file;
    STRM_ReadChars(s, type, file.name, static_cast<int32_t>(kFileSpecTextSize));
    STRM_ReadChars(s, type, file.folder, static_cast<int32_t>(kFileSpecTextSize));
    // The stored text may fill the whole array, so the last byte is forced to end the string.
    file.name[kFileSpecTextSize - 1] = '\0';
    file.folder[kFileSpecTextSize - 1] = '\0';
    file.volumeId = STRM_ReadShort(s, type);
    file.directoryId = STRM_ReadLong(s, type);
    file.spare16 = STRM_ReadShort(s, type);
    const int32_t secondId = STRM_ReadLong(s, type);
    const uint8_t kind = STRM_ReadByte(s, type);
    const int32_t size = STRM_ReadLong(s, type);
    // Fields that ran past the block's end belong to whatever follows it, so the record is dropped
    // before anything is taken over.
    if (s->LastReadFailed() || ftello(s->GetFile()) > end)
        return ENT_RECORD_DROP;
    File = file;
    SecondId = secondId;
    Kind = kind;
    Size = size;
    // From here the record counts as read; the old picture goes first so that it cannot survive
    // beside the new fields.
    Picture.reset();
    // The picture, when one stands here: a bitmap file image within the block, read whole and
    // decoded by the bounded reader. Anything else, or a damaged image, leaves no picture.
    const int64_t left = StreamBytesLeftBefore(s, end);
    // A record without a picture has just the closing 0 left, so an image is looked for only when
    // more than its 14-byte header and those four bytes remain.
    if (left > kFileHeaderBytes + 4) {
        uint8_t head[kFileHeaderBytes];
        if (STRM_ReadHexBytes(s, type, head, kFileHeaderBytes) == kFileHeaderBytes &&
            !s->LastReadFailed() && head[0] == 'B' && head[1] == 'M') {
            // A bitmap file states its total size in the four bytes after the letters B and M.
            const uint64_t announced = Le32(head + 2);
            const int64_t room = StreamBytesLeftBefore(s, end);
            // The header is already consumed, so only the remainder must fit: an announced 70
            // needs 56 more bytes in the block. A negative room is raised to 0, because as an
            // unsigned number it would pass for a huge one.
            if (announced > kFileHeaderBytes &&
                announced - kFileHeaderBytes <= static_cast<uint64_t>(std::max<int64_t>(room, 0)) &&
                announced <= BmpImage::kMaxFileBytes) {
                std::vector<uint8_t> image;
                try {
                    image.resize(static_cast<size_t>(announced));
                } catch (const std::bad_alloc&) {
                    // Without memory for the image the vector is empty, the reading below is
                    // skipped and the sound goes on without its picture.
                    image.clear();
                }
                if (!image.empty()) {
                    // The decoder wants the file image in one piece, so the header read earlier is
                    // put back in front.
                    std::memcpy(image.data(), head, kFileHeaderBytes);
                    const int32_t rest = static_cast<int32_t>(announced - kFileHeaderBytes);
                    if (STRM_ReadHexBytes(s, type, image.data() + kFileHeaderBytes, rest) == rest &&
                        !s->LastReadFailed())
                        Picture = SoundPicture_Decode(image.data(), image.size());
                }
            }
            if (!Picture)
                LOGGER_Error("Sound record: its picture is damaged and is left out", __FILE__,
                             __LINE__);
        }
    }
    // The closing 0 is not needed: reading goes on at the block's end.
    if (end > ftello(s->GetFile()) && end - ftello(s->GetFile()) <= StreamBytesLeft(s))
        STRM_Seek(s, type, end);
    return ENT_RECORD_DONE;
}

int16_t SoundClass::RestoreFields(EntData* entity, void* data, int32_t size) {
    auto* sound =
        entity && entity->IsType(QEN_SOUND) ? dynamic_cast<SoundClass*>(entity) : nullptr;
    // The block holds just a pointer, so its size must be that of a pointer, not of SavedFields.
    if (!sound || !data || size != static_cast<int32_t>(sizeof(SavedFields*)))
        return 0;
    SavedFields* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    if (!saved)
        return 0;
    sound->File = saved->file;
    sound->SecondId = saved->secondId;
    sound->Kind = saved->kind;
    sound->Picture = saved->picture;
    sound->Size = saved->size;
    // The block is the sound's now: it is freed here, and the bytes left cleared.
    delete saved;
    // With the pointer cleared, a later FreeFields on the same bytes deletes null, which does
    // nothing, and a second restore answers 0.
    std::memset(data, 0, sizeof saved);
    return 1;
}

// Releases the object of a block that was not restored; after a restore the stored pointer is
// null.
void SoundClass::FreeFields(void* data, int32_t size) {
    if (!data || size != static_cast<int32_t>(sizeof(SavedFields*)))
        return;
    SavedFields* saved = nullptr;
    std::memcpy(&saved, data, sizeof saved);
    delete saved;
}

int16_t SoundClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    auto* saved = new (std::nothrow) SavedFields();
    if (!saved)
        return 0;
    saved->file = File;
    saved->secondId = SecondId;
    saved->kind = Kind;
    saved->picture = Picture;
    saved->size = Size;
    // What is saved is the pointer's own bytes. Once this succeeds the undo block owns the object;
    // on failure it is still ours and is deleted here.
    if (!undo->SaveMiscData(this, &saved, static_cast<int32_t>(sizeof saved), &RestoreFields,
                            &FreeFields)) {
        delete saved;
        return 0;
    }
    // The points are recorded beside the fields because the block above does not contain them.
    undo->SavePts(this);
    return 1;
}

EntData* SoundClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) SoundClass();
    if (!copy)
        return nullptr;
    if (HasPts()) {
        // Works on a copy of the points, so the original stays where it is; without a transform
        // the copy gets the same points.
        std::vector<Pt3D> points(Pts, Pts + NumDefPts);
        if (transform)
            TransformPoints(NumDefPts, points.data(), transform);
        copy->AssignPts(points.data(), NumDefPts);
    }
    FlagData::Copy(&copy->Header, &Header);
    // The header copied above brings the highlight along; the new sound starts without it.
    copy->SetHighlighted(0);
    copy->File = File;
    copy->SecondId = SecondId;
    copy->Kind = Kind;
    copy->Picture = Picture;
    copy->Size = Size;
    copy->UpdateExtents(17);
    return copy;
}

int16_t SoundClass::IconBitmap() const {
    const uint8_t sub = Header.subtype;
    return sub == 1 || sub == 3 ? kSoundIconBitmap : kSoundOtherIconBitmap;
}

int16_t SoundClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!filter || !pickBox || !HasPts())
        return 0;
    // The defining points are tried first; only when none lies in the box does the icon's square
    // count.
    if (HitList_PointsInBox(this, filter, pickBox, hit))
        return 1;
    // The icon's square in view coordinates: from the point to the point 20 pixels right and
    // down of it.
    if (!gCurrentView)
        return 0;
    Pt3D v = Pts[0];
    gCurrentView->ProjectPoints(1, &v, 0);
    double px = 0.0, py = 0.0;
    // The square has a fixed size in pixels, so its corner is found by going to pixels, adding 20
    // each way and coming back to view coordinates. Its extent in the view therefore changes with
    // the zoom.
    gCurrentView->WorldToPixelF(&Pts[0], &px, &py);
    double cx = 0.0, cy = 0.0, cz = 0.0;
    gCurrentView->PixelToViewF(px + kSoundIconPixels, py + kSoundIconPixels, &cx, &cy, &cz);
    // Sorted because moving down in pixels need not mean a larger y in the view.
    const double minX = std::min(v.x, cx), maxX = std::max(v.x, cx);
    const double minY = std::min(v.y, cy), maxY = std::max(v.y, cy);
    // The pick box is minimum x, minimum y, maximum x, maximum y. Touching counts: an icon ending
    // at x 7 is hit by a box starting at 7.
    if (maxX < pickBox[0] || minX > pickBox[2] || maxY < pickBox[1] || minY > pickBox[3])
        return 0;
    return HitList_Add(hit, this, 0, &Pts[0], nullptr, 1) ? 1 : 0;
}

void SoundClass::DrawGeometry(int16_t mode) {
    if (!HasPts() || !gCurrentView)
        return;
    // A highlighted sound drawn in mode 1 is treated as mode 10, which also brings its selection
    // marks below.
    if (mode == 1 && Header.highlight)
        mode = 10;
    double px = 0.0, py = 0.0;
    gCurrentView->WorldToPixelF(&Pts[0], &px, &py);
    // A point far outside the window would not fit an int16_t; the limit of 30000 also leaves room
    // for adding the icon's 20 pixels.
    const int16_t x = static_cast<int16_t>(std::clamp(px, -30000.0, 30000.0));
    const int16_t y = static_cast<int16_t>(std::clamp(py, -30000.0, 30000.0));
    const int16_t rect[4] = {x, y, static_cast<int16_t>(x + kSoundIconPixels),
                             static_cast<int16_t>(y + kSoundIconPixels)};
    SetEntityColor(this, mode, nullptr);
    if (mode == 2 || mode == -2)
        DrawOut().PixelBox(rect, 1);
    else if (mode == 0)
        DrawOut().PixelBox(rect, 0);
    else
        DrawOut().PixelPicture(IconBitmap(), rect);
    if (Header.displayFlags & 1)
        EntData::DrawPointMarks(2, 0);
    if (Header.highlight || mode == 10 || mode == -10)
        DrawOut().SelectionMarks(this, mode);
}
