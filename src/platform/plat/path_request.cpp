// The path request's messages and the companion's client loop.
#include "platform/plat/path_request.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/plat/event_log.h"
#include "platform/plat/system_dialogs.h"

namespace plat {

namespace {

// Appends a text and its NUL at *at; false when it does not fit.
bool Put(PathPipe::Message* out, size_t* at, const std::string& text) {
    // A NUL inside the text would be read back as its end and shift the later fields. The bound
    // counts the closing NUL: from position 1 of 2000 bytes, the longest text that fits has 1998.
    if (text.find('\0') != std::string::npos || *at + text.size() + 1 > out->size())
        return false;
    std::memcpy(out->data() + *at, text.data(), text.size());
    *at += text.size();
    (*out)[(*at)++] = '\0';
    return true;
}

// Reads the text at *at up to its NUL; false when the message ends first.
bool Take(const char* data, size_t size, size_t* at, std::string* text) {
    // The position equals the size when the previous text ended on the last byte.
    if (*at >= size)
        return false;
    const void* end = std::memchr(data + *at, '\0', size - *at);
    if (!end)
        return false;
    const size_t n = static_cast<size_t>(static_cast<const char*>(end) - (data + *at));
    text->assign(data + *at, n);
    *at += n + 1;
    return true;
}

bool ParseOwner(const std::string& text, long long* owner) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // Refuses "" and a lone "-". Twenty characters leave room for a sign and 19 digits.
    if (i == text.size() || text.size() > 20)
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        // Tested before multiplying, so that value * 10 + 9 cannot overflow; the few numbers just
        // below the type's maximum are refused as well.
        if (value > (0x7FFFFFFFFFFFFFFFLL - 9) / 10)
            return false;
        value = value * 10 + (text[i] - '0');
    }
    *owner = text[0] == '-' ? -value : value;
    return true;
}

// The extension of the first pattern of the first filter ("*.zd;*.tv" gives "zd").
std::string FirstExtension(const std::string& filter) {
    const std::vector<FileFilter> filters = ParseFileFilters(filter);
    if (filters.empty())
        return std::string();
    const std::string& p = filters.front().pattern;
    const size_t dot = p.find("*.");
    if (dot == std::string::npos)
        return std::string();
    // For "*.zd;*.tv" the search starts at 2 and stops at the semicolon at 4, giving "zd". For
    // "*.*" it stops at once and gives an empty extension.
    const size_t stop = p.find_first_of(";*? ", dot + 2);
    return p.substr(dot + 2, stop == std::string::npos ? std::string::npos : stop - (dot + 2));
}

// One message out, one whole message back. PathPipe's worker answers whatever it reads with the
// full request, so a shorter answer counts as failure, and on the reply trip the answer serves
// only as a receipt.
bool Exchange(int fd, const void* message, size_t size, PathPipe::Message* answer) {
    if (!PathPipe::Send(fd, message, size))
        return false;
    return PathPipe::Receive(fd, *answer) == static_cast<long>(PathPipe::kMessageSize);
}

}  // namespace

// Lays out the mode byte, then filter, extra, folder and owner as NUL-ended texts, and for 'S' the
// default name. PathRequest_Parse reads them in this same order, so both must change together. The
// message is built in a local, so a failure leaves *out untouched and the unused rest is zero.
bool PathRequest_Build(const PathRequestFields& f, PathPipe::Message* out) {
    if (!out || (f.mode != 'O' && f.mode != 'S'))
        return false;
    PathPipe::Message m{};
    m[0] = f.mode;
    size_t at = 1;
    if (!Put(&m, &at, f.filter) || !Put(&m, &at, f.extra) || !Put(&m, &at, f.folder) ||
        !Put(&m, &at, std::to_string(f.owner)))
        return false;
    if (f.mode == 'S' && !Put(&m, &at, f.defaultName))
        return false;
    *out = m;
    return true;
}

bool PathRequest_Parse(const char* data, size_t size, PathRequestFields* out, std::string* why) {
    auto refuse = [why](const char* reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!data || size != PathPipe::kMessageSize)
        return refuse("the request is not 2000 bytes");
    // Filled locally and moved out only on success, so a refused request does not change the
    // caller's fields. Bytes after the last text are not looked at.
    PathRequestFields f;
    f.mode = data[0];
    if (f.mode != 'O' && f.mode != 'S')
        return refuse("the request's mode is neither O nor S");
    size_t at = 1;
    std::string owner;
    if (!Take(data, size, &at, &f.filter) || !Take(data, size, &at, &f.extra) ||
        !Take(data, size, &at, &f.folder) || !Take(data, size, &at, &owner))
        return refuse("a text of the request has no end");
    if (!ParseOwner(owner, &f.owner))
        return refuse("the request's owner id is not a number");
    if (f.mode == 'S' && !Take(data, size, &at, &f.defaultName))
        return refuse("the request's default name has no end");
    if (out)
        *out = std::move(f);
    return true;
}

std::string PathRequest_PlacementText(const w32::RECT& r) {
    // An empty or inverted rectangle becomes "", which PathRequest_ParsePlacement reads as no
    // placement.
    if (r.right <= r.left || r.bottom <= r.top)
        return std::string();
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

bool PathRequest_ParsePlacement(const std::string& text, w32::RECT* rect) {
    w32::RECT r{0, 0, 0, 0};
    long values[4] = {};
    int used = 0;
    // %n records how much was consumed, so trailing characters are refused: "1 2 3 4x" gives used
    // = 7 against a size of 8.
    const bool read = !text.empty() && text.size() < 64 &&
                      std::sscanf(text.c_str(), "%ld %ld %ld %ld%n", &values[0], &values[1],
                                  &values[2], &values[3], &used) == 4 &&
                      static_cast<size_t>(used) == text.size();
    if (read && values[2] > values[0] && values[3] > values[1])
        r = w32::RECT{static_cast<w32::LONG>(values[0]), static_cast<w32::LONG>(values[1]),
                      static_cast<w32::LONG>(values[2]), static_cast<w32::LONG>(values[3])};
    // Written on failure too, as all zeros, so the caller never keeps an old rectangle.
    if (rect)
        *rect = r;
    return r.right > r.left;
}

std::string PathRequest_ReadReply(const char* data, size_t size) {
    if (!data)
        return std::string();
    // The NUL must lie within the reply field; a text that runs past it reads as no path at all,
    // not as a cut one.
    const size_t limit = size < kPathReplyField ? size : kPathReplyField;
    const void* end = std::memchr(data, '\0', limit);
    if (!end)
        return std::string();
    return std::string(data, static_cast<size_t>(static_cast<const char*>(end) - data));
}

// Uses two connections, matching StartWorker's default: the first fetches the request, the second
// delivers the path. None is held open while the user is choosing.
int PathRequest_RunClient(const std::string& socketPath, SystemDialogs& dialogs) {
    int fd = PathPipe::Connect(socketPath);
    if (fd < 0)
        return 1;
    PathPipe::Message request{};
    // An empty message would end the connection, so the greeting is one NUL byte. If no reply
    // follows, it remains the worker's last message and reads as an empty path.
    const char hello = '\0';
    const bool read = Exchange(fd, &hello, 1, &request);
    close(fd);
    PathRequestFields fields;
    if (!read || !PathRequest_Parse(request.data(), request.size(), &fields, nullptr)) {
        EventLog("the request could not be read");
        return 1;
    }
    EventLog(std::string("request read: ") + fields.mode + " in " + fields.folder);
    FileDialogRequest ask;
    ask.save = fields.mode == 'S';
    ask.title = ask.save ? "Save As" : "Open";
    ask.filters = fields.filter;
    ask.folder = fields.folder;
    ask.fileName = fields.defaultName;
    ask.defaultExtension = FirstExtension(fields.filter);
    ask.confirmOverwrite = true;
    ask.nativeOwner = fields.owner > 0 ? static_cast<unsigned long long>(fields.owner) : 0;
    // The result can be ignored because a failed parse leaves centreOn all zeros.
    PathRequest_ParsePlacement(fields.extra, &ask.centreOn);
    const FileDialogResult answer = dialogs.FileDialog(nullptr, ask);
    std::string path = answer.ok ? answer.path : std::string();
    if (path.size() >= kPathReplyField || path.find('\0') != std::string::npos)
        path.clear();  // the program could not take it: nothing chosen
    EventLog("the dialog answered " + (answer.ok ? "\"" + path + "\"" : std::string("nothing")));
    fd = PathPipe::Connect(socketPath);
    if (fd < 0) {
        EventLog("the program's socket is gone: no reply");
        return 1;
    }
    PathPipe::Message again{};
    // The closing NUL is sent too, as PathRequest_ReadReply needs it. A cancelled dialog therefore
    // still sends one byte.
    const bool sent = Exchange(fd, path.c_str(), path.size() + 1, &again);
    close(fd);
    EventLog(sent ? "reply sent" : "the reply could not be sent");
    return sent ? 0 : 1;
}

}  // namespace plat
