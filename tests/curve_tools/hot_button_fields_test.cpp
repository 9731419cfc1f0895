// The HOT Button method's entry bar: typed X, Y, Z make a hot button when the bar is bound to
// none and move the bound one otherwise, each in its own undo step; a field that is not a
// number keeps its coordinate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "curve_tool_fixture.h"
#include "curve_tools/crv_tool_points.h"
#include "entities/hot_button.h"

namespace zdtest {
namespace {

class HotButtonFieldsTest : public CurveToolFixture {
protected:
    static void Type(std::initializer_list<const char*> values) {
        std::vector<char> t(kEntryBarTextSize * kEntryBarFields, '\0');
        int i = 0;
        for (const char* v : values)
            std::strncpy(&t[static_cast<size_t>(i++) * kEntryBarTextSize], v, kEntryBarTextSize - 1);
        HotButton_FieldsChanged(t.data(), nullptr, 0, 0);
    }
    static std::vector<HotButtonClass*> Buttons() {
        std::vector<HotButtonClass*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (auto* b = dynamic_cast<HotButtonClass*>(e->GetEnt()); b && !b->IsDeleted(255))
                out.push_back(b);
        return out;
    }
};

TEST_F(HotButtonFieldsTest, TypedValuesMakeAButtonThenMoveTheBoundOne) {
    EntryBar_SetEntity(nullptr);
    Type({"1.5", "2", "0"});
    ASSERT_EQ(Buttons().size(), 1u);
    HotButtonClass* b = Buttons()[0];
    EXPECT_EQ(TopUndoName(), "Type Hot Button");
    EXPECT_DOUBLE_EQ(b->Pts[0].x, 1.5);
    EXPECT_EQ(EntryBar_GetEntity(1), b);
    EXPECT_STREQ(b->Label, "HOT");

    Type({"4", "two", "1"});
    ASSERT_EQ(Buttons().size(), 1u) << "the bound button moves";
    EXPECT_EQ(TopUndoName(), "Move Hot Button");
    EXPECT_DOUBLE_EQ(b->Pts[0].x, 4.0);
    EXPECT_DOUBLE_EQ(b->Pts[0].y, 2.0) << "a text that is no number keeps the coordinate";
    EXPECT_DOUBLE_EQ(b->Pts[0].z, 1.0);
    Undo_DoUndo(0);
    EXPECT_DOUBLE_EQ(b->Pts[0].x, 1.5);
    Undo_DoUndo(0);
    EXPECT_TRUE(Buttons().empty());

    // Quiet calls (the bar showing its fields) change nothing.
    std::vector<char> t(kEntryBarTextSize * kEntryBarFields, '\0');
    EntryBar_SetEntity(nullptr);
    HotButton_FieldsChanged(t.data(), nullptr, 0, 1);
    EXPECT_TRUE(Buttons().empty());
}

}  // namespace
}  // namespace zdtest
