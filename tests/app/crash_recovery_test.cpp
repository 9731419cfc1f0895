// Crash recovery: the recovery names of untitled and named documents, the snapshot the fault
// handler copies beside the document (never over a file), one report per process however many
// faults come, the log's copy and its hand-over; and the recovery document the real program
// left after a SIGSEGV (tests/app/real_crash_recovery_road.sh) opening with its edit.
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/crash_recovery.h"
#include "base/app_folders.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "common/ui/program_road.h"
#include "document/ent_list.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "files/doc_save.h"
#include "platform/plat/crash_handler.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& start) {
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().rfind(start, 0) == 0)
                out.push_back(e.path());
    return out;
}

// The recovery document's name gives the moment as people read it, year first: two moments
// never share a name (the bare fields of the time, month from 0 and years since 1900 without
// separators, made 1 12 and 11 2 alike).
TEST(CrashRecoveryNames, TheNameGivesTheLocalDateAndTimeYearFirst) {
    std::tm march{};
    march.tm_year = 104;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 14;
    march.tm_min = 30;
    march.tm_sec = 12;
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"", "CrashRecovery_2004-03-05_14-30-12.zd"},
        {"Bracket.zd", "Bracket_CrashRecovery_2004-03-05_14-30-12.zd"},
        {"Plate", "Plate_CrashRecovery_2004-03-05_14-30-12.zd"},
        {"a.b.zd", "a.b_CrashRecovery_2004-03-05_14-30-12.zd"},
    };
    for (const auto& c : cases) {
        Document doc;
        std::snprintf(doc.file.name, sizeof doc.file.name, "%s", c.name);
        std::snprintf(doc.file.folder, sizeof doc.file.folder, "%s", c.name[0] ? "/work/" : "");
        EXPECT_EQ(CrashRecovery_Name(doc, march), c.expected);
    }
    std::tm newYear{};
    newYear.tm_year = 100;
    newYear.tm_mday = 1;
    EXPECT_EQ(plat::CrashRecoveryName("CrashRecovery_", "zd", newYear),
              "CrashRecovery_2000-01-01_00-00-00.zd");
    // 1 December at 11:00 and 11 February at 1:00 were one name in the bare form.
    std::tm december{}, february{};
    december.tm_year = february.tm_year = 126;
    december.tm_mon = 11;
    december.tm_mday = 1;
    december.tm_hour = 11;
    february.tm_mon = 1;
    february.tm_mday = 11;
    february.tm_hour = 1;
    EXPECT_NE(plat::CrashRecoveryName("CrashRecovery_", "zd", december),
              plat::CrashRecoveryName("CrashRecovery_", "zd", february));
}

class CrashRecovery : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        documents_ = root + "Documents/";
        fs::create_directories(documents_);
        setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
        reports_ = root + "reports/";
        fs::create_directories(reports_);
        log_ = root + "AppLog.log";
    }
    void TearDown() override {
        CrashRecovery_Disarm();
        unsetenv("XDG_DOCUMENTS_DIR");
        ShellTest::TearDown();
    }
    // In a forked child: the handler, an untitled document's snapshot, then `fault`.
    void FaultAfterSnapshot(const std::function<void()>& fault) {
        plat::InstallCrashHandler(reports_.substr(0, reports_.size() - 1), "Zandor test");
        plat::SetCrashLogCopy(log_, reports_ + "AppLog.Log");
        CrashRecovery_Arm(root);
        Document_CreateActive();
        if (!CrashRecovery_WriteSnapshot())
            std::_Exit(3);
        fault();
    }
    std::string documents_, reports_;
    std::string log_;
};

TEST_F(CrashRecovery, AFaultCopiesTheSnapshotBesideTheDocumentAndReportsOnce) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    std::ofstream(log_) << "first record\nsecond record\n";
    EXPECT_EXIT(FaultAfterSnapshot([] {
                    if (!plat::ReportFaultOnce("a first fault"))
                        std::_Exit(4);
                    // A second fault during the report writes nothing more.
                    if (plat::ReportFaultOnce("a second fault"))
                        std::_Exit(5);
                    std::_Exit(0);
                }),
                ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);

    const std::vector<fs::path> reports = FilesStartingWith(reports_, "crash-");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(reports[0]);
    EXPECT_NE(report.find("reason: a first fault"), std::string::npos);
    EXPECT_EQ(report.find("a second fault"), std::string::npos);
    for (const char* section : {"Operating system:", "processor(s)", "MBytes physical memory",
                                "Modules:", "Build ID:", "Recovery document: ",
                                "===== [end of report] ====="})
        EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
    EXPECT_EQ(ReadAll(reports_ + "AppLog.Log"), "first record\nsecond record\n");

    // The untitled document's copy is in the user's documents folder, and it opens.
    const std::vector<fs::path> copies = FilesStartingWith(documents_, "CrashRecovery_");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].extension(), ".zd");
    EXPECT_NE(report.find(copies[0].string()), std::string::npos);
    Document_CreateActive();
    EXPECT_TRUE(FILE_OpenDocument(copies[0].string(), false));
}

TEST_F(CrashRecovery, TheCopyNeverReplacesAFileOfItsName) {
    // Every name the next seconds could give is taken already.
    const time_t now = time(nullptr);
    Document untitled;
    for (int s = 0; s < 30; ++s) {
        const time_t t = now + s;
        std::tm local{};
        localtime_r(&t, &local);
        std::ofstream(documents_ + CrashRecovery_Name(untitled, local)) << "mine";
    }
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(FaultAfterSnapshot([] { raise(SIGSEGV); }), ::testing::KilledBySignal(SIGSEGV),
                "");
    GTEST_FLAG_SET(death_test_style, style);
    for (const fs::path& p : FilesStartingWith(documents_, "CrashRecovery_"))
        EXPECT_EQ(ReadAll(p), "mine") << p;
    ASSERT_EQ(FilesStartingWith(reports_, "crash-").size(), 1u);
    const std::string report = ReadAll(FilesStartingWith(reports_, "crash-")[0]);
    EXPECT_NE(report.find("reason: SIGSEGV"), std::string::npos);
    EXPECT_NE(report.find("caused an Access Violation"), std::string::npos);
    EXPECT_NE(report.find("Stack:\n0x"), std::string::npos) << report;
    EXPECT_EQ(report.find("Recovery document: "), std::string::npos);
}

// A stop from outside that waits for no answer keeps unsaved changes as a fault does: the
// snapshot copied beside the document with a report naming why, and the document then counts
// as saved so that the program ends without its save question. Without changes nothing is
// written and the close asks as before.
TEST_F(CrashRecovery, AStopFromOutsideKeepsUnsavedChangesBesideTheDocument) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string reason = std::string(kStopReasonStart) + " by SIGTERM with unsaved changes";
    EXPECT_EXIT(
        {
            plat::InstallCrashHandler(reports_.substr(0, reports_.size() - 1), "Zandor test");
            CrashRecovery_Arm(root);
            Document_CreateActive();
            SetDocumentModified(false);
            if (CrashRecovery_KeepForStop(reason.c_str()))
                std::_Exit(3);  // nothing to keep
            SetDocumentModified(true);
            if (!CrashRecovery_KeepForStop(reason.c_str()))
                std::_Exit(4);
            std::_Exit(IsDocumentModified() ? 5 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    const std::vector<fs::path> reports = FilesStartingWith(reports_, "crash-");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadAll(reports[0]);
    EXPECT_NE(report.find("reason: " + reason), std::string::npos) << report;
    const std::vector<fs::path> copies = FilesStartingWith(documents_, "CrashRecovery_");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(report.find("Recovery document: " + copies[0].string()), std::string::npos);
    Document_CreateActive();
    EXPECT_TRUE(FILE_OpenDocument(copies[0].string(), false));
}

// Every document with unsaved changes keeps a snapshot of its own in the recovery folder, with
// the text beside it naming the document; a document saved or closed loses its snapshot; a run
// that ends in order leaves none.
TEST_F(CrashRecovery, EveryChangedDocumentKeepsASnapshotNamingItUntilSavedOrClosed) {
    CrashRecovery_Arm(root + "kept");
    fs::create_directories(root + "kept");
    Document* named = Document_CreateActive();
    FILE_SetDocumentPath(root + "Bracket.zd");
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    SetDocumentModified(true);
    CrashRecovery_DocumentChanged();
    CrashRecovery_WriteSnapshots();
    Document* untitled = Document_CreateActive();
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(0, 2, 0)));
    SetDocumentModified(true);
    CrashRecovery_DocumentChanged();
    CrashRecovery_WriteSnapshots();
    EXPECT_EQ(CrashRecovery_KeptCount(), 2);
    std::vector<std::string> abouts;
    for (const fs::path& p : FilesStartingWith(root + "kept", "recovery-"))
        if (p.extension() == ".txt")
            abouts.push_back(ReadAll(p));
    ASSERT_EQ(abouts.size(), 2u);
    std::sort(abouts.begin(), abouts.end());
    EXPECT_NE(abouts[0].find("document: \nname: Message 605\n"), std::string::npos) << abouts[0];
    EXPECT_NE(abouts[1].find("document: " + root + "Bracket.zd\nname: Bracket.zd\n"), std::string::npos)
        << abouts[1];
    // Saved: its snapshot goes; the other stays.
    SetDocumentModified(false);
    CrashRecovery_DocumentChanged();
    CrashRecovery_WriteSnapshots();
    EXPECT_EQ(CrashRecovery_KeptCount(), 1);
    // Closed: the named one's goes too, and the folder is empty.
    gDocument = named;
    CrashRecovery_DocumentClosing();
    EXPECT_EQ(CrashRecovery_KeptCount(), 0);
    EXPECT_TRUE(FilesStartingWith(root + "kept", "recovery-").empty());
    gDocument = untitled;
    delete named;
}

// At the next start every snapshot a run that did not end in order left (killed, faulted,
// stopped) is offered by the name of its document; taken, it opens bound to the document's own
// file with its changes unsaved; taken or declined, it goes. Snapshots of a program that runs
// still are not offered.
TEST_F(CrashRecovery, TheNextStartOffersEveryKeptSnapshotByItsDocumentAndRemovesIt) {
    const std::string kept = root + "kept/";
    fs::create_directories(kept);
    // A process that has ended: its number names the snapshots of a run that was killed.
    const pid_t ended = fork();
    if (ended == 0)
        std::_Exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    const std::string stem = kept + "recovery-" + std::to_string(ended) + "-";
    const auto leave = [&](int n, const std::string& document, const std::string& name, int lines,
                           const std::string& changed) {
        Document_CreateActive();
        for (int i = 0; i < lines; ++i)
            DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, i + 1.0, 0)));
        ASSERT_TRUE(FILE_SaveDocumentAs(stem + std::to_string(n) + ".zd", FILE_TYPE_NATIVE, FILE_SAVE_BACKUP));
        std::ofstream(stem + std::to_string(n) + ".txt")
            << "document: " << document << "\nname: " << name << "\nprocess: " << ended
            << "\nchanged: " << changed << "\n";
    };
    leave(1, root + "Bracket.zd", "Bracket.zd", 3, "2026-01-02 10:00:00");
    leave(2, "", "Untitled 2", 1, "2026-01-02 10:05:00");
    // This run's own snapshot is not offered.
    std::ofstream(kept + "recovery-" + std::to_string(getpid()) + "-9.zd") << "mine";
    Document_CreateActive();
    CrashRecovery_Arm(kept);
    MSGBOX_Reset();
    MSGBOX_ScriptAnswer(1);  // the bracket: open it
    MSGBOX_ScriptAnswer(0);  // the untitled one: no
    EXPECT_EQ(CrashRecovery_OfferKept(), 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 2u);
    EXPECT_EQ(MSGBOX_Questions()[0].text,
              "The program ended last time with unsaved changes in \"Bracket.zd\" (its file is " + root +
                  "Bracket.zd, last changed 2026-01-02 10:00:00). Open them now?");
    EXPECT_NE(MSGBOX_Questions()[1].text.find("\"Untitled 2\" (never saved, last changed 2026-01-02 10:05:00)"),
              std::string::npos);
    int lines = 0;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        lines += dynamic_cast<LineClass*>(n->GetEnt()) != nullptr;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(FILE_GetDocumentPath(), root + "Bracket.zd");
    EXPECT_TRUE(IsDocumentModified());
    // The ended run's snapshots went; this run's own stays (with the one it now keeps of the
    // document it opened).
    EXPECT_TRUE(FilesStartingWith(kept, "recovery-" + std::to_string(ended) + "-").empty());
    EXPECT_TRUE(fs::exists(kept + "recovery-" + std::to_string(getpid()) + "-9.zd"));
}

TEST_F(CrashRecovery, TheLogsHandOverCopiesEveryRecordSoFarAndRetiresTheLog) {
    std::string path;
    FILE_GetTempFilePath(path, "AppLog.log");
    auto* appender = new Log::FileAppender(path, 0);
    ASSERT_TRUE(appender->IsOpen());
    LogManager::Instance().AddSink(new Log::Sink(appender, new Log::LineFormatter));
    AppLog_Remember(appender);
    LOGGER_Message("written before the hand-over", nullptr, -1);
    const std::string copy = root + "handed/AppLog.Log";
    fs::create_directories(root + "handed");
    AppLog_HandOver(copy);
    LOGGER_Message("written after it", nullptr, -1);
    const std::string text = ReadAll(copy);
    EXPECT_NE(text.find("written before the hand-over"), std::string::npos) << text;
    EXPECT_EQ(text.find("written after it"), std::string::npos);
    EXPECT_EQ(ReadAll(path).find("written after it"), std::string::npos) << "the log is retired";
    // A second hand-over does nothing.
    fs::remove(copy);
    AppLog_HandOver(copy);
    EXPECT_FALSE(fs::exists(copy));
    LogManager::Reset();
}

// The recovery document the real program left after its SIGSEGV (ZD_CRASH_RECOVERY_DOC) opens
// with the two lines drawn before the fault.
class CrashRecoveryRoad : public InchPerPixelRoad {};

TEST_F(CrashRecoveryRoad, REAL_TheRealRunsRecoveryDocumentOpensWithItsEdit) {
    const char* document = std::getenv("ZD_CRASH_RECOVERY_DOC");
    if (!document)
        GTEST_SKIP() << "set ZD_CRASH_RECOVERY_DOC (tests/app/real_crash_recovery_road.sh does)";
    InstallLanguage();
    WhenStarted([&] {
        session.dialogs().ScriptOpen(document);
        driver().Menu(129 * 256 + 2);
        driver().Move(Win_FrameWindow(), 5, 5).OnIdle([&] {
            EXPECT_EQ(Live<LineClass>().size(), 2u);
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
