// One running program per user: a lock file and a local server in the per-user folder. A
// second start forwards its files (or an "activate" request) to the first and exits.
#pragma once

#include "platform/w32/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One request from a second instance. Open carries the absolute path of an existing regular
// file; Activate asks the first instance to come to the front.
struct InstanceRecord {
    enum Kind : uint8_t { Open = 'O', Activate = 'A' };
    Kind kind = Activate;
    std::string path;
};
// A record as it reaches a window: the payload of the message set with PostRecordsTo.
struct InstanceRecordPayload : w32::MessagePayload {
    InstanceRecord record;
};

// The wire form of a record: kind byte, 4-byte big-endian length, the path bytes.
constexpr size_t kInstanceRecordMaxPath = 4096;
// The most records one connection hands over (a second start sends one per file); a
// connection that sends more is dropped after these.
constexpr int kInstanceRecordsPerConnection = 64;
// The most connections served at once; more are closed at once.
constexpr size_t kInstanceConnectionsAtOnce = 16;
std::string EncodeInstanceRecord(const InstanceRecord& record);
// Why a record is refused, or empty when it is sound (kind known, length in bounds, Open:
// absolute path without NUL bytes naming a regular file or nothing yet; a missing file is
// handed over so that the first instance can tell the user).
std::string CheckInstanceRecord(const InstanceRecord& record);

// The records of one connection as its bytes arrive. A record is taken once it lies whole in
// the bytes and passes CheckInstanceRecord; a refused record, a length past the bounds or a
// record past kInstanceRecordsPerConnection ends the connection: nothing more is taken.
class InstanceRecordReader {
public:
    // Appends the bytes and hands the records now whole to `out`, in order. False once the
    // connection is to be dropped; Why() then says why.
    bool Feed(const char* bytes, size_t count, std::vector<InstanceRecord>* out);
    bool Dropped() const { return dropped_; }
    const std::string& Why() const { return why_; }
    int Taken() const { return taken_; }

private:
    std::string buffer_;  // at most one record and what came with its last bytes
    int taken_ = 0;
    bool dropped_ = false;
    std::string why_;
};

// True when one of the arguments is the switch `word` as a whole word: the word itself or
// with a leading '-', "--" or '/', compared without regard to case ("hideout.zd" is not the
// switch "HIDE").
bool HasSwitchArgument(const std::vector<std::string>& args, std::string_view word);

class SingleInstance {
public:
    enum class Role { First, Forwarded, Failed };

    // `folder`: where the lock and the server live (empty: PrivateRuntimeFolder()); `name`
    // names both.
    explicit SingleInstance(std::string name, std::string folder = std::string());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock (a lock left by a process that died is recovered) and starts the server:
    // First. Otherwise sends `files` (those that are existing regular files, made absolute;
    // the first kInstanceRecordsPerConnection of them) as Open records, or one Activate record
    // when there are none, to the first instance: Forwarded. Failed when neither worked.
    Role Start(const std::vector<std::string>& files);
    Role role() const { return role_; }

    // Records accepted from second instances go to the handler, in arrival order...
    void SetHandler(std::function<void(const InstanceRecord&)> handler) {
        handler_ = std::move(handler);
    }
    // ...or are posted to the window as `msg` with an InstanceRecordPayload.
    void PostRecordsTo(w32::HWND window, w32::UINT msg);
    // Serves waiting connections for at most `waitMs` (the live host also serves them from
    // its event loop). Answers the number of records accepted.
    int Poll(int waitMs);
    // Connections dropped for a malformed record since the start.
    int Refused() const;

    const std::string& LockPath() const { return lockPath_; }
    const std::string& ServerPath() const { return serverPath_; }

    // The client side alone: sends the records to a running instance; false when none
    // answers or a record is refused before sending.
    static bool Forward(const std::string& serverPath, const std::vector<InstanceRecord>& records);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string lockPath_;
    std::string serverPath_;
    Role role_ = Role::Failed;
    std::function<void(const InstanceRecord&)> handler_;
    w32::HWND target_ = nullptr;
    w32::UINT targetMsg_ = 0;

    void Deliver(const InstanceRecord& record);
};

}  // namespace plat
