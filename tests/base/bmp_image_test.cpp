// Tests of the bitmap reader: every depth read top-down, grey and alpha rules, run-length
// data, core headers, and hostile or damaged files refused without touching the image.
#include "base/bmp_image.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/test_support.h"

namespace {

// Describes one bitmap for MakeBmp; the defaults give a 1 x 1 uncompressed 24-bit picture with a
// 40-byte header. Each test changes only the fields it is about. Nothing checks that the fields
// agree, so a test can describe a broken file on purpose. When colorsUsed stays 0, the file states
// the palette length only through its pixel offset.
struct BmpSpec {
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    // The caller supplies row padding, bottom-up row order and run-length codes; MakeBmp adds none
    // of them.
    std::string pixelData;          // exactly as in the file
};

// Writes the low byte first and overwrites in place, so the string must already reach past the
// position.
void Put16(std::string& s, size_t at, uint32_t v) {
    s[at] = char(v & 255);
    s[at + 1] = char((v >> 8) & 255);
}
// Low byte first as well: 62 is stored as 3E 00 00 00.
void Put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char((v >> (8 * i)) & 255);
}

// Builds the file in order: zero-filled headers and palette, then the fields, the colours, the
// pixel data and finally the total size. It validates nothing.
std::string MakeBmp(const BmpSpec& b) {
    // Palette entries take 3 bytes after the 12-byte core header and 4 after the others.
    const size_t entry = b.headerSize == 12 ? 3 : 4;
    // Everything not set below stays zero, including the fourth byte of a palette entry. A 40-byte
    // header with two colours gives 14 + 40 + 8 = 62 bytes.
    std::string s(14 + b.headerSize + entry * b.palette.size(), '\0');
    s[0] = 'B';
    s[1] = 'M';
    // The string ends where the pixels will begin, so its size is the pixel offset only until the
    // pixel data is appended.
    Put32(s, 10, uint32_t(s.size()));
    Put32(s, 14, b.headerSize);
    if (b.headerSize == 12) {
        // The core header holds width and height in 16 bits, so larger values would lose their
        // upper half here.
        Put16(s, 18, uint32_t(b.width));
        Put16(s, 20, uint32_t(b.height));
        Put16(s, 22, b.planes);
        Put16(s, 24, b.bits);
    } else {
        Put32(s, 18, uint32_t(b.width));
        // A negative height keeps its bit pattern: -1 is written as FF FF FF FF.
        Put32(s, 22, uint32_t(b.height));
        Put16(s, 26, b.planes);
        Put16(s, 28, b.bits);
        Put32(s, 30, b.compression);
        Put32(s, 46, b.colorsUsed);
    }
    size_t at = 14 + b.headerSize;
    for (uint32_t c : b.palette) {
        // Colours are given as 0xRRGGBB but stored blue first.
        s[at] = char(c & 255);
        s[at + 1] = char((c >> 8) & 255);
        s[at + 2] = char((c >> 16) & 255);
        at += entry;
    }
    s += b.pixelData;
    // Written last, because the total size is known only after the pixels are added.
    Put32(s, 2, uint32_t(s.size()));
    return s;
}

// Pads a row of pixel bytes to a multiple of four.
std::string Row(std::string bytes) {
    // 9 bytes grow to 12; a row of 8, or an empty one, stays as it is.
    while (bytes.size() % 4)
        bytes += '\0';
    return bytes;
}

class BmpImageTest : public ::testing::Test {
protected:
    // A second call with the same name replaces the earlier file, so a test that needs two files
    // at once must name them.
    std::string Write(const std::string& bytes, const char* name = "a.bmp") {
        const std::string path = dir.file(name);
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
        return path;
    }
    struct Px {
        uint8_t r, g, b, a;
    };
    // Returns a value, so it can only record a failed read and carry on. The pixel starts at zero
    // to keep the result defined in that case.
    static Px At(const BmpImage& im, int x, int y) {
        Px p{0, 0, 0, 0};
        EXPECT_EQ(im.GetPixelRGBA(x, y, &p.r, &p.g, &p.b, &p.a), 1);
        return p;
    }
    zdtest::TempDir dir;
};

TEST_F(BmpImageTest, TwentyFourBitRowsArePaddedAndReadTopDown) {
    BmpSpec b;
    b.width = 3;
    b.height = 2;
    // Bottom row first: blue, green, red per pixel; 9 bytes of pixels and 3 of padding.
    b.pixelData = Row(std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)) +
                  Row(std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9));
    // Guards the test data itself: two rows of 9 bytes, each padded to 12.
    ASSERT_EQ(b.pixelData.size(), 24u);
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    EXPECT_EQ(im.GetWidth(), 3);
    EXPECT_EQ(im.GetHeight(), 2);
    EXPECT_EQ(im.GetBytesPerPixel(), 3);
    // The row stored second is the top one. Its first pixel is 10 20 30 in blue, green, red order,
    // so red is 0x30.
    const Px topLeft = At(im, 0, 0);
    EXPECT_EQ(topLeft.r, 0x30);
    EXPECT_EQ(topLeft.g, 0x20);
    EXPECT_EQ(topLeft.b, 0x10);
    EXPECT_EQ(topLeft.a, 255);
    // The third pixel of the row stored first: bytes 07 08 09.
    const Px bottomRight = At(im, 2, 1);
    EXPECT_EQ(bottomRight.r, 0x09);
    EXPECT_EQ(bottomRight.b, 0x07);
    uint8_t r, g, bl;
    // One past the width, one past the height and a negative column are all refused with 0.
    EXPECT_EQ(im.GetPixelRGB(3, 0, &r, &g, &bl), 0);
    EXPECT_EQ(im.GetPixelRGB(0, 2, &r, &g, &bl), 0);
    EXPECT_EQ(im.GetPixelRGB(-1, 0, &r, &g, &bl), 0);
}

TEST_F(BmpImageTest, ThirtyTwoBitKeepsAlpha) {
    BmpSpec b;
    b.bits = 32;
    b.width = 2;
    b.pixelData = std::string("\x01\x02\x03\x80\x04\x05\x06\xff", 8);
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    EXPECT_EQ(im.GetBytesPerPixel(), 4);
    const Px p = At(im, 0, 0);
    EXPECT_EQ(p.r, 3);
    EXPECT_EQ(p.g, 2);
    EXPECT_EQ(p.b, 1);
    // The fourth byte of each pixel is returned as alpha, whereas a 24-bit picture reports 255.
    EXPECT_EQ(p.a, 0x80);
}

TEST_F(BmpImageTest, SixteenBitFiveFiveFive) {
    BmpSpec b;
    b.bits = 16;
    // red 31, green 1, blue 2: 0 11111 00001 00010 = 0x7C22.
    b.pixelData = Row(std::string("\x22\x7c", 2));
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    const Px p = At(im, 0, 0);
    // Five bits are widened by a shift of three: 31 becomes 248 rather than 255, 1 becomes 8 and 2
    // becomes 16.
    EXPECT_EQ(p.r, 248);
    EXPECT_EQ(p.g, 8);
    EXPECT_EQ(p.b, 16);
}

TEST_F(BmpImageTest, EightBitGreyRampGivesOneBytePerPixel) {
    BmpSpec b;
    b.bits = 8;
    b.width = 2;
    b.height = 2;
    for (uint32_t i = 0; i < 256; ++i)
        b.palette.push_back(i * 0x010101);
    b.pixelData = Row(std::string("\x0a\x0b", 2)) + Row(std::string("\xc8\xc9", 2));
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    // All 256 entries have three equal channels, so one grey byte per pixel is enough. Reading a
    // pixel spreads that byte over red, green and blue again.
    EXPECT_EQ(im.GetBytesPerPixel(), 1);
    uint8_t r, g, bl;
    // The top row was stored second, and its first index 0xC8 is 200. The last check reads 0x0B
    // from the bottom row, which is 11.
    ASSERT_EQ(im.GetPixelRGB(0, 0, &r, &g, &bl), 1);
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(bl, 200);
    EXPECT_EQ(At(im, 1, 1).r, 11);
}

TEST_F(BmpImageTest, OneBitTwoGreyColoursStaysRgbAndLeftmostIsHighBit) {
    BmpSpec b;
    b.bits = 1;
    b.width = 10;
    b.palette = {0x000000, 0xffffff};
    b.pixelData = Row(std::string("\xa0\x40", 2));  // 1010 0000 01...
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    // Grey entries alone do not lead to one byte per pixel; this two-colour picture keeps three.
    EXPECT_EQ(im.GetBytesPerPixel(), 3);
    // 0xA0 is 1010 0000 and 0x40 is 0100 0000, so columns 0, 2 and 9 are white. Column 9 is the
    // second bit from the top of the second byte.
    const int expect[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(At(im, x, 0).r, expect[x] ? 255 : 0) << x;
}

TEST_F(BmpImageTest, FourBitColourPalette) {
    BmpSpec b;
    b.bits = 4;
    b.width = 3;
    b.palette = {0x000000, 0xff0000, 0x00ff00, 0x0000ff};
    // The high half of each byte is the left pixel: 0x12 holds indices 1 and 2, 0x30 holds index 3
    // and an unused half.
    b.pixelData = Row(std::string("\x12\x30", 2));
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    EXPECT_EQ(im.GetBytesPerPixel(), 3);
    EXPECT_EQ(At(im, 0, 0).r, 255);
    EXPECT_EQ(At(im, 1, 0).g, 255);
    EXPECT_EQ(At(im, 2, 0).b, 255);
}

TEST_F(BmpImageTest, CoreHeaderWithThreeBytePalette) {
    BmpSpec b;
    b.headerSize = 12;
    b.bits = 8;
    b.width = 1;
    b.palette = {0x123456, 0xabcdef};
    // Index 1 tells the two palette layouts apart. The palette is stored as 56 34 12 EF CD AB, so
    // entry 1 begins at EF; steps of four bytes would begin at CD and give a wrong colour.
    b.pixelData = Row(std::string("\x01", 1));
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    const Px p = At(im, 0, 0);
    EXPECT_EQ(p.r, 0xab);
    EXPECT_EQ(p.g, 0xcd);
    EXPECT_EQ(p.b, 0xef);
}

TEST_F(BmpImageTest, RunLengthEightAndFour) {
    BmpSpec b;
    b.bits = 8;
    b.width = 4;
    b.height = 2;
    b.compression = 1;
    b.palette = {0x000000, 0xff0000, 0x00ff00};
    // Bottom row: 3 x index 1, then an absolute run of 3 (dropped past the width: 1 written);
    // end of row; top row: delta right 2, 2 x index 2; end of bitmap.
    b.pixelData = std::string("\x03\x01\x00\x03\x02\x02\x02\x00\x00\x00\x00\x02\x02\x00\x02\x02\x00\x01",
                              18);
    BmpImage im(Write(MakeBmp(b)).c_str());
    ASSERT_EQ(im.IsValid(), 1);
    // Run-length rows also start at the bottom, so the first run lands in row 1, the lower of the
    // two.
    EXPECT_EQ(At(im, 0, 1).r, 255);
    EXPECT_EQ(At(im, 2, 1).r, 255);
    EXPECT_EQ(At(im, 3, 1).g, 255);
    EXPECT_EQ(At(im, 0, 0).g, 0);  // skipped by the delta
    EXPECT_EQ(At(im, 2, 0).g, 255);
    EXPECT_EQ(At(im, 3, 0).g, 255);

    b.bits = 4;
    b.compression = 2;
    b.width = 3;
    b.height = 1;
    // A 4-bit run repeats the two halves of its byte in turn until the count of 3 is reached.
    b.pixelData = std::string("\x03\x12\x00\x01", 4);  // 1, 2, 1
    BmpImage im4(Write(MakeBmp(b), "b.bmp").c_str());
    ASSERT_EQ(im4.IsValid(), 1);
    EXPECT_EQ(At(im4, 0, 0).r, 255);
    EXPECT_EQ(At(im4, 1, 0).g, 255);
    EXPECT_EQ(At(im4, 2, 0).r, 255);
}

// The peak memory of the process so far, in kilobytes.
long PeakKilobytes() {
    // This figure is a high-water mark that never falls, so a difference of two readings shows
    // only growth beyond the highest use so far.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(BmpImageTest, OnlyWhatTheHeaderAnnouncesIsRead) {
    // Files of a gigabyte (sparse, so they take no disk): zeros, and a small bitmap followed
    // by a gigabyte of nothing. Neither is read whole.
    const long before = PeakKilobytes();
    const std::string zeros = dir.file("zeros.bmp");
    ASSERT_TRUE(zdtest::WriteFileBytes(zeros, ""));
    // Extending an empty file this way gives a gigabyte that reads as zeros, with no "BM" at its
    // start.
    ASSERT_EQ(::truncate(zeros.c_str(), off_t(1) << 30), 0);
    BmpImage im(zeros.c_str());
    EXPECT_EQ(im.IsValid(), 0);

    BmpSpec b;
    b.width = 1;
    b.height = 1;
    b.pixelData = Row(std::string("\x01\x02\x03", 3));
    const std::string padded = Write(MakeBmp(b), "padded.bmp");
    ASSERT_EQ(::truncate(padded.c_str(), (off_t(1) << 30) + 5), 0);
    // Loads into the object whose first file was refused, so a failed start does not prevent later
    // use.
    ASSERT_EQ(im.Load(padded.c_str()), 1);
    EXPECT_EQ(At(im, 0, 0).r, 3);
    EXPECT_LT(PeakKilobytes() - before, 64 * 1024);  // far below the file sizes
}

// Run-length data cannot reach more pixels than its runs, row ends and deltas cover: a file of
// 136 bytes naming 5 x 6,291,458 pixels (31 million, within the size limit) and one of 652 bytes
// naming 3,801,118 x 17 are refused before their pixels are allocated, while pictures that use
// each kind of step at its longest read.
TEST_F(BmpImageTest, RunLengthPicturesBeyondTheirDataAreRefused) {
    BmpSpec b;
    b.bits = 8;
    b.compression = 1;
    b.palette = {0x000000, 0xffffff};
    b.width = 5;
    b.height = 6291458;
    // 72 zero bytes are 36 row ends, far too few for 6,291,458 rows. The total is 14 + 40 + 8 + 72
    // + 2 = 136 bytes.
    b.pixelData = std::string(72, '\x00') + std::string("\x00\x01", 2);  // rows ended at once
    const std::string hostile = MakeBmp(b);
    ASSERT_EQ(hostile.size(), 136u);
    const long before = PeakKilobytes();
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    int16_t bpp = 0;
    EXPECT_EQ(BmpReadPixels(reinterpret_cast<const uint8_t*>(hostile.data()), hostile.size(),
                            &pixels, &w, &h, &bpp),
              0);
    // A refused picture leaves the caller's pointer untouched, so there is nothing to free.
    EXPECT_EQ(pixels, nullptr);
    // A 652-byte 4-bit picture of 3,801,118 x 17 pixels whose rows end at once: ends of rows
    // reach every row, but no run crosses them.
    const std::string wide = zdtest::ReadFileBytes(zdtest::FixturePath("fuzz/bmp_image_fuzz/wide_rle4.bmp"));
    ASSERT_EQ(wide.size(), 652u);
    EXPECT_EQ(BmpReadPixels(reinterpret_cast<const uint8_t*>(wide.data()), wide.size(), &pixels, &w,
                            &h, &bpp),
              0);
    EXPECT_EQ(pixels, nullptr);
    // Even at one byte per pixel the two pictures would take about 30 and 62 megabytes, so growth
    // below 16 shows that neither buffer was filled.
    EXPECT_LT(PeakKilobytes() - before, 16 * 1024);

    struct Case {
        const char* name;
        int32_t width, height;
        std::string data;
    };
    // The delta case climbs 255 + 255 + 255 + 254 = 1019 rows, which reaches the last of its 1020
    // rows, and then draws a run of 10 across the full width.
    const Case cases[] = {
        // 255-pixel runs: 1000 x 300 in 4 + 2 bytes a row.
        {"long runs", 1000, 300, [] {
             // Each row is three runs of 255 and one of 0xEB, which is 235: 765 + 235 = 1000
             // pixels, then the end of the row.
             std::string d;
             for (int r = 0; r < 300; ++r)
                 d += std::string("\xff\x01\xff\x01\xff\x01\xeb\x01\x00\x00", 10);
             return d + std::string("\x00\x01", 2);
         }()},
        // A wide row of 255-pixel runs: 100,000 x 2 in 393 runs a row.
        {"wide runs", 100000, 2, [] {
             std::string row;
             // 392 runs of 255 cover 99,960 pixels; the 0x28 below adds the last 40 to reach
             // 100,000.
             for (int i = 0; i < 392; ++i)
                 row += std::string("\xff\x01", 2);
             row += std::string("\x28\x01\x00\x00", 4);  // 40 more, end of row
             return row + row + std::string("\x00\x01", 2);
         }()},
        // Deltas of 255 rows: 10 x 1020 in four deltas.
        {"deltas", 10, 1020, std::string("\x00\x02\x00\xff\x00\x02\x00\xff\x00\x02\x00\xff"
                                         "\x00\x02\x00\xfe\x0a\x01\x00\x01", 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec ok = b;
        ok.width = c.width;
        ok.height = c.height;
        ok.pixelData = c.data;
        BmpImage im(Write(MakeBmp(ok), "ok.bmp").c_str());
        ASSERT_EQ(im.IsValid(), 1);
        EXPECT_EQ(im.GetWidth(), c.width);
        EXPECT_EQ(im.GetHeight(), c.height);
    }
}

TEST_F(BmpImageTest, HostileFilesAreRefusedAndLeaveTheImageAlone) {
    BmpSpec good;
    good.width = 2;
    good.pixelData = Row(std::string("\x01\x02\x03\x04\x05\x06", 6));
    BmpImage im(Write(MakeBmp(good), "good.bmp").c_str());
    ASSERT_EQ(im.IsValid(), 1);
    // Kept to compare addresses: after a refused load the image must hold the same buffer, not
    // just an equal one.
    const uint8_t* before = im.pixels;

    std::vector<std::pair<const char*, std::string>> bad;
    {
        BmpSpec b = good;
        b.bits = 8;
        // One entry more than 8 bits can index. The count field stays 0, so the excess shows only
        // in the pixel offset, 14 + 40 + 1028 = 1082.
        b.palette.assign(257, 0x101010);
        b.pixelData = Row("\x01");
        bad.emplace_back("257-entry palette", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.bits = 8;
        // The header claims 300 colours while the file stores two.
        b.colorsUsed = 300;
        b.palette = {0, 0xffffff};
        b.pixelData = Row("\x01");
        bad.emplace_back("colours used above 256", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.width = 100000;
        b.height = 100000;
        bad.emplace_back("huge size", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        // At four bytes a pixel the size is just under 2 to the power of 64, which is beyond both
        // 32-bit and signed 64-bit arithmetic.
        b.width = 0x7fffffff;
        b.height = 0x7fffffff;
        b.bits = 32;
        bad.emplace_back("overflowing size", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        // Three rows of 8 bytes are announced and only one is present.
        b.height = 3;
        bad.emplace_back("truncated rows", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.height = -1;
        bad.emplace_back("top-down height", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.planes = 2;
        bad.emplace_back("planes", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.bits = 8;
        b.palette = {0, 0xffffff};
        // Index 5 with a palette of two entries.
        b.pixelData = Row("\x05\x01");
        bad.emplace_back("index past the palette", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.bits = 8;
        b.compression = 1;
        b.palette = {0, 0xffffff};
        // The first run fills the row of two; the absolute run then promises three indices and the
        // data ends after one.
        b.pixelData = std::string("\x02\x01\x00\x03\x01", 5);  // absolute run cut short
        bad.emplace_back("truncated run-length data", MakeBmp(b));
    }
    {
        BmpSpec b = good;
        b.bits = 7;
        bad.emplace_back("unknown depth", MakeBmp(b));
    }
    {
        std::string s = MakeBmp(good);
        // Changes only the size field and leaves the 40-byte layout behind it. The cases below
        // patch the same string again, so each one inherits whatever is not set back.
        Put32(s, 14, 13);
        bad.emplace_back("header size 13", s);
        Put32(s, 14, 200);
        bad.emplace_back("header size 200", s);
        Put32(s, 14, 0xffffffff);
        bad.emplace_back("header size past the file", s);
        // Puts the valid header size back, so that the next case fails for its pixel offset alone.
        Put32(s, 14, 40);
        Put32(s, 10, 0xfffffff0);
        bad.emplace_back("pixel offset past the file", s);
        bad.emplace_back("not BM", "BX" + MakeBmp(good).substr(2));
        // 17 bytes end inside the header size field, which occupies bytes 14 to 17.
        bad.emplace_back("short", MakeBmp(good).substr(0, 17));
        bad.emplace_back("header cut", MakeBmp(good).substr(0, 30));
    }
    for (const auto& [what, bytes] : bad) {
        // The result tells whether the object holds an image, not whether this file was accepted,
        // so it stays 1 with the old picture in place.
        EXPECT_EQ(im.Load(Write(bytes, "bad.bmp").c_str()), 1) << what;
        EXPECT_EQ(im.pixels, before) << what;
        EXPECT_EQ(im.GetWidth(), 2) << what;
        // A new object has no earlier picture to fall back on, so only this check proves that the
        // file itself was refused.
        BmpImage fresh(Write(bytes, "bad.bmp").c_str());
        EXPECT_EQ(fresh.IsValid(), 0) << what;
    }
    // A null name and a missing file are treated like a damaged one: the picture already loaded
    // remains.
    EXPECT_EQ(im.Load(nullptr), 1);
    EXPECT_EQ(im.Load(dir.file("missing.bmp").c_str()), 1);
    BmpImage none(nullptr);
    EXPECT_EQ(none.IsValid(), 0);
}

}  // namespace
