// A dimension renamed together with the equation of its name, and the panels refreshed after.
#include <gtest/gtest.h>

#include <memory>

#include "constraints/equation_record.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/dimension_names.h"
#include "document/entity_test_support.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

class DimensionNames : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        EquationList_MakeCurrent(&list_);
        Palette_ResetRefreshCounts();
    }
    void TearDown() override {
        EquationList_MakeCurrent(nullptr);
        EntityTest::TearDown();
    }
    Equation* Add(const char* name) {
        auto e = std::make_unique<Equation>();
        e->name = name;
        return list_.Append(std::move(e));
    }
    EquationList list_;
};

TEST_F(DimensionNames, TheDimensionAndItsEquationTakeTheNewName) {
    PlainEntity dim(QEN_DIMENSION, 1);
    dim.SetName("D1");
    Equation* other = Add("Depth");
    Equation* equation = Add("d1");  // case ignored
    RenameDimensionInEquations(&dim, "Width", RENAME_FROM_ENTITY_LISTING);
    EXPECT_STREQ(dim.Name, "Width");
    EXPECT_EQ(equation->name, "Width");
    EXPECT_EQ(other->name, "Depth");
    EXPECT_EQ(Palette_RefreshCounts().explorer, 1);
    EXPECT_EQ(Palette_RefreshCounts().equations, 1);
}

TEST_F(DimensionNames, WithoutAMatchingEquationNothingChanges) {
    PlainEntity dim(QEN_DIMENSION, 1);
    dim.SetName("D2");
    Equation* equation = Add("D1");
    RenameDimensionInEquations(&dim, "Width", RENAME_FROM_ENTITY_LISTING);
    EXPECT_STREQ(dim.Name, "D2");
    EXPECT_EQ(equation->name, "D1");
    PlainEntity line(QEN_LINE, 1);
    line.SetName("D1");
    RenameDimensionInEquations(&line, "Width", RENAME_FROM_ENTITY_LISTING);
    EXPECT_EQ(equation->name, "D1");
    EXPECT_EQ(Palette_RefreshCounts().equations, 0);
}

TEST_F(DimensionNames, TheFeatureTreeIsNotRebuiltForItsOwnRename) {
    PlainEntity dim(QEN_DIMENSION, 1);
    dim.SetName("D1");
    Add("D1");
    RenameDimensionInEquations(&dim, "Width", RENAME_FROM_FEATURE_TREE);
    EXPECT_STREQ(dim.Name, "Width");
    EXPECT_EQ(Palette_RefreshCounts().explorer, 0);
    EXPECT_EQ(Palette_RefreshCounts().equations, 1);
    // An over-long name is cut to the equation's field.
    RenameDimensionInEquations(&dim, std::string(300, 'w').c_str(), RENAME_FROM_EDIT_OBJECT);
    EXPECT_EQ(list_.At(0)->name, std::string(254, 'w'));
}

}  // namespace
