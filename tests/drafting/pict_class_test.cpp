// The picture entity: its constructors, its record in both formats and damaged records,
// stretching corners, copies, picking and extents of pictures shown as icons, and undo.
#include "drafting/pict_class.h"
#include "common/test_support.h"
#include "platform/w32/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "document/draw_target.h"
#include "document/entity_test_support.h"
#include "document/selection/sel_hit.h"
#include "document/undo/undo_list.h"
#include "fuzz/record_round_trip.h"
#include "math/matrix3d.h"
#include "prefs/file_prefs_group.h"
#include "raytrace/li_image.h"
#include "raytrace/li_system.h"

namespace {

using zdtest::EntityTest;

// Builds picture entities from small generated images and checks their stored records, corners,
// copies, drawing, picking and undo. Records are written to a byte string and read back through
// the fixture, and tests bend single fields at computed offsets to see them refused. Drawing goes
// to a recording target and to replaceable display operations, both shared by the process, so a
// test that changes them puts them back. The last tests fill pictures from image files and from
// renderer images.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Four bytes per pixel, each different from its neighbours: the first are 5, 42, 79 and 116.
// Because 37 is odd, a value returns only after 256 bytes, so swapped rows, swapped channels or a
// lost alpha show up.
PictRaster Pattern(int32_t w, int32_t h) {
    PictRaster r;
    r.width = w;
    r.height = h;
    r.rgba.resize(r.Bytes());
    for (size_t i = 0; i < r.rgba.size(); ++i)
        r.rgba[i] = static_cast<uint8_t>(i * 37 + 5);
    return r;
}

// Each byte goes through uint8_t first; a plain char may be signed, and a byte from 0x80 up would
// then fill the higher bits with ones. The bytes 00 00 02 AA give 682.
uint32_t BigEndian32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

class PictTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // A placed picture of the pattern with its corners at its pixel size.
    static std::unique_ptr<PictClass> Placed(int32_t w, int32_t h) {
        auto p = std::make_unique<PictClass>(Pattern(w, h), uint8_t{1});
        // Gives four corners in the order (0, 0), (w, h), (0, h), (w, 0): 0 and 1 lie opposite
        // each other, 2 and 3 are the remaining two.
        p->SetCornersToSize();
        return p;
    }
    std::string WriteRecord(PictClass* p, uint8_t type, int16_t version) {
        // 101 is the result of a record that went through whole, in writing as in reading.
        return Write(type, [&](DocumentStream* s) { EXPECT_EQ(p->WriteData(s, type, version), 101); });
    }
    int16_t ReadRecord(PictClass* p, uint8_t type, const std::string& bytes) {
        // Starts at 0, so a read that never reaches the lambda cannot look like a success.
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = p->ReadData(s, type); });
        return result;
    }
};

// Offsets in a binary format-2 record.
constexpr size_t kSizeAt = 4 + 2 + 510 + 12;          // width, height (16-bit)
// That is byte 550: the sizes at 528, then 22 bytes more.
constexpr size_t kLengthsAt = kSizeAt + 4 + 2 + 16;   // the three plane lengths
// Byte 562, valid only when all three plane lengths are 0. With planes in the record the pixel
// head moves back by their total size.
constexpr size_t kPixelsHeadAt = kLengthsAt + 12;     // (no planes) width, height, bytes, bits

TEST_F(PictTest, OnePixelRecordWithoutPlanesHasItsFixedLayout) {
    // With this preference set the record carries no colour planes, which the fixed offset of the
    // pixel head relies on.
    PREFS_GetFileGroup()->SetNativeOnly(true);
    PictRaster one;
    one.width = one.height = 1;
    one.rgba = {10, 20, 30, 40};
    auto p = std::make_unique<PictClass>(one, uint8_t{1});
    p->SetCornersToSize();
    const std::string b = WriteRecord(p.get(), STRM_BINARY_DOCUMENT, 9);
    // The pixel head at 562 takes 16 bytes and the single pixel 4; the corner count at 582 takes 4
    // more, and four corners of three doubles take 96: 586 + 96 = 682.
    ASSERT_EQ(b.size(), 682u);
    // The record starts with its own length, and that counts the four bytes of the length itself.
    EXPECT_EQ(BigEndian32(b, 0), 682u);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(b[5], 2);  // format 2
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(BigEndian32(b, kLengthsAt + 4 * c), 0u);
    EXPECT_EQ(BigEndian32(b, kPixelsHeadAt + 8), 4u);   // pixel bytes
    EXPECT_EQ(BigEndian32(b, kPixelsHeadAt + 12), 32u); // bits per pixel
    EXPECT_EQ(b.substr(kPixelsHeadAt + 16, 4), std::string("\x0A\x14\x1E\x28", 4));
    EXPECT_EQ(BigEndian32(b, kPixelsHeadAt + 20), 4u);  // corners
    PictClass back;
    ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, b), 101);
    EXPECT_EQ(back.Pixels(), one.rgba);
    EXPECT_EQ(back.GetNumPts(), 4);
}

TEST_F(PictTest, FormatTwoRoundTripsInBothStreamForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        auto p = Placed(5, 3);
        // The display mode, the scaling switch and the corners are all moved off the values a new
        // picture has, so a field that is not stored cannot come back right by chance.
        p->SetDisplayMode(2);
        p->SetModelScaled(false);
        Matrix3D move;
        move.Translate(7, -2, 1);
        p->Transform(XFORM_ALL_POINTS, &move);
        PictClass back;
        ASSERT_EQ(ReadRecord(&back, type, WriteRecord(p.get(), type, 9)), 101) << int(type);
        EXPECT_EQ(back.Width(), 5);
        EXPECT_EQ(back.Height(), 3);
        EXPECT_EQ(back.Pixels(), p->Pixels());
        EXPECT_EQ(back.GetDisplayMode(), 2);
        EXPECT_FALSE(back.ModelScaled());
        ASSERT_EQ(back.GetNumPts(), 4);
        for (int i = 0; i < 4; ++i)
            ExpectNear(back.Pts[i], p->Pts[i]);
    }
}

TEST_F(PictTest, OldFormatCarriesPlanesBottomRowFirstAndLeavesThePictureAsItWas) {
    auto p = Placed(3, 2);
    // A copy taken before writing. The old format needs the image split into planes, and that must
    // not touch the picture's own pixels.
    const std::vector<uint8_t> pixels = p->Pixels();
    const std::string b = WriteRecord(p.get(), STRM_BINARY_DOCUMENT, 8);
    // Version 8 selects format 1, while the version 9 used elsewhere gives format 2.
    EXPECT_EQ(b[5], 1);  // format 1
    EXPECT_EQ(p->Pixels(), pixels);
    EXPECT_EQ(p->GetNumPts(), 4);
    // Raw planes of 6 bytes; the red plane starts with the bottom row's first pixel.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(static_cast<int32_t>(BigEndian32(b, kLengthsAt + 4 * c)), -6);
    // Rows are 3 pixels of 4 bytes, so byte 12 is the red of the bottom row's first pixel.
    EXPECT_EQ(static_cast<uint8_t>(b[kLengthsAt + 12]), pixels[3 * 4]);
    // 550 + 12 bytes of lengths + 3 planes of 6 bytes make 580.
    EXPECT_EQ(b.size(), kLengthsAt + 12 + 18);  // no pixels, no corners
    PictClass back;
    ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, b), 101);
    EXPECT_EQ(back.GetNumPts(), 0);
    ASSERT_EQ(back.Width(), 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(back.Pixels()[i], i % 4 == 3 ? 255 : pixels[i]) << i;
}

TEST_F(PictTest, DamagedRecordsAreDroppedAndNeverTaken) {
    auto p = Placed(2, 2);
    const std::string good = WriteRecord(p.get(), STRM_BINARY_DOCUMENT, 9);
    const size_t planesAt = kLengthsAt + 12;
    // Takes the record by value and returns the changed copy, so each case damages one thing in an
    // otherwise good record.
    auto put32 = [](std::string b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>(v >> (24 - 8 * i));
        return b;
    };
    auto put16 = [](std::string b, size_t at, uint16_t v) {
        b[at] = static_cast<char>(v >> 8);
        b[at + 1] = static_cast<char>(v);
        return b;
    };
    // Plane lengths are signed: a negative one marks a raw plane, so the space it takes is the
    // absolute value.
    const int32_t red = static_cast<int32_t>(BigEndian32(good, kLengthsAt));
    // The pixel head starts here: width at +0, height at +4, byte count at +8, bits at +12. The 2
    // x 2 pixels take 16 bytes from +16 on, which puts the corner count at +32.
    const size_t planesEnd = planesAt + std::abs(red) +
                             std::abs(static_cast<int32_t>(BigEndian32(good, kLengthsAt + 4))) +
                             std::abs(static_cast<int32_t>(BigEndian32(good, kLengthsAt + 8)));
    // Each case breaks one rule: a raw plane of 3 bytes cannot hold 2 x 2 pixels, 12 bytes are not
    // 2 x 2 x 4, and 9 corners are more than a picture takes. The cuts end the record inside its
    // planes, its pixels and its corners.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no format", put16(good, 4, 0)},
        {"a plane longer than the record", put32(good, kLengthsAt, 0x7FFFFFF0)},
        {"a raw plane of the wrong size", put32(good, kLengthsAt, static_cast<uint32_t>(-3))},
        {"a raw block longer than the record", put32(good, kSizeAt + 10, 100000)},
        {"no pixel width", put32(good, planesEnd, 0)},
        {"too wide", put32(good, planesEnd, 3000)},
        {"pixel bytes that do not match", put32(good, planesEnd + 8, 12)},
        {"24 bits per pixel", put32(good, planesEnd + 12, 24)},
        {"too many corners", put32(good, planesEnd + 16 + 16, 9)},
        {"cut in the planes", good.substr(0, planesAt + 2)},
        {"cut in the pixels", good.substr(0, planesEnd + 20)},
        {"cut in the corners", good.substr(0, good.size() - 10)},
    };
    for (const auto& c : cases) {
        PictClass back;
        const int16_t r = ReadRecord(&back, STRM_BINARY_DOCUMENT, c.bytes);
        EXPECT_NE(r, 101) << c.what;
        // The result alone is not enough; pixels read before the damage was met must not stay in
        // the picture either.
        EXPECT_TRUE(back.Pixels().empty()) << c.what;
    }
    PictClass raw;
    // The record is the undamaged one; here it is the stream type that is not accepted.
    EXPECT_EQ(ReadRecord(&raw, STRM_RAW_BINARY, good), 100);
}

TEST_F(PictTest, EveryBentByteOfARecordReadsSafelyAndATakenOneWritesBackTheSame) {
    auto p = Placed(3, 2);
    const std::string good = WriteRecord(p.get(), STRM_BINARY_DOCUMENT, 9);
    zdtest::TempDir dir;
    // Each byte is bent three ways: its lowest bit, its highest bit and all bits. That reaches
    // small changes of a count, changes of sign and quite different values.
    for (size_t at = 0; at < good.size(); ++at)
        for (uint8_t bits : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
            std::string bent = good;
            bent[at] = static_cast<char>(bent[at] ^ bits);
            // Traps when a record taken does not write back to the bytes it reads again as.
            zdfuzz::RoundTrip<PictClass>(dir.path().string(),
                                         reinterpret_cast<const uint8_t*>(bent.data()),
                                         bent.size());
        }
    // Shortened records, beginning with one of no bytes at all. There is nothing to expect here,
    // since the round trip stops the program by itself on a mismatch.
    for (size_t cut = 0; cut < good.size(); cut += 5)
        zdfuzz::RoundTrip<PictClass>(dir.path().string(),
                                     reinterpret_cast<const uint8_t*>(good.data()), cut);
}

TEST_F(PictTest, StretchingACornerKeepsTheRectangle) {
    auto p = Placed(10, 5);
    // Marks corner 0 as the picked point; the transform below moves only points marked in this
    // way.
    p->AddRef(0, 0);
    Matrix3D drag;
    drag.Translate(2, 3, 0);
    // Corner 0 goes to (2, 3) and the opposite corner 1 stays. To keep a rectangle, corner 2 takes
    // the new x and moves from (0, 5) to (2, 5), and corner 3 takes the new y and moves from (10,
    // 0) to (10, 3).
    p->Transform(XFORM_REFS_ONLY, &drag);
    ExpectNear(p->Pts[0], Pt3D(2, 3, 0));
    ExpectNear(p->Pts[1], Pt3D(10, 5, 0));
    ExpectNear(p->Pts[2], Pt3D(2, 5, 0));  // by the horizontal part
    ExpectNear(p->Pts[3], Pt3D(10, 3, 0)); // by the vertical part

    auto q = Placed(10, 5);
    q->AddRef(0, 0);
    Matrix3D onto;
    onto.Translate(10, 5, 0);
    // This drag would put corner 0 onto corner 1 and leave a rectangle without area, so nothing
    // moves at all.
    q->Transform(XFORM_REFS_ONLY, &onto);
    const Pt3D before[4] = {Pt3D(0, 0, 0), Pt3D(10, 5, 0), Pt3D(0, 5, 0), Pt3D(10, 0, 0)};
    for (int i = 0; i < 4; ++i)
        ExpectNear(q->Pts[i], before[i]);
}

TEST_F(PictTest, CopiesTakeTheImageAndTheTransformedCorners) {
    auto p = Placed(4, 2);
    Matrix3D move;
    move.Translate(100, 0, 0);
    // The caller owns the clone, hence the unique_ptr.
    std::unique_ptr<EntData> copy(p->CloneTransformed(&move));
    auto* c = dynamic_cast<PictClass*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Pixels(), p->Pixels());
    ExpectNear(c->Pts[1], Pt3D(104, 2, 0));
    // The original must stay in place; only the clone's corner went from x = 4 to 104.
    ExpectNear(p->Pts[1], Pt3D(4, 2, 0));
    EXPECT_NE(c->GetId(), p->GetId());
    // The copy starts without a texture, so the two pictures never share one that either could
    // release.
    EXPECT_EQ(c->texture, 0u);
}

// The 2D drawing (wireframe views, printing): the bitmap into the box of corner 0 and its own
// pixel size, that size times the print scale while printing; a picture scaled with the model
// keeps the box of its corners, whatever the output.
TEST_F(PictTest, On2DOutputsThePicturesBoxFollowsThePrintScale) {
    // Takes the place of the display and notes the boxes it is asked to fill, so the test needs no
    // window.
    struct Ops : PictTextureOps {
        bool Bind(PictClass*, bool) override { return true; }
        void Release(uint32_t) override {}
        void DrawBackground(PictClass*) override {}
        void DrawQuad(PictClass*, const Pt3D*) override {}
        void DrawBitmap(PictClass*, int l, int t, int r, int b) override {
            boxes.push_back({l, t, r, b});
        }
        void ReleaseBitmap(void*) override {}
        std::vector<std::vector<int>> boxes;
    } ops;
    // Installing returns the operations in use before; they are kept to be put back at the end.
    PictTextureOps* before = PictClass_InstallTextureOps(&ops);
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    // At scale 3 the 4 x 2 picture is 12 wide and 6 high; its lower left corner stays at pixel (0,
    // 0), so the top is at -6. A scale of 0 counts as none, and a picture scaled with the model
    // ignores the scale even while printing.
    struct Case {
        bool printing, modelScaled;
        double scale;
        std::vector<int> box;
    };
    // Without a view a pixel is one model unit and window y grows downward: corner 0 at (0, 0)
    // is pixel (0, 0), the 4 x 2 picture's corner 1 at (4, 2) pixel (4, -2).
    const Case cases[] = {{false, false, 3.0, {0, -2, 4, 0}},
                          {true, false, 3.0, {0, -6, 12, 0}},
                          {true, false, 0.0, {0, -2, 4, 0}},
                          {true, true, 3.0, {0, -2, 4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printing << c.modelScaled << c.scale);
        auto p = Placed(4, 2);
        p->SetModelScaled(c.modelScaled);
        // Comes before the printing fields are set, so that each case starts from a clean target.
        out.Reset();
        out.printing = c.printing;
        out.printScale = c.scale;
        ops.boxes.clear();
        p->DrawGeometry(1);
        ASSERT_EQ(ops.boxes.size(), 1u);
        EXPECT_EQ(ops.boxes[0], c.box);
    }
    out.Reset();
    // The recorder is a local object and must not stay installed once the test has returned.
    PictClass_InstallTextureOps(before);
}

TEST_F(PictTest, IconPicturesPickASquareAndReportAWideBox) {
    // Without a view a pixel is one model unit and window y grows downward.
    const auto pick = [](PictClass* p, double x, double y) {
        SelFilter filter{};
        // The pick box reaches 0.1 to each side of the point, so a hit depends on the point itself
        // and not on a wide aperture.
        const double box[4] = {x - 0.1, y - 0.1, x + 0.1, y + 0.1};
        SelHit hit;
        return p->HitTest(&filter, box, &hit) != 0;
    };
    auto icon = Placed(64, 32);
    icon->SetDisplayMode(2);
    // Extents only grow the box they are given, so it starts inside out, with the low corner far
    // above the high one.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    icon->GetExtents(2, &lo, &hi);
    ExpectNear(lo, Pt3D(0, 0, 0));
    // The box is 200 x 20 although the picture is 64 x 32: an icon's extents do not depend on the
    // size of the image.
    ExpectNear(hi, Pt3D(200, 20, 0));
    EXPECT_TRUE(pick(icon.get(), 10, 10));
    // Inside the reported box but outside the square that can be picked, which ends before x = 30.
    EXPECT_FALSE(pick(icon.get(), 30, 10));
    EXPECT_FALSE(pick(icon.get(), 100, 10));

    auto shown = Placed(64, 32);
    EXPECT_TRUE(pick(shown.get(), 50, 25));
    // Shown in full, the picture is picked over its whole area; x = 70 lies past its width of 64.
    EXPECT_FALSE(pick(shown.get(), 70, 10));
    // Takes window pixels, with y growing downward, so the model point (50, 25) is asked for as
    // (50, -25).
    EXPECT_TRUE(shown->ContainsPixel(50, -25));
    EXPECT_FALSE(shown->ContainsPixel(50, 25));
}

// A picture not shown in full stands as the picture icon (bitmap 151), 32 pixels up and to the
// right of corner 0, in place of its frame: on 2D outputs as the bitmap, in OpenGL views as
// the texture of that square; only a highlighted one is framed too, and erasing draws no icon.
// PICT_DrawBitmap hands a picture's bitmap to the display's operations, and refuses a picture
// without an image or an empty box.
TEST_F(PictTest, APictureNotShownInFullDrawsTheIconInPlaceOfItsFrame) {
    // The icon's bitmap is read from this folder, so it has to be set before the first drawing.
    w32::SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    // Keeps the picture passed with each call, because the tests below must tell the icon's own
    // picture from the one being drawn.
    struct Ops : PictTextureOps {
        bool Bind(PictClass*, bool) override { return true; }
        void Release(uint32_t) override {}
        void DrawBackground(PictClass*) override {}
        void DrawQuad(PictClass* p, const Pt3D* c) override {
            quads.push_back(p);
            corners.assign(c, c + 4);
        }
        void DrawBitmap(PictClass* p, int l, int t, int r, int b) override {
            bitmaps.push_back(p);
            boxes.push_back({l, t, r, b});
        }
        void ReleaseBitmap(void*) override {}
        std::vector<PictClass*> quads, bitmaps;
        std::vector<Pt3D> corners;
        std::vector<std::vector<int>> boxes;
    } ops;
    PictTextureOps* before = PictClass_InstallTextureOps(&ops);
    auto& out = static_cast<zdtest::RecordingDrawTarget&>(DrawOut());
    // With the picture as an icon, mode 1 draws the icon alone, mode 10 the icon and a frame, mode
    // 2 in an OpenGL view a frame alone and mode 0 on a 2D output neither. With display mode 1 the
    // picture itself is drawn, so there is neither icon nor frame.
    const struct {
        bool gl;
        uint8_t displayMode;
        int16_t mode;
        bool icon, frame;
    } cases[] = {
        {true, 2, 1, true, false},   {false, 2, 1, true, false}, {true, 2, 10, true, true},
        {false, 2, 0, false, false}, {true, 1, 1, false, false}, {true, 2, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gl " << c.gl << " display " << int(c.displayMode)
                                        << " mode " << c.mode);
        auto p = Placed(64, 32);
        p->SetDisplayMode(c.displayMode);
        out.Reset();
        out.glDrawing = c.gl;
        ops.quads.clear();
        ops.bitmaps.clear();
        p->DrawGeometry(c.mode);
        const std::vector<zdtest::DrawEvent> icons =
            zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::PixelPicture);
        if (c.gl) {
            EXPECT_TRUE(icons.empty());
            // One quad alone proves nothing, since a picture shown in full draws one too; it is
            // the icon only if it belongs to another picture.
            const bool iconQuad = ops.quads.size() == 1 && ops.quads[0] != p.get();
            EXPECT_EQ(iconQuad, c.icon);
            if (c.icon) {
                ASSERT_EQ(ops.quads[0]->Width(), 32) << "the icon's own picture";
                // Without a view a pixel is one model unit and window y grows downward.
                ExpectNear(ops.corners[0], Pt3D(0, 0, 0));
                ExpectNear(ops.corners[1], Pt3D(32, 32, 0));
            }
        } else {
            ASSERT_EQ(icons.size(), c.icon ? 1u : 0u);
            if (c.icon) {
                EXPECT_EQ(icons[0].value, 151);
                // Left, top, right, bottom in window pixels. Up is negative there, so the square
                // above corner 0 runs from -32 to 0.
                const int32_t box[4] = {0, -32, 32, 0};
                EXPECT_TRUE(std::equal(box, box + 4, icons[0].rect));
            }
        }
        // The frame reaches the target as one polyline, whichever kind of output is used.
        EXPECT_EQ(zdtest::TestDraw_EventsOf(zdtest::DrawEventKind::Polyline).size(), c.frame ? 1u : 0u);
        if (c.displayMode == 2) {
            for (PictClass* q : ops.quads)
                EXPECT_NE(q, p.get()) << "no image of the picture itself";
            EXPECT_TRUE(ops.bitmaps.empty());
        }
    }
    out.Reset();
    auto p = Placed(8, 4);
    ops.boxes.clear();
    EXPECT_TRUE(PICT_DrawBitmap(p.get(), 10, 20, 90, 60));
    ASSERT_EQ(ops.boxes.size(), 1u);
    EXPECT_EQ(ops.boxes[0], (std::vector<int>{10, 20, 90, 60}));
    // Left and right are both 10, so the box has no width.
    EXPECT_FALSE(PICT_DrawBitmap(p.get(), 10, 20, 10, 60)) << "an empty box";
    PictClass empty;
    EXPECT_FALSE(PICT_DrawBitmap(&empty, 0, 0, 10, 10));
    EXPECT_FALSE(PICT_DrawBitmap(nullptr, 0, 0, 10, 10));
    PictClass_InstallTextureOps(nullptr);
    EXPECT_FALSE(PICT_DrawBitmap(p.get(), 10, 20, 90, 60)) << "no display operations";
    // Still the one box of the first call: the refused calls did not reach the display.
    EXPECT_EQ(ops.boxes.size(), 1u);
    PictClass_InstallTextureOps(before);
    w32::SetBitmapFolder(std::string());
}

TEST_F(PictTest, UndoPutsTheDisplayFieldsBack) {
    auto p = Placed(6, 6);
    DocUndo()->InitList("edit", 1);
    // Records the fields before they change; called after the setters it would save the new values
    // and the undo would bring those back.
    p->UndoAction(UNDO_MISC_DATA, 0);
    p->SetDisplayMode(2);
    p->SetModelScaled(false);
    DocUndo()->CloseList();
    // Works on the list just closed, so closing comes first. The fields return to what a new
    // picture has, display mode 1 and scaled with the model.
    Undo_DoUndo(1);
    EXPECT_EQ(p->GetDisplayMode(), 1);
    EXPECT_TRUE(p->ModelScaled());
}

TEST_F(PictTest, FileConstructorScalesLargeFilesAndReportsBadOnes) {
    zdtest::TempDir dir;
    PictRaster wide;
    wide.width = 5000;
    wide.height = 1000;
    wide.rgba.assign(wide.Bytes(), 200);
    std::string error;
    ASSERT_TRUE(PICT_WriteImageFile(wide, dir.file("wide.png").c_str(), &error)) << error;
    PictClass big(dir.file("wide.png").c_str(), 1);
    ASSERT_FALSE(big.Unusable()) << big.LoadError();
    // The width is brought down to the limit of 2048 and the height follows in proportion: 1000 x
    // 2048 / 5000 = 409.6, cut to 409.
    EXPECT_EQ(big.Width(), 2048);
    EXPECT_EQ(big.Height(), 409);
    ASSERT_EQ(big.GetNumPts(), 4);
    // The corners follow the reduced size, not the size in the file.
    ExpectNear(big.Pts[1], Pt3D(2048, 409, 0));

    // The file exists and has an image's name, but no image can be read from it, so the failure
    // comes from decoding and not from opening.
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("bad.jpg"), "\xFF\xD8\xFF\xE0garbage"));
    PictClass bad(dir.file("bad.jpg").c_str(), 1);
    EXPECT_TRUE(bad.Unusable());
    EXPECT_FALSE(bad.LoadError().empty());
    // An unusable picture has no image to make a texture from, so binding reports false.
    EXPECT_FALSE(bad.BindTexture());

    PictRaster tooWide;
    tooWide.width = 2049;
    tooWide.height = 1;
    tooWide.rgba.assign(tooWide.Bytes(), 1);
    // One pixel over the limit. Pixels handed over directly are refused, where a file that is too
    // large is scaled down.
    PictClass handed(tooWide, 1);
    EXPECT_TRUE(handed.Unusable());
}

// The bridge from a renderer image: its pixels row for row (24, 32 and 8 bits), the colour key
// transparent and every other colour opaque; an image without size or pixels gives nothing and
// leaves a picture unusable, with no pixels of before kept.
TEST_F(PictTest, ARendererImageBecomesThePicturesPixels) {
    // Ends whatever an earlier test may have left running, so that the initialise and start below
    // begin from nothing.
    rt::LiSystemTerminate();
    ASSERT_EQ(rt::LiSystemInitialise(), 0u);
    ASSERT_EQ(rt::LiSystemStart(), rt::kLiOk);
    // The colour key is 251, 252, 253 and gets alpha 0. With 32 bits the fourth byte, 99, is
    // dropped and alpha still comes from the key. With 8 bits the value goes to red with green and
    // blue 0, so 251 alone does not match the key and stays opaque.
    struct Case {
        int32_t bits;
        std::vector<uint8_t> data;  // 2 x 1 pixels: the key, then a colour
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {24, {251, 252, 253, 10, 20, 30}, {251, 252, 253, 0, 10, 20, 30, 255}},
        {32, {251, 252, 253, 99, 10, 20, 30, 99}, {251, 252, 253, 0, 10, 20, 30, 255}},
        {8, {251, 40}, {251, 0, 0, 255, 40, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        const rt::LiHandle image = rt::LiImageCreate(2, 1, c.bits);
        ASSERT_NE(image, 0u);
        // An image has no pixel memory until this call, so it must come before the copy into its
        // data.
        ASSERT_EQ(rt::LiImageAllocateData(image), rt::kLiOk);
        std::memcpy(rt::LiImageData(image), c.data.data(), c.data.size());
        PictRaster raster;
        ASSERT_TRUE(PictClass_RasterFromLwImage(image, &raster));
        EXPECT_EQ(raster.width, 2);
        EXPECT_EQ(raster.height, 1);
        EXPECT_EQ(raster.rgba, c.rgba);
        // The constructor has to give the same pixels as the direct conversion above, and it also
        // sets the corners to the image's size.
        PictClass picture(image, uint8_t{1});
        EXPECT_FALSE(picture.Unusable());
        EXPECT_EQ(picture.Pixels(), c.rgba);
        ASSERT_EQ(picture.GetNumPts(), 4);
        ExpectNear(picture.Pts[1], Pt3D(2, 1, 0));
        // The pixel memory is released first, while the handle is still valid.
        rt::LiImageDeallocateData(image);
        rt::LiImageDestroy(image);
    }
    // Rows from the top: row 1 of a 1 x 2 image is the picture's second row.
    const rt::LiHandle tall = rt::LiImageCreate(1, 2, 24);
    ASSERT_EQ(rt::LiImageAllocateData(tall), rt::kLiOk);
    const uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(rt::LiImageData(tall), rows, sizeof rows);
    auto p = Placed(3, 3);
    // Replaces the 3 x 3 pattern entirely: the picture ends with two pixels, and the row stored
    // first in the image comes first.
    p->SetFromLwImage(tall);
    EXPECT_EQ(p->Pixels(), (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    // Nothing to take: an empty handle, an image without pixels.
    const rt::LiHandle bare = rt::LiImageCreate(4, 4, 24);
    // The second one has a valid handle and a size of 4 x 4, but its pixel memory was never
    // allocated.
    for (const rt::LiHandle none : {rt::LiHandle{0}, bare}) {
        PictRaster untouched = Pattern(1, 1);
        EXPECT_FALSE(PictClass_RasterFromLwImage(none, &untouched));
        // A failed conversion leaves the caller's raster as it was, while the picture below loses
        // its old pixels, so it cannot go on showing an outdated image.
        EXPECT_EQ(untouched.width, 1);
        p->SetFromLwImage(none);
        EXPECT_TRUE(p->Unusable());
        EXPECT_TRUE(p->Pixels().empty());
    }
    rt::LiImageDestroy(bare);
    rt::LiImageDeallocateData(tall);
    rt::LiImageDestroy(tall);
    rt::LiSystemTerminate();
}

}  // namespace
