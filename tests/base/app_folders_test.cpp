// Tests of the folder and settings-file tables, the roots and the resolver: first-use copies,
// merges of shipped sections, language sub-folders, shared files and refused names.
#include "base/app_folders.h"

#include "base/app_tree_fixture.h"
#include "base/current_language.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

using zdtest::AppTreeTest;
using zdtest::ReadFileBytes;
using Texts = std::vector<std::string>;

namespace {

// Runs every test on a new temporary tree in which only tree/bin exists at first. The user and
// shared roots are set as paths but not created, so a test can tell from a folder's presence
// whether a call made it. The tests drive the resolver with numeric folder and file ids, then
// compare the path it returns with the files on disk and the assertions caught in the log.
class AppFoldersTest : public AppTreeTest {};

// Both ends are included. Callers pass -3 to 40, wider than the tables on both sides, so the
// predicate is also asked about ids that have no entry and must answer false for them.
std::vector<int> IdsWhere(int from, int to, bool (*test)(int16_t)) {
    std::vector<int> ids;
    for (int id = from; id <= to; ++id)
        if (test(static_cast<int16_t>(id)))
            ids.push_back(id);
    return ids;
}

} // namespace

// ---- tables ------------------------------------------------------------------------------------

TEST_F(AppFoldersTest, FileTableNamesAndPerUserIds) {
    EXPECT_STREQ(FILE_GetIniFileName(0), "zdPrefs.ini");
    EXPECT_STREQ(FILE_GetIniFileName(2), "zdFactoryPrefs.ini");
    EXPECT_STREQ(FILE_GetIniFileName(19), "Strings.ini");
    EXPECT_STREQ(FILE_GetIniFileName(30), "StrSysIds.ini");
    EXPECT_STREQ(FILE_GetIniFileName(33), "TicketSupport.ini");
    // The exact list also proves that -3 to -1 and 34 to 40 are not per-user files.
    EXPECT_EQ(IdsWhere(-3, 40, FILE_IsUserFile),
              (std::vector<int>{0, 1, 3, 5, 7, 10, 12, 14, 15, 16, 17, 19, 21, 22, 23, 25, 28, 32,
                                33}));
    // Checked before the bad lookups below: the predicates above met invalid ids without
    // asserting, so the two texts expected at the end come from the name lookups alone. Id 33 is
    // the last valid one and 34 the first refused.
    EXPECT_TRUE(Assertions().empty());
    EXPECT_EQ(FILE_GetIniFileName(34), nullptr);
    EXPECT_EQ(FILE_GetIniFileName(-1), nullptr);
    EXPECT_EQ(Assertions(), (Texts{"FILE_GetIniFileName, !IS_VALID_FILEID (FileID)",
                                   "FILE_GetIniFileName, !IS_VALID_FILEID (FileID)"}));
}

TEST_F(AppFoldersTest, FolderTableFlags) {
    // Folder 4 is in this list but not in the layered one, while 1, 2, 26 and 32 are in both. The
    // language test further down relies on that difference.
    EXPECT_EQ(IdsWhere(-3, 40, FILE_IsLocalizedFolder), (std::vector<int>{1, 2, 4, 19, 26, 32}));
    EXPECT_EQ(IdsWhere(-3, 40, FILE_IsLayeredFolder),
              (std::vector<int>{1, 2, 9, 10, 11, 12, 13, 14, 15, 16, 26, 27, 29, 30, 32}));
    EXPECT_STREQ(_QueryFolderSubPath(11), "ZidudErarez/Materials/");
    EXPECT_STREQ(_QueryFolderSubPath(32), "Environ+/");
    // The ids -1 and -2 have no sub-path but are accepted quietly. Only 33, the first id past the
    // table, posts an assertion, which is why the log is checked between the two groups.
    EXPECT_STREQ(_QueryFolderSubPath(-1), "");
    EXPECT_STREQ(_QueryFolderSubPath(-2), "");
    EXPECT_TRUE(Assertions().empty());
    EXPECT_STREQ(_QueryFolderSubPath(33), "");
    EXPECT_EQ(Assertions(), Texts{"_QueryFolderSubPath() - invalid FolderId"});
}

TEST_F(AppFoldersTest, ProgramTreeFolders) {
    const std::string p = Program();
    // Paths are compared as text. The "../" after the program folder stays in the result and is
    // not folded away, so tree/Strings is reported as tree/bin/../Strings/.
    EXPECT_EQ(_QueryAppFolderPath(9), p + "../Strings/");
    EXPECT_EQ(_QueryAppFolderPath(5), p);
    EXPECT_EQ(_QueryAppFolderPath(28), p + "../");
    EXPECT_EQ(_QueryAppFolderPath(27), p + "../Environ/Skins/");
    // -1 stands for the program folder itself and gives the same path as folder 5.
    EXPECT_EQ(_QueryAppFolderPath(-1), p);
    EXPECT_TRUE(Assertions().empty());
    // The other platform's system folder has no counterpart: empty, one assertion.
    EXPECT_EQ(_QueryAppFolderPath(-2), "");
    EXPECT_EQ(Assertions().size(), 1u);
    EXPECT_EQ(_QueryAppFolderPath(33), "");
    EXPECT_EQ(Assertions().back(), "_QueryAppFolderPath() - invalid FolderId");
}

// ---- roots -------------------------------------------------------------------------------------

TEST_F(AppFoldersTest, RootsAndFixedPaths) {
    EXPECT_EQ(FILE_GetMakerSubPath(), "Korvane-Dorrin/Modeling V8/");
    EXPECT_EQ(FILE_GetUserRoot(), User());
    EXPECT_EQ(FILE_GetSharedRoot(), Shared());
    // Joins the given root with the sub-path from the folder table. Nothing has to exist on disk
    // for this.
    EXPECT_EQ(FILE_RootFolderPath(User(), 12), User("ZidudErarez/Textures/"));
    EXPECT_EQ(FILE_GetTempFolder(), User("temp/"));
    EXPECT_FALSE(IsDir(User("temp")));  // not created by FILE_GetTempFolder
    std::string path;
    // Asking for a file path creates the folder, unlike asking for the folder above. The path
    // variable is replaced, not appended to.
    FILE_GetTempFilePath(path, "x.log");
    EXPECT_EQ(path, User("temp/x.log"));
    EXPECT_TRUE(IsDir(User("temp")));
    // An empty name gives the folder itself with its closing slash, and the folder is still
    // created.
    FILE_GetBackupFilePath(path, "");
    EXPECT_EQ(path, User("Backup/"));
    EXPECT_TRUE(IsDir(User("Backup")));
    FILE_GetInstallIniPath(path);
    EXPECT_EQ(path, Shared("installinit.ini"));
    EXPECT_FALSE(IsDir(Shared()));  // nothing created
    EXPECT_EQ(FILE_GetJournalDemosFolder(), Program() + "../JournalDemos/");
    // Moves the program folder after the first query. The second query must still return the
    // earlier answer, so the order of these lines matters.
    WINF_SetProgramDir(root + "elsewhere/");
    EXPECT_EQ(FILE_GetJournalDemosFolder(), Program() + "../JournalDemos/");  // kept

    // Without overrides the roots come from the data folders of the system layer.
    FILE_SetUserRoot("");
    FILE_SetSharedRoot("");
    // The system data folder set in SetUp, followed by the maker sub-path checked at the top of
    // this test.
    EXPECT_EQ(FILE_GetUserRoot(), root + "xdg-user/Korvane-Dorrin/Modeling V8/");
    EXPECT_EQ(FILE_GetSharedRoot(), root + "xdg-shared/Korvane-Dorrin/Modeling V8/");
}

TEST_F(AppFoldersTest, FormatVersion) {
    EXPECT_EQ(GetFileFormatVersion(), 9);
    // Returns the version just set, not the one it replaces, which was 9.
    EXPECT_EQ(SetFileFormatVersion(7), 7);
    EXPECT_EQ(GetFileFormatVersion(), 7);
    FILE_ResetFolderState();
    EXPECT_EQ(GetFileFormatVersion(), 9);
}

// ---- the resolver ------------------------------------------------------------------------------

TEST_F(AppFoldersTest, ShippedSectionsAreMergedKeepingTheUsersValues) {
    Put(Tree("Environ/zdPrefs.ini"), "[Units]\nUnitType=1\nDisplayDecimalDigits=3\n");
    std::string path;
    // The arguments are folder 2 and file id 0. There is no user copy yet, so this first call
    // creates it from the shipped file.
    FILE_GetIniFilePath(path, 2, 0);
    ASSERT_EQ(path, User("Environ/zdPrefs.ini"));
    // Drops the parsed documents before the file is replaced directly on disk, so that the next
    // merge works from the new bytes and not from values read earlier.
    ResetIniFileDocuments();
    Put(path, "[Units]\nUnitType=4\n");

    // Nothing new in the shipped copy beyond a key: the key is added, the user's value kept.
    Put(Tree("Environ/zdPrefs.ini"),
        "[Units]\nUnitType=1\nDisplayDecimalDigits=3\n\n[Skins]\nSkinName=Blue\n");
    FILE_GetIniFilePath(path, 2, 0);
    ResetIniFileDocuments();
    IniFile merged(path, false);
    // The shipped file says 1 and the user's says 4: a key present in both keeps the user's value,
    // and only the missing DisplayDecimalDigits is taken over.
    EXPECT_EQ(merged.GetINT32("Units", "UnitType", 0), 4);
    EXPECT_EQ(merged.GetINT32("Units", "DisplayDecimalDigits", 0), 3);
    // A section that is new to the user's file arrives with this extra key, spelled as here, which
    // the shipped file does not hold.
    EXPECT_EQ(merged.GetString("Skins", "importded", std::string()), "true");
    EXPECT_EQ(merged.GetString("Skins", "SkinName", std::string()), "Blue");
    // The mark is a key inside the added section, never a section of its own.
    EXPECT_FALSE(merged.HasSection("importded"));
    std::vector<std::string> keys;
    merged.GetSectionEntries("Units", keys);
    // The full key list shows that a section the user already had gains only its missing key,
    // placed after the user's own, and gets no import mark.
    EXPECT_EQ(keys, (Texts{"UnitType", "DisplayDecimalDigits"}));
}

TEST_F(AppFoldersTest, UnchangedUserCopyIsNotRewritten) {
    // The shipped value differs, but its section and key are already here, so the merge has
    // nothing to add. Comparing bytes, comment line included, shows that the file was left as it
    // was.
    const std::string mine = "; my comment\n[Units]\nUnitType=4\n";
    Put(Tree("Environ/zdPrefs.ini"), "[Units]\nUnitType=1\n");
    Put(User("Environ/zdPrefs.ini"), mine);
    std::string path;
    FILE_GetIniFilePath(path, 2, 0);
    ResetIniFileDocuments();
    EXPECT_EQ(ReadFileBytes(path), mine);
}

TEST_F(AppFoldersTest, NonUserFileComesFromTheProgramTree) {
    Put(Tree("Environ/zdFactoryPrefs.ini"), "[Units]\n");
    // A rival copy in the shared root. The program tree must win as long as it has the file.
    Put(Shared("Environ/zdFactoryPrefs.ini"), "[Other]\n");
    std::string path;
    FILE_GetIniFilePath(path, 2, 2);
    EXPECT_EQ(path, Program() + "../Environ/zdFactoryPrefs.ini");
    EXPECT_FALSE(IsFile(User("Environ/zdFactoryPrefs.ini")));  // nothing copied

    // Missing in the tree: the first data root that has it.
    std::filesystem::remove(Tree("Environ/zdFactoryPrefs.ini"));
    FILE_GetIniFilePath(path, 2, 2);
    EXPECT_EQ(path, Shared("Environ/zdFactoryPrefs.ini"));
    // Missing everywhere: the tree's path, for a caller that creates it.
    std::filesystem::remove(Shared("Environ/zdFactoryPrefs.ini"));
    // The call still returns a usable path here, so a returned path does not prove that the file
    // exists.
    FILE_GetIniFilePath(path, 2, 2);
    EXPECT_EQ(path, Program() + "../Environ/zdFactoryPrefs.ini");
}

TEST_F(AppFoldersTest, InvalidFileIdGivesNull) {
    std::string path = "unchanged";
    EXPECT_EQ(FILE_GetIniFilePath(path, 2, 34), nullptr);
    // The output is cleared on failure, so a caller that ignores the null result does not go on
    // with an old path.
    EXPECT_EQ(path, "");
    EXPECT_EQ(FILE_GetIniFilePath(path, 2, -1), nullptr);
    EXPECT_EQ(Assertions(), (Texts{"IS_VALID_FILEID (FileID)", "IS_VALID_FILEID (FileID)"}));
}

TEST_F(AppFoldersTest, FolderPathWithEmptyNameIsTheProgramTreeFolder) {
    std::string path;
    FILE_GetFolderPath(path, 9, "");
    EXPECT_EQ(path, Program() + "../Strings/");
    // Folder 9 is layered, so its counterparts are made in both the user and the shared root,
    // although the path returned is the one in the program tree.
    EXPECT_TRUE(IsDir(User("Strings")));
    EXPECT_TRUE(IsDir(Shared("Strings")));
    // The program tree is the installation: a layered folder missing there is not made in it
    // (the user's folder takes what is written); a folder of the tree alone is.
    EXPECT_FALSE(IsDir(Tree("Strings")));
    // Folder 6 is absent from the layered list, so the tree is the only place it can be made.
    FILE_GetFolderPath(path, 6, "");
    EXPECT_TRUE(IsDir(Tree("Backup")));
    FILE_GetFolderPath(path, 5, "");
    EXPECT_EQ(path, Program());
    // Invalid folder ids and the system folder give nothing, never a relative path.
    FILE_GetFolderPath(path, -2, "a.ini");
    EXPECT_EQ(path, "");
    FILE_GetFolderPath(path, 40, "a.ini");
    EXPECT_EQ(path, "");
    const Texts asserted = Assertions();
    // Counts one text instead of comparing the whole log: only 40 fails this check, while -2
    // passes it and is turned down in another way.
    EXPECT_EQ(std::count(asserted.begin(), asserted.end(), "IS_VALID_FOLDERID (FolderID)"), 1);
}

TEST_F(AppFoldersTest, NamesThatLeaveTheirFolderAreRefused) {
    // The file really exists one level above Environ, so an empty result below means the name was
    // refused and not that nothing was found.
    Put(Tree("secret.ini"), "x");
    std::string path = "unchanged";
    for (const char* name : {"../secret.ini", "..\\secret.ini", "a/../../secret.ini", "./x.ini",
                             "a\nb.ini"}) {
        FILE_GetFolderPath(path, 2, name);
        EXPECT_EQ(path, "") << name;
    }
    // One log record at level 3 for each of the five refused names.
    EXPECT_EQ(log.AtLevel(3).size(), 5u);
    // Backslashes of stored data are separators; one leading separator is dropped.
    Put(Tree("Environ/sub/a.ini"), "x");
    // Becomes "/sub/a.ini" once the separators are converted, then "sub/a.ini" once the leading
    // one is dropped.
    FILE_GetFolderPath(path, 2, "\\sub\\a.ini");
    EXPECT_EQ(path, Program() + "../Environ/sub/a.ini");
}

TEST_F(AppFoldersTest, FileNameCaseIsFoundOnDisk) {
    Put(Tree("Environ/ZDFACTORYPREFS.INI"), "[Units]\n");
    std::string path;
    // The table says zdFactoryPrefs.ini. The path returned must carry the spelling found on disk,
    // because a case-sensitive file system would not open the other one.
    FILE_GetIniFilePath(path, 2, 2);
    EXPECT_EQ(path, Program() + "../Environ/ZDFACTORYPREFS.INI");
    // A per-user file shipped in other case is copied under the table's name.
    Put(Tree("Environ/ZDPREFS.ini"), "[A]\n");
    FILE_GetIniFilePath(path, 2, 0);
    EXPECT_EQ(path, User("Environ/zdPrefs.ini"));
    EXPECT_EQ(ReadFileBytes(path), "[A]\n");
}

TEST_F(AppFoldersTest, LanguageSubFolderOnlyWhenTheTreeHoldsTheFile) {
    InstallLanguage("Test", zdtest::BuildLanguageFile({"one"}));
    // The language becomes current only when the table is loaded, and the sub-folder name "Test"
    // is taken from it.
    ASSERT_TRUE(IString_LoadTable());
    ASSERT_EQ(IString_CurrentLanguage(), "Test");
    Put(Tree("Help/Help.ini"), "[Plain]\n");
    std::string path;
    FILE_GetFolderPath(path, 4, "Help.ini");
    EXPECT_EQ(path, Program() + "../Help/Help.ini");
    Put(Tree("Help/Test/Help.ini"), "[Localized]\n");
    // Same call as before, new answer: the choice of sub-folder is made again from the files
    // present and is not remembered from the first call.
    FILE_GetFolderPath(path, 4, "Help.ini");
    EXPECT_EQ(path, Program() + "../Help/Test/Help.ini");
    EXPECT_FALSE(IsDir(User("Help")));  // folder 4 is not layered

    // A layered localized folder: the user's copy goes to its language sub-folder.
    Put(Tree("Environ/Test/zdPrefs.ini"), "[L]\n");
    FILE_GetIniFilePath(path, 2, 0);
    EXPECT_EQ(path, User("Environ/Test/zdPrefs.ini"));
    EXPECT_EQ(ReadFileBytes(path), "[L]\n");
    // With an empty name a language sub-folder is never used.
    FILE_GetFolderPath(path, 4, "");
    EXPECT_EQ(path, Program() + "../Help/");
}

// ---- shared files ------------------------------------------------------------------------------

TEST_F(AppFoldersTest, SharedFileInWritableSharedRoot) {
    // SetUp leaves the shared root missing. Creating it is what makes the shared copy possible
    // here, in contrast to the next test.
    std::filesystem::create_directories(Shared());
    Put(Tree("Environ/UserInfo.ini"), "[User]\nName=A\n");
    std::string path;
    FILE_GetSharedFilePath(path, 2, "UserInfo.ini");
    EXPECT_EQ(path, Shared("Environ/UserInfo.ini"));
    EXPECT_EQ(ReadFileBytes(path), "[User]\nName=A\n");
    EXPECT_FALSE(IsDir(User("Environ")));
}

TEST_F(AppFoldersTest, MissingSharedRootWorksInTheUserRoot) {
    // A missing root counts as not writable, and asking does not create it, as the last check of
    // this test confirms.
    EXPECT_FALSE(FILE_IsSharedRootWritable());
    Put(Tree("Environ/UserInfo.ini"), "[User]\n");
    std::string path;
    FILE_GetSharedFilePath(path, 2, "UserInfo.ini");
    EXPECT_EQ(path, User("Environ/UserInfo.ini"));
    EXPECT_EQ(ReadFileBytes(path), "[User]\n");
    EXPECT_FALSE(IsDir(Shared()));
}

TEST_F(AppFoldersTest, ReadOnlySharedCopySwitchesToTheUserRootForTheRun) {
    std::filesystem::create_directories(Shared());
    EXPECT_TRUE(FILE_IsSharedRootWritable());
    // Testing whether the root can be written must leave no file of this name behind.
    EXPECT_FALSE(IsFile(Shared("unrealfilename.unrealext")));
    Put(Shared("Environ/UserInfo.ini"), "[Shared]\n");
    ::chmod(Shared("Environ/UserInfo.ini").c_str(), 0444);
    // The root itself was just found writable, so the switch to the user root that follows is
    // caused by this one file.
    EXPECT_TRUE(FILE_IsFileReadOnly(Shared("Environ/"), "UserInfo.ini"));
    std::string path;
    FILE_GetSharedFilePath(path, 2, "UserInfo.ini");
    EXPECT_EQ(path, User("Environ/UserInfo.ini"));
    EXPECT_EQ(ReadFileBytes(path), "[Shared]\n");  // seeded from the shared copy
    // Every later call of the run stays in the user root.
    Put(Tree("Environ/Other.ini"), "[Tree]\n");
    // Other.ini has no read-only copy and would fit in the shared root. It goes to the user root
    // only because the earlier call switched the whole run.
    FILE_GetSharedFilePath(path, 2, "Other.ini");
    EXPECT_EQ(path, User("Environ/Other.ini"));
    EXPECT_FALSE(IsFile(Shared("Environ/Other.ini")));
}

// ---- folder creation and path checks -----------------------------------------------------------

TEST_F(AppFoldersTest, CreateFolderPath) {
    EXPECT_TRUE(FILE_CreateFolderPath(root + "a/b/c/"));
    EXPECT_TRUE(IsDir(root + "a/b/c"));
    // The closing slash is optional, and a folder that already exists counts as success.
    EXPECT_TRUE(FILE_CreateFolderPath(root + "a/b/c"));  // nothing to create
    EXPECT_TRUE(FILE_FolderExists(root + "a/b/"));
    Put(root + "file", "x");
    // A regular file stands where a folder is needed, so the call reports failure.
    EXPECT_FALSE(FILE_CreateFolderPath(root + "file/sub/"));
    FILE_EnsureFolders({root + "e1/x/", root + "e2/"});
    EXPECT_TRUE(IsDir(root + "e1/x"));
    EXPECT_TRUE(IsDir(root + "e2"));
}

TEST(AppFoldersNames, SafeNamesAndPaths) {
    // The last literal is split because a hex escape takes in every hex digit that follows, and
    // the "a" would join it. Bytes above 0x7F are allowed in names.
    for (const char* good : {"English USA", "Strings_de.lng", "a.b", "Fran\xE7" "ais"})
        EXPECT_TRUE(FILE_IsSafeName(good)) << good;
    // A name is a single path component: separators and control characters are refused, and so is
    // ".." even in the middle, as in "x..y".
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "x..y", "a\tb", "\x7F"})
        EXPECT_FALSE(FILE_IsSafeName(bad)) << bad;
    // In a path only a whole component of dots is refused, so "x..y/z" passes although "x..y"
    // fails as a name. A closing slash is allowed.
    for (const char* good : {"a", "win/Strings_x.lng", "a/b/c/", "x..y/z"})
        EXPECT_TRUE(FILE_IsSafeRelativePath(good)) << good;
    for (const char* bad : {"", "/a", "../a", "a/../b", "a/./b", "a/..", "a\rb"})
        EXPECT_FALSE(FILE_IsSafeRelativePath(bad)) << bad;
    EXPECT_EQ(FILE_ToSlashes("a\\b\\c"), "a/b/c");
}

TEST_F(AppFoldersTest, BelowRootRefusesEscapesAndLinks) {
    std::filesystem::create_directories(root + "data/real");
    std::filesystem::create_directories(root + "outside");
    // A link that lies inside the root but leads out of it, for the check of data/link/x below.
    std::filesystem::create_directory_symlink(root + "outside", root + "data/link");
    EXPECT_TRUE(FILE_IsBelowRoot(root + "data/", root + "data/real/x"));
    // Neither the closing slash of the root nor the existence of the target is required.
    EXPECT_TRUE(FILE_IsBelowRoot(root + "data", root + "data/not-yet/x/"));
    // The root is not below itself.
    EXPECT_FALSE(FILE_IsBelowRoot(root + "data/", root + "data/"));
    // A neighbour whose name merely begins with the root's name must not match.
    EXPECT_FALSE(FILE_IsBelowRoot(root + "data/", root + "database/x"));
    EXPECT_FALSE(FILE_IsBelowRoot(root + "data/", root + "data/../outside/x"));
    // The text of this path lies below the root, so only following the link shows that it ends up
    // in outside/.
    EXPECT_FALSE(FILE_IsBelowRoot(root + "data/", root + "data/link/x"));
    // A relative root is refused even when the path plainly starts with it.
    EXPECT_FALSE(FILE_IsBelowRoot("data/", "data/x"));
    EXPECT_FALSE(FILE_IsBelowRoot("", "/x"));
}
