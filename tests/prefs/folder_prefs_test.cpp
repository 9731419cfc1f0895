// Tests of the folders that follow the preferences: the custom data folder of the Pathes
// preferences in the roots, the search lists and the first-use copies, and the skin in use.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/folder_search.h"
#include "base/qen_folder.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"

#include <filesystem>
#include <sys/stat.h>

using zdtest::AppTreeTest;
using zdtest::ReadFileBytes;
using Texts = std::vector<std::string>;

namespace {

class FolderPrefsTest : public AppTreeTest {};

} // namespace

TEST_F(FolderPrefsTest, CustomRoot) {
    EXPECT_EQ(FILE_GetCustomRoot(), "");  // no preferences store
    PREFS_CreateStore();
    qenPathesPrefsGroup* pathes = gPrefsStore->PathesGroup();
    pathes->SetCustom(root + "custom/");
    pathes->SetCustomIsChecked(false);
    EXPECT_EQ(FILE_GetCustomRoot(), "");  // switch off
    pathes->SetCustomIsChecked(true);
    EXPECT_EQ(FILE_GetCustomRoot(), root + "custom/Korvane-Dorrin/Modeling V8/");
    pathes->SetCustom(root + "custom");  // no separator is inserted
    EXPECT_EQ(FILE_GetCustomRoot(), root + "customKorvane-Dorrin/Modeling V8/");
    pathes->SetCustom("C:\\Data\\");  // not an absolute path here
    EXPECT_EQ(FILE_GetCustomRoot(), "");
    pathes->SetCustom("/data/../etc/");
    EXPECT_EQ(FILE_GetCustomRoot(), "");
    EXPECT_EQ(log.AtLevel(3).size(), 2u);
}

TEST_F(FolderPrefsTest, NewUserGetsShippedCopyAndFolders) {
    const std::string shipped = "[Units]\nUnitType=4\n";
    Put(Shared("Environ/zdPrefs.ini"), shipped);
    PREFS_CreateStore();
    gPrefsStore->PathesGroup()->SetCustom(root + "custom/");
    gPrefsStore->PathesGroup()->SetCustomIsChecked(true);
    std::string path;
    const char* result = FILE_GetIniFilePath(path, 2, 0);
    EXPECT_EQ(result, path.c_str());
    EXPECT_EQ(path, User("Environ/zdPrefs.ini"));
    EXPECT_EQ(ReadFileBytes(path), shipped);
    EXPECT_TRUE(IsDir(root + "custom/Korvane-Dorrin/Modeling V8/Environ"));
    EXPECT_FALSE(IsDir(Tree("Environ"))) << "the installation is left as it is";
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);  // the copy is writable
}

TEST_F(FolderPrefsTest, SearchListOfALocalizedLayeredFolder) {
    InstallLanguage("Test", zdtest::BuildLanguageFile({"one"}));
    ASSERT_TRUE(IString_LoadTable());
    PREFS_CreateStore();
    gPrefsStore->PathesGroup()->SetCustom(root + "custom/");
    gPrefsStore->PathesGroup()->SetCustomIsChecked(true);
    const std::string custom = root + "custom/Korvane-Dorrin/Modeling V8/";
    FolderDesc desc;
    desc.folderId = 2;
    desc.rootFlags = 15;
    EXPECT_EQ(FILE_FolderSearchList(desc),
              (Texts{User("Environ/Test/"), User("Environ/"), Shared("Environ/Test/"),
                     Shared("Environ/"), custom + "Environ/Test/", custom + "Environ/",
                     Program() + "../Environ/Test/", Program() + "../Environ/"}));
    // The language folder comes before the sub-path in the roots, after it in the tree.
    desc.subPath = "Sub\\";
    desc.rootFlags = kFolderRootShared | kFolderRootTree;
    EXPECT_EQ(FILE_FolderSearchList(desc),
              (Texts{Shared("Environ/Test/Sub/"), Shared("Environ/Sub/"),
                     Program() + "../Environ/Sub/Test/", Program() + "../Environ/Sub/"}));
    // A folder that is not layered lists only the program tree.
    desc.folderId = 4;
    desc.subPath = "";
    desc.rootFlags = 31;
    EXPECT_EQ(FILE_FolderSearchList(desc),
              (Texts{Program() + "../Help/Test/", Program() + "../Help/"}));
    desc.subPath = "../x";
    EXPECT_EQ(FILE_FolderSearchList(desc), Texts{});
}

TEST_F(FolderPrefsTest, SkinFileFallbacks) {
    Put(Tree("Environ/Skins/Blue.ini"), "[Main options]\n");
    PREFS_CreateStore();
    // The icon set "Modern" reads its pictures from the icon folder "Default".
    gPrefsStore->SkinGroup()->SetIconsName("Modern", true);
    std::string blue = "Blue";
    gPrefsStore->SkinGroup()->SetSkinName(blue, true);
    ASSERT_EQ(gPrefsStore->SkinGroup()->GetIconFolderName(), "Default");
    const std::string skins = Program() + "../Environ/Skins/";
    std::string path;
    // Missing in both skins: the base skin's "DE" folder, even though it is missing too.
    FILE_GetSkinFilePath(path, 1, "button.bmp");
    EXPECT_EQ(path, skins + "Default/DE/button.bmp");
    Put(Tree("Environ/Skins/Default/Normal/button.bmp"), "base");
    FILE_GetSkinFilePath(path, 1, "button.bmp");
    EXPECT_EQ(path, skins + "Default/Normal/button.bmp");
    Put(Tree("Environ/Skins/Blue/Normal/button.bmp"), "blue");
    FILE_GetSkinFilePath(path, 1, "button.bmp");
    EXPECT_EQ(path, skins + "Blue/Normal/button.bmp");
    // A user's skin in the user root is found too.
    Put(User("Environ/Skins/Blue/Hilite/button.bmp"), "user");
    FILE_GetSkinFilePath(path, 2, "button.bmp");
    EXPECT_EQ(path, User("Environ/Skins/Blue/Hilite/button.bmp"));
    // Kinds 5 and 6 try the shared folder first, without the skin name.
    Put(Tree("Environ/Skins/cursors/hand.cur"), "c");
    FILE_GetSkinFilePath(path, 6, "hand.cur");
    EXPECT_EQ(path, skins + "cursors/hand.cur");
    FILE_GetSkinFilePath(path, 5, "pic.bmp");
    EXPECT_EQ(path, skins + "Default/DE/pic.bmp");
    // Kinds without a sub-folder.
    Put(Tree("Environ/Skins/Default/logo.bmp"), "l");
    FILE_GetSkinFilePath(path, 7, "logo.bmp");
    EXPECT_EQ(path, skins + "Default/logo.bmp");
    // Names that would leave the skins folder.
    std::string outside = "../../Blue";
    gPrefsStore->SkinGroup()->SetSkinName(outside, true);
    EXPECT_EQ(outside, "None") << "not loaded";
    FILE_GetSkinFilePath(path, 1, "button.bmp");
    EXPECT_EQ(path, skins + "Default/Normal/button.bmp");
    FILE_GetSkinFilePath(path, 1, "../button.bmp");
    EXPECT_EQ(path, "");
}
