// Tests of the case-insensitive name order of the program's names.
#include "base/name_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NameOrder, CaseInsensitiveOverTheFirst255Bytes) {
    // A writable array, because NameToUpper changes the text in place.
    char text[] = "abc-Xyz_1";
    NameToUpper(text);
    EXPECT_STREQ(text, "ABC-XYZ_1");
    // Null is accepted and ignored.
    NameToUpper(nullptr);
    EXPECT_EQ(NameCompareNoCase("Layouts", "LAYOUTS"), 0);
    EXPECT_LT(NameCompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(NameCompareNoCase("b", "A"), 0);
    // A null name sorts before a real one.
    EXPECT_LT(NameCompareNoCase(nullptr, "a"), 0);
    EXPECT_EQ(CompareNamesNoCase(std::string("x"), std::string("X")), 0);
    // Only the first 255 characters take part.
    EXPECT_EQ(CompareNamesNoCase(std::string(255, 'a') + "x", std::string(255, 'A') + "y"), 0);
    EXPECT_TRUE(NameLessNoCase("apple", "Banana"));
    EXPECT_FALSE(NameGreaterNoCase("apple", "Banana"));
    EXPECT_TRUE(StringGreaterNoCase("zeta", "ALPHA"));
    // Names that differ only in case are not less than each other, as the strict order needed for
    // sorting demands.
    EXPECT_FALSE(StringLessNoCase("same", "SAME"));
}

} // namespace
