// The recolouring of skin pictures: key-colour pixels take the background, grey and light-blue
// pixels the foreground coefficients, the last row loses its white, a larger output repeats the
// last column and row, and the row shift moves rows down by one.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "base/folder_search.h"
#include "paint_fixture.h"
#include "prefs/prefs_store.h"
#include "toolkit/cell_look.h"
#include "toolkit/skin_pict.h"

namespace {

constexpr uint32_t Px(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

SkinPixels Picture(int32_t w, int32_t h, uint32_t fill) {
    SkinPixels p;
    p.width = w, p.height = h;
    p.pixels.assign(size_t(w) * size_t(h), fill);
    return p;
}

SkinPictSpec Spec(int32_t type) {
    SkinPictSpec s;
    s.skinType = type;
    s.keyColour = RGB8(255, 0, 255);
    s.vertSeparation = s.horzSeparation = 1;
    s.bgRed = 0.5, s.bgGreen = 1.0, s.bgBlue = 2.0;
    s.fgRed = 2.0, s.fgGreen = 0.5, s.fgBlue = 1.0;
    return s;
}

TEST(SkinRecolour, PixelsByKind) {
    struct Case {
        const char* what;
        int32_t type;
        uint32_t pixel;
        uint32_t expected;  // at (0, 0), not the last row
    };
    const Case cases[] = {
        // Key colour (within 5): the background times the background coefficients.
        {"key, colour background", 1, Px(255, 0, 255), Px(100 / 2, 100, 200)},
        {"near key, colour background", 1, Px(251, 4, 250), Px(50, 100, 200)},
        {"key, own value", 0, Px(255, 0, 255), Px(127, 0, 255)},
        // Grey and light blue: the foreground coefficients, capped at 255.
        {"grey", 1, Px(100, 101, 102), Px(200, 50, 102)},
        {"bright grey", 1, Px(200, 200, 200), Px(255, 100, 200)},
        {"too dark to be grey", 1, Px(20, 20, 20), Px(20, 20, 20)},
        {"light blue", 1, Px(160, 200, 253), Px(255, 100, 253)},
        {"plain colour kept", 1, Px(10, 120, 30), Px(10, 120, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SkinPictSpec s = Spec(c.type);
        s.background = int32_t(Px(100, 100, 100));
        SkinPixels out;
        ASSERT_TRUE(Skin_Recolour(s, Picture(3, 3, c.pixel), nullptr, &out));
        EXPECT_EQ(out.At(0, 0), c.expected);
    }
}

TEST(SkinRecolour, WhiteGoesToTheBackgroundInTheLastRowOrWithoutSeparation) {
    SkinPictSpec s = Spec(1);
    s.background = int32_t(Px(40, 50, 60));
    s.bgRed = s.bgGreen = s.bgBlue = 1.0;
    SkinPixels pic = Picture(2, 3, Px(255, 255, 255));
    pic.pixels[0] = Px(63, 66, 190);  // the separation blue
    SkinPixels out;
    ASSERT_TRUE(Skin_Recolour(s, pic, nullptr, &out));
    EXPECT_EQ(out.At(1, 0), Px(255, 255, 255));  // both flags set: kept above the last row
    EXPECT_EQ(out.At(0, 0), Px(63, 66, 190));
    EXPECT_EQ(out.At(1, 2), Px(40, 50, 60));     // the last row always
    s.horzSeparation = 0;
    ASSERT_TRUE(Skin_Recolour(s, pic, nullptr, &out));
    EXPECT_EQ(out.At(1, 0), Px(40, 50, 60));
    EXPECT_EQ(out.At(0, 0), Px(40, 50, 60));
}

TEST(SkinRecolour, LargerOutputsRepeatTheLastColumnAndRow) {
    SkinPictSpec s = Spec(1);
    SkinPixels pic = Picture(2, 2, 0);
    pic.pixels = {Px(1, 0, 0), Px(2, 0, 0), Px(3, 0, 0), Px(4, 0, 0)};
    s.outWidth = 4, s.outHeight = 3;
    SkinPixels out;
    ASSERT_TRUE(Skin_Recolour(s, pic, nullptr, &out));
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 3);
    const std::vector<uint32_t> golden = {
        Px(1, 0, 0), Px(2, 0, 0), Px(2, 0, 0), Px(2, 0, 0),
        Px(3, 0, 0), Px(4, 0, 0), Px(4, 0, 0), Px(4, 0, 0),
        Px(3, 0, 0), Px(4, 0, 0), Px(4, 0, 0), Px(4, 0, 0),
    };
    EXPECT_EQ(out.pixels, golden);
}

TEST(SkinRecolour, TheRowShiftMovesInnerRowsDownByOne) {
    SkinPictSpec s = Spec(1);
    s.rowShift = 1;
    s.background = int32_t(Px(9, 9, 9));
    s.bgRed = s.bgGreen = s.bgBlue = 1.0;
    // One column, six rows: row y holds (y + 1) * 10 in red; row 1 is nearly black.
    SkinPixels pic = Picture(2, 6, 0);
    for (int y = 0; y < 6; ++y)
        pic.pixels[size_t(y) * 2] = pic.pixels[size_t(y) * 2 + 1] = Px((y + 1) * 10, 0, 0);
    pic.pixels[2] = Px(2, 1, 3);
    SkinPixels out;
    ASSERT_TRUE(Skin_Recolour(s, pic, nullptr, &out));
    // Rows 0 and 5 in place, row 1 to rows 1 (black replaced by the background) and 2,
    // rows 2 and 3 one lower; row 4's own result is covered.
    const uint32_t expected[6] = {Px(10, 0, 0), Px(9, 9, 9), Px(2, 1, 3), Px(30, 0, 0), Px(40, 0, 0), Px(60, 0, 0)};
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(out.At(0, y), expected[y]) << "row " << y;
}

TEST(SkinRecolour, RefusedInputs) {
    SkinPixels out;
    EXPECT_FALSE(Skin_Recolour(Spec(4), Picture(3, 3, 0), nullptr, &out));
    EXPECT_FALSE(Skin_Recolour(Spec(-1), Picture(3, 3, 0), nullptr, &out));
    EXPECT_FALSE(Skin_Recolour(Spec(1), Picture(1, 3, 0), nullptr, &out));
    EXPECT_FALSE(Skin_Recolour(Spec(1), Picture(3, 1, 0), nullptr, &out));
    SkinPixels torn = Picture(3, 3, 0);
    torn.pixels.resize(4);  // fewer pixels than its size says
    EXPECT_FALSE(Skin_Recolour(Spec(1), torn, nullptr, &out));
    SkinPictSpec huge = Spec(1);
    huge.outWidth = 1 << 30;  // capped before anything is allocated
    EXPECT_FALSE(Skin_Recolour(huge, Picture(3, 3, 0), nullptr, &out));
    // A picture background of another size is read at clamped positions.
    SkinPictSpec s = Spec(2);
    s.bgRed = s.bgGreen = s.bgBlue = 1.0;
    SkinPixels bg = Picture(1, 1, Px(7, 8, 9));
    ASSERT_TRUE(Skin_Recolour(s, Picture(3, 3, Px(255, 0, 255)), &bg, &out));
    EXPECT_EQ(out.At(2, 1), Px(7, 8, 9));
}

// ---- the cache ----

using namespace w32;
using zdtest::MemCanvas;
using zdtest::WriteBmp24;

class SkinCache : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        PREFS_CreateStore();
        bitmaps = root + "bitmaps";
        std::filesystem::create_directories(bitmaps);
        SetBitmapFolder(bitmaps);
    }
    void TearDown() override {
        Skin_ClearCache();
        SetBitmapFolder("");
        ShellTest::TearDown();
    }
    // The element file "<id>.bmp" of the skin folder of the kind.
    std::string SkinFile(int32_t id, int16_t kind = 1) {
        std::string path;
        FILE_GetSkinFilePath(path, kind, std::to_string(id) + ".bmp");
        return path;
    }
    std::string bitmaps;
};

constexpr COLORREF kKey = RGB(255, 0, 255);

TEST_F(SkinCache, AFilePictureIsRecolouredCachedAndDrawnStretchedOrCentred) {
    // 3 x 2: key colour on the left column, grey in the middle, a plain colour on the right.
    WriteBmp24(SkinFile(7001), 3, 2, [](int x, int) {
        return x == 0 ? kKey : x == 1 ? RGB(100, 100, 100) : RGB(10, 120, 30);
    });
    SkinPictSpec s = Spec(1);
    s.elementId = 7001, s.sizeKey = 8, s.folder = 1;
    s.background = int32_t(Px(100, 100, 100));
    EXPECT_FALSE(Skin_HasPict(7001, 8));
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    EXPECT_TRUE(Skin_HasPict(7001, 8));
    EXPECT_FALSE(Skin_HasPict(7001, 0));
    ASSERT_NE(Skin_FindPict(7001, 8), nullptr);
    EXPECT_EQ(Skin_FindPict(7001, 8)->width, 3);
    EXPECT_EQ(Skin_FindPict(7001, 8)->height, 2);

    // The golden picture at its own size, centred in a larger rectangle; a negative id finds
    // the same entry.
    MemCanvas canvas(9, 6);
    ASSERT_TRUE(Skin_DrawPict(0, 0, 9, 6, -7001, 8, true));
    const COLORREF bg = RGB(50, 100, 200), fg = RGB(200, 50, 100), plain = RGB(10, 120, 30);
    const std::vector<COLORREF> golden = {bg, fg, plain, bg, fg, plain};
    EXPECT_EQ(canvas.Pixels(RECT{3, 2, 6, 4}), golden);
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 9 * 6 - 6);
    // Stretched over the whole rectangle.
    canvas.Clear(RGB(255, 255, 255));
    ASSERT_TRUE(Skin_DrawPict(0, 0, 9, 6, 7001, 8, false));
    EXPECT_EQ(canvas.Count(bg), 18);
    EXPECT_EQ(canvas.Count(fg), 18);
    EXPECT_EQ(canvas.Count(plain), 18);

    // Built again with another colour: the entry is replaced.
    s.background = int32_t(Px(0, 0, 100));
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    EXPECT_EQ(Skin_CacheCount(), 1u);
    canvas.Clear(RGB(255, 255, 255));
    Skin_DrawPict(0, 0, 3, 2, 7001, 8, false);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 200));

    Skin_ClearCache();
    EXPECT_FALSE(Skin_HasPict(7001, 8));
    EXPECT_EQ(Skin_CacheCount(), 0u);
    canvas.Clear(RGB(255, 255, 255));
    EXPECT_FALSE(Skin_DrawPict(0, 0, 9, 6, 7001, 8, false));
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 9 * 6);
}

TEST_F(SkinCache, ResourcesFallbacksAndRefusals) {
    // No skin file: the program's bitmap of the number, stored unchanged at its own size.
    WriteBmp24(bitmaps + "/7002.bmp", 5, 4, [](int, int) { return kKey; });
    SkinPictSpec s = Spec(1);
    s.elementId = 7002, s.sizeKey = 8, s.folder = 1;
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    ASSERT_TRUE(Skin_HasPict(7002, 8));
    EXPECT_EQ(Skin_FindPict(7002, 8)->width, 5);
    MemCanvas canvas(5, 4);
    ASSERT_TRUE(Skin_DrawPict(0, 0, 5, 4, 7002, 8, false));
    EXPECT_EQ(canvas.Count(kKey), 20) << "a resource is not recoloured";

    // A damaged skin file falls back to the resource as well.
    {
        std::filesystem::create_directories(std::filesystem::path(SkinFile(7002)).parent_path());
        std::ofstream(SkinFile(7002), std::ios::binary) << "BM not a picture";
    }
    s.sizeKey = 9;
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    EXPECT_EQ(Skin_FindPict(7002, 9)->width, 5);

    // Neither file nor resource: nothing stored; type 4 stores an entry without a picture.
    s.elementId = 7003;
    EXPECT_FALSE(Skin_GetOrCreatePict(s));
    EXPECT_EQ(Skin_FindPict(7003, 9), nullptr);
    s.skinType = 4;
    EXPECT_TRUE(Skin_GetOrCreatePict(s));
    ASSERT_NE(Skin_FindPict(7003, 9), nullptr);
    EXPECT_FALSE(Skin_HasPict(7003, 9));
    EXPECT_FALSE(Skin_DrawPict(0, 0, 5, 4, 7003, 9, false));

    // Type 4 with a skin file stores it unchanged.
    WriteBmp24(SkinFile(7004), 2, 2, [](int, int) { return kKey; });
    s.elementId = 7004;
    EXPECT_TRUE(Skin_GetOrCreatePict(s));
    canvas.Clear(RGB(255, 255, 255));
    ASSERT_TRUE(Skin_DrawPict(0, 0, 2, 2, 7004, 9, false));
    EXPECT_EQ(canvas.At(1, 1), kKey);

    // Wrong types, too small pictures and too large outputs store nothing.
    const size_t before = Skin_CacheCount();
    s.skinType = 5;
    EXPECT_FALSE(Skin_GetOrCreatePict(s));
    s.skinType = 4;
    EXPECT_FALSE(CreateSkinPict(s, nullptr));
    WriteBmp24(SkinFile(7005), 1, 4, [](int, int) { return kKey; });
    s.skinType = 1, s.elementId = 7005;
    EXPECT_FALSE(Skin_GetOrCreatePict(s));
    s.elementId = 7001;
    WriteBmp24(SkinFile(7001), 3, 3, [](int, int) { return kKey; });
    s.outWidth = 1 << 20;
    EXPECT_FALSE(Skin_GetOrCreatePict(s));
    EXPECT_EQ(Skin_CacheCount(), before);
}

TEST_F(SkinCache, BackgroundPicturesFromResourcesAndFiles) {
    WriteBmp24(SkinFile(7010), 2, 2, [](int, int) { return kKey; });
    WriteBmp24(bitmaps + "/7011.bmp", 2, 2, [](int x, int) { return x ? RGB(0, 0, 90) : RGB(90, 0, 0); });
    SkinPictSpec s = Spec(2);
    s.bgRed = s.bgGreen = s.bgBlue = 1.0;
    s.elementId = 7010, s.folder = 1, s.background = 7011;
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    MemCanvas canvas(2, 2);
    ASSERT_TRUE(Skin_DrawPict(0, 0, 2, 2, 7010, 0, false));
    EXPECT_EQ(canvas.At(0, 0), RGB(90, 0, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(0, 0, 90));
    // Type 3: a named file of the "Other" folder.
    std::string other;
    FILE_GetSkinFilePath(other, 3, "back.bmp");
    WriteBmp24(other, 1, 1, [](int, int) { return RGB(0, 77, 0); });
    s.skinType = 3, s.sizeKey = 1, s.backgroundFile = "back.bmp";
    ASSERT_TRUE(Skin_GetOrCreatePict(s));
    ASSERT_TRUE(Skin_DrawPict(0, 0, 2, 2, 7010, 1, false));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 77, 0));
}

TEST_F(SkinCache, PaletteButtonsAreBuiltThroughTheCache) {
    WriteBmp24(SkinFile(7020, 4), 4, 4, [](int, int) { return RGB(10, 20, 30); });
    EXPECT_TRUE(PopUp_DrawSkinButton(7020, DE, DE, 4, -1, -1, 3));
    ASSERT_TRUE(Skin_HasPict(7020, DE));
    EXPECT_EQ(Skin_FindPict(7020, DE)->width, 4);
    EXPECT_FALSE(PopUp_DrawSkinButton(7021, DE, DE, 4, -1, -1, 3));
}

}  // namespace
