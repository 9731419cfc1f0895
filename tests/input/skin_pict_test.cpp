// The skin-picture cache's key order and the release of one entry.
#include <gtest/gtest.h>

#include "input/skin_pict.h"
#include "platform/w32/gdi.h"

TEST(SkinPictKey, OrdersBySecondNumberThenFirst) {
    struct Case {
        SkinPictKey a, b;
        bool less;
    };
    const Case cases[] = {
        {{5, 1}, {2, 3}, true},     // the smaller second number orders first
        {{2, 3}, {5, 1}, false},
        {{1, 4}, {2, 4}, true},     // equal second numbers: by the first
        {{2, 4}, {1, 4}, false},
        {{7, 7}, {7, 7}, false},    // equal keys are neither less
        {{0, -1}, {0, 0}, true},    // signed comparison
        {{-3, 2}, {1, 2}, true},
        {{0, INT32_MIN}, {0, INT32_MAX}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkinPictKey_Less(c.a, c.b), c.less)
            << "(" << c.a.first << ", " << c.a.second << ") < (" << c.b.first << ", "
            << c.b.second << ")";
}

TEST(SkinPict, ClearDeletesTheBitmapOnceAndZeroesTheEntry) {
    SkinPict entry;
    entry.word0 = 11;
    entry.word1 = 12;
    entry.bitmap = w32::CreateBitmap(4, 4, 1, 32, nullptr);
    entry.word3 = 13;
    ASSERT_NE(entry.bitmap, nullptr);
    w32::HBITMAP bitmap = entry.bitmap;
    ASSERT_NE(w32::GetObjectType(bitmap), 0u);

    entry.Clear();
    EXPECT_EQ(w32::GetObjectType(bitmap), 0u); // deleted
    EXPECT_EQ(entry.word0, 0);
    EXPECT_EQ(entry.word1, 0);
    EXPECT_EQ(entry.bitmap, nullptr);
    EXPECT_EQ(entry.word3, 0);

    entry.Clear(); // a second release deletes nothing and keeps the entry zero
    EXPECT_EQ(entry.bitmap, nullptr);
    EXPECT_EQ(entry.word0, 0);
}

TEST(SkinPict, ClearWithoutBitmapStillZeroes) {
    SkinPict entry{1, 2, nullptr, 3};
    entry.Clear();
    EXPECT_EQ(entry.word0, 0);
    EXPECT_EQ(entry.word1, 0);
    EXPECT_EQ(entry.word3, 0);
}
