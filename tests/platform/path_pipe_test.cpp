// The path-request pipe and its messages: the request's layout per mode and its refusals, the
// worker's order (a message in, the whole request out, per connection, the last message kept),
// the ends of a connection (an empty or an over-long message), the peer check, the socket's
// fresh name and its removal, and the companion's client loop against a scripted dialog.
#include "common/test_support.h"
#include "common/ui/session.h"
#include "platform/plat/diag.h"
#include "platform/plat/path_pipe.h"
#include "platform/plat/path_request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using plat::PathPipe;
using plat::PathRequestFields;

// Takes n bytes by count, so embedded NULs are kept and compared like other bytes; n must not
// exceed the message size.
std::string Bytes(const PathPipe::Message& m, size_t n) { return std::string(m.data(), n); }

// Builds an open and a save request, compares them byte by byte with hand-made layouts, then reads
// the save request back and tries texts at both sides of the size limit.
TEST(PathRequest, TheRequestHoldsItsTextsInOrderAndZerosAfter) {
    PathRequestFields open;
    open.mode = 'O';
    open.filter = "Zandor Files (*.zd)|*.zd|";
    open.folder = "/home/u/parts/";
    open.owner = 4194311;
    // Set although the mode is 'O': the expected bytes below have no place for it, so a name that
    // leaked into an open request would break the zero check.
    open.defaultName = "ignored";
    PathPipe::Message m{};
    ASSERT_TRUE(plat::PathRequest_Build(open, &m));
    // The layout is the mode letter, then filter, extra text, folder and owner in decimal, each
    // ended by a NUL. The lone second NUL is the empty extra text. The NULs are added as chars,
    // because appending the literal "\0" would add nothing.
    const std::string openBytes =
        std::string("O") + open.filter + '\0' + '\0' + open.folder + '\0' + "4194311" + '\0';
    EXPECT_EQ(Bytes(m, openBytes.size()), openBytes);
    for (size_t i = openBytes.size(); i < m.size(); ++i)
        ASSERT_EQ(m[i], '\0') << "byte " << i;

    PathRequestFields save = open;
    save.mode = 'S';
    save.owner = 0;
    save.defaultName = "part";
    ASSERT_TRUE(plat::PathRequest_Build(save, &m));
    const std::string saveBytes =
        std::string("S") + save.filter + '\0' + '\0' + save.folder + '\0' + "0" + '\0' + "part" + '\0';
    EXPECT_EQ(Bytes(m, saveBytes.size()), saveBytes);

    PathRequestFields back;
    std::string why;
    // The round trip also covers the empty extra text: it must come back as an empty string and
    // not shift the folder into its place.
    ASSERT_TRUE(plat::PathRequest_Parse(m.data(), m.size(), &back, &why)) << why;
    EXPECT_EQ(back.mode, 'S');
    EXPECT_EQ(back.filter, save.filter);
    EXPECT_EQ(back.extra, "");
    EXPECT_EQ(back.folder, save.folder);
    EXPECT_EQ(back.owner, 0);
    EXPECT_EQ(back.defaultName, "part");

    // Texts that do not fit the 2000 bytes are refused, the message left as it was.
    PathRequestFields big = save;
    // With both texts at 1000 the request needs 1 + 1001 + 1 + 1001 + 2 + 5 = 2011 bytes. With the
    // folder cut to 900 below it needs 1911 and fits.
    big.filter = std::string(1000, 'f');
    big.folder = std::string(1000, 'd');
    const PathPipe::Message before = m;
    EXPECT_FALSE(plat::PathRequest_Build(big, &m));
    EXPECT_EQ(m, before);
    big.folder = std::string(900, 'd');
    EXPECT_TRUE(plat::PathRequest_Build(big, &m));
    // The other fields are those of a request that built before, so only the mode letter can be
    // the cause of the refusal.
    PathRequestFields other = open;
    other.mode = 'X';
    EXPECT_FALSE(plat::PathRequest_Build(other, &m));
}

// Each bad request is a good one with a single thing broken, so a refusal points at one rule; the
// reply reader is then tried at its limit.
TEST(PathRequest, MalformedRequestsAndRepliesAreRefused) {
    PathRequestFields f;
    f.filter = "a|*.a|";
    f.folder = "/f";
    PathPipe::Message good{};
    ASSERT_TRUE(plat::PathRequest_Build(f, &good));
    struct Case {
        const char* name;
        std::string bytes;
    };
    // After the mode letter no NUL follows at all, so the first text runs to the end of the
    // message.
    PathPipe::Message unended{};
    unended.fill('x');
    unended[0] = 'O';
    PathPipe::Message badOwner = good;
    // Skips the mode (1), the filter with its NUL (7), the empty extra text's NUL (1) and "/f"
    // with its NUL (3), so "4x" lands on the owner at offset 12. The number starts with a digit
    // but does not end as one.
    std::memcpy(badOwner.data() + 1 + 7 + 1 + 3, "4x", 2);
    PathPipe::Message noName = good;
    noName[0] = 'S';
    std::memset(noName.data() + 14, 'n', noName.size() - 14);  // where the name would start
    // The size must be exactly 2000: 1999 and 2001 bytes are both refused. The mode case puts one
    // letter before 1999 good bytes, which keeps the size right and leaves only the letter wrong.
    const Case cases[] = {
        {"short", std::string(good.data(), 1999)},
        {"long", std::string(good.data(), good.size()) + "x"},
        {"mode", std::string("Q") + std::string(good.data() + 1, 1999)},
        {"unended", std::string(unended.data(), unended.size())},
        {"owner", std::string(badOwner.data(), badOwner.size())},
        {"default name", std::string(noName.data(), noName.size())},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(plat::PathRequest_Parse(c.bytes.data(), c.bytes.size(), nullptr, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // A reply is a path only with its NUL in the first 1024 bytes.
    const std::string path = "/home/u/a.zd";
    EXPECT_EQ(plat::PathRequest_ReadReply((path + '\0' + "tail").data(), path.size() + 5), path);
    // All 1024 bytes are text with no NUL among them, which gives an empty path and not a cut one.
    // The next case has its NUL at index 1500, inside the given size but past the limit.
    const std::string unterminated(1024, 'p');
    EXPECT_EQ(plat::PathRequest_ReadReply(unterminated.data(), unterminated.size()), "");
    const std::string late = std::string(1500, 'p') + '\0';
    EXPECT_EQ(plat::PathRequest_ReadReply(late.data(), late.size()), "");
    EXPECT_EQ(plat::PathRequest_ReadReply(nullptr, 0), "");
}

// The text goes in as it is, without the field layout, since the worker tests only need bytes they
// can recognise. Text beyond the message size is cut, and a shorter one is followed by zeros.
PathPipe::Message RequestOf(const std::string& text) {
    PathPipe::Message m{};
    std::memcpy(m.data(), text.data(), std::min(text.size(), m.size()));
    return m;
}

// Runs `client` on a thread against a pipe serving `connections`; the pipe is served as the
// program does, only our own process being the peer.
void Serve(PathPipe& pipe, int connections, const std::function<void(const std::string&)>& client) {
    ASSERT_TRUE(pipe.StartWorker(RequestOf("Orequest"), connections));
    // The peer is named before the client thread starts, so the client's first connection is
    // already checked against this process.
    pipe.SetPeer(static_cast<int>(getpid()));
    const std::string path = pipe.Path();
    std::thread t([&] { client(path); });
    // The client is joined before Serve returns, so it may capture the test's locals by reference,
    // and the test may read what it wrote without a lock.
    t.join();
    // There is no time limit here: the loop ends only when the worker reports that it is done, so
    // a client has to use the connections it was announced with.
    while (!pipe.WorkerDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    pipe.Join();
}

TEST(PathPipe, EachMessageIsAnsweredWithTheWholeRequestAndTheLastIsTheReply) {
    zdtest::TempDir dir;
    PathPipe pipe(dir.path().string());
    ASSERT_TRUE(pipe.Create());
    std::vector<long> answers;
    Serve(pipe, 2, [&](const std::string& path) {
        int fd = PathPipe::Connect(path);
        PathPipe::Message in{};
        for (const char* m : {"a", "bb", "ccc"}) {
            // The length counts the closing NUL, so "a" goes out as two bytes.
            ASSERT_TRUE(PathPipe::Send(fd, m, std::strlen(m) + 1));
            answers.push_back(PathPipe::Receive(fd, in));
        }
        EXPECT_EQ(Bytes(in, 8), "Orequest");
        close(fd);
        fd = PathPipe::Connect(path);
        ASSERT_TRUE(PathPipe::Send(fd, "/tmp/first.zd", 14));
        answers.push_back(PathPipe::Receive(fd, in));
        ASSERT_TRUE(PathPipe::Send(fd, "/u", 3));
        answers.push_back(PathPipe::Receive(fd, in));
        close(fd);
    });
    EXPECT_EQ(answers, (std::vector<long>{2000, 2000, 2000, 2000, 2000}));
    // The shorter last message is the reply, with nothing of the earlier one after it.
    EXPECT_EQ(Bytes(pipe.ReplyMessage(), 4), std::string("/u\0\0", 4));
}

TEST(PathPipe, AnEmptyOrOverLongMessageEndsTheConnectionUnanswered) {
    for (size_t size : {size_t(0), size_t(2500)}) {
        SCOPED_TRACE(size);
        zdtest::TempDir dir;
        PathPipe pipe(dir.path().string());
        ASSERT_TRUE(pipe.Create());
        // 99 is a value that Receive is not expected to give, so the 0 checked below must come
        // from the call itself.
        long answer = 99;
        Serve(pipe, 1, [&](const std::string& path) {
            const int fd = PathPipe::Connect(path);
            const std::string message(size, 'm');
            // Uses the raw call because PathPipe::Send refuses more than 2000 bytes and could not
            // produce the 2500-byte message.
            ASSERT_EQ(send(fd, message.data(), message.size(), 0), static_cast<ssize_t>(size));
            PathPipe::Message in{};
            answer = PathPipe::Receive(fd, in);
            close(fd);
        });
        EXPECT_EQ(answer, 0) << "closed without an answer";
        EXPECT_EQ(pipe.ReplyMessage()[0], '\0');
    }
    // The client side never cuts either: an over-long message is refused.
    EXPECT_FALSE(PathPipe::Send(0, std::string(2001, 'x').data(), 2001));
}

// Records each diagnostic with the thread that posted it.
struct ThreadRecordingSink : plat::DiagSink {
    std::vector<std::pair<std::string, std::thread::id>> posted;
    void Post(plat::DiagLevel, const std::string& text) override {
        // The id is taken inside Post, so it names the thread that made the call.
        posted.emplace_back(text, std::this_thread::get_id());
    }
};

TEST(PathPipe, OnlyTheCompanionsProcessIsServed) {
    // The refusal is reported, on the owner's thread: the log is not the worker's to touch.
    ThreadRecordingSink sink;
    plat::DiagSink* before = plat::InstallDiagSink(&sink);
    zdtest::TempDir dir;
    PathPipe pipe(dir.path().string());
    ASSERT_TRUE(pipe.Create());
    ASSERT_TRUE(pipe.StartWorker(RequestOf("Orequest"), 1));
    pipe.SetPeer(1);  // another process
    long answer = 99;
    std::thread t([&] {
        const int fd = PathPipe::Connect(pipe.Path());
        // The result is not checked: the refusing side may have closed the connection before or
        // after this send.
        PathPipe::Send(fd, "x", 2);
        PathPipe::Message in{};
        answer = PathPipe::Receive(fd, in);
        close(fd);
    });
    t.join();
    // Zero and a negative result are both accepted; what matters is that no request bytes reached
    // the refused process.
    EXPECT_LE(answer, 0);
    EXPECT_FALSE(pipe.EverConnected());
    // The refused connection did not count as one, so the worker is told to stop before it is
    // joined.
    pipe.Cancel();
    pipe.Join();
    plat::InstallDiagSink(before);
    EXPECT_EQ(pipe.ReplyMessage()[0], '\0');
    ASSERT_EQ(sink.posted.size(), 1u);
    EXPECT_NE(sink.posted[0].first.find("refused"), std::string::npos);
    // The refusal was noticed while the worker served the socket, yet its report must carry the id
    // of the thread running this test.
    EXPECT_EQ(sink.posted[0].second, std::this_thread::get_id());
}

TEST(PathPipe, EachRequestHasAFreshPrivateSocketThatIsRemovedAfter) {
    zdtest::TempDir dir;
    // Both pipes share one folder and exist at the same time, so their names have to differ for
    // the second Create to succeed.
    PathPipe first(dir.path().string()), second(dir.path().string());
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(second.Create());
    EXPECT_NE(first.Path(), second.Path());
    struct stat st {};
    ASSERT_EQ(lstat(first.Path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask keeps the group's and others' bits: 0600 leaves 0, while 0640 would leave 040 and
    // fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << "no one else may connect";
    // Copied before Close, so the check does not depend on what Path() gives afterwards.
    const std::string path = first.Path();
    first.Close();
    EXPECT_FALSE(std::filesystem::exists(path));
    // A folder that cannot hold it: no socket, the request is given up.
    PathPipe nowhere(dir.file("missing/folder"));
    EXPECT_FALSE(nowhere.Create());
}

TEST(PathPipe, TheCompanionsClientAsksTheDialogAndSendsThePathBack) {
    zdtest::ui::Session session;
    zdtest::TempDir dir;
    const std::string chosen = dir.file("part.zd");
    zdtest::WriteFileBytes(chosen, "x");
    struct Case {
        char mode;
        bool answer;
        std::string reply;
    };
    // The save case scripts the answer "new" and expects "new.zd", so the extension is added on
    // the way back. The cancelled case expects an empty reply, though the client still returns 0.
    for (const Case& c : {Case{'O', true, chosen}, Case{'S', true, dir.file("new.zd")},
                          Case{'O', false, ""}}) {
        SCOPED_TRACE(c.mode);
        PathPipe pipe(dir.path().string());
        ASSERT_TRUE(pipe.Create());
        PathRequestFields f;
        f.mode = c.mode;
        f.filter = "Zandor Files (*.zd)|*.zd|";
        f.folder = dir.path().string() + "/";
        f.defaultName = "new";
        PathPipe::Message request{};
        ASSERT_TRUE(plat::PathRequest_Build(f, &request));
        ASSERT_TRUE(pipe.StartWorker(request, 2));
        pipe.SetPeer(static_cast<int>(getpid()));
        const plat::DialogKind kind =
            c.mode == 'S' ? plat::DialogKind::SaveFile : plat::DialogKind::OpenFile;
        // The script has to be in place before the client thread starts, because the dialog takes
        // its answer from there.
        if (!c.answer)
            session.dialogs().ScriptCancel(kind);
        else if (c.mode == 'S')
            session.dialogs().ScriptSave(dir.file("new"));
        else
            session.dialogs().ScriptOpen(chosen);
        int rc = -1;
        std::thread companion([&] { rc = plat::PathRequest_RunClient(pipe.Path(), session.dialogs()); });
        companion.join();
        pipe.Join();
        EXPECT_EQ(rc, 0);
        const PathPipe::Message& reply = pipe.ReplyMessage();
        EXPECT_EQ(plat::PathRequest_ReadReply(reply.data(), reply.size()), c.reply);
        // The session is shared by the three cases and its questions add up, so the last one
        // belongs to this case. It is read after the companion thread was joined.
        const plat::DialogQuestion& q = session.dialogs().Questions().back();
        EXPECT_EQ(q.kind, kind);
        EXPECT_EQ(q.folder, f.folder);
        EXPECT_EQ(q.fileName, c.mode == 'S' ? "new" : "");
        EXPECT_EQ(q.text, f.filter);
    }
    // A socket with no one behind it: the client gives up.
    EXPECT_EQ(plat::PathRequest_RunClient(dir.file("none"), session.dialogs()), 1);
}

}  // namespace
