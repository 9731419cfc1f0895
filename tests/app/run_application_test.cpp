// Tests of the run function's start-up: the string-table step and the shipped language and
// preferences.
#include "app/run_application.h"

#include "base/app_tree_fixture.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/unit_events.h"

#include <filesystem>

using zdtest::AppTreeTest;

namespace {

class RunApplicationTest : public AppTreeTest {};

TEST_F(RunApplicationTest, RunEndsWhenTheStringsFileCannotBeLoaded) {
    Put(Tree("Strings/win/Strings_English USA.lng"), std::string("\0\0\0\1\0\0\0\x7F", 8));
    const int rc = RunApplication(0, nullptr);
    EXPECT_NE(rc, 0);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Unable to load 'strings' file.");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Installation problem!");
    EXPECT_EQ(gIString, nullptr);
}

TEST_F(RunApplicationTest, RunLoadsTheShippedLanguageAndPreferences) {
    const std::string master =
        std::string(ZD_SOURCE_DIR) + "/data/Strings/win/Master_Strings_English USA";
    std::filesystem::create_directories(Tree("Strings/win"));
    ASSERT_TRUE(IString_CompileFile(master, Tree("Strings/win/Strings_English USA.lng"),
                                    root + "report")
                    .compiled);
    Put(Tree("Environ/zdFactoryPrefs.ini"), "[Units]\nUnitType=4\n");
    // The run installs its own listeners of the lower layers and gives back those it found.
    UnitEvents before;
    UnitEvents_Install(&before);
    EXPECT_EQ(RunApplication(0, nullptr), 0);
    EXPECT_EQ(UnitEvents_Install(nullptr), &before);
    EXPECT_TRUE(MSGBOX_Questions().empty());
    EXPECT_EQ(gIString, nullptr);  // unloaded at the end of the run
    EXPECT_TRUE(IsDir(User("Environ")));
    LogManager::Reset();
}

} // namespace
