// Pictures as byte planes: the run-length code, decoding that never writes outside the
// picture, and planes to bitmap to planes.
#include "shell_fixture.h"

#include "platform/w32/gdi.h"
#include "shell/win_planes.h"

namespace zdtest {
namespace {

using namespace w32;

using Bytes = std::vector<uint8_t>;

TEST(WinPlanes, RunLengthCodeOrRawWhicheverIsShorter) {
    struct Case {
        const char* what;
        Bytes plane;
        int32_t length;
        Bytes coded;  // empty: the raw plane comes back
    };
    Bytes alternating(100);
    for (size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = static_cast<uint8_t>(i & 1);
    Bytes equalAtLength = {7, 7, 9, 9};
    const Case cases[] = {
        {"300 equal bytes", Bytes(300, 42), 4, {255, 42, 45, 42}},
        {"255 equal bytes", Bytes(255, 1), 2, {255, 1}},
        {"alternating", alternating, -100, {}},
        {"one byte", {5}, -1, {}},
        {"equal length codes", equalAtLength, 4, {2, 7, 2, 9}},
    };
    for (const Case& c : cases) {
        int32_t length = 0;
        const Bytes out = W2D_RunLengthEncode(c.plane.data(), c.plane.size(), &length);
        EXPECT_EQ(length, c.length) << c.what;
        EXPECT_EQ(out, c.coded.empty() ? c.plane : c.coded) << c.what;
    }
    int32_t length = 7;
    EXPECT_TRUE(W2D_RunLengthEncode(nullptr, 4, &length).empty());
    EXPECT_EQ(length, 0);
}

TEST(WinPlanes, DecodingStopsAtThePictureAndRefusesShortOrOverlongPlanes) {
    // A 2 x 2 picture: 4 pixels, 12 bytes; a guard after it.
    Bytes buffer(12 + 8, 0xEE);
    // A hostile coded plane: 255 x 255 runs for a 4-pixel picture.
    const Bytes hostile = {255, 1, 255, 2, 255, 3};
    EXPECT_EQ(W2D_DecodePlane(1, buffer.data(), 4, hostile.data(), hostile.size(), 6), 1);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(buffer[p * 3 + 1], 1);
    for (size_t i = 12; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "nothing written past the picture";
    // A length beyond the data the plane has, a raw plane shorter than the picture.
    EXPECT_EQ(W2D_DecodePlane(0, buffer.data(), 4, hostile.data(), hostile.size(), 600), 0);
    const Bytes raw = {1, 2, 3};
    EXPECT_EQ(W2D_DecodePlane(0, buffer.data(), 4, raw.data(), raw.size(), -3), 0);
    EXPECT_EQ(W2D_DecodePlane(0, buffer.data(), 4, raw.data(), raw.size(), -5), 0);
    EXPECT_EQ(W2D_DecodePlane(3, buffer.data(), 4, raw.data(), raw.size(), 2), 0) << "channel";
    // An odd coded length ignores the last half pair.
    const Bytes odd = {2, 9, 3};
    EXPECT_EQ(W2D_DecodePlane(2, buffer.data(), 4, odd.data(), odd.size(), 3), 1);
    EXPECT_EQ(buffer[2], 9);
    EXPECT_EQ(buffer[5], 9);
}

class WinPlanesDrawn : public ShellTest {};

TEST_F(WinPlanesDrawn, PlanesToBitmapToPlanesRoundTrips) {
    const int w = 7, h = 5;
    Bytes planes[3];
    int32_t lengths[3];
    for (int c = 0; c < 3; ++c) {
        planes[c].resize(w * h);
        for (int i = 0; i < w * h; ++i)
            planes[c][i] = static_cast<uint8_t>(c == 0 ? i * 7 : c == 1 ? (i / 7) * 50 : 200);
        planes[c] = W2D_RunLengthEncode(planes[c].data(), planes[c].size(), &lengths[c]);
    }
    EXPECT_LT(lengths[0], 0) << "every red byte differs";
    EXPECT_GT(lengths[2], 0) << "one blue value codes";
    HBITMAP bitmap = nullptr;
    int16_t format = 0;
    ASSERT_EQ(W2D_CreateBitmapFromPlanes(planes, lengths, w, h, &bitmap, &format, true), 1);
    EXPECT_EQ(format, 4);
    int32_t bw = 0, bh = 0;
    ASSERT_EQ(W2D_GetBitmapSize(bitmap, &bw, &bh), 1);
    EXPECT_EQ(bw, w);
    EXPECT_EQ(bh, h);
    Bytes back[3];
    int32_t backLengths[3];
    ASSERT_EQ(W2D_SplitBitmapPlanes(bitmap, back, backLengths, true), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(backLengths[c], lengths[c]) << c;
        EXPECT_EQ(back[c], planes[c]) << c;
    }
    DeleteObject(bitmap);

    // A 1 x 1 picture keeps three raw planes of one byte.
    Bytes one[3] = {{10}, {20}, {30}};
    int32_t oneLengths[3] = {-1, -1, -1};
    ASSERT_EQ(W2D_CreateBitmapFromPlanes(one, oneLengths, 1, 1, &bitmap, &format, true), 1);
    ASSERT_EQ(W2D_SplitBitmapPlanes(bitmap, back, backLengths, true), 1);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(backLengths[c], -1);
        EXPECT_EQ(back[c], one[c]);
    }
    DeleteObject(bitmap);

    // Sizes past the caps and planes that do not decode are refused.
    EXPECT_EQ(W2D_CreateBitmapFromPlanes(one, oneLengths, 40000, 1, &bitmap, &format, true), 0);
    EXPECT_EQ(W2D_CreateBitmapFromPlanes(one, oneLengths, 20000, 20000, &bitmap, &format, true), 0);
    EXPECT_EQ(W2D_CreateBitmapFromPlanes(one, oneLengths, 2, 2, &bitmap, &format, true), 0);
    EXPECT_EQ(W2D_SplitBitmapPlanes(nullptr, back, backLengths, true), 0);
}

}  // namespace
}  // namespace zdtest
