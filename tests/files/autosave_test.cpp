// The automatic backup: counting commands towards it, the timer of its minutes, undo taking
// commands back, and the opens, merges and saves that count nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/app_folders.h"
#include "base/qen_timer.h"
#include "common/ui/fake_clock.h"
#include "doc_test_support.h"
#include "document/undo/undo_list.h"
#include "files/file_progress.h"
#include "files/open_dispatcher.h"
#include "platform/plat/clock.h"
#include "prefs/autosave.h"
#include "prefs/file_prefs_group.h"

namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a saved, unmodified document named part.zd, a clock it moves by
// hand, a fresh preferences store and a restarted backup counter, so counts and backup digits
// start from zero.
class AutoSave : public zdtest::DocFile {
protected:
    void SetUp() override {
        DocFile::SetUp();
        // Installed before the preferences and their timer are used, so that deadlines are
        // reckoned on the fake clock and not on real time.
        plat::SetClock(&clock_);
        PREFS_DestroyStore();
        FILE_SetUserRoot(dir_.file("user") + "/");
        FILE_ResetBackupCounter();
        // The document has a name of its own, as a backup is named after it.
        AddLine();
        ASSERT_TRUE(FILE_SaveDocumentAs(dir_.file("part.zd"), FILE_TYPE_NATIVE, FILE_SAVE_AS));
        // The line added above marks the document as modified; clearing that lets the modified
        // state seen in a test come from its own commands.
        SetDocumentModified(false);
    }
    void TearDown() override {
        PREFS_DestroyStore();
        FILE_SetUserRoot("");
        // The clock is a member of this fixture, so the pointer to it must be withdrawn before the
        // fixture is destroyed.
        plat::SetClock(nullptr);
        DocFile::TearDown();
    }
    // Sets both triggers and returns the live group, so a test can read its count and timer. A
    // zero turns that trigger off: (3, 0) counts commands only, (0, 10) runs the timer only.
    qenFilePrefsGroup& Filing(int16_t commands, int16_t minutes) {
        qenFilePrefsGroup& g = PREFS_FilePrefs();
        g.SetAutoSave(true);
        g.SetAutoSaveCommands(commands);
        g.SetAutoSaveMinutes(minutes);
        g.Save();
        return g;
    }
    // One command of the user's: a line added inside an undo group.
    void Command() {
        DocUndo()->InitList("Line", 1);
        DocUndo()->SaveFlags(AddLine());
        DocUndo()->CloseList();
    }
    // The digit is part of the name: '0' looks for part.bk0.zd in the backup folder.
    bool BackupExists(char digit) const {
        std::string path;
        FILE_GetBackupFilePath(path, std::string("part.bk") + digit + ".zd");
        return fs::exists(path);
    }
    // Ticks are sixtieths of a second and the clock takes milliseconds. The division rounds down,
    // so one is added to be sure the ticks have passed: 3700 ticks give 61666 + 1 ms. Moving the
    // clock fires nothing by itself; the due timers are fired here.
    void PassTicks(uint64_t ticks) {
        clock_.Advance(ticks * 1000 / 60 + 1);
        TimerMgr().FireDueTimers();
    }
    zdtest::ui::FakeClock clock_;
};

TEST_F(AutoSave, TheCountWritesABackupAndStartsAgain) {
    qenFilePrefsGroup& g = Filing(3, 0);
    Command();
    Command();
    EXPECT_EQ(g.CommandCount(), 2u);
    EXPECT_FALSE(BackupExists('0'));
    Command();
    EXPECT_TRUE(BackupExists('0'));
    EXPECT_EQ(g.CommandCount(), 0u);
    // The backup changes neither the document's file nor its modified state.
    EXPECT_EQ(FILE_GetDocumentPath(), dir_.file("part.zd"));
    EXPECT_TRUE(IsDocumentModified());
    // The next three commands fill the count again, and the second backup takes the next digit
    // instead of replacing the first.
    for (int i = 0; i < 3; ++i)
        Command();
    EXPECT_TRUE(BackupExists('1'));
    EXPECT_FALSE(g.AutoSaveTimer().IsActive());
}

TEST_F(AutoSave, BackupNamesFollowMaxTmpFiles) {
    qenFilePrefsGroup& g = Filing(1, 0);
    // With a limit of 0 the three backups all go to digit 0; with 2 the digits go round over 0 and
    // 1.
    g.SetMaxTmpFiles(0);
    for (int i = 0; i < 3; ++i)
        Command();
    EXPECT_TRUE(BackupExists('0'));
    EXPECT_FALSE(BackupExists('1'));
    g.SetMaxTmpFiles(2);
    for (int i = 0; i < 3; ++i)
        Command();
    EXPECT_TRUE(BackupExists('1'));
    EXPECT_FALSE(BackupExists('2'));
}

TEST_F(AutoSave, TheTimerWritesABackupMinutesAfterTheFirstCommand) {
    qenFilePrefsGroup& g = Filing(0, 10);
    // 10 minutes x 60 seconds x 60 ticks.
    EXPECT_EQ(g.AutoSaveTimer().GetInterval(), 36000u);
    EXPECT_FALSE(g.AutoSaveTimer().IsActive());
    Command();
    ASSERT_TRUE(g.AutoSaveTimer().IsActive());
    const uint32_t deadline = g.AutoSaveTimer().GetDeadline();
    clock_.Advance(60000);
    Command();  // a later command keeps the deadline
    EXPECT_EQ(g.AutoSaveTimer().GetDeadline(), deadline);
    // 3600 ticks went by with the minute above, so this stops about 60 ticks short of the
    // deadline; the 120 that follow cross it.
    PassTicks(36000 - 3600 - 60);
    EXPECT_FALSE(BackupExists('0'));
    PassTicks(120);
    EXPECT_TRUE(BackupExists('0'));
    EXPECT_EQ(g.CommandCount(), 0u);
    EXPECT_FALSE(g.AutoSaveTimer().IsActive());
}

TEST_F(AutoSave, ASaveOrUndoingEveryCommandStopsTheTimer) {
    qenFilePrefsGroup& g = Filing(0, 10);
    Command();
    ASSERT_TRUE(g.AutoSaveTimer().IsActive());
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    SetDocumentModified(false);  // what the File menu's save does after it
    EXPECT_EQ(g.CommandCount(), 0u);
    EXPECT_FALSE(g.AutoSaveTimer().IsActive());

    Command();
    Command();
    EXPECT_EQ(g.CommandCount(), 2u);
    // Each undo takes one command off the count. The timer runs on while a command is left and
    // stops at zero.
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(g.CommandCount(), 1u);
    EXPECT_TRUE(g.AutoSaveTimer().IsActive());
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(g.CommandCount(), 0u);
    EXPECT_FALSE(g.AutoSaveTimer().IsActive());
    // Longer than the 36000 ticks of the interval, so a timer still running would have written its
    // backup.
    PassTicks(40000);
    EXPECT_FALSE(BackupExists('0'));
}

TEST_F(AutoSave, OpensMergesAndSavesCountNothing) {
    // A limit of 2 is low enough that the save and the merge would write a backup if each counted
    // as a command.
    qenFilePrefsGroup& g = Filing(2, 0);
    ASSERT_TRUE(FILE_SaveDocument(FILE_TYPE_NATIVE, FILE_SAVE_PLAIN));
    ASSERT_TRUE(FILE_OpenDocument(dir_.file("part.zd"), true));  // merge
    EXPECT_EQ(g.CommandCount(), 0u);
    FileSpec spec;
    ASSERT_TRUE(spec.SetFolderAndName((dir_.path().string() + "/").c_str(), "part.zd"));
    ASSERT_EQ(FILE_OpenOrImport(&spec, 1, kOpenModeOpen), 1);
    EXPECT_EQ(g.CommandCount(), 0u);
    EXPECT_FALSE(BackupExists('0'));
    EXPECT_FALSE(PREFS_IsAutoSaveSuspended());
    // Suspensions nest.
    {
        // Both objects last until the closing brace, so the command falls inside two suspensions;
        // the one after the brace counts again.
        AutoSaveSuspension outer;
        AutoSaveSuspension inner;
        Command();
        EXPECT_EQ(g.CommandCount(), 0u);
    }
    Command();
    EXPECT_EQ(g.CommandCount(), 1u);
}

TEST_F(AutoSave, OffOrWithoutADocumentWritesNothing) {
    qenFilePrefsGroup& g = Filing(0, 1);
    g.SetAutoSave(false);
    g.Save();
    Command();
    EXPECT_EQ(g.CommandCount(), 0u);
    g.SetAutoSave(true);
    g.Save();
    Command();
    ASSERT_TRUE(g.AutoSaveTimer().IsActive());
    // The document is taken away only while the timer falls due, and put back before the checks
    // because the teardown still needs it.
    Document* kept = gDocument;
    gDocument = nullptr;
    PassTicks(3700);
    gDocument = kept;
    EXPECT_FALSE(BackupExists('0'));
    // The count is cleared even though no backup could be written.
    EXPECT_EQ(g.CommandCount(), 0u);
}

TEST_F(AutoSave, AnUntitledDocumentIsBackedUpUnderTheUntitledName) {
    FILE_SetDocumentPath("");
    Filing(1, 0);
    Command();
    std::string path;
    // The expected name comes from the same naming function, fed with the untitled name of message
    // 605 and the first digit.
    FILE_GetBackupFilePath(path, FILE_BackupNameFor(FILE_MessageText(605) + ".zd", '0'));
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(FILE_GetDocumentPath(), "") << "the document stays untitled";
}

}  // namespace
