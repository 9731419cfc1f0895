// The path-request pipe: a Unix-domain SOCK_SEQPACKET socket of a fresh name in the private
// per-user folder (message mode, 2000-byte messages), served by one worker thread while the
// user-interface thread keeps pumping paint messages. Only the companion's process is served.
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

    // Creates and listens on a socket of a new, unique name in the folder (never one that
    // exists). False when the socket cannot be made: the caller gives up the request.
    bool Create();
    const std::string& Path() const { return path_; }

    // The only process the worker serves (a client of our user id and this process id); a
    // client that comes before the id is known waits for it. Any other client is closed
    // unanswered and does not count as a connection.
    void SetPeer(int pid) { peer_ = pid; }

    // Starts the worker for `connections` connections, one after another. Per connection it
    // reads one message of at most 2000 bytes (a longer one, an empty one or a failed read
    // ends the connection), answers with the whole 2000-byte request, and repeats. The last
    // message read is the reply. The reply buffer is cleared first.
    bool StartWorker(const Message& request, int connections = 2);
    // True once the worker has ended (or none was started).
    bool WorkerDone() const { return !worker_.joinable() || done_.load(); }
    // True while a client of the companion is being served; true once one ever was.
    bool ClientConnected() const { return connected_.load(); }
    bool EverConnected() const { return everConnected_.load(); }
    // Ends the worker's waits; Join waits for it and then reports the clients it refused
    // (the worker itself reports nothing: it must not reach the log off the owner's thread).
    void Cancel() { cancel_ = true; }
    void Join();
    // The last message read, whole (read after the worker has ended).
    const Message& ReplyMessage() const { return reply_; }
    // Stops the worker, closes and removes the socket.
    void Close();

    // The client side (the companion and tests): connects to the socket; -1 on failure.
    static int Connect(const std::string& path);
    // Sends one message of at most 2000 bytes.
    static bool Send(int fd, const void* data, size_t size);
    // Reads one message into `out`: its size, 0 at the end, -1 on an error or a message
    // longer than 2000 bytes.
    static long Receive(int fd, Message& out);

private:
    void Serve(int connections);
    bool PeerAllowed(int client);

    std::string folder_;
    std::string path_;
    int listenFd_ = -1;
    Message request_{};
    Message reply_{};
    std::thread worker_;
    std::atomic<int> peer_{0};
    std::atomic<bool> done_{false};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> connected_{false};
    std::atomic<bool> everConnected_{false};
    std::atomic<int> refused_{0};
};

}  // namespace plat
