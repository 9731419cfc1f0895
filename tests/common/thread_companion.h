// The file-dialog companion of the suites: the companion's own client loop on a thread of the
// test process, answering from the session's scripted dialogs, so file-dialog tests keep their
// scripts while every file question goes through the path request.
#pragma once

#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "links/path_request.h"
#include "platform/plat/path_pipe.h"
#include "platform/plat/path_request.h"
#include "platform/plat/system_dialogs.h"

namespace zdtest {

class ThreadCompanion : public PathRequestCompanion {
public:
    ~ThreadCompanion() override { Finish(); }
    int Start(const std::vector<std::string>& argv) override {
        Finish();
        started.push_back(argv);
        if (argv.size() != 4)
            return -1;
        done_ = false;
        plat::ScriptedDialogs::Instance().HoldKeyboardBack(true);
        const std::string socket = argv[3];
        thread_ = std::thread([this, socket] {
            plat::PathRequest_RunClient(socket, plat::ScriptedDialogs::Instance());
            done_ = true;
        });
        return static_cast<int>(getpid());
    }
    bool Ended(int) override { return done_.load(); }
    void Done(int) override { Finish(); }

    // The argument vectors it was started with.
    std::vector<std::vector<std::string>> started;

private:
    void Finish() {
        if (!thread_.joinable())
            return;
        thread_.join();
        plat::ScriptedDialogs::Instance().HoldKeyboardBack(false);
    }
    std::thread thread_;
    std::atomic<bool> done_{true};
};

// A test client in place of the companion, on a thread; `pid` is the process it claims to be.
class ClientCompanion : public PathRequestCompanion {
public:
    explicit ClientCompanion(std::function<void(const std::string&)> client, int pid = 0)
        : client_(std::move(client)), pid_(pid ? pid : static_cast<int>(getpid())) {}
    ~ClientCompanion() override { Done(0); }
    int Start(const std::vector<std::string>& argv) override {
        started = argv;
        done_ = false;
        thread_ = std::thread([this, socket = argv.at(3)] {
            client_(socket);
            done_ = true;
        });
        return pid_;
    }
    bool Ended(int) override { return done_.load(); }
    void Done(int) override {
        if (thread_.joinable())
            thread_.join();
    }
    std::vector<std::string> started;

private:
    std::function<void(const std::string&)> client_;
    int pid_;
    std::thread thread_;
    std::atomic<bool> done_{true};
};

// The companion's order: a message in the first connection, the reply in the second.
inline std::function<void(const std::string&)> Replying(std::string reply) {
    return [reply](const std::string& socket) {
        plat::PathPipe::Message in{};
        int fd = plat::PathPipe::Connect(socket);
        plat::PathPipe::Send(fd, "", 1);
        plat::PathPipe::Receive(fd, in);
        close(fd);
        fd = plat::PathPipe::Connect(socket);
        plat::PathPipe::Send(fd, reply.data(), reply.size());
        plat::PathPipe::Receive(fd, in);
        close(fd);
    };
}

inline ThreadCompanion& TestCompanion() {
    static ThreadCompanion companion;
    return companion;
}

}  // namespace zdtest
