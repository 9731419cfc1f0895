// The handles of a drawing view's frame: corners before the middles of the sides, those before
// the sides anywhere along them, within 3 pixels.
#include <gtest/gtest.h>

#include "drafting/aux_view_class.h"

namespace {

TEST(FrameHandles, CornersWinOverSidesAndTheToleranceIsThreePixels) {
    // The frame from (100, 50) to (300, 150); its middles at x 200 and y 100.
    struct Case {
        int16_t x, y, code;
    };
    const Case cases[] = {
        {98, 48, 1},    // 2 pixels outside the top-left corner
        {100, 50, 1},   // on the corner, which lies on two sides
        {300, 50, 2},   {300, 150, 3}, {100, 150, 4},
        {201, 52, 5},   {298, 100, 6}, {200, 150, 7}, {103, 99, 8},
        {100, 70, 12},  // the left side away from its middle
        {302, 130, 10}, // the right side away from its middle
        {150, 47, 9},   {260, 153, 11},
        {200, 100, 0},  // the middle of the frame
        {104, 70, 0},   // 4 pixels inside the left side
        {96, 70, 0},    // 4 pixels outside it
        {150, 154, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameHandleAt(100, 50, 300, 150, c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST(FrameHandles, AViewWithoutItsOwnViewHasNoHandles) {
    AuxViewClass view;
    EXPECT_EQ(view.HandleAt(0, 0), 0);
}

}  // namespace
