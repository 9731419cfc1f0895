// The recolouring of skin pictures: key-colour pixels take the background, grey and light-blue
// pixels the foreground coefficients, the last row loses its white, a larger output repeats the
// last column and row, and the row shift moves rows down by one.
#include <gtest/gtest.h>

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

}  // namespace
