// The Last Tools Options store: the preference decides between the file and the defaults,
// loading truncates and keeps low bits, saving writes exact integers and locale-free reals.
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include "base/app_tree_fixture.h"
#include "curves/tool_opts.h"
#include "prefs/prefs_store.h"

namespace zdtest {
namespace {

// The options are global variables that outlive a test, so they are set to their defaults both
// before and after each one.
class ToolOptsTest : public AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        ToolOpts_SetDefaults();
        PREFS_CreateStore();
        // With 1 as the last argument this is the file of the tool options; the start-up test
        // passes 0 for the one with the preferences.
        FILE_GetIniFilePath(path, 2, 1);
        ASSERT_FALSE(path.empty());
        // An output stream does not create missing folders; without this the writes would fail
        // silently.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    }
    void TearDown() override {
        ToolOpts_SetDefaults();
        AppTreeTest::TearDown();
    }
    // Replaces the whole file, so keys of an earlier call are gone. The temporary stream closes at
    // the end of the statement, which puts the text on disk before anything loads it.
    void WriteSection(const std::string& lines) {
        ResetIniFileDocuments();
        std::ofstream(path) << "[Last Tools Options]\n" << lines;
    }
    std::string FileText() {
        ResetIniFileDocuments();
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        // Dropping carriage returns lets the tests compare with plain line feeds.
        std::erase(text, '\r');
        return text;
    }
    std::string path;
};

TEST_F(ToolOptsTest, TheTableHoldsSixtySixKeysInOrderWithTheirDefaults) {
    EXPECT_STREQ(ToolOpts_KeyName(0), "gPolySmartType");
    EXPECT_STREQ(ToolOpts_KeyName(65), "LastStretchSelected");
    EXPECT_EQ(ToolOpts_KeyName(66), nullptr);
    EXPECT_EQ(ToolOpts_FindKey("LastBlockSelect"), 46);
    EXPECT_EQ(ToolOpts_Default(ToolOpts_FindKey("LastBlockSelect")), 2.0);
    EXPECT_EQ(ToolOpts_Default(ToolOpts_FindKey("projectOption")), 4.0);
    for (int i = 0; i < kToolOptsCount; ++i)
        EXPECT_EQ(ToolOpts_Value(i), ToolOpts_Default(i)) << ToolOpts_KeyName(i);
}

TEST_F(ToolOptsTest, LoadingTruncatesKeepsLowBitsAndDefaultsMissingKeys) {
    // One line for each rule: 2.7 loses its fraction, -1 wraps to 255 in a byte but stays -1 in a
    // signed option, and 70000 keeps its low 16 bits, 70000 - 65536 = 4464.
    WriteSection("LastBlockSelect=2.7\nLastPointSelect=-1\nlinearArrayType=-1\n"
                 "gCopyType=1234567\ngMirrorMode=1.1\ngFilletType=70000\nLastConeSelect=abc\n");
    ToolOpts_Load();
    EXPECT_EQ(gLastBlockSelect, 2);
    EXPECT_EQ(gLastPointSelect, 255) << "-1 into a byte, no range check";
    EXPECT_EQ(gLinearArrayType, -1);
    EXPECT_EQ(gCopyType, 1234567);
    EXPECT_DOUBLE_EQ(gMirrorMode, 1.1);
    EXPECT_EQ(gFilletType, 70000 & 0xFFFF);
    EXPECT_EQ(gLastConeSelect, 2) << "text that does not evaluate gives the default";
    EXPECT_EQ(gLastCylinderSelect, 1) << "a missing key gives its default";
    EXPECT_EQ(gLastRibSelect, 3);
}

// The store's start-up and shut-down reach the options through what the program installs:
// with "Save Last Tool's Option" off the defaults are set whatever the file holds and nothing
// is written; on, the file is read.
TEST_F(ToolOptsTest, StartUpWithThePreferenceOffSetsTheDefaultsWhateverTheFileHolds) {
    // From here on, creating and destroying the store loads and saves the options. The previous
    // installation is kept and put back at the end for later tests.
    PrefsToolOptions* before = PREFS_InstallToolOptions(&ToolOpts_ForPrefs());
    std::string prefs;
    FILE_GetIniFilePath(prefs, 2, 0);
    auto writePrefs = [&](const char* on) {
        ResetIniFileDocuments();
        std::ofstream(prefs) << "[General]\nSave Last Tool's Option=" << on << "\n";
    };
    // The store made in SetUp goes first, so that its shut-down cannot write over the files
    // prepared below.
    PREFS_DestroyStore();
    WriteSection("LastBlockSelect=0\ngCopyType=5\n");
    writePrefs("FALSE");
    // Neither the default 2 nor the 0 in the file, so the value afterwards tells which of them was
    // applied.
    gLastBlockSelect = 1;
    PREFS_CreateStore();
    for (int i = 0; i < kToolOptsCount; ++i)
        EXPECT_EQ(ToolOpts_Value(i), ToolOpts_Default(i)) << ToolOpts_KeyName(i);
    gLastBlockSelect = 0;
    PREFS_DestroyStore();
    // A save would write many more keys than these two, so the unchanged text shows that none took
    // place.
    EXPECT_EQ(FileText(), "[Last Tools Options]\nLastBlockSelect=0\ngCopyType=5\n")
        << "nothing is saved with the preference off";
    writePrefs("TRUE");
    PREFS_CreateStore();
    EXPECT_EQ(gLastBlockSelect, 0);
    EXPECT_EQ(gCopyType, 5);
    PREFS_InstallToolOptions(before);
}

TEST_F(ToolOptsTest, SavingWritesExactIntegersAndRealsWithSixDigitsInAnyLocale) {
    // Copied into a string because the next setlocale call may overwrite the text the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the locale is missing, the call returns null and changes nothing, and the test goes on in
    // the current one. German has a decimal comma, which would turn 1.1 into "1,1".
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    gMirrorMode = 1.1;
    // Rounded to six digits in the file, so it does not come back exactly and is left out of the
    // comparison after reloading.
    gSlopeMethod = 2.0 / 3.0;
    // Seven digits: written with the six digits of the reals it would lose its last one.
    gCopyType = 1234567;
    gLastPointSelect = 255;
    gLinearArrayType = -1;
    gChamferType = 65535;
    ToolOpts_Save();
    std::setlocale(LC_ALL, previous.c_str());
    const std::string text = FileText();
    EXPECT_NE(text.find("gMirrorMode=1.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("SlopeMethod=0.666667\n"), std::string::npos);
    EXPECT_NE(text.find("gCopyType=1234567\n"), std::string::npos);
    EXPECT_NE(text.find("LastPointSelect=255\n"), std::string::npos);
    EXPECT_NE(text.find("linearArrayType=-1\n"), std::string::npos);
    EXPECT_NE(text.find("gChamferType=65535\n"), std::string::npos);
    // Every value comes back as it went out.
    ToolOpts_SetDefaults();
    // The defaults were set just before, so the saved values have to come from the file and not
    // from memory.
    ToolOpts_Load();
    EXPECT_EQ(gCopyType, 1234567);
    EXPECT_DOUBLE_EQ(gMirrorMode, 1.1);
    EXPECT_EQ(gLastPointSelect, 255);
    EXPECT_EQ(gLinearArrayType, -1);
    EXPECT_EQ(gChamferType, 65535);
    if (!german)
        RecordProperty("locale", "de_DE.UTF-8 missing: only the C locale was checked");
}

}  // namespace
}  // namespace zdtest
