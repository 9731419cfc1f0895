// Picture images: the format table, file round trips and each format's preparation, deep images,
// hostile headers and damaged files, rescaling, colour planes and texture images.
#include "drafting/pict_images.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"

namespace {

using zdtest::TempDir;

// A w x h picture whose every pixel differs, with a few alpha values.
PictRaster Pattern(int32_t w, int32_t h) {
    PictRaster r;
    r.width = w;
    r.height = h;
    r.rgba.resize(r.Bytes());
    // Red depends only on x and green only on y, so swapped axes, swapped channels or flipped rows
    // change the result. The tests below rely on these formulas when they work out expected
    // values.
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The cast to size_t comes before the multiplication, so the offset is computed in
            // size_t rather than int32_t. Four bytes a pixel, rows top first with no padding
            // between them.
            uint8_t* p = &r.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(20 * x + 3);
            p[1] = static_cast<uint8_t>(40 * y + 7);
            p[2] = static_cast<uint8_t>(x * y + 11);
            // The narrowing wraps below zero: at x + y = 26 the sum is -5 and the byte stored is
            // 251. In the 4 x 3 picture alpha runs from 255 down to 205, so a format that loses
            // alpha is noticed.
            p[3] = static_cast<uint8_t>(255 - 10 * (x + y));
        }
    return r;
}

TEST(PictFormats, ExtensionsGiveFreeImageCodes) {
    // The codes are FreeImage's own FIF numbers. The cases fix three rules: letter case is
    // ignored, the last extension counts ("a.b.png" is PNG), and a bare "xyz" without a dot is not
    // an extension. Whatever has no format gives -1.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"a.bmp", 0},  {"PHOTO.JPG", 2}, {"x.jpeg", 2}, {"x.jpe", 2},   {"a.b.png", 13},
        {"t.TIF", 18}, {"t.tiff", 18},   {"s.tga", 17}, {"s.targa", 17}, {"h.hdr", 26},
        {"i.ico", 1},  {"p.lbm", 5},     {"g.gif", 25}, {"q.sgi", 28},  {"xyz", -1},
        {"a.xyz", -1}, {"noext", -1},    {"a.lwi", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PICT_FormatFromExtension(c.name), c.code) << c.name;
    EXPECT_EQ(PICT_FormatFromExtension(nullptr), -1);
}

TEST(PictFormats, PowersOfTwoAndFitting) {
    // Each pair is the input and the expected result. An exact power stays as it is, and zero or a
    // negative size gives -1 rather than 1.
    const int32_t powers[][2] = {{1, 1}, {2, 2}, {3, 4}, {200, 256}, {300, 512}, {512, 512},
                                 {0, -1}, {-5, -1}};
    for (const auto& p : powers)
        EXPECT_EQ(PICT_NextPowerOfTwo(p[0]), p[1]) << p[0];
    // Each row is width, height, then the expected fitted pair for a limit of 2048. The longer
    // side becomes 2048 and the other is scaled and cut down: 1000 * 2048 / 5000 = 409.6 gives
    // 409. For 100000 x 1 the short side would fall to 0 and is held at 1. Sizes already within
    // the limit are not enlarged.
    const int32_t fits[][4] = {{5000, 1000, 2048, 409}, {1000, 5000, 409, 2048},
                               {3000, 3000, 2048, 2048}, {2048, 10, 2048, 10},
                               {100000, 1, 2048, 1}};
    for (const auto& f : fits) {
        int32_t w = 0, h = 0;
        PICT_FitSize(f[0], f[1], 2048, &w, &h);
        EXPECT_EQ(w, f[2]);
        EXPECT_EQ(h, f[3]);
    }
}

TEST(PictFiles, LosslessFormatsReadBackPixelExact) {
    TempDir dir;
    const PictRaster image = Pattern(4, 3);
    for (const char* name : {"a.bmp", "a.tga", "a.png", "a.tif"}) {
        const std::string path = dir.file(name);
        std::string error;
        ASSERT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << name << error;
        PictRaster back;
        ASSERT_TRUE(PICT_ReadImageFile(path.c_str(), &back, &error)) << name << error;
        EXPECT_EQ(back.width, 4);
        EXPECT_EQ(back.height, 3);
        // The whole buffer is compared, so alpha has to survive in all four formats, along with
        // row order and the order of red, green and blue.
        EXPECT_EQ(back.rgba, image.rgba) << name;
    }
}

TEST(PictFiles, EachFormatIsPreparedForWhatItHolds) {
    TempDir dir;
    const PictRaster image = Pattern(8, 6);
    std::string error;
    // Alpha is dropped: every pixel reads back opaque.
    for (const char* name : {"a.jpg", "a.ppm", "a.pgm", "a.pbm", "a.gif"}) {
        const std::string path = dir.file(name);
        ASSERT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << name << error;
        PictRaster back;
        ASSERT_TRUE(PICT_ReadImageFile(path.c_str(), &back, &error)) << name << error;
        EXPECT_EQ(back.width, 8);
        EXPECT_EQ(back.height, 6);
        // Starting at 3 and stepping by 4 visits just the alpha bytes. Colours are not compared,
        // since these formats may change them through compression, grey levels, black and white or
        // a palette.
        for (size_t i = 3; i < back.rgba.size(); i += 4)
            ASSERT_EQ(back.rgba[i], 255) << name;
    }
    // The GIF holds a palette of at most 256 colours.
    FIBITMAP* gif = FreeImage_Load(FIF_GIF, dir.file("a.gif").c_str(), 0);
    // The GIF is loaded with FreeImage directly because PICT_ReadImageFile hands back RGBA, where
    // the bit depth and palette of the stored file can no longer be seen.
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(gif), 8u);
    EXPECT_LE(FreeImage_GetColorsUsed(gif), 256u);
    FreeImage_Unload(gif);
    // An icon is always 128 x 128.
    ASSERT_TRUE(PICT_WriteImageFile(image, dir.file("a.ico").c_str(), &error)) << error;
    PictRaster icon;
    ASSERT_TRUE(PICT_ReadImageFile(dir.file("a.ico").c_str(), &icon, &error)) << error;
    // The source is 8 x 6, so the icon is enlarged and its proportions are not kept in the stored
    // size.
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
    // A name without an extension is written as BMP.
    ASSERT_TRUE(PICT_WriteImageFile(image, dir.file("plain").c_str(), &error)) << error;
    // FreeImage_GetFileType looks at the leading bytes of the file, so this checks what was really
    // written; the name gives no hint.
    EXPECT_EQ(FreeImage_GetFileType(dir.file("plain").c_str(), 0), FIF_BMP);
}

TEST(PictFiles, UnknownAndHolderFormatsAreRefusedAndWriteNothing) {
    TempDir dir;
    const PictRaster image = Pattern(2, 2);
    for (const char* name : {"out.xyz", "out.lwi"}) {
        // A new string for each name, so the check that it is not empty proves that this very call
        // set the message.
        std::string error;
        EXPECT_FALSE(PICT_WriteImageFile(image, dir.file(name).c_str(), &error)) << name;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
    }
    std::string error;
    EXPECT_FALSE(PICT_WriteImageFile(PictRaster{}, dir.file("empty.png").c_str(), &error));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
    // A save that fails leaves the file that was there.
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("kept.pcd"), "earlier"));
    // FreeImage can load PCD but has no writer for it, so this save cannot succeed and the earlier
    // bytes must still be there.
    EXPECT_FALSE(PICT_WriteImageFile(image, dir.file("kept.pcd").c_str(), &error));
    EXPECT_EQ(zdtest::ReadFileBytes(dir.file("kept.pcd")), "earlier");
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("kept.png"), "earlier"));
    ASSERT_TRUE(PICT_WriteImageFile(image, dir.file("kept.png").c_str(), &error));
    EXPECT_NE(zdtest::ReadFileBytes(dir.file("kept.png")), "earlier");
    // After a successful save nothing may be left beside the target under its name with .part
    // added.
    EXPECT_FALSE(std::filesystem::exists(dir.file("kept.png.part")));
    // The image holder's own format is not read either.
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("held.lwi"), "LWI image bytes"));
    PictRaster held;
    EXPECT_FALSE(PICT_ReadImageFile(dir.file("held.lwi").c_str(), &held, &error));
    PictRaster back;
    EXPECT_FALSE(PICT_ReadImageFile(dir.file("missing.png").c_str(), &back, &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

// A picture file whose header names more pixels than are ever decoded (each side allowed) is
// refused before decoding, and the message gives the size.
TEST(PictFiles, APictureOfTooManyPixelsIsRefusedFromItsHeader) {
    TempDir dir;
    // The smallest BMP layout: a 14-byte file header, a 12-byte core header and one byte of pixel
    // data, 27 in all. Pixel data therefore starts at offset 26.
    std::string bmp(27, '\0');
    bmp[0] = 'B', bmp[1] = 'M', bmp[2] = 27, bmp[10] = 26, bmp[14] = 12;
    // In the core header width and height are 16-bit little-endian fields. Together they claim
    // 12089 * 8234 = 99540826 pixels, nearly 400 million bytes as RGBA, so the refusal has to come
    // from the product and not from either side.
    bmp[18] = static_cast<char>(12089 & 0xFF), bmp[19] = static_cast<char>(12089 >> 8);
    bmp[20] = static_cast<char>(8234 & 0xFF), bmp[21] = static_cast<char>(8234 >> 8);
    bmp[22] = 1, bmp[24] = 24;
    ASSERT_TRUE(zdtest::WriteFileBytes(dir.file("huge.bmp"), bmp));
    PictRaster back;
    std::string error;
    EXPECT_FALSE(PICT_ReadImageFile(dir.file("huge.bmp").c_str(), &back, &error));
    EXPECT_NE(error.find("12089 x 8234"), std::string::npos) << error;
}

TEST(PictFiles, DeepImagesAreToneMappedToEightBits) {
    TempDir dir;
    // The files are built with FreeImage itself because a PictRaster holds only 8 bits a channel:
    // 48 bits is three 16-bit channels, 96 bits three floats.
    FIBITMAP* tiff = FreeImage_AllocateT(FIT_RGB16, 5, 4, 48);
    FIBITMAP* hdr = FreeImage_AllocateT(FIT_RGBF, 5, 4, 96);
    ASSERT_TRUE(tiff && hdr);
    for (unsigned y = 0; y < 4; ++y) {
        auto* a = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(tiff, static_cast<int>(y)));
        auto* b = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(hdr, static_cast<int>(y)));
        for (unsigned x = 0; x < 5; ++x) {
            // The largest values are 4 * 12000 = 48000 and 3 * 15000 = 45000, so both fit in a
            // WORD without wrapping.
            a[x] = {static_cast<WORD>(x * 12000), static_cast<WORD>(y * 15000), 30000};
            b[x] = {x * 2.5f, y * 0.3f, 8.0f};
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, tiff, dir.file("deep.tif").c_str(), 0));
    ASSERT_TRUE(FreeImage_Save(FIF_HDR, hdr, dir.file("deep.hdr").c_str(), 0));
    FreeImage_Unload(tiff);
    FreeImage_Unload(hdr);
    for (const char* name : {"deep.tif", "deep.hdr"}) {
        PictRaster back;
        std::string error;
        ASSERT_TRUE(PICT_ReadImageFile(dir.file(name).c_str(), &back, &error)) << name << error;
        EXPECT_EQ(back.width, 5);
        EXPECT_EQ(back.height, 4);
        // Red varies across the columns in both sources, so a result with a single red value has
        // lost the picture. Exact values are left open, as they depend on the tone mapping.
        std::set<uint8_t> reds;
        for (size_t i = 0; i < back.rgba.size(); i += 4)
            reds.insert(back.rgba[i]);
        EXPECT_GT(reds.size(), 1u) << name;  // mapped, not flattened
    }
}

// A BMP header claiming the size, with no pixels behind it.
std::string BmpHeader(int32_t w, int32_t h) {
    std::string b(54, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        // Writes the n lowest bytes of v, lowest first, whatever the byte order of the machine:
        // 100000 becomes A0 86 01 00.
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    // The size field and the pixel offset both say 54, which is the 14-byte file header plus the
    // 40-byte info header, so the claimed picture size is the only thing wrong besides the absent
    // pixels.
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return b;
}

TEST(PictFiles, HugeHeadersAreRefusedBeforeDecoding) {
    const std::string huge = BmpHeader(100000, 100000);
    PictRaster back;
    std::string error;
    // With -1 as the format hint the reader has no extension to go by. The size claims ten billion
    // pixels, a count that does not fit in 32 bits.
    EXPECT_FALSE(PICT_ReadImageMemory(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(),
                                      -1, &back, &error));
    EXPECT_NE(error.find("100000"), std::string::npos) << error;
    EXPECT_TRUE(back.Empty());
}

TEST(PictFiles, TruncatedAndDamagedFilesFailCleanly) {
    TempDir dir;
    const PictRaster image = Pattern(16, 12);
    for (const char* name : {"d.bmp", "d.png", "d.jpg", "d.tif", "d.tga", "d.gif"}) {
        const std::string path = dir.file(name);
        std::string error;
        ASSERT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << error;
        const std::string whole = zdtest::ReadFileBytes(path);
        // Makes sure that the fixed cuts of 1, 8 and 20 bytes below really shorten the file.
        ASSERT_GT(whole.size(), 20u);
        const int hint = PICT_FormatFromExtension(name);
        // Damage need not be detected, since a bent pixel byte can still decode. Either outcome is
        // accepted, but a success must give a buffer that matches its size and stays within the
        // side limit, and a failure must give a reason.
        auto tryRead = [&](const std::string& bytes) {
            PictRaster back;
            std::string why;
            if (PICT_ReadImageMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     hint, &back, &why)) {
                EXPECT_EQ(back.rgba.size(), back.Bytes()) << name;
                EXPECT_LE(back.width, kPictMaxDecodeSide);
            } else {
                EXPECT_FALSE(why.empty()) << name;
            }
        };
        for (size_t cut : {size_t{1}, size_t{8}, size_t{20}, whole.size() / 3, whole.size() / 2,
                           whole.size() - 1})
            tryRead(whole.substr(0, cut));
        for (size_t at = 0; at < whole.size(); at += 7) {
            std::string bent = whole;
            // XOR with a non-zero value always changes the byte. One byte is bent at a time, every
            // seventh through the file, so headers and pixel data are both hit.
            bent[at] = static_cast<char>(bent[at] ^ 0x5A);
            tryRead(bent);
        }
        // A damaged file read by name names the file.
        ASSERT_TRUE(zdtest::WriteFileBytes(path, whole.substr(0, whole.size() / 4)));
        PictRaster back;
        if (!PICT_ReadImageFile(path.c_str(), &back, &error)) {
            EXPECT_NE(error.find(name), std::string::npos);
        }
    }
}

TEST(PictFiles, ConvertKeepsThePixels) {
    TempDir dir;
    const PictRaster image = Pattern(6, 5);
    std::string error;
    ASSERT_TRUE(PICT_WriteImageFile(image, dir.file("c.png").c_str(), &error));
    ASSERT_TRUE(PICT_ConvertImageFile(dir.file("c.png").c_str(), dir.file("c.tga").c_str(), &error))
        << error;
    PictRaster back;
    ASSERT_TRUE(PICT_ReadImageFile(dir.file("c.tga").c_str(), &back, &error));
    // PNG and TGA both keep alpha, so the full RGBA buffer can be compared after the two steps.
    EXPECT_EQ(back.rgba, image.rgba);
    EXPECT_FALSE(PICT_ConvertImageFile(dir.file("c.png").c_str(), dir.file("c.xyz").c_str(), &error));
    EXPECT_FALSE(PICT_ConvertImageFile(dir.file("none.png").c_str(), dir.file("d.png").c_str(), &error));
}

TEST(PictImages, RescaleChangesTheSizeOnlyWhenItCan) {
    PictRaster image = Pattern(10, 4);
    ASSERT_TRUE(PICT_Rescale(&image, 5, 2));
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgba.size(), 40u);
    // A refused size must leave the picture as the earlier rescale made it; the width of 5 is
    // checked again after both refusals.
    EXPECT_FALSE(PICT_Rescale(&image, 0, 3));
    EXPECT_FALSE(PICT_Rescale(&image, kPictMaxDecodeSide + 1, 3));
    EXPECT_EQ(image.width, 5);
}

TEST(PictPlanes, RunsAreCodedWhenShorter) {
    PictRaster four;
    four.width = 4;
    four.height = 1;
    // red: four equal values; green: all different; blue: two runs.
    four.rgba = {9, 1, 5, 0, 9, 2, 5, 0, 9, 3, 6, 0, 9, 4, 6, 0};
    std::vector<uint8_t> planes[3];
    int32_t lengths[3];
    // A coded plane is a list of pairs, count then value. The sign of the length tells the two
    // forms apart: positive is the number of coded bytes, negative the number of raw bytes. Green
    // would take 8 bytes as runs against 4 raw, so it stays raw.
    PICT_SplitPlanes(four, false, planes, lengths);
    EXPECT_EQ(lengths[0], 2);
    EXPECT_EQ(planes[0], (std::vector<uint8_t>{4, 9}));
    EXPECT_EQ(lengths[1], -4);
    EXPECT_EQ(planes[1], (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(lengths[2], 4);  // as long as raw: coded
    EXPECT_EQ(planes[2], (std::vector<uint8_t>{2, 5, 2, 6}));
    PictRaster back;
    ASSERT_TRUE(PICT_JoinPlanes(planes, lengths, 4, 1, false, &back));
    // Alpha is not among the three planes, so joining fills in 255 where the source had 0.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(back.rgba[i], i % 4 == 3 ? 255 : four.rgba[i]) << i;
}

TEST(PictPlanes, BottomFirstRowsRoundTrip) {
    const PictRaster image = Pattern(3, 4);
    std::vector<uint8_t> planes[3];
    int32_t lengths[3];
    PICT_SplitPlanes(image, true, planes, lengths);
    // Green is one value a row: coded, and the first run is the image's bottom row.
    ASSERT_EQ(lengths[1], 8);
    EXPECT_EQ(planes[1][0], 3);
    // Green is 40 * y + 7, so the bottom row y = 3 holds 127. Its first pixel is number 3 * 3 = 9,
    // with green at byte 37.
    EXPECT_EQ(planes[1][1], image.rgba[(3 * 3) * 4 + 1]);
    // Red goes 3, 23, 43 and starts again at 3 in the next row, so no neighbours are equal. Runs
    // would need 24 bytes for 12 pixels, hence raw.
    EXPECT_EQ(lengths[0], -12);
    PictRaster back;
    ASSERT_TRUE(PICT_JoinPlanes(planes, lengths, 3, 4, true, &back));
    for (size_t i = 0; i < back.rgba.size(); ++i)
        if (i % 4 != 3) {
            ASSERT_EQ(back.rgba[i], image.rgba[i]) << i;
        }
}

TEST(PictPlanes, DamagedPlanesAreRefused) {
    const std::vector<uint8_t> good = {4, 9};
    // In most cases just one thing is wrong. For instance {0, 9, 4, 9} would fill the four pixels
    // exactly if the zero run were skipped, and {4, 9, 1} if the last byte were ignored; both must
    // still be refused.
    const struct {
        std::vector<uint8_t> plane;
        int32_t length;
        int32_t width;
    } cases[] = {
        {{200, 9}, 2, 4},         // a run past the plane
        {{2, 9}, 2, 4},           // runs that do not fill it
        {{4, 9}, 6, 4},           // a length beyond the bytes
        {{1, 2, 3}, -3, 4},       // a raw plane too short
        {{1, 2, 3, 4, 5}, -5, 4}, // a raw plane too long
        {{0, 9, 4, 9}, 4, 4},     // a zero run
        {{4, 9, 1}, 3, 4},        // an odd coded length
        {{4, 9}, 2, 0},           // no width
        {{4, 9}, 2, kPictMaxSide + 1},
    };
    for (const auto& c : cases) {
        // Green and blue are sound for a 4 x 1 picture, so with width 4 only the red plane can
        // cause the refusal.
        std::vector<uint8_t> planes[3] = {c.plane, good, good};
        const int32_t lengths[3] = {c.length, 2, 2};
        PictRaster out;
        // A marker value: a refused join must not touch the caller's raster, not even its width.
        out.width = 77;
        EXPECT_FALSE(PICT_JoinPlanes(planes, lengths, c.width, 1, false, &out)) << c.length;
        EXPECT_EQ(out.width, 77);
    }
}

TEST(PictTexture, PowerOfTwoImageWithColourKeyAndMasterUntouched) {
    PictRaster image = Pattern(300, 200);
    uint8_t* key = &image.rgba[(5 * 300 + 7) * 4];
    key[0] = kPictKeyRed;
    key[1] = kPictKeyGreen;
    key[2] = kPictKeyBlue;
    // The key pixel gets a visible alpha of 200, so the 0 expected in the texture can come only
    // from its colour.
    key[3] = 200;
    const std::vector<uint8_t> before = image.rgba;
    PictTextureImage t;
    ASSERT_TRUE(PICT_TextureImage(image, -1, &t));
    EXPECT_EQ(t.width, 512);
    EXPECT_EQ(t.height, 256);
    // s and t are the parts of the texture that the picture covers: 300 / 512 = 0.5859375 and 200
    // / 256 = 0.78125.
    EXPECT_FLOAT_EQ(t.s, 300.0f / 512.0f);
    EXPECT_FLOAT_EQ(t.t, 200.0f / 256.0f);
    EXPECT_EQ(t.texels[(5 * 512 + 7) * 4 + 3], 0);
    // The row stride changes from 300 to 512 pixels, so the same pixel has a different offset on
    // each side. Its alpha, 255 - 10 * 13 = 125, is carried over.
    EXPECT_EQ(t.texels[(5 * 512 + 8) * 4 + 3], image.rgba[(5 * 300 + 8) * 4 + 3]);
    EXPECT_EQ(t.texels[(5 * 512 + 400) * 4 + 3], 0);  // the padding is clear
    PictTextureImage env;
    // An alpha of 0 or more instead of -1 behaves differently: here the width stays 300 rather
    // than growing to 512, and the first pixel takes 128 in place of its own 255.
    ASSERT_TRUE(PICT_TextureImage(image, 128, &env));
    EXPECT_EQ(env.width, 300);
    EXPECT_EQ(env.texels[3], 128);
    EXPECT_EQ(image.rgba, before);
    EXPECT_FALSE(PICT_TextureImage(PictRaster{}, -1, &t));
}

}  // namespace
