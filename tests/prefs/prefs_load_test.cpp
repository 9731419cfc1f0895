// Preferences read from the factory file and then the user's file.
#include "base/ini_file.h"
#include "common/test_support.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

namespace {

// Runs each test against a new global store, which is made with no test files in place and then
// told by Load which factory and user file to read from a temporary folder. TearDown destroys the
// store before it resets the ini documents, so the next test starts with neither.
class PrefsLoadTest : public ::testing::Test {
protected:
    void SetUp() override { PREFS_CreateStore(); }
    void TearDown() override {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
    }
    zdtest::TempDir dir_;
};

TEST_F(PrefsLoadTest, UserValuesOverFactoryValuesOverBuiltInDefaults) {
    std::string factory = dir_.file("zdFactoryPrefs.ini");
    std::string user = dir_.file("zdPrefs.ini");
    // DisplayDecimalDigits stands in both files (5 and 2) and must come out as 2. UnitType stands
    // only here, so its 3 must survive the user file, and DisplayDecimalAngles stands in neither.
    zdtest::WriteFileBytes(factory, "[Units]\r\nUnitType=3\r\nDisplayDecimalDigits=5\r\n"
                                    "[Localization]\r\nCommaAsDecimal=TRUE\r\n"
                                    "[Skins]\r\nSkinName=Blue\r\n");
    zdtest::WriteFileBytes(user, "[Units]\r\nDisplayDecimalDigits=2\r\n"
                                 "[Pathes]\r\nCustom=/data/cad\r\nCustomIsChecked=true\r\n");
    gPrefsStore->Load(factory, user);

    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 3);              // factory
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetDisplayDecimalDigits(), 2);  // user
    EXPECT_FALSE(gPrefsStore->UnitGroup()->GetDisplayDecimalAngles());  // built in
    EXPECT_EQ(gPrefsStore->LocalGroup()->GetCommaAsDecimal(), 1);
    EXPECT_EQ(gPrefsStore->PathesGroup()->GetCustom(), "/data/cad");
    EXPECT_TRUE(gPrefsStore->PathesGroup()->GetCustomIsChecked());
    EXPECT_EQ(gPrefsStore->SkinGroup()->GetSkinName(), "Blue");
}

TEST_F(PrefsLoadTest, MissingOrDamagedFilesKeepDefaultsAndAreNotRewritten) {
    std::string user = dir_.file("zdPrefs.ini");
    const std::string damaged = "[Units]\r\nDisplayDecimalDigits=4\r\nbroken line\r\nUnitType=9\r\n";
    zdtest::WriteFileBytes(user, damaged);
    // The missing factory file is no error: Load goes on to the user file, whose bytes must stay
    // the same afterwards.
    gPrefsStore->Load(dir_.file("missing.ini"), user);
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetDisplayDecimalDigits(), 4);  // before the bad line
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 1);              // after it: default
    EXPECT_EQ(zdtest::ReadFileBytes(user), damaged);
}

} // namespace
