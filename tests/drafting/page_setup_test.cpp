// Tests of the window page set-up's sheet size at a scale and of copies of the record.
#include "drafting/page_setup_record.h"

#include <gtest/gtest.h>

namespace {

// Checks that a page's size is its sheet size divided by a scale, and that copying the set-up
// record keeps its fields.
TEST(PageSetup, SheetSizeAtAScale) {
    WindowPageSetup page;  // sheet -10.5 x -8: automatic sizes
    EXPECT_TRUE(page.IsSheetWidthAutomatic());
    const struct {
        double recordScale, given, used, width, height;
    } cases[] = {{1, 2, 2, 5.25, 4}, {4, 0, 4, 2.625, 2}, {0.5, -3, 0.5, 21, 16}};
    // A given scale above zero is used, so 10.5 x 8 at 2 gives 5.25 x 4. For 0 or -3 the record's
    // own scale is used, and the call returns the one it took.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        page.SetScale(c.recordScale);
        double w = 0, h = 0;
        EXPECT_EQ(page.GetPageSize(&w, &h, c.given), c.used);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
    page.SetSheetWidth(12);
    EXPECT_FALSE(page.IsSheetWidthAutomatic());
    // The minus sign marks an automatic size; passing true gives the size without it.
    EXPECT_EQ(page.GetSheetHeight(false), -8);
    EXPECT_EQ(page.GetSheetHeight(true), 8);
}

TEST(PageSetup, ACopyKeepsEveryField) {
    WindowPageSetup page;
    page.flags[0] = 0;
    page.flags[4] = 0;
    page.switches[0] = 1;
    page.SetOrientation(1);
    page.overlap = 0.25;
    const WindowPageSetup copy = page;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy.flags[i], page.flags[i]) << i;
    EXPECT_TRUE(copy.ShowPages());
    EXPECT_EQ(copy.GetOrientation(), 1);
    EXPECT_EQ(copy.overlap, 0.25);
}

}  // namespace
