// Tests of the product edition table.
#include "base/product_table.h"

#include <gtest/gtest.h>
#include <cstring>

namespace {

// The product table is static and shared by the whole program, so it is emptied before and after
// each test. Without this a product added by one test would still be the current one in the next.
class ProductTableTest : public ::testing::Test {
protected:
    void SetUp() override { ProductTable::Reset(); }
    void TearDown() override { ProductTable::Reset(); }
};

TEST_F(ProductTableTest, AnEmptyTableAnswersNoToEverything) {
    EXPECT_TRUE(ProductTable::IsEmpty());
    EXPECT_FALSE(ProductTable::IsProduct(gThisProduct));
    // On an empty table even the mask 0, which asks for no bit, is answered with false. With a
    // product in the table the same mask gives true.
    EXPECT_FALSE(ProductTable::HasFeature(0));
    EXPECT_FALSE(ProductTable::HasFeatureBit4());
    EXPECT_FALSE(ProductTable::HasFeatureBit512());
    // With a null buffer the getters return the stored text itself, which is null while there is
    // no product.
    EXPECT_EQ(ProductTable::Current().GetName(nullptr, 0), nullptr);
    EXPECT_EQ(ProductTable::Current().GetStem(nullptr, 0), nullptr);
    EXPECT_EQ(ProductTable::Current().GetCode(), 0);
    EXPECT_EQ(ProductTable::Current().GetSecondCode(), -1);
    // Setting bits of an empty table changes nothing and reports success.
    EXPECT_TRUE(ProductTable::SetFeatures(kFeatureHistory));
    EXPECT_FALSE(ProductTable::HasFeatureBit2());
    // Files named before start-up still get this program's extension.
    EXPECT_STREQ(ProductTable::StemOrDefault(), "zd");
}

TEST_F(ProductTableTest, ThisProductAnswersItsFeatureBits) {
    // The product added last becomes the current one, and the static queries answer for it.
    ASSERT_TRUE(ProductTable::Add(gThisProduct));
    EXPECT_TRUE(ProductTable::IsProduct(gThisProduct));
    EXPECT_FALSE(ProductTable::IsProduct(gOtherProduct));
    EXPECT_STREQ(ProductTable::Current().GetName(nullptr, 0), "Zandor");
    EXPECT_STREQ(ProductTable::StemOrDefault(), "zd");
    EXPECT_EQ(ProductTable::Current().GetCode(), 13);
    struct Case {
        uint32_t mask;
        bool expected;
    };
    // Every bit of the mask must be set: 4 | 16 passes, while 4 | 8 fails because 8 is missing.
    // Mask 0 asks for nothing and passes.
    for (const Case& c : {Case{4 | 16, true}, Case{4 | 8, false}, Case{128, true}, Case{512, true},
                          Case{1, false}, Case{2, false}, Case{256, false}, Case{0, true}})
        EXPECT_EQ(ProductTable::HasFeature(c.mask), c.expected) << c.mask;
    EXPECT_FALSE(ProductTable::HasFeatureBit1());
    EXPECT_FALSE(ProductTable::HasFeatureBit2());
    EXPECT_TRUE(ProductTable::HasFeatureBit4());
    EXPECT_FALSE(ProductTable::HasFeatureBit8());
    EXPECT_TRUE(ProductTable::HasFeatureBit128());
    EXPECT_FALSE(ProductTable::HasFeatureBit256());
    EXPECT_TRUE(ProductTable::HasFeatureBit512());
    EXPECT_FALSE(ProductTable::HasOptionA());
    EXPECT_FALSE(ProductTable::HasOptionB());
}

TEST_F(ProductTableTest, FeatureBit2OnAndOffRestoresTheWordAndLeavesTheStaticRecord) {
    ASSERT_TRUE(ProductTable::Add(gThisProduct));
    const uint32_t before = ProductTable::Current().GetFeatures();
    // The switch changes the table's own copy of the record, so the static gThisProduct keeps its
    // feature word.
    ProductTable::SetFeatureBit2(true);
    EXPECT_TRUE(ProductTable::HasFeatureBit2());
    EXPECT_FALSE(gThisProduct.HasFeature(kFeatureHistory));
    ProductTable::SetFeatureBit2(false);
    EXPECT_EQ(ProductTable::Current().GetFeatures(), before);
    EXPECT_EQ(gThisProduct.GetFeatures(), before);
}

TEST_F(ProductTableTest, ASixthAddIsRefusedAndTheFifthStaysCurrent) {
    // The table has five places. Four go to the other product and the fifth to this one, so the
    // current product shows whether the refused sixth Add changed anything.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(ProductTable::Add(gOtherProduct));
    ASSERT_TRUE(ProductTable::Add(gThisProduct));
    EXPECT_FALSE(ProductTable::Add(gOtherProduct));
    EXPECT_TRUE(ProductTable::IsProduct(gThisProduct));
}

TEST_F(ProductTableTest, NameAndStemCopiesAreBoundedAndTerminated) {
    char buffer[4];
    // Filled with 'x' so that a missing terminator would show in the comparisons.
    std::memset(buffer, 'x', sizeof buffer);
    // Four bytes hold three letters of "Zandor" and the terminator.
    EXPECT_STREQ(gThisProduct.GetName(buffer, sizeof buffer), "Zan");
    EXPECT_STREQ(gThisProduct.GetStem(buffer, sizeof buffer), "zd");
    ProductRecord r;
    r.Init("Name", "st", 7, 3);
    // 6 sets the bits 2 and 4 together, and clearing 2 leaves 4.
    r.SetFeature(6);
    r.ClearFeature(2);
    EXPECT_EQ(r.GetFeatures(), 4u);
    // A second Init on the same record sets the feature word back to 0.
    r.Init("Name", "st", 7, 3);
    EXPECT_EQ(r.GetFeatures(), 0u);
    EXPECT_EQ(r.GetSecondCode(), 3);
}

}  // namespace
