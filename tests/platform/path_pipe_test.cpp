// The path-request pipe: the worker sends the 2000-byte request to each client and keeps the
// last message as the reply while this thread keeps pumping; bad names are refused.
#include "common/test_support.h"
#include "platform/plat/path_pipe.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using plat::PathPipe;

PathPipe::Message RequestOf(const std::string& text) {
    PathPipe::Message m{};
    std::memcpy(m.data(), text.data(), std::min(text.size(), m.size()));
    return m;
}

TEST(PathPipe, TwoConnectionsTheRequestOutAndTheLastMessageBack) {
    zdtest::TempDir dir;
    PathPipe pipe(dir.path().string());
    ASSERT_TRUE(pipe.Create());
    EXPECT_EQ(pipe.Path(), dir.file("mynamedpipe"));
    static const char kRequest[] = "S*.zd\0\0/home\0" "42\0part";
    const std::string request(kRequest, sizeof(kRequest) - 1);
    ASSERT_TRUE(pipe.StartWorker(RequestOf(request)));

    // The companion: the first connection reads the request, the second sends two messages.
    std::string seen;
    std::thread companion([&] {
        int fd = PathPipe::Connect(pipe.Path());
        ASSERT_GE(fd, 0);
        PathPipe::Message in{};
        EXPECT_EQ(PathPipe::Receive(fd, in), 2000);
        seen.assign(in.data(), request.size());
        close(fd);
        fd = PathPipe::Connect(pipe.Path());
        ASSERT_GE(fd, 0);
        EXPECT_EQ(PathPipe::Receive(fd, in), 2000);
        EXPECT_TRUE(PathPipe::Send(fd, "/tmp/first", 11));
        EXPECT_TRUE(PathPipe::Send(fd, "/home/u/part.zd", 16));
        close(fd);
    });
    int pumps = 0;
    while (!pipe.WorkerDone()) {  // the user-interface thread keeps going meanwhile
        ++pumps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pipe.Join();
    companion.join();
    EXPECT_EQ(seen, request);
    EXPECT_EQ(pipe.Reply(), "/home/u/part.zd");
    (void)pumps;

    // A message over 2000 bytes is refused by the sender; the reply stays from last time.
    EXPECT_FALSE(PathPipe::Send(-1, std::string(2001, 'x').data(), 2001));
    ASSERT_TRUE(pipe.StartWorker(RequestOf("O"), 1, 0));
    const int fd = PathPipe::Connect(pipe.Path());
    PathPipe::Message in{};
    EXPECT_EQ(PathPipe::Receive(fd, in), 2000);
    close(fd);
    pipe.Join();
    EXPECT_EQ(pipe.Reply(), "/home/u/part.zd");
}

TEST(PathPipe, AWorkerWithoutClientsEndsOnCancelOrTimeOut) {
    zdtest::TempDir dir;
    PathPipe pipe(dir.path().string());
    ASSERT_TRUE(pipe.Create("request"));
    ASSERT_TRUE(pipe.StartWorker(RequestOf("O"), 2, 200));
    pipe.Join();  // the time-out ends it
    EXPECT_TRUE(pipe.WorkerDone());
    ASSERT_TRUE(pipe.StartWorker(RequestOf("O"), 2, 0));
    pipe.Cancel();
    pipe.Join();
    EXPECT_TRUE(pipe.WorkerDone());
}

TEST(PathPipe, NamesTakenBySomethingElseAreRefused) {
    zdtest::TempDir dir;
    zdtest::WriteFileBytes(dir.file("taken"), "keep");
    PathPipe pipe(dir.path().string());
    EXPECT_FALSE(pipe.Create("taken"));
    EXPECT_EQ(zdtest::ReadFileBytes(dir.file("taken")), "keep");
    EXPECT_FALSE(pipe.Create("../escape"));
    EXPECT_FALSE(pipe.Create(std::string(200, 'n')));  // too long for a socket address
    // A socket left behind by an earlier run is replaced.
    const int stale = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, dir.file("left").c_str());
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(stale);  // the socket file stays, as after a crash
    ASSERT_TRUE(pipe.Create("left"));
    const int fd = PathPipe::Connect(pipe.Path());
    EXPECT_GE(fd, 0);
    close(fd);
}

}  // namespace
