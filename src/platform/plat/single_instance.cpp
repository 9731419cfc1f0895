// Single instance: QLockFile for the first start, QLocalServer/QLocalSocket for the records
// a second start sends, each record checked before it is delivered.
#include "platform/plat/single_instance.h"

#include "platform/plat/diag.h"
#include "platform/plat/qt_support.h"
#include "platform/plat/services.h"
#include "platform/w32/user.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <algorithm>
#include <filesystem>
#include <list>
#include <sys/stat.h>

namespace plat {

// Lets the first start hold a lock file and listen on a local socket, while a later start turns
// its arguments into length-prefixed records and sends them there. Bytes arriving on a connection
// go through its reader, which rebuilds and checks records before they are delivered to the
// handler, the target window or both. Sending and receiving share one check, so both ends apply
// the same rules. The lock decides the role and must be held before the socket path is touched.
// Signal handlers do the reading; polling waits for them and clears out finished connections.
std::string EncodeInstanceRecord(const InstanceRecord& record) {
    std::string out;
    out += static_cast<char>(record.kind);
    const uint32_t n = static_cast<uint32_t>(record.path.size());
    // Most significant byte first, whatever the host's byte order: a 4096-byte path gives 00 00 10
    // 00, and "/a" makes a seven-byte record.
    out += static_cast<char>((n >> 24) & 0xFF);
    out += static_cast<char>((n >> 16) & 0xFF);
    out += static_cast<char>((n >> 8) & 0xFF);
    out += static_cast<char>(n & 0xFF);
    out += record.path;
    return out;
}

// The order matters: the NUL test precedes stat, which would otherwise see only the part of the
// path before the NUL. Since stat follows links, a link to a regular file passes.
std::string CheckInstanceRecord(const InstanceRecord& record) {
    if (record.kind == InstanceRecord::Activate)
        return record.path.empty() ? std::string() : "an activate record carries no path";
    if (record.kind != InstanceRecord::Open)
        return "unknown record kind";
    if (record.path.empty() || record.path.size() > kInstanceRecordMaxPath)
        return "path length out of bounds";
    if (record.path.find('\0') != std::string::npos)
        return "path holds a NUL byte";
    if (record.path.front() != '/')
        return "path is not absolute";
    // A file that is not there is handed over all the same, for the first instance to tell the
    // user; anything there that is not a regular file (a folder, a pipe, a device) is refused.
    struct stat st {};
    if (stat(record.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "not a regular file: " + LogSafeText(record.path);
    return std::string();
}

// Bytes may be split anywhere, so an incomplete record stays in the buffer for the next call. On
// failure, records completed earlier in the same call are already in `out` and remain valid for
// the caller.
bool InstanceRecordReader::Feed(const char* bytes, size_t count,
                                std::vector<InstanceRecord>* out) {
    // A drop is final: later bytes are ignored and the first reason is kept.
    if (dropped_)
        return false;
    auto drop = [&](std::string why) {
        dropped_ = true;
        why_ = std::move(why);
        buffer_.clear();
        buffer_.shrink_to_fit();
        return false;
    };
    buffer_.append(bytes, count);
    size_t at = 0;
    while (buffer_.size() - at >= 5) {
        const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data() + at);
        const uint32_t n = (uint32_t(b[1]) << 24) | (uint32_t(b[2]) << 16) |
                           (uint32_t(b[3]) << 8) | uint32_t(b[4]);
        // Tested as soon as the five header bytes are in, so an oversized length is refused at
        // once instead of being buffered for.
        if (n > kInstanceRecordMaxPath)
            return drop("path length out of bounds");
        if (buffer_.size() - at < 5 + size_t(n))
            break;  // the rest is still on its way
        // Reached only for a whole record: with a limit of 64, the first 64 are taken and the 65th
        // ends the connection.
        if (taken_ >= kInstanceRecordsPerConnection)
            return drop("more than " + std::to_string(kInstanceRecordsPerConnection) +
                        " records on one connection");
        InstanceRecord r;
        // The enum has a fixed uint8_t base, so any byte can be held here; the check below turns
        // away unknown kinds.
        r.kind = static_cast<InstanceRecord::Kind>(b[0]);
        r.path = buffer_.substr(at + 5, n);
        std::string why = CheckInstanceRecord(r);
        if (!why.empty())
            return drop(std::move(why));
        at += 5 + size_t(n);
        ++taken_;
        if (out)
            out->push_back(std::move(r));
    }
    // Consumed bytes are removed once per call, not once per record. If 20 bytes hold records of 7
    // and 8, `at` is 15 and the last 5 stay.
    buffer_.erase(0, at);
    return true;
}

bool HasSwitchArgument(const std::vector<std::string>& args, std::string_view word) {
    for (const std::string& arg : args) {
        std::string_view a(arg);
        // The double dash is tried first, since stripping one dash from "--hide" would leave
        // "-hide", which doesn't match. At most one prefix is removed.
        if (a.substr(0, 2) == "--")
            a.remove_prefix(2);
        else if (!a.empty() && (a.front() == '-' || a.front() == '/'))
            a.remove_prefix(1);
        if (a.size() != word.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < a.size() && same; ++i) {
            // Folds ASCII letters only, so the result doesn't depend on the locale.
            auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
            same = low(a[i]) == low(word[i]);
        }
        if (same)
            return true;
    }
    return false;
}

namespace {

// Reads records from one connection as bytes arrive.
struct Connection {
    // Deleted by hand, in Poll or in the destructor of SingleInstance.
    QLocalSocket* socket = nullptr;
    InstanceRecordReader reader;
    // Set once a record is refused; the entry stays listed until Poll erases it.
    bool dead = false;
};

// Limits each single wait, not the whole exchange.
constexpr int kConnectTimeoutMs = 2000;

}  // namespace

struct SingleInstance::Impl {
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<QLocalServer> server;
    // A list, because each socket's handler keeps a pointer to its element, which must stay valid
    // as others are added or erased.
    std::list<Connection> connections;
    int refused = 0;
    int accepted = 0;
};

SingleInstance::SingleInstance(std::string name, std::string folder) : impl_(new Impl) {
    if (folder.empty())
        folder = PrivateRuntimeFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Without a folder both paths stay empty, which Start reports as Failed. Folder "/run/x" and
    // name "app" give "/run/x/app.lock" and "/run/x/app.sock".
    if (!folder.empty()) {
        lockPath_ = folder + name + ".lock";
        serverPath_ = folder + name + ".sock";
    }
}

SingleInstance::~SingleInstance() {
    // Qt makes these sockets children of the server, so they go first; resetting the server
    // earlier would leave the list with dangling pointers. The lock is released last, so no other
    // start can become first while this server still listens.
    for (Connection& c : impl_->connections)
        delete c.socket;
    impl_->connections.clear();
    impl_->server.reset();
    if (impl_->lock)
        impl_->lock->unlock();
}

void SingleInstance::PostRecordsTo(w32::HWND window, w32::UINT msg) {
    target_ = window;
    targetMsg_ = msg;
}

// Handler and window both get the record when both are set. The count goes up even if neither is,
// and Poll derives its answer from it.
void SingleInstance::Deliver(const InstanceRecord& record) {
    ++impl_->accepted;
    if (handler_)
        handler_(record);
    if (target_) {
        auto payload = std::make_shared<InstanceRecordPayload>();
        payload->record = record;
        w32::PostMessageOwned(target_, targetMsg_, 0, payload);
    }
}

SingleInstance::Role SingleInstance::Start(const std::vector<std::string>& files) {
    EnsureGuiApplication(true);
    if (lockPath_.empty()) {
        Diag(DiagLevel::Error, "Single instance: no private runtime folder.");
        return role_ = Role::Failed;
    }
    impl_->lock = std::make_unique<QLockFile>(QString::fromStdString(lockPath_));
    // A lock counts as stale only when the process that holds it is gone.
    impl_->lock->setStaleLockTime(0);
    // Doesn't wait for the lock. Holding it is what permits removing the socket path next: without
    // it, that could cut off a running first instance.
    if (impl_->lock->tryLock(0)) {
        QLocalServer::removeServer(QString::fromStdString(serverPath_));  // left by a crash
        impl_->server = std::make_unique<QLocalServer>();
        impl_->server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!impl_->server->listen(QString::fromStdString(serverPath_))) {
            Diag(DiagLevel::Warning, "Single instance: the local server could not start; second starts open their own window.");
            impl_->server.reset();
            // Still the first instance, because the lock is held; Poll then answers 0.
            return role_ = Role::First;
        }
        Impl* impl = impl_.get();
        QObject::connect(impl_->server.get(), &QLocalServer::newConnection, [this, impl] {
            // One signal may stand for several pending connections, so the queue is emptied.
            while (QLocalSocket* s = impl->server->nextPendingConnection()) {
                size_t open = 0;
                // Dead and closed entries remain listed until Poll erases them, so the list's size
                // would overstate the load.
                for (const Connection& c : impl->connections)
                    open += !c.dead && c.socket->state() == QLocalSocket::ConnectedState ? 1 : 0;
                if (open >= kInstanceConnectionsAtOnce) {
                    Diag(DiagLevel::Warning,
                         "Single instance: too many connections at once; one is closed.");
                    ++impl->refused;
                    s->abort();
                    delete s;
                    continue;
                }
                impl->connections.push_back(Connection{s, {}, false});
                Connection* c = &impl->connections.back();
                QObject::connect(s, &QLocalSocket::readyRead, [this, c] {
                    if (c->dead)
                        return;
                    const QByteArray bytes = c->socket->readAll();
                    std::vector<InstanceRecord> records;
                    const bool sound = c->reader.Feed(bytes.constData(),
                                                      static_cast<size_t>(bytes.size()), &records);
                    // Delivered before looking at `sound`: records that preceded a refused one
                    // still count.
                    for (const InstanceRecord& r : records)
                        Deliver(r);
                    if (!sound) {
                        Diag(DiagLevel::Warning, "Single instance: record refused (" +
                             c->reader.Why() + "); the connection is dropped.");
                        ++impl_->refused;
                        c->dead = true;
                        c->socket->abort();
                    }
                });
            }
        });
        return role_ = Role::First;
    }
    std::vector<InstanceRecord> records;
    for (const std::string& f : files) {
        // Counts accepted records, so files refused below use up no place.
        if (records.size() >= size_t(kInstanceRecordsPerConnection)) {
            Diag(DiagLevel::Warning, "Single instance: only the first " +
                 std::to_string(kInstanceRecordsPerConnection) + " files are handed over.");
            break;
        }
        std::error_code ec;
        // Relative names are resolved here because the first instance may have another working
        // folder: "../a.zd" from "/home/u/docs" becomes "/home/u/a.zd". If resolving fails, the
        // path is empty and the check refuses it.
        InstanceRecord r{InstanceRecord::Open,
                         std::filesystem::absolute(f, ec).lexically_normal().string()};
        if (CheckInstanceRecord(r).empty())
            records.push_back(std::move(r));
        else
            Diag(DiagLevel::Warning, "Single instance: not forwarded: " + LogSafeText(f));
    }
    // Also reached when files were given but every one was refused.
    if (records.empty())
        records.push_back(InstanceRecord{InstanceRecord::Activate, {}});
    return role_ = Forward(serverPath_, records) ? Role::Forwarded : Role::Failed;
}

// All records are checked and encoded before connecting, so one refused record means nothing is
// sent. True means the bytes were written out; the receiver sends no reply, so it doesn't prove
// they were accepted.
bool SingleInstance::Forward(const std::string& serverPath,
                             const std::vector<InstanceRecord>& records) {
    EnsureGuiApplication(true);
    std::string bytes;
    for (const InstanceRecord& r : records) {
        if (!CheckInstanceRecord(r).empty())
            return false;
        bytes += EncodeInstanceRecord(r);
    }
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(serverPath));
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    qint64 written = 0;
    while (written < static_cast<qint64>(bytes.size())) {
        const qint64 n = socket.write(bytes.data() + written,
                                      static_cast<qint64>(bytes.size()) - written);
        if (n < 0)
            return false;
        written += n;
    }
    // write() may only queue the bytes, so they are drained before the socket is closed.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kConnectTimeoutMs))
            return false;
    socket.disconnectFromServer();
    // The disconnect may already be complete, in which case there is nothing to wait for. A
    // timeout here doesn't change the result.
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kConnectTimeoutMs);
    return true;
}

int SingleInstance::Poll(int waitMs) {
    if (!impl_->server)
        return 0;
    const int before = impl_->accepted;
    QElapsedTimer timer;
    timer.start();
    bool timedOut = false;
    // Waits for a newcomer only when no connection is listed; otherwise the time goes to those
    // already there.
    if (impl_->connections.empty())
        impl_->server->waitForNewConnection(waitMs, &timedOut);
    // Reads what the connections have, each until it closes or the time is up.
    for (auto it = impl_->connections.begin(); it != impl_->connections.end();) {
        Connection& c = *it;
        while (!c.dead && c.socket->state() == QLocalSocket::ConnectedState) {
            // All connections share one budget: with `waitMs` 100 and 70 ms gone, 30 remain. Once
            // it is spent, each is only checked without waiting.
            const int left = std::max<int>(0, waitMs - static_cast<int>(timer.elapsed()));
            // The wait itself emits readyRead, and the handler set in Start does the reading and
            // delivering.
            if (!c.socket->waitForReadyRead(left))
                break;
        }
        // Covers bytes that came in without the handler having taken them, for example just before
        // the other end closed.
        if (!c.dead && c.socket->bytesAvailable() > 0)
            emit c.socket->readyRead();
        if (c.dead || c.socket->state() != QLocalSocket::ConnectedState) {
            // The handler is cut off before deletion, so nothing the socket emits while closing
            // can reach an entry about to be erased.
            QObject::disconnect(c.socket, nullptr, nullptr, nullptr);
            delete c.socket;
            it = impl_->connections.erase(it);
        } else {
            ++it;
        }
    }
    return impl_->accepted - before;
}

// Includes connections turned away for being over the limit as well as those dropped for a refused
// record.
int SingleInstance::Refused() const { return impl_->refused; }

}  // namespace plat
