// Tests of the recent-files list of the filing group: its order rules, the capacity, removal,
// the section "RecentFiles" written at shut-down and read at start-up, damaged entries, and
// the filing keys whose values a file may give out of range.
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "prefs/file_prefs_group.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

namespace {

// Drives the recent-files list through PREFS_FilePrefs(), the filing group of the one global
// store. The fixture leaves no store in place, so a test can put a user file first and have
// PREFS_CreateStore read it. The list is read back newest first by Names(). What was written is
// checked by a restart or through an IniFile, in both cases after ResetIniFileDocuments.
class RecentFilesTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        PREFS_DestroyStore();
        ResetIniFileDocuments();
    }
    std::string UserFile() const { return User("Environ/zdPrefs.ini"); }
    // Plays one program end and the next start. The store goes first because destroying it still
    // writes the list; the new store then reads the file again.
    void Restart() {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        PREFS_CreateStore();
    }
    static FileSpec Spec(const std::string& folder, const std::string& name) {
        FileSpec spec;
        spec.SetFolderAndName(folder.c_str(), name.c_str());
        return spec;
    }
    // Walks up from index 0 and stops at the first index that gives no file, so an entry behind a
    // gap would not show. Folder and name are joined as they are, so folders must end in a slash.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        FileSpec spec;
        for (int i = 0; PREFS_FilePrefs().GetRecentFile(i, &spec); ++i)
            out.push_back(std::string(spec.folder) + spec.name);
        return out;
    }
    using Names_t = std::vector<std::string>;
};

TEST_F(RecentFilesTest, OrderRulesByCapacity) {
    struct Case {
        const char* what;
        int capacity;
        std::vector<const char*> opened;  // "folder|name"
        Names_t want;
    } const cases[] = {
        {"a reopened file moves to the top", 5, {"/d/|a.zd", "/d/|b.zd", "/d/|a.zd"},
         {"/d/a.zd", "/d/b.zd"}},
        {"a sixth file drops the oldest", 5,
         {"/d/|1.zd", "/d/|2.zd", "/d/|3.zd", "/d/|4.zd", "/d/|5.zd", "/d/|6.zd"},
         {"/d/6.zd", "/d/5.zd", "/d/4.zd", "/d/3.zd", "/d/2.zd"}},
        {"one name in two folders is two entries", 5, {"/x/|a.zd", "/y/|a.zd"},
         {"/y/a.zd", "/x/a.zd"}},
        {"the case of a name counts", 5, {"/d/|a.zd", "/d/|A.zd"}, {"/d/A.zd", "/d/a.zd"}},
        {"capacity 0 keeps nothing", 0, {"/d/|a.zd", "/d/|b.zd"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PREFS_DestroyStore();
        // The file is emptied only after the store has gone, since its destruction writes the
        // list; the other way round, a case would start with the entries of the one before.
        Put(UserFile(), "");
        ResetIniFileDocuments();
        PREFS_CreateStore();
        // 0 is an accepted capacity, and the new one holds for the files added next, without a
        // save.
        ASSERT_TRUE(PREFS_FilePrefs().SetMenuMaxFiles(c.capacity));
        for (const char* entry : c.opened) {
            const std::string text(entry);
            const size_t bar = text.find('|');
            PREFS_FilePrefs().AddRecentFile(Spec(text.substr(0, bar), text.substr(bar + 1)));
        }
        EXPECT_EQ(Names(), c.want);
    }
}

TEST_F(RecentFilesTest, RemovingAnEntryKeepsTheOthersInOrder) {
    PREFS_CreateStore();
    for (const char* name : {"4.zd", "3.zd", "2.zd", "1.zd"})
        PREFS_FilePrefs().AddRecentFile(Spec("/d/", name));
    // Files were added from 4.zd to 1.zd, so index 0 is 1.zd and index 1, removed next, is 2.zd.
    // The default capacity of 5 makes 4 the last index.
    EXPECT_FALSE(PREFS_FilePrefs().RemoveRecentFile(5)) << "beyond the capacity";
    EXPECT_TRUE(PREFS_FilePrefs().RemoveRecentFile(1));
    EXPECT_EQ(Names(), (Names_t{"/d/1.zd", "/d/3.zd", "/d/4.zd"}));
    // A preset value shows that a failed lookup leaves the caller's FileSpec alone.
    FileSpec untouched = Spec("/k/", "keep.zd");
    EXPECT_FALSE(PREFS_FilePrefs().GetRecentFile(3, &untouched)) << "an empty entry";
    EXPECT_FALSE(PREFS_FilePrefs().GetRecentFile(20, &untouched)) << "outside the slots";
    EXPECT_STREQ(untouched.name, "keep.zd");
    // The setter refuses 21 and keeps 5, whereas a file value above 20 is brought down to 20.
    EXPECT_FALSE(PREFS_FilePrefs().SetMenuMaxFiles(21));
    EXPECT_EQ(PREFS_FilePrefs().GetMenuMaxFiles(), 5);
}

TEST_F(RecentFilesTest, TheShutDownWritesTheListWithoutGapsAndTheNextStartReadsIt) {
    // Stale keys of an earlier run must not survive the rewrite.
    Put(UserFile(), "[RecentFiles]\nFilePath07=/old/\nFileName07=stale.zd\n");
    PREFS_CreateStore();
    PREFS_FilePrefs().SetMenuMaxFiles(20);
    PREFS_FilePrefs().AddRecentFile(Spec("/d/", "a.zd"));
    PREFS_FilePrefs().AddRecentFile(Spec("/d/", "b.zd"));
    PREFS_FilePrefs().AddRecentFile(Spec("/e/", "c.zd"));
    // The entry read from number 07 counts as the oldest, so the list is c, b, a, stale here and
    // index 1 is b.zd.
    PREFS_FilePrefs().RemoveRecentFile(1);
    PREFS_FilePrefs().Save();
    Restart();
    EXPECT_EQ(Names(), (Names_t{"/e/c.zd", "/d/a.zd", "/old/stale.zd"}));
    // Index 2 is stale.zd. No Save follows: destroying the store has to write the shorter list.
    PREFS_FilePrefs().RemoveRecentFile(2);
    PREFS_DestroyStore();
    ResetIniFileDocuments();
    IniFile file(UserFile(), false);
    std::vector<std::string> keys;
    file.GetSectionEntries("RecentFiles", keys);
    // The oldest entry is expected first, and number 01 is the newest, index 0 of the list. The
    // keys numbered 07 must be gone.
    EXPECT_EQ(keys, (Names_t{"FilePath02", "FileName02", "FilePath01", "FileName01"}));
    EXPECT_EQ(file.GetString("RecentFiles", "FileName01", std::string()), "c.zd");
    EXPECT_EQ(file.GetString("RecentFiles", "FilePath02", std::string()), "/d/");
}

TEST_F(RecentFilesTest, DamagedEntriesAreSkippedAndWindowsFoldersConverted) {
    // 302 characters with both slashes, more than a folder may have.
    const std::string longFolder = "/" + std::string(300, 'f') + "/";
    Put(UserFile(), "[Filing]\nMenuMaxFiles=25\nMaxTmpFiles=12\n"
                    "[RecentFiles]\n"
                    "FilePath01=C:\\Work\\\nFileName01=win.zd\n"
                    "FilePath02=" + longFolder + "\nFileName02=long.zd\n"
                    "FilePath03=/only/folder/\n"
                    "FilePath04=/bad/\nFileName04=sub/x.zd\n"
                    "FilePath05=/bytes/\nFileName05=\xff\xfe.zd\n"
                    "FilePath06=/d/\nFileName06=ok.zd\n");
    PREFS_CreateStore();
    EXPECT_EQ(PREFS_FilePrefs().GetMenuMaxFiles(), 20) << "25 is used as 20";
    EXPECT_EQ(PREFS_FilePrefs().GetMaxTmpFiles(), 10) << "12 is used as 10";
    // Entries 01, 05 and 06 survive and close up to indices 0 to 2; with gaps left between them,
    // Names() would stop after the first.
    EXPECT_EQ(Names(), (Names_t{"C:/Work/win.zd", "/bytes/\xff\xfe.zd", "/d/ok.zd"}))
        << "the over-long, half and damaged entries are left out; other bytes name a file";
    PREFS_FilePrefs().Save();
    ResetIniFileDocuments();
    IniFile file(UserFile(), false);
    EXPECT_EQ(file.GetINT16("Filing", "MaxTmpFiles", 0), 10) << "written back limited";
    EXPECT_EQ(file.GetINT16("Filing", "MenuMaxFiles", 0), 20);
}

TEST_F(RecentFilesTest, FilingKeysAndDefaults) {
    Put(UserFile(), "[Filing]\nSaveWithSATFile=TRUE\n");
    PREFS_CreateStore();
    qenFilePrefsGroup& f = PREFS_FilePrefs();
    EXPECT_FALSE(f.GetNativeOnly());
    EXPECT_FALSE(f.GetClearUndoOnSave());
    EXPECT_TRUE(f.GetCompactFile());
    EXPECT_TRUE(f.GetSaveWithSATFile()) << "read from the file";
    EXPECT_FALSE(f.GetNetFileSharing());
    EXPECT_EQ(f.GetMenuMaxFiles(), 5);
    EXPECT_FALSE(f.GetShowPath());
    EXPECT_FALSE(f.GetAutoSave());
    EXPECT_FALSE(f.GetAcisCheckOnOpen());
    EXPECT_EQ(f.GetAutoSaveCommands(), 0);
    EXPECT_EQ(f.GetAutoSaveMinutes(), 0);
    EXPECT_EQ(f.GetMaxTmpFiles(), 5);
    // Forces out values that still stand at their defaults, so that the section shows the whole
    // set of written keys.
    f.forceWrite = true;
    f.Save();
    f.forceWrite = false;
    ResetIniFileDocuments();
    IniFile file(UserFile(), false);
    std::vector<std::string> keys;
    file.GetSectionEntries("Filing", keys);
    // The key already in the file keeps its place at the top, and the written ones follow it, the
    // version first.
    EXPECT_EQ(keys, (Names_t{"SaveWithSATFile", "PrefsGroupVersion", "NativeOnly",
                             "ClearUndoOnSave", "CompactFile", "NetFileSharing", "MenuMaxFiles", "ShowPath",
                             "AutoSave", "AcisCheckOnOpen", "AutoSaveCommands",
                             "AutoSaveMinutes", "MaxTmpFiles"}))
        << "SaveWithSATFile stays as the user wrote it and is never written";
}

}  // namespace
