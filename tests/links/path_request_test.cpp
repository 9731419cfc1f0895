// The path request with a test client in place of the companion, over the real socket: the
// reply's length and field, an empty and an unterminated reply, the refusals that start
// nothing, the companion's argument vector and the removed socket, a client that is not the
// companion, a companion that ends without connecting, and the UI thread's wait that serves
// paints and drops commands.
#include "links/path_request.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/shell_fixture.h"
#include "base/text_utils.h"
#include "common/scripted_alerts.h"
#include "common/thread_companion.h"
#include "platform/plat/path_pipe.h"

namespace zdtest {
namespace {

using plat::PathPipe;

// Each test gets a filled request and changes only what it is about. The reply field is not set
// here, so tests that check what happens to it write their own text first.
class PathRequestTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        std::snprintf(request.companion, sizeof request.companion, "/opt/zandor/bin/zandor-filedialog");
        std::snprintf(request.folder, sizeof request.folder, "/home/u/");
        std::snprintf(request.filter, sizeof request.filter, "Zandor Files (*.zd)|*.zd|");
    }
    // Tests install companions that live on their own stack, so the shared one is put back before
    // the pointer to a finished test's object could be used again.
    void TearDown() override {
        PathRequest_InstallCompanion(&TestCompanion());
        ShellTest::TearDown();
    }
    // Makes the request without an owner window and returns its result: the reply's length with
    // the NUL, or -1 for a request that could not be made.
    int32_t Run(ClientCompanion& companion) {
        PathRequest_InstallCompanion(&companion);
        w32::HWND owner = nullptr;
        return xGetPath(&request, &owner);
    }
    XGetPath_Request request;
};

TEST_F(PathRequestTest, TheLastMessageIsTheReplyAndItsLengthCountsTheNul) {
    struct Case {
        std::string sent;
        int32_t length;
        std::string reply;
    };
    // The NUL is added as a character of its own, because a std::string made from a literal stops
    // before it. "/home/u/a.zd12" has 14 characters, so 15 are sent; 1023 characters and the NUL
    // fill 1024 exactly.
    const Case cases[] = {
        {std::string("/home/u/a.zd12") + '\0', 15, "/home/u/a.zd12"},
        {std::string(1, '\0'), 1, ""},
        {std::string(1024, 'p'), 1, ""},  // no NUL within the reply field: nothing chosen
        {std::string(1023, 'p') + '\0', 1024, std::string(1023, 'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Old text in the field shows that a reply with nothing chosen clears it, not merely
        // leaves it alone.
        std::snprintf(request.reply, sizeof request.reply, "left from before");
        ClientCompanion companion(Replying(c.sent));
        EXPECT_EQ(Run(companion), c.length);
        EXPECT_EQ(std::string(request.reply), c.reply);
        // An assertion, because the entries are indexed below.
        ASSERT_EQ(companion.started.size(), 4u);
        EXPECT_EQ(companion.started[0], "/opt/zandor/bin/zandor-filedialog");
        EXPECT_EQ(companion.started[1], "_spawnl");
        EXPECT_EQ(companion.started[2], "two");
        EXPECT_FALSE(std::filesystem::exists(companion.started[3])) << "the socket is removed";
    }
}

TEST_F(PathRequestTest, ARequestThatCannotBeMadeStartsNothingAndLeavesTheReply) {
    std::snprintf(request.reply, sizeof request.reply, "untouched");
    bool started = false;
    // The callback only records that it ran; it stays false as long as no companion is started.
    ClientCompanion companion([&](const std::string&) { started = true; });
    // Texts that do not fit the message.
    std::memset(request.filter, 'f', 1000);
    // Neither field has a NUL in its first 1000 bytes now, so the two texts come to at least 2000
    // characters.
    std::memset(request.folder, 'd', 1000);
    // -1 differs from the 1 of an empty choice, so a caller can tell a refusal from a cancel.
    EXPECT_EQ(Run(companion), -1);
    // No private folder for the socket.
    std::snprintf(request.filter, sizeof request.filter, "a|*.a|");
    std::snprintf(request.folder, sizeof request.folder, "/f");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, since setenv may invalidate the text getenv returned. The pointer itself is used
    // later only to tell whether the variable was set.
    const std::string saved = runtime ? runtime : "";
    const std::string blocker = root + "blocker";
    // No folder can be made below a regular file, whatever rights the user running the tests has.
    WriteFileBytes(blocker, "a file, not a folder");
    setenv("XDG_RUNTIME_DIR", blocker.c_str(), 1);
    // The result is kept and checked only after the variable is restored, so later tests see the
    // environment they expect.
    const int32_t result = Run(companion);
    if (runtime)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(started);
    EXPECT_STREQ(request.reply, "untouched");
}

TEST_F(PathRequestTest, AClientThatIsNotTheCompanionIsRefused) {
    // Starts positive, so the check below also fails if the client's code never reached its
    // receive.
    long answer = 99;
    ClientCompanion impostor(
        [&](const std::string& socket) {
            PathPipe::Message in{};
            const int fd = PathPipe::Connect(socket);
            // The 12 bytes are 11 characters and the NUL, a well-formed reply, so it is refused
            // for who sent it and not for its form.
            PathPipe::Send(fd, "/etc/passwd", 12);
            answer = PathPipe::Receive(fd, in);
            close(fd);
        },
        1);
    // The caller sees the same as for an empty choice: length 1 and an empty reply.
    EXPECT_EQ(Run(impostor), 1);
    EXPECT_LE(answer, 0) << "never answered";
    EXPECT_STREQ(request.reply, "");
}

TEST_F(PathRequestTest, ACompanionThatEndsWithoutConnectingEndsTheRequest) {
    ClientCompanion gone([](const std::string&) {});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(gone), 1);
    // Ending sooner than the connection limit shows that the wait noticed the companion's end and
    // did not run out its time.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(kPathRequestConnectMs));
    EXPECT_STREQ(request.reply, "");
    // One that cannot be started at all: nothing is waited for.
    struct Unstartable : ClientCompanion {
        // The base class needs a callback, but the overridden Start fails before one could run.
        Unstartable() : ClientCompanion([](const std::string&) {}) {}
        int Start(const std::vector<std::string>&) override { return -1; }
    } unstartable;
    MSGBOX_Reset();
    EXPECT_EQ(Run(unstartable), 1);
    // The reset above leaves only this request's messages to count, and the assertion guards the
    // index below.
    ASSERT_EQ(MSGBOX_Questions().size(), 1u) << "said, not taken for a cancel";
    EXPECT_NE(MSGBOX_Questions()[0].text.find("/opt/zandor/bin/zandor-filedialog"), std::string::npos);
}

// A window that counts its paints and commands.
std::atomic<int> gPaints{0}, gCommands{0};
// BeginPaint and EndPaint validate the window; without them WM_PAINT would come again and again
// and the count would mean nothing.
w32::LRESULT ProbeProc(w32::HWND h, w32::UINT msg, w32::WPARAM wp, w32::LPARAM lp) {
    if (msg == w32::WM_PAINT) {
        ++gPaints;
        w32::PAINTSTRUCT ps;
        w32::BeginPaint(h, &ps);
        w32::EndPaint(h, &ps);
        return 0;
    }
    if (msg == w32::WM_COMMAND)
        ++gCommands;
    return w32::DefWindowProcA(h, msg, wp, lp);
}

TEST_F(PathRequestTest, WhileWaitingPaintsAreServedAndCommandsDropped) {
    w32::WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = "PathRequestProbe";
    w32::RegisterClassA(&wc);
    w32::HWND probe = w32::CreateWindowExA(0, "PathRequestProbe", "probe", w32::WS_OVERLAPPEDWINDOW,
                                           0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    w32::ShowWindow(probe, w32::SW_SHOW);
    // The messages from showing the window are used up before the counters are cleared, so only
    // later ones count.
    PumpAllPending();
    gPaints = 0;
    gCommands = 0;
    // The command and the invalid area are both pending before the request starts, so its wait
    // meets them at once.
    w32::PostMessageA(probe, w32::WM_COMMAND, 1001, 0);
    w32::InvalidateRect(probe, nullptr, w32::TRUE);
    std::snprintf(request.reply, sizeof request.reply, "x");
    // The delay keeps the request waiting long enough for the paint to be served before the reply
    // arrives.
    ClientCompanion companion([](const std::string& socket) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Replying(std::string("/home/u/b.zd") + '\0')(socket);
    });
    PathRequest_InstallCompanion(&companion);
    // "/home/u/b.zd" has 12 characters, and the NUL makes 13.
    EXPECT_EQ(xGetPath(&request, &probe), 13);
    EXPECT_GE(gPaints.load(), 1);
    EXPECT_EQ(gCommands.load(), 0);
    // A command that was only held back would be delivered by this pump and raise the count.
    PumpAllPending();
    EXPECT_EQ(gCommands.load(), 0) << "dropped, not kept for later";
    // Numbers are written the same way after a request whatever the user's locale.
    char number[32];
    FormatNumber(1.5, number, sizeof number, 0, 1);
    EXPECT_STREQ(number, "1.5");
    w32::DestroyWindow(probe);
}

}  // namespace
}  // namespace zdtest
