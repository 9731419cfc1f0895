// The path-request pipe over a SOCK_SEQPACKET socket: the worker accepts, sends the request,
// reads the replies; the socket lives in the private per-user folder.
#include "platform/plat/path_pipe.h"

#include "platform/plat/diag.h"
#include "platform/plat/services.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {

namespace {

bool FillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(addr.sun_path))
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits until fd is readable, checking `cancel` every 100 ms; false on cancel or time-out.
bool WaitReadable(int fd, const std::atomic<bool>& cancel, int timeoutMs) {
    int waited = 0;
    while (!cancel.load()) {
        pollfd p{fd, POLLIN, 0};
        const int rc = poll(&p, 1, 100);
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR)
            return false;
        waited += 100;
        if (timeoutMs > 0 && waited >= timeoutMs)
            return false;
    }
    return false;
}

}  // namespace

PathPipe::PathPipe(std::string folder) : folder_(std::move(folder)) {}

PathPipe::~PathPipe() { Close(); }

bool PathPipe::Create(const std::string& name) {
    Close();
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    const std::string folder = folder_.empty() ? PrivateRuntimeFolder() : folder_;
    if (folder.empty())
        return false;
    const std::string path = folder + "/" + name;
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != geteuid()) {
            Diag(DiagLevel::Error, "The path-request socket's name is taken by something else: " + path);
            return false;
        }
        unlink(path.c_str());  // left by an earlier run
    }
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const mode_t old = umask(0077);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    umask(old);
    if (!bound || listen(fd, 4) != 0) {
        Diag(DiagLevel::Error, "Cannot create the path-request socket " + path + ": " + std::strerror(errno));
        close(fd);
        return false;
    }
    listenFd_ = fd;
    path_ = path;
    return true;
}

bool PathPipe::StartWorker(const Message& request, int connections, int acceptTimeoutMs) {
    if (listenFd_ < 0 || worker_.joinable())
        return false;
    request_ = request;
    done_ = false;
    cancel_ = false;
    worker_ = std::thread([this, connections, acceptTimeoutMs] {
        Serve(connections, acceptTimeoutMs);
        done_ = true;
    });
    return true;
}

void PathPipe::Serve(int connections, int acceptTimeoutMs) {
    for (int i = 0; i < connections && !cancel_.load(); ++i) {
        if (!WaitReadable(listenFd_, cancel_, acceptTimeoutMs))
            return;
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Only the user's own processes may talk to us.
        ucred cred{};
        socklen_t len = sizeof(cred);
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
            close(client);
            continue;
        }
        if (Send(client, request_.data(), request_.size())) {
            Message in{};
            for (;;) {
                if (!WaitReadable(client, cancel_, 0))
                    break;
                const long n = Receive(client, in);
                if (n <= 0)
                    break;
                std::memcpy(reply_.data(), in.data(), static_cast<size_t>(n));
                // The reply is read as text: keep it terminated within the buffer.
                if (static_cast<size_t>(n) == kMessageSize)
                    reply_[kMessageSize - 1] = '\0';
            }
        }
        close(client);
    }
}

void PathPipe::Join() {
    if (worker_.joinable())
        worker_.join();
}

std::string PathPipe::Reply() const {
    const void* end = std::memchr(reply_.data(), '\0', reply_.size());
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - reply_.data())
                         : reply_.size();
    return std::string(reply_.data(), n);
}

void PathPipe::Close() {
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
    if (size > kMessageSize)
        return false;
    for (;;) {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(size);
    }
}

long PathPipe::Receive(int fd, Message& out) {
    for (;;) {
        // A longer message is cut at 2000 bytes (the rest of it is dropped by the socket).
        const ssize_t n = recv(fd, out.data(), out.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

}  // namespace plat
