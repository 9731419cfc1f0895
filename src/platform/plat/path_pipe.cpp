// The path-request pipe over a SOCK_SEQPACKET socket: the worker accepts the companion, reads
// its messages and answers each with the request; the socket lives in the private folder
// under a name made for one request.
#include "platform/plat/path_pipe.h"

#include "platform/plat/diag.h"
#include "platform/plat/services.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

// Carries a fixed request to a companion process and brings back its last message. The owner calls
// Create, StartWorker, SetPeer once the process id is known, then Join before reading the reply.
// Serve runs on the worker thread and uses the same static Send and Receive as the client side.
// The request and reply buffers have no lock: they belong to the worker from StartWorker until it
// has ended, and only the atomics may be used meanwhile.
bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    // A path that would leave no room for its NUL is refused, not cut, since a cut path would name
    // another socket.
    if (path.empty() || path.size() >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits until fd is readable, checking `cancel` every 50 ms; false on cancel or an error.
bool WaitReadable(int fd, const std::atomic<bool>& cancel) {
    // A hang-up also ends the poll with a positive result, so the read that follows sees the end
    // of the connection.
    while (!cancel.load()) {
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, 50);
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
    }
    return false;
}

std::string UniqueName() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const unsigned long long salt = (static_cast<unsigned long long>(random()) << 32) ^ random();
    char name[96];
    std::snprintf(name, sizeof name, "path-%d-%u-%llx", static_cast<int>(getpid()),
                  counter.fetch_add(1), salt);
    return name;
}

}  // namespace

PathPipe::PathPipe(std::string folder) : folder_(std::move(folder)) {}

PathPipe::~PathPipe() { Close(); }

bool PathPipe::Create() {
    // Close also sets cancel_; StartWorker clears it again before the new worker runs.
    Close();
    const std::string folder = folder_.empty() ? PrivateRuntimeFolder() : folder_;
    if (folder.empty())
        return false;
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string path = folder + "/" + UniqueName();
        sockaddr_un addr;
        if (!FillAddress(path, addr))
            break;
        // bind creates the socket file with the mode the umask leaves, here nothing for group or
        // others. The umask belongs to the whole process, so it is put back at once.
        const mode_t old = umask(0077);
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        const int error = errno;
        umask(old);
        if (!bound) {
            if (error == EADDRINUSE)
                continue;  // a name taken by something else: never replaced, another is made
            break;
        }
        // bind has already created the file, so a failed listen must remove it.
        if (listen(fd, 4) != 0) {
            unlink(path.c_str());
            break;
        }
        listenFd_ = fd;
        path_ = path;
        return true;
    }
    Diag(DiagLevel::Error, "Cannot create the path-request socket in " + folder + ": " +
                               std::strerror(errno));
    close(fd);
    return false;
}

bool PathPipe::StartWorker(const Message& request, int connections) {
    // A worker that has ended stays joinable until Join, so a second start needs a Join first.
    if (listenFd_ < 0 || worker_.joinable())
        return false;
    request_ = request;
    reply_.fill('\0');
    done_ = false;
    cancel_ = false;
    connected_ = false;
    everConnected_ = false;
    refused_ = 0;
    worker_ = std::thread([this, connections] {
        Serve(connections);
        // Set last, so a true WorkerDone means that reply_ no longer changes.
        done_ = true;
    });
    return true;
}

bool PathPipe::PeerAllowed(int client) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    // The kernel supplies these credentials for the connected socket; the client does not send
    // them as data.
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid())
        return false;
    // The companion may connect before its starter has learnt its id.
    while (peer_.load() == 0 && !cancel_.load())
        usleep(1000);
    // A cancelled wait can leave the id at 0, which refuses the client.
    return peer_.load() > 0 && cred.pid == peer_.load();
}

void PathPipe::Serve(int connections) {
    int served = 0;
    while (served < connections && !cancel_.load()) {
        if (!WaitReadable(listenFd_, cancel_))
            return;
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        if (!PeerAllowed(client)) {
            ++refused_;  // told by Join: the diagnostics belong to the owner's thread
            close(client);
            continue;
        }
        // Only accepted clients use up a turn: with connections = 2, one refused client still
        // leaves two turns for the companion.
        ++served;
        connected_ = true;
        everConnected_ = true;
        Message in{};
        while (WaitReadable(client, cancel_)) {
            const long n = Receive(client, in);
            if (n <= 0)
                break;
            // Clearing first keeps the tail of a longer earlier message out of a shorter one.
            // Receive returns at most kMessageSize, so the copy fits.
            reply_.fill('\0');
            std::memcpy(reply_.data(), in.data(), static_cast<size_t>(n));
            if (!Send(client, request_.data(), request_.size()))
                break;
        }
        close(client);
        connected_ = false;
    }
}

void PathPipe::Join() {
    if (worker_.joinable())
        worker_.join();
    // The exchange resets the count, so a later Join does not report the same clients again.
    for (int n = refused_.exchange(0); n > 0; --n)
        Diag(DiagLevel::Warning, "The path request refused a client that is not its companion.");
}

void PathPipe::Close() {
    // The worker must be told to stop and be joined before the descriptor is closed, or it could
    // poll a number that has since been reused.
    cancel_ = true;
    Join();
    if (listenFd_ >= 0) {
        close(listenFd_);
        listenFd_ = -1;
        unlink(path_.c_str());
    }
    path_.clear();
}

int PathPipe::Connect(const std::string& path) {
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool PathPipe::Send(int fd, const void* data, size_t size) {
    if (size > kMessageSize || fd < 0)
        return false;
    for (;;) {
        // MSG_NOSIGNAL turns a peer that has gone into an error return instead of a SIGPIPE that
        // could end the program.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(size);
    }
}

long PathPipe::Receive(int fd, Message& out) {
    for (;;) {
        iovec io{out.data(), out.size()};
        msghdr m{};
        m.msg_iov = &io;
        m.msg_iovlen = 1;
        const ssize_t n = recvmsg(fd, &m, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // A message longer than ours is not cut to fit: it ends the connection.
        if (n > 0 && (m.msg_flags & MSG_TRUNC))
            return -1;
        return static_cast<long>(n);
    }
}

}  // namespace plat
