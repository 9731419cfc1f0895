// Tests of the pen style table as the line style of entities follows it.
#include "drafting/pen_style_table.h"

#include <gtest/gtest.h>

#include "base/ds_line_font.h"

namespace {

// Checks how pens follow the numbered styles of the pen style table and how user styles are
// edited, saved and read back. The table is static and shared, with the built-in styles first and
// the user styles behind them, numbered from 1 throughout. A pen holds a style number and its own
// copy of the values, so rebuilding the table also has to update the pens that follow it. The
// first fixture needs only the table; the second adds a document, preferences and a selection.
class PenStyleTableTest : public ::testing::Test {
protected:
    void SetUp() override { PenStyleTable::Reset(); }
    void TearDown() override { PenStyleTable::Reset(); }
};

TEST_F(PenStyleTableTest, PenStylesAreFollowedWithoutTheirArrows) {
    dsLineFont f;
    f.SetArrowStart(5);
    // The table is empty, so even number 1 is out of range. The pen must keep style 0, which is to
    // follow none.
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
    // The style's colour, pattern, scale and weight are copied into the pen with its number. The
    // arrow start of 5 set at the beginning has to outlast this, since arrows belong to the pen.
    PenStyleTable::SetStyle(f, 1);
    EXPECT_EQ(f.GetStyleIndex(), 1);
    EXPECT_TRUE(f.GetColor().Equals(RGB8(9, 8, 7)));
    EXPECT_EQ(f.GetPattern(), 4);
    EXPECT_EQ(f.GetScale(), 2.5f);
    EXPECT_EQ(f.GetWeight(), 0.3f);
    EXPECT_EQ(f.GetArrowStart(), 5);
}

} // namespace

#include <cctype>
#include <cmath>
#include <string>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/entity_test_support.h"
#include "document/selection/select_set.h"
#include "prefs/prefs_store.h"

namespace {

class PenStyleDocTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        PenStyleTable::Reset();
    }
    void TearDown() override {
        PenStyleTable::Reset();
        // The unit is a preference that a test here changes, so it is put back while the store
        // still exists, before the base class takes its part down.
        if (gPrefsStore)
            gPrefsStore->UnitGroup()->SetUnitType(1);
        EntityTest::TearDown();
    }
    zdtest::TempDir dir_;
};

TEST_F(PenStyleDocTest, BuiltInWidthsAreRoundInTheDocumentUnit) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    PenStyleTable::InitDefaults();
    ASSERT_EQ(PenStyleTable::CountBuiltIn(), 9);
    EXPECT_EQ(PenStyleTable::CountUser(), 0);
    // Built-in widths are round in the document's unit but held in inches: 0.7 mm is 0.7 / 25.4,
    // about 0.0276. They are stored as negative numbers.
    EXPECT_FLOAT_EQ(PenStyleTable::GetStyle(2)->weight, static_cast<float>(-0.7 / 25.4));
    EXPECT_EQ(PenStyleTable::GetStyle(3)->pattern, 7);
    EXPECT_TRUE(PenStyleTable::GetStyle(9)->color.Equals(RGB8(255, 0, 255)));
    // An entity and the default pen that follow style 2, and a selection.
    auto* line = new zdtest::PlainEntity();
    DocEntities()->Add(line);
    // The pen now carries style number 2 and the millimetre width; both it and the default pen
    // should change when the table is built again.
    PenStyleTable::SetStyle(line->Header.lineStyle, 2);
    PenStyleTable::SetStyle(gEntityDefaults.pen, 2);
    gSelect->SelectEntity(line, 0, 1, 0);
    ASSERT_EQ(gSelect->GetCount(), 1);
    gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
    // Building again in inches gives style 2 the width 0.02 and passes it on to the pens that
    // follow the style; their style number stays.
    PenStyleTable::InitDefaults();
    EXPECT_FLOAT_EQ(PenStyleTable::GetStyle(2)->weight, -0.02f);
    EXPECT_FLOAT_EQ(line->Header.lineStyle.GetWeight(), -0.02f) << "the pen following it";
    EXPECT_EQ(line->Header.lineStyle.GetStyleIndex(), 2);
    EXPECT_FLOAT_EQ(gEntityDefaults.pen.GetWeight(), -0.02f);
    EXPECT_EQ(gSelect->GetCount(), 0) << "the selection is emptied";
}

TEST_F(PenStyleDocTest, UserStylesComeBackFromTheirFile) {
    PenStyleTable::InitDefaults();
    ASSERT_TRUE(PenStyleTable::AddStyle("Thin blue", RGB8(12, 34, 56), -0.005f, 3, 0.75f));
    PenStyle arrows;
    arrows.name = "Arrowed";
    arrows.arrowStart = 2;
    arrows.arrowEnd = 5;
    arrows.arrowLength = 0.125f;
    arrows.arrowWidth = 0.0625f;
    // This overload returns the number of the new style: nine built-in ones, "Thin blue" as 10 and
    // this one as 11.
    ASSERT_EQ(PenStyleTable::AddStyle(arrows), 11);
    const std::string path = dir_.file("PenStyles.ini");
    PenStyleTable::SaveUserStyles(path);
    // Drops the ini documents kept in memory, so that the load below has to take the styles from
    // the file on disk.
    ResetIniFileDocuments();
    PenStyleTable::Reset();
    PenStyleTable::InitDefaults();
    PenStyleTable::LoadUserStyles(path);
    ASSERT_EQ(PenStyleTable::CountUser(), 2);
    const PenStyle* a = PenStyleTable::GetStyle(10);
    EXPECT_EQ(a->name, "Thin blue");
    EXPECT_TRUE(a->color.Equals(RGB8(12, 34, 56)));
    // Exact equality on purpose: -0.005 has no exact binary form, so the file must carry enough
    // digits to give back the same float.
    EXPECT_EQ(a->weight, -0.005f);
    EXPECT_EQ(a->pattern, 3);
    EXPECT_EQ(a->scale, 0.75f);
    const PenStyle* b = PenStyleTable::GetStyle(11);
    EXPECT_EQ(b->arrowStart, 2);
    EXPECT_EQ(b->arrowEnd, 5);
    EXPECT_EQ(b->arrowLength, 0.125f);
    EXPECT_EQ(b->arrowWidth, 0.0625f);
    // Saving again with one style fewer leaves no trace of the other in the file.
    ASSERT_TRUE(PenStyleTable::RemoveStyle(1));
    PenStyleTable::SaveUserStyles(path);
    ResetIniFileDocuments();
    PenStyleTable::Reset();
    // The built-in styles are left out this time, so the count is that of the file alone and
    // "Arrowed" becomes number 1.
    PenStyleTable::LoadUserStyles(path);
    ASSERT_EQ(PenStyleTable::GetCount(), 1);
    EXPECT_EQ(PenStyleTable::GetStyle(1)->name, "Arrowed");
    EXPECT_EQ(zdtest::ReadFileBytes(path).find("Thin blue"), std::string::npos);
    // A missing file gives no user styles.
    PenStyleTable::Reset();
    PenStyleTable::LoadUserStyles(dir_.file("missing.ini"));
    EXPECT_EQ(PenStyleTable::GetCount(), 0);
}

TEST_F(PenStyleDocTest, LookupsEditsAndTheSizeOfTheTable) {
    PenStyleTable::InitDefaults();
    const std::string second = PenStyleTable::GetStyle(2)->name;
    std::string shouted = second;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(PenStyleTable::FindByName(shouted.c_str()), 2) << "letter case does not count";
    EXPECT_EQ(PenStyleTable::FindByName(""), 0);
    EXPECT_EQ(PenStyleTable::FindByName(nullptr), 0);
    const PenStyle* red = PenStyleTable::GetStyle(3);
    EXPECT_EQ(PenStyleTable::Find(red->color, red->weight, red->pattern, red->scale), 3);
    // A difference of one part in ten thousand is enough to miss. A tolerance here would let a pen
    // of nearly the same width pass as the style.
    EXPECT_EQ(PenStyleTable::Find(red->color, red->weight * 1.0001f, red->pattern, red->scale), 0)
        << "weights compare exactly";
    // Editing a user style keeps its arrowheads; a style that is not there refuses.
    PenStyle user;
    user.name = "Mine";
    user.arrowStart = 4;
    PenStyleTable::AddStyle(user);
    // Clears the mark, so that finding it set below shows that the edit itself marked the
    // document.
    SetDocumentModified(false);
    // The first user style is number 10 in the whole table. Its name of 80 characters is cut to
    // 63, and the arrow start, which this call does not take, stays 4.
    EXPECT_TRUE(PenStyleTable::SetStyle(1, std::string(80, 'n').c_str(), RGB8(1, 2, 3), -0.01f, 2, 2.0f));
    EXPECT_EQ(PenStyleTable::GetStyle(10)->name.size(), 63u);
    EXPECT_EQ(PenStyleTable::GetStyle(10)->arrowStart, 4);
    EXPECT_TRUE(gDocument->modified);
    // There is just one user style, so 2 lies beyond the list, and the 0 below lies before it.
    EXPECT_FALSE(PenStyleTable::SetStyle(2, "x", RGB8(), 0, 0, 1));
    EXPECT_FALSE(PenStyleTable::RemoveStyle(0));
    // A pen names its style in a byte: the table stops at 255.
    while (PenStyleTable::GetCount() < PenStyleTable::kMaxStyles)
        ASSERT_TRUE(PenStyleTable::AddStyle("more", RGB8(), -0.01f, 0, 1.0f));
    // The refusal must leave the table as it was, still at 255 styles.
    EXPECT_FALSE(PenStyleTable::AddStyle("one too many", RGB8(), -0.01f, 0, 1.0f));
    EXPECT_EQ(PenStyleTable::GetCount(), 255);
}

}  // namespace
