// The folder path preferences: the built-in choices, "Custom" read from the user's file only,
// every key written at every save, and no custom root while the custom path is empty.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "prefs/prefs_store.h"

using zdtest::AppTreeTest;

namespace {

class PathesPrefsTest : public AppTreeTest {};

}  // namespace

TEST_F(PathesPrefsTest, ChoicesCustomFromTheUserAloneAndEveryKeyWritten) {
    Put(Tree("Environ/zdFactoryPrefs.ini"), "[Pathes]\nCustom=/factory/place/\nReplaceIsChecked=FALSE\n");
    PREFS_CreateStore();
    qenPathesPrefsGroup* pathes = gPrefsStore->PathesGroup();
    ASSERT_NE(pathes, nullptr);
    EXPECT_EQ(pathes->GetCustom(), "") << "the factory file's custom path is not read";
    EXPECT_TRUE(pathes->GetNetworkIsChecked());
    EXPECT_TRUE(pathes->GetCustomIsChecked());
    EXPECT_FALSE(pathes->GetReplaceIsChecked()) << "the factory's value";
    EXPECT_EQ(pathes->GetSourceIndex(), 0);
    EXPECT_EQ(pathes->GetDestinationIndex(), 0);
    // Custom on with an empty path: no custom root.
    EXPECT_EQ(FILE_GetCustomRoot(), "");
    EXPECT_EQ(pathes->Save(), 6);
    EXPECT_EQ(pathes->Save(), 6) << "written again although nothing changed";
    pathes->SetCustom(std::string(600, 'x'));
    EXPECT_EQ(pathes->GetCustom().size(), qenPathesPrefsGroup::kMaxPath);
}
