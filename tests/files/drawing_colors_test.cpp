// The indexed drawing colours (the rule, its rounding exceptions and the greys), the search of
// the nearest index, the colour methods and the line-weight codes.
#include "files/drawing/colors.h"

#include <gtest/gtest.h>

#include "files/drawing/drawing_types.h"

namespace drawing {
namespace {

TEST(DrawingColors, ThePaletteFollowsItsRuleAndItsExceptions) {
    struct Row {
        int index;
        Rgb rgb;
    };
    const Row rows[] = {
        // The first ten and samples of the rule.
        {0, {0, 0, 0}}, {1, {255, 0, 0}}, {2, {255, 255, 0}}, {5, {0, 0, 255}}, {7, {255, 255, 255}},
        {8, {128, 128, 128}}, {9, {192, 192, 192}}, {10, {255, 0, 0}}, {11, {255, 128, 128}},
        {12, {166, 0, 0}}, {13, {166, 83, 83}}, {20, {255, 64, 0}}, {21, {255, 159, 128}},
        {150, {0, 128, 255}}, {249, {38, 19, 24}},
        // The rows whose halves are rounded down.
        {22, {166, 41, 0}}, {33, {166, 124, 83}}, {42, {166, 124, 0}}, {62, {124, 166, 0}},
        {73, {124, 166, 83}}, {82, {41, 166, 0}}, {102, {0, 166, 41}}, {113, {83, 166, 124}},
        {122, {0, 166, 124}}, {142, {0, 124, 166}}, {153, {83, 124, 166}}, {162, {0, 41, 166}},
        {182, {41, 0, 166}}, {193, {124, 83, 166}}, {202, {124, 0, 166}}, {222, {166, 0, 124}},
        {233, {166, 83, 124}}, {242, {166, 0, 41}},
        // The greys.
        {250, {84, 84, 84}}, {251, {118, 118, 118}}, {252, {152, 152, 152}}, {253, {187, 187, 187}},
        {254, {221, 221, 221}}, {255, {255, 255, 255}},
    };
    for (const Row& row : rows) {
        const Rgb c = aciToRgb(row.index);
        EXPECT_EQ(c, row.rgb) << row.index << ": " << int(c.r) << ", " << int(c.g) << ", " << int(c.b);
    }
    // Indexes of a layer that is off, and past the table.
    EXPECT_EQ(aciToRgb(-1), (Rgb{255, 0, 0}));
    EXPECT_EQ(aciToRgb(300), (Rgb{255, 255, 255}));
}

TEST(DrawingColors, TheNearestIndexIsTheLowestOfTheClosest) {
    struct Row {
        Rgb rgb;
        int index;
    };
    const Row rows[] = {
        {{255, 0, 0}, 1}, {{255, 255, 255}, 7}, {{0, 128, 255}, 150}, {{84, 84, 84}, 250},
        {{250, 5, 3}, 1},
        // Black is no index of its own (0 is by block): the darkest red stands for it.
        {{0, 0, 0}, 18},
    };
    for (const Row& row : rows)
        EXPECT_EQ(nearestAci(row.rgb), row.index);
}

TEST(DrawingColors, AColourIsByLayerByBlockAnIndexOrATrueColour) {
    struct Row {
        Color color;
        Color::Method method;
        int index;
        Rgb rgb;
    };
    const Row rows[] = {
        {Color(), Color::Method::ByLayer, 256, {0, 0, 0}},
        {Color::fromIndex(0), Color::Method::ByBlock, 0, {0, 0, 0}},
        {Color::fromIndex(256), Color::Method::ByLayer, 256, {0, 0, 0}},
        {Color::fromIndex(3), Color::Method::Index, 3, {0, 255, 0}},
        {Color::fromRgb(254, 1, 1), Color::Method::TrueColor, 1, {254, 1, 1}},
        {Color::fromTrueColorValue(0x0080FF), Color::Method::TrueColor, 150, {0, 128, 255}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.color.method(), row.method);
        EXPECT_EQ(row.color.index(), row.index);
        EXPECT_EQ(row.color.rgb(), row.rgb);
    }
    EXPECT_EQ(Color::fromRgb(1, 2, 3).trueColorValue(), 0x010203u);
    for (int bad : {-1, 257, 1000})
        EXPECT_THROW(Color::fromIndex(bad), Error) << bad;
}

TEST(DrawingColors, LineWeightsAreTheListedValuesOrTheirCodes) {
    for (int w : {-3, -2, -1, 0, 5, 25, 211})
        EXPECT_TRUE(lineweight::isValid(w)) << w;
    for (int w : {-4, 1, 26, 212})
        EXPECT_FALSE(lineweight::isValid(w)) << w;
    const std::pair<int, int16_t> nearest[] = {{26, 25}, {-1, -1}, {-5, 0}, {500, 211}, {54, 53}};
    for (const auto& [value, expected] : nearest)
        EXPECT_EQ(lineweight::nearestValid(value), expected) << value;
}

}  // namespace
}  // namespace drawing
