// Tests of the single instance with the real program as the second start: files handed over
// open in the first instance in order, a start without files brings the first one's frame back,
// and a malformed record is refused; a stop signal ends the run through the whole shut-down.
#include "app/program_entry.h"

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "platform/plat/services.h"
#include "shell/command_line.h"
#include "shell/program_flags.h"
#include "shell/run_trace.h"
#include "shell_fixture.h"

using namespace w32;

namespace {

class SecondStart : public zdtest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The program registers its own classes.
        UnregisterWindowClasses();
        InstallLanguage();
        // A runtime folder of this test's own: the lock and the server are per user and per test.
        const char* before = std::getenv("XDG_RUNTIME_DIR");
        runtimeBefore = before ? before : "";
        std::filesystem::create_directories(dir.file("runtime"));
        std::filesystem::permissions(dir.file("runtime"), std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", dir.file("runtime").c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_RUNTIME_DIR", runtimeBefore.c_str(), 1);
        ShellTest::TearDown();
    }
    // The program started as a second instance; answers its exit code.
    static int SecondInstance(const std::vector<std::string>& args) {
        plat::ProcessOptions options;
        options.wait = true;
        return plat::StartProcess(ZD_PROGRAM_PATH, args, options);
    }
    // Sends bytes to the first instance's server as a start would.
    void SendRaw(const std::string& bytes) {
        const std::string path = dir.file("runtime") + "/zandor/" + kInstanceName + ".sock";
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    std::string runtimeBefore;
};

TEST_F(SecondStart, FilesOpenInTheFirstInstanceAndTheSecondEndsAtOnce) {
    gDocument = Document_CreateActive();
    const std::string a = SaveDocument("a.zd");
    const std::string b = SaveDocument("b.zd");
    delete gDocument;
    gDocument = nullptr;
    int withFiles = -1, withoutFiles = -1;
    std::vector<std::string> opened;
    bool iconicAfter = true;
    driver()
        .OnIdle([&] { withFiles = SecondInstance({a, b}); })
        .Advance(250)
        .OnIdle([&] { opened = Win_ShellOpenedFiles(); })
        .OnIdle([] { ShowWindow(Win_FrameWindow(), SW_MINIMIZE); })
        .OnIdle([&] { withoutFiles = SecondInstance({}); })
        .Advance(250)
        .OnIdle([&] { iconicAfter = IsIconic(Win_FrameWindow()) != FALSE; })
        // A record naming a relative path, and a hand-over message without its record.
        .OnIdle([&] {
            SendRaw(std::string("O\0\0\0\x05", 5) + "ab.zd");
            PostMessageA(Win_FrameWindow(), kMsgShellOpen, 0, 0);
        })
        .Advance(250)
        .OnIdle([] { PostMessageA(Win_FrameWindow(), WM_CLOSE, 0, 0); });
    char name[] = "zandor";
    char* argv[] = {name, nullptr};
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = ProgramMain(1, argv); }));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(withFiles, 0);
    EXPECT_EQ(withoutFiles, 0);
    EXPECT_EQ(opened, (std::vector<std::string>{a, b}));
    EXPECT_FALSE(iconicAfter);
    EXPECT_EQ(Win_ShellOpenedFiles().size(), 2u);
}

TEST_F(SecondStart, AHandedOverFileKeepsUnsavedWorkAndAMissingOneIsTold) {
    gDocument = Document_CreateActive();
    const std::string other = SaveDocument("other.zd");
    delete gDocument;
    gDocument = nullptr;
    const std::string missing = dir.file("missing.zd");
    Document* first = nullptr;
    int32_t linesAfter = -1;
    bool modifiedAfter = false;
    int16_t windowsBefore = -1, windowsAfter = -1;
    int handed = -1, handedMissing = -1;
    std::string told;
    driver()
        .OnIdle([&] {
            // Three lines nobody saved.
            first = gDocument;
            for (int i = 0; i < 3; ++i)
                DocEntities()->Add(new LineClass(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
            SetDocumentModified(true);
            windowsBefore = DrawWindow_CountModelWindows();
        })
        .OnIdle([&] { handed = SecondInstance({other}); })
        .Advance(250)
        .OnIdle([&] {
            linesAfter = first->entities->Count();
            modifiedAfter = first->modified != 0;
            windowsAfter = DrawWindow_CountModelWindows();
            session.dialogs().ScriptMessageBox(plat::kIdOk);
        })
        .OnIdle([&] { handedMissing = SecondInstance({missing}); })
        .Advance(250)
        .OnIdle([&] {
            for (const plat::DialogQuestion& q : session.dialogs().Questions())
                if (q.kind == plat::DialogKind::MessageBox)
                    told += q.text + "\n";
            // Nothing to ask at the close.
            for (int16_t i = 0; i < gWindowCount; ++i)
                if (gWindows[i] && gWindows[i]->document)
                    gWindows[i]->document->modified = 0;
        })
        .OnIdle([] { PostMessageA(Win_FrameWindow(), WM_CLOSE, 0, 0); });
    char name[] = "zandor";
    char* argv[] = {name, nullptr};
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = ProgramMain(1, argv); }));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(handedMissing, 0);
    // The file came in a window of its own; the unsaved lines stayed, still unsaved.
    EXPECT_EQ(windowsAfter, windowsBefore + 1);
    EXPECT_EQ(linesAfter, 3);
    EXPECT_TRUE(modifiedAfter);
    EXPECT_EQ(Win_ShellOpenedFiles(), (std::vector<std::string>{other}));
    // The missing file was told, with its path.
    EXPECT_NE(told.find(missing), std::string::npos) << told;
}

TEST_F(SecondStart, AStopSignalClosesTheFrameAndTheRunEndsInOrder) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    // Without the signal taken up, the run would end only when the script runs out.
    driver().OnIdle([] { std::raise(SIGTERM); }).Advance(250);
    char name[] = "zandor";
    char* argv[] = {name, nullptr};
    int rc = -1;
    ASSERT_TRUE(session.Run([&] { rc = ProgramMain(1, argv); }));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(RunTrace().back(), "Win_ShutDown");
    std::string log;
    FILE_GetTempFilePath(log, "AppLog.log");
    LogManager::Reset();
    const std::string text = zdtest::ReadFileBytes(log);
    const size_t stop = text.find("Stop requested from outside");
    const size_t closed = text.rfind("Session Closed.");
    ASSERT_NE(closed, std::string::npos) << text;
    ASSERT_NE(stop, std::string::npos) << text;
    EXPECT_LT(stop, closed);
    // The closing record is the last.
    EXPECT_EQ(text.find_first_not_of("\r\n", closed + std::strlen("Session Closed.")),
              std::string::npos)
        << text;
    // The handlers the program found are back.
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
