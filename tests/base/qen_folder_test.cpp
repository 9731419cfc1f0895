// Tests of the folder objects and the folder search lists: listing across directories, sorting,
// finding names, the folder-object cache, skin files and copying between folder objects.
#include "base/qen_folder.h"

#include "base/app_tree_fixture.h"

#include <filesystem>

using zdtest::AppTreeTest;
using zdtest::ReadFileBytes;
using Texts = std::vector<std::string>;

namespace {

// Adds two helpers to the application-tree fixture: one builds directory paths under the test
// root, the other collects a folder object's names in their current order, so that a test can
// compare the whole listing at once.
class FolderTest : public AppTreeTest {
protected:
    // The path ends in a slash because the tests append file names to it directly.
    std::string Dir(const std::string& name) const { return root + name + "/"; }
    static Texts Names(const _qenIFolder& folder) {
        Texts names;
        std::string name;
        // GetName returns 0 for the first index past the end, which stops the loop.
        for (int32_t i = 0; folder.GetName(i, name); ++i)
            names.push_back(name);
        return names;
    }
};

} // namespace

// ---- single and multi folders ------------------------------------------------------------------

TEST_F(FolderTest, SingleFolderListsMatchingPlainFiles) {
    // Only the first two match. The extension is compared without regard to case, the hidden file
    // is left out, and "x.ini.bak" merely contains the pattern.
    for (const char* name : {"b.ini", "A.INI", "c.txt", ".hidden.ini", "x.ini.bak"})
        Put(Dir("d") + name, "x");
    // A directory whose name fits the pattern must not be listed as a file.
    std::filesystem::create_directories(Dir("d") + "sub.ini");
    qenFolder folder(Dir("d"), ".ini");
    EXPECT_EQ(Names(folder), (Texts{"A.INI", "b.ini"}));
    std::string out;
    EXPECT_EQ(folder.GetFullPath(1, out), 1);
    EXPECT_EQ(out, Dir("d") + "b.ini");
    EXPECT_EQ(folder.GetPath(out), 1);
    EXPECT_EQ(out, Dir("d"));
    EXPECT_STREQ(folder.GetNameText(0), "A.INI");
    EXPECT_EQ(folder.GetNameText(2), nullptr);
    // One index below the range and one just past the two entries. A failed call empties the
    // output text, so it is filled with "x" before each round.
    for (int32_t bad : {-1, 2}) {
        out = "x";
        EXPECT_EQ(folder.GetName(bad, out), 0);
        EXPECT_EQ(out, "");
        EXPECT_EQ(folder.GetFullPath(bad, out), 0);
        EXPECT_EQ(out, "");
    }
}

TEST_F(FolderTest, EmptyFolderStaysDirtyUntilFilesAppear) {
    std::filesystem::create_directories(Dir("e"));
    _qenSingleFolder folder(Dir("e"), ".lng", 1);
    // The first listing found nothing, so the folder stays dirty and the next Refresh(0) looks at
    // the disk again.
    EXPECT_TRUE(folder.IsDirty());
    EXPECT_EQ(folder.Refresh(0), 0);
    Put(Dir("e") + "Strings_X.lng", "x");
    EXPECT_EQ(folder.Refresh(0), 1);
    EXPECT_FALSE(folder.IsDirty());
    EXPECT_EQ(folder.GetCount(), 1);
    Put(Dir("e") + "Strings_Y.lng", "x");
    EXPECT_EQ(folder.Refresh(0), 1);  // not dirty: nothing listed again
    EXPECT_EQ(folder.GetCount(), 1);
    // Refresh(1) lists again even when the folder is not dirty, so it picks up the second file.
    EXPECT_EQ(folder.Refresh(1), 1);
    EXPECT_EQ(folder.GetCount(), 2);
}

TEST_F(FolderTest, PatternInOtherCaseDoesNotMakeTheFolderDirty) {
    Put(Dir("p") + "a.ini", "x");
    _qenSingleFolder folder(Dir("p"), ".ini", 1);
    ASSERT_FALSE(folder.IsDirty());
    // The pattern ignores case, so ".INI" would select the same files and the listing stays valid.
    EXPECT_EQ(folder.SetPattern(".INI", 0), 1);
    EXPECT_FALSE(folder.IsDirty());
    folder.SetPattern(".txt", 0);
    EXPECT_TRUE(folder.IsDirty());
}

TEST_F(FolderTest, EmptyPathIsReportedAndStored) {
    _qenSingleFolder folder("", ".ini", 0);
    // The empty path raises an assertion, yet the object is still built and answers GetPath with 0
    // and an empty text.
    EXPECT_EQ(Assertions(), Texts{"Path.length()>0"});
    std::string out = "x";
    EXPECT_EQ(folder.GetPath(out), 0);
    EXPECT_EQ(out, "");
}

TEST_F(FolderTest, MultiFolderListsANameOnceFromTheFirstDirectory) {
    Put(Dir("one") + "Shared.ini", "first");
    Put(Dir("one") + "only1.ini", "x");
    Put(Dir("two") + "SHARED.INI", "second");
    Put(Dir("two") + "only2.ini", "x");
    // The missing directory in the middle is skipped without an assertion.
    _qenMultiFolder folder({Dir("one"), Dir("missing"), Dir("two")}, ".ini", 0);
    // Files are listed directory by directory, so "only2.ini" comes after "Shared.ini". SHARED.INI
    // from the second directory is the same name apart from case and is hidden by the first.
    EXPECT_EQ(Names(folder), (Texts{"only1.ini", "Shared.ini", "only2.ini"}));
    std::string out;
    EXPECT_EQ(folder.GetFullPath(1, out), 1);
    EXPECT_EQ(out, Dir("one") + "Shared.ini");
    // An entry's full path uses the directory it was found in, while GetPath below gives the first
    // directory of the list.
    EXPECT_EQ(folder.GetFullPath(2, out), 1);
    EXPECT_EQ(out, Dir("two") + "only2.ini");
    EXPECT_EQ(folder.GetPath(out), 1);
    EXPECT_EQ(out, Dir("one"));
    EXPECT_EQ(folder.GetFullPath(3, out), 0);
    EXPECT_TRUE(Assertions().empty());
    // An index past the end just returns 0, but a negative one also raises an assertion.
    EXPECT_EQ(folder.GetFullPath(-1, out), 0);
    EXPECT_EQ(Assertions(), Texts{"Ndx>=0"});
}

TEST_F(FolderTest, MultiFolderWithoutDirectories) {
    _qenMultiFolder folder({}, ".ini", 0);
    std::string out = "x";
    EXPECT_EQ(folder.GetPath(out), 0);
    EXPECT_EQ(out, "");
    // With no directory to put in front, the call returns 0 but still hands back the bare name.
    EXPECT_EQ(folder.MakeFullPath("new.ini", out), 0);
    EXPECT_EQ(out, "new.ini");
    EXPECT_EQ(folder.GetCount(), 0);
}

TEST_F(FolderTest, SortModes) {
    for (const char* name : {"b.ini", "C.ini", "a.ini", "B2.ini"})
        Put(Dir("s") + name, "x");
    _qenMultiFolder multi({Dir("s")}, ".ini", 0);
    // A new folder object is in listing order, which counts as neither ascending nor descending.
    EXPECT_EQ(multi.IsSortedAscending(), 0);
    EXPECT_EQ(multi.IsSortedDescending(), 0);
    multi.SetSortMode(1);
    EXPECT_EQ(Names(multi), (Texts{"a.ini", "b.ini", "B2.ini", "C.ini"}));  // '.' before '2'
    EXPECT_EQ(multi.IsSortedAscending(), 1);
    EXPECT_EQ(multi.IsSortedDescending(), 0);
    std::string out;
    multi.GetFullPath(0, out);  // entries move with their folders
    EXPECT_EQ(out, Dir("s") + "a.ini");
    // Mode 0 means descending, not unsorted.
    multi.SetSortMode(0);
    EXPECT_EQ(Names(multi), (Texts{"C.ini", "B2.ini", "b.ini", "a.ini"}));
    EXPECT_EQ(multi.IsSortedDescending(), 1);

    qenFolder single(Dir("s"), ".ini");
    single.SetSortMode(1);
    EXPECT_EQ(Names(single), (Texts{"a.ini", "b.ini", "B2.ini", "C.ini"}));
    // Refresh lists again in listing order and keeps the sort flags.
    single.Refresh(1);
    EXPECT_EQ(single.IsSortedAscending(), 1);
}

TEST_F(FolderTest, FindByNameWithOrWithoutExtension) {
    for (const char* name : {"Strings_German.lng", "alpha.ini", "Beta.ini", "gamma"})
        Put(Dir("f") + name, "x");
    // The empty pattern lists every plain file, which "gamma" needs as it has no extension.
    qenFolder folder(Dir("f"), "");
    std::string out;
    EXPECT_EQ(folder.GetFullName("alpha.ini", out), 1);
    EXPECT_EQ(out, Dir("f") + "alpha.ini");
    EXPECT_EQ(folder.GetFullName("Strings_German", out), 1);  // given without its extension
    EXPECT_EQ(out, Dir("f") + "Strings_German.lng");
    EXPECT_EQ(folder.GetFullName("GAMMA.dat", out), 1);  // a file named like the stem
    EXPECT_EQ(out, Dir("f") + "gamma");
    out = "unchanged";
    EXPECT_EQ(folder.GetFullName("delta.ini", out), 0);
    // Unlike GetName, a failed search leaves the output text as it was.
    EXPECT_EQ(out, "unchanged");

    // Sorted ignoring case, searched byte-wise first: "beta.ini" misses the binary search and
    // is found by the linear pass.
    folder.SetSortMode(1);
    EXPECT_EQ(folder.GetFullName("Beta.ini", out), 1);
    EXPECT_EQ(out, Dir("f") + "Beta.ini");
    EXPECT_EQ(folder.GetFullName("beta.ini", out), 1);
    EXPECT_EQ(out, Dir("f") + "Beta.ini");
    EXPECT_EQ(folder.GetFullName("gamma", out), 1);
    EXPECT_EQ(out, Dir("f") + "gamma");
    // A descending order must not mislead the search, so a name is looked up once more after the
    // list is reversed.
    folder.SetSortMode(0);
    EXPECT_EQ(folder.GetFullName("alpha.ini", out), 1);
    EXPECT_EQ(out, Dir("f") + "alpha.ini");
}

// ---- search lists and the cache ----------------------------------------------------------------

TEST_F(FolderTest, MakeFolderObjectCreatesAndListsItsDirectories) {
    Put(Shared("ZidudErarez/Materials/Wood.dsm"), "x");
    Put(Tree("ZidudErarez/Materials/Steel.dsm"), "x");
    Put(Tree("ZidudErarez/Materials/wood.dsm"), "x");
    FolderDesc desc{11, "", ".dsm", 0, 31};
    qenFolder folder(desc);
    // Building the folder object created the user's directory, which did not exist before.
    EXPECT_TRUE(IsDir(User("ZidudErarez/Materials")));
    // The shared directory comes before the program tree, so its "Wood.dsm" hides the tree's
    // "wood.dsm" and only "Steel.dsm" is added.
    EXPECT_EQ(Names(folder), (Texts{"Wood.dsm", "Steel.dsm"}));
    std::string out;
    EXPECT_EQ(folder.MakeFullPath("New.dsm", out), 1);
    // New files go to the user's directory, although the files listed so far come from the shared
    // root and the tree.
    EXPECT_EQ(out, User("ZidudErarez/Materials/New.dsm"));
    // The previews' folder of the library (as opening the Render Library asks for it) is made
    // for the user and the shared root, never in the program tree, the installation.
    FolderDesc previews{11, "dsi/", ".bmp", 0, 31};
    qenFolder pictures(previews);
    EXPECT_TRUE(IsDir(User("ZidudErarez/Materials/dsi")));
    EXPECT_TRUE(IsDir(Shared("ZidudErarez/Materials/dsi")));
    EXPECT_FALSE(IsDir(Tree("ZidudErarez/Materials/dsi")));
}

TEST_F(FolderTest, FolderCache) {
    FolderDesc first{11, "", ".dsm", 0, 31};
    FolderDesc other = first;
    // Only the root flags differ, and they are not part of the cache key.
    other.rootFlags = kFolderRootTree;
    // The return value is the previous setting, so false here means that caching was off.
    EXPECT_FALSE(FILE_SetFolderCaching(true));
    auto a = FILE_MakeFolderObject(first);
    auto b = FILE_MakeFolderObject(other);
    EXPECT_EQ(a, b);  // same key: the first description's list wins
    EXPECT_EQ(a->Paths().size(), 3u);
    FolderDesc pattern = first;
    pattern.pattern = ".dsf";
    // The pattern is part of the key, so another extension gets its own object.
    EXPECT_NE(FILE_MakeFolderObject(pattern), a);

    EXPECT_TRUE(FILE_SetFolderCaching(false));
    auto c = FILE_MakeFolderObject(first);
    EXPECT_NE(c, a);
    // The two references are `a` and `b`. A third would mean that the cache still held the object.
    EXPECT_EQ(a.use_count(), 2);  // the cache let go; handles keep theirs alive
    EXPECT_EQ(FILE_MakeFolderObject(first).use_count(), 1);  // not cached while off
    EXPECT_TRUE(FILE_SetFolderCaching(true) == false);
    // Caching starts again with an empty cache, so the earlier object does not come back.
    EXPECT_NE(FILE_MakeFolderObject(first), a);
}

// ---- skins -------------------------------------------------------------------------------------

TEST_F(FolderTest, RemoveSkinsCacheFolder) {
    Put(User("temp/Cache/Skins/Blue/a.bmp"), "x");
    Put(root + "outside/keep.txt", "keep");
    // A link inside the skins folder leads outside. Deleting must remove the link itself and not
    // follow it, or keep.txt would be lost.
    std::filesystem::create_directory_symlink(root + "outside", User("temp/Cache/Skins/link"));
    FILE_RemoveSkinsCasheFiles();
    EXPECT_FALSE(std::filesystem::exists(User("temp/Cache/Skins")));
    EXPECT_TRUE(IsDir(User("temp/Cache")));
    EXPECT_EQ(ReadFileBytes(root + "outside/keep.txt"), "keep");
    EXPECT_TRUE(Assertions().empty());
    FILE_RemoveSkinsCasheFiles();  // nothing to delete
    // One record over both calls: the first removal worked without a message, and only the second,
    // with nothing to delete, logged the path.
    ASSERT_EQ(log.AtLevel(4).size(), 1u);
    EXPECT_EQ(log.AtLevel(4)[0].text, User("temp/Cache/Skins/"));
    EXPECT_NE(log.AtLevel(4)[0].scopes.find("Can't remove dir: FILE_RemoveSkinsCasheFiles"),
              std::string::npos);
}

TEST_F(FolderTest, RemoveSkinsCacheRefusesALinkedTempFolder) {
    Put(root + "outside/Cache/Skins/keep.txt", "keep");
    // The user directory must exist before a link can be made in it.
    std::filesystem::create_directories(User());
    // Here the temp folder itself is the link, so the path of the skins folder really ends outside
    // the user's tree. The removal is refused with one assertion and the file stays.
    std::filesystem::create_directory_symlink(root + "outside", User("temp"));
    FILE_RemoveSkinsCasheFiles();
    EXPECT_EQ(ReadFileBytes(root + "outside/Cache/Skins/keep.txt"), "keep");
    EXPECT_EQ(Assertions().size(), 1u);
}

// ---- copying -----------------------------------------------------------------------------------

TEST_F(FolderTest, CopyFolderFiles) {
    Put(Tree("ZidudErarez/Materials/a.dsm"), "tree a");
    Put(Tree("ZidudErarez/Materials/b.dsm"), "tree b");
    Put(User("ZidudErarez/Materials/b.dsm"), "user b");
    qenFolder source(Program() + "../ZidudErarez/Materials/", ".dsm");
    qenFolder destination(User("ZidudErarez/Materials/"), ".dsm");
    int32_t count = 0;
    EXPECT_EQ(FILE_CopyFolderFiles(source, destination, false, count), 0);
    // Only "a.dsm" is copied. "b.dsm" is already there, and without overwriting the user's own
    // version is kept.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ReadFileBytes(User("ZidudErarez/Materials/a.dsm")), "tree a");
    EXPECT_EQ(ReadFileBytes(User("ZidudErarez/Materials/b.dsm")), "user b");
    // Lists the directory again, so that the destination object knows the "a.dsm" just written.
    destination.Refresh(1);
    EXPECT_EQ(FILE_CopyFolderFiles(source, destination, false, count), 0);
    EXPECT_EQ(count, 1);  // everything is there already
    EXPECT_EQ(FILE_CopyFolderFiles(source, destination, true, count), 0);
    // The count is added to and never set back by the copy: 1 from the first call, 0 from the
    // second and 2 from this one. A caller that wants the figure of a single copy must zero it
    // first.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ReadFileBytes(User("ZidudErarez/Materials/b.dsm")), "tree b");
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

TEST_F(FolderTest, CopyFolderFilesStopsAtAFailureAndTellsTheUser) {
    std::map<uint32_t, std::string> texts{{5576, "Check the folder."}, {5577, "Copy failed."}};
    InstallLanguage("Test", zdtest::BuildLanguageFile(zdtest::LanguageTexts(5577, texts)));
    // Without the loaded table the message texts checked below could not be found.
    ASSERT_TRUE(IString_LoadTable());
    Put(Tree("Environ/a.ini"), "a");
    Put(Tree("Environ/b.ini"), "b");
    qenFolder source(Program() + "../Environ/", ".ini");
    // A destination outside the data roots is refused.
    std::filesystem::create_directories(root + "elsewhere");
    qenFolder destination(root + "elsewhere/", ".ini");
    int32_t count = 0;
    EXPECT_EQ(FILE_CopyFolderFiles(source, destination, true, count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(IsFile(root + "elsewhere/a.ini"));
    // Two files were to be copied but only one message appears, so the copy ended at the first
    // failure.
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    // Text 5577 comes first and the advice of 5576 follows on a new line.
    EXPECT_EQ(MSGBOX_Questions()[0].text, "Copy failed.\nCheck the folder.");
    EXPECT_EQ(MSGBOX_Questions()[0].title, "Error");
    EXPECT_EQ(MSGBOX_Questions()[0].kind, 1);
}
