// Tests of the pen style table as the line style of entities follows it.
#include "drafting/pen_style_table.h"

#include <gtest/gtest.h>

#include "base/ds_line_font.h"

namespace {

class PenStyleTableTest : public ::testing::Test {
protected:
    void SetUp() override { PenStyleTable::Reset(); }
    void TearDown() override { PenStyleTable::Reset(); }
};

TEST_F(PenStyleTableTest, PenStylesAreFollowedWithoutTheirArrows) {
    dsLineFont f;
    f.SetArrowStart(5);
    PenStyleTable::SetStyle(f, 1);  // no table: nothing
    EXPECT_EQ(f.GetStyleIndex(), 0);
    PenStyle style;
    style.color = RGB8(9, 8, 7);
    style.pattern = 4;
    style.scale = 2.5f;
    style.weight = 0.3f;
    PenStyleTable::AddStyle(style);
    PenStyleTable::SetStyle(f, 2);  // beyond the table
    EXPECT_EQ(f.GetStyleIndex(), 0);
    PenStyleTable::SetStyle(f, 1);
    EXPECT_EQ(f.GetStyleIndex(), 1);
    EXPECT_TRUE(f.GetColor().Equals(RGB8(9, 8, 7)));
    EXPECT_EQ(f.GetPattern(), 4);
    EXPECT_EQ(f.GetScale(), 2.5f);
    EXPECT_EQ(f.GetWeight(), 0.3f);
    EXPECT_EQ(f.GetArrowStart(), 5);
}

} // namespace
