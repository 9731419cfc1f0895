// The path-request pipe: a Unix-domain SOCK_SEQPACKET socket in the per-user folder (message
// mode, 2000-byte messages), served by one worker thread while the user-interface thread
// keeps pumping paint messages.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace plat {

class PathPipe {
public:
    static constexpr size_t kMessageSize = 2000;
    using Message = std::array<char, kMessageSize>;

    // `folder`: where the socket lives (empty: PrivateRuntimeFolder()).
    explicit PathPipe(std::string folder = std::string());
    ~PathPipe();
    PathPipe(const PathPipe&) = delete;
    PathPipe& operator=(const PathPipe&) = delete;

    // Creates and listens on <folder>/<name>. A socket left by an earlier run is replaced;
    // anything else of that name (a file, a link) is refused. False when the socket cannot be
    // made: the caller gives up the request.
    bool Create(const std::string& name = "mynamedpipe");
    const std::string& Path() const { return path_; }

    // Starts the worker: it serves `connections` clients one after another; each is sent the
    // request as one 2000-byte message, then every message it sends is read (at most 2000
    // bytes each) until it closes; the last message read is the reply. The worker also ends
    // on Cancel or when no client comes within `acceptTimeoutMs` (0: no limit).
    bool StartWorker(const Message& request, int connections = 2, int acceptTimeoutMs = 0);
    // True once the worker has ended (or none was started).
    bool WorkerDone() const { return !worker_.joinable() || done_.load(); }
    // Waits for the worker (call when WorkerDone, or after Cancel).
    void Join();
    void Cancel() { cancel_ = true; }
    // The reply up to its first NUL. The reply buffer keeps its bytes from one request to
    // the next, as the program expects.
    std::string Reply() const;
    // Stops the worker, closes and removes the socket.
    void Close();

    // The client side (the companion and tests): connects to the socket; -1 on failure.
    static int Connect(const std::string& path);
    static bool Send(int fd, const void* data, size_t size);
    // Reads one message into `out` (at most kMessageSize bytes); the size, 0 at the end, -1
    // on error.
    static long Receive(int fd, Message& out);

private:
    void Serve(int connections, int acceptTimeoutMs);

    std::string folder_;
    std::string path_;
    int listenFd_ = -1;
    Message request_{};
    Message reply_{};
    std::thread worker_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
};

}  // namespace plat
