// The application log and the plain report file.
#include "base/log.h"

#include "platform/plat/diag.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

// Turns reporting calls into LogRecords and hands them to the sinks of one LogManager, made on
// first use. A call that names a file or line opens a short-lived LogScope on the stack headed by
// gTopScope. Posting through a scope sets gCurrentScope while the record is dispatched, and
// LineFormatter reads the scope path from there. A Sink joins an appender, which filters by level
// and writes, to a formatter, which lays out the line. The plain report file is independent of
// this: LOGGER_StartLog opens it and LOGGER_EndLog must close it before another can start.
LogScope* gTopScope = nullptr;
LogScope* gCurrentScope = nullptr;
std::function<std::time_t()> gClock;

LogManager* gManager = nullptr;
// Outlives the manager: after a Reset the next Instance() makes a new manager but must not
// register the exit handler again.
bool gExitHandlerInstalled = false;

LogFileStream* gReportFile = nullptr;

// Takes the platform's diagnostics into the log as free records of their level.
class PlatformDiagnostics : public plat::DiagSink {
public:
    void Post(plat::DiagLevel level, const std::string& text) override {
        switch (level) {
        case plat::DiagLevel::Trace: Log::Trace(text); break;
        case plat::DiagLevel::Info: Log::Info(text); break;
        case plat::DiagLevel::Warning: Log::Warning(text); break;
        case plat::DiagLevel::Error: Log::Error(text); break;
        }
    }
};

LogRecord MakeRecord(int32_t level, const std::string& text) {
    LogRecord record;
    record.level = level;
    record.time = Log::Now();
    record.text = text;
    return record;
}

void PostFree(int32_t level, const std::string& text) {
    LogRecord record = MakeRecord(level, text);
    // With a scope open, a free record goes out through the innermost one and so carries its path.
    if (gTopScope)
        gTopScope->Post(record);
    else
        LogManager::Instance().Dispatch(record);
}

void PostScoped(LogScope& scope, int32_t level, const std::string& text) {
    scope.Post(MakeRecord(level, text));
}

void AppendDecimal(std::string& out, long value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", value);
    out += buf;
}

// Scope name of a reporting call: file name, then "\line N".
std::string ScopeName(const char* file, int line) {
    std::string name;
    if (file)
        name = Log::FileNameOf(file);
    if (line != -1) {
        if (file)
            name += '\\';
        name += "line ";
        AppendDecimal(name, line);
    }
    return name;
}

void Report(int32_t level, const char* text, const char* file, int line) {
    if (!text)
        return;
    if (!file && line == -1) {
        PostFree(level, text);
        return;
    }
    LogScope scope(ScopeName(file, line));
    PostScoped(scope, level, text);
}

void TwoDigits(std::ostream& out, int value) {
    out << static_cast<char>('0' + (value / 10) % 10) << static_cast<char>('0' + value % 10);
}

} // namespace

// ---- LogScope -------------------------------------------------------------------------------

LogScope::LogScope(std::string name) : name_(std::move(name)), below_(gTopScope) {
    gTopScope = this;
}

// Restores the scope below without checking that this one is on top, so scopes must end in reverse
// order of creation; otherwise gTopScope could point at a destroyed scope.
LogScope::~LogScope() { gTopScope = below_; }

void LogScope::Trace(const std::string& text) { PostScoped(*this, 1, text); }
void LogScope::Info(const std::string& text) { PostScoped(*this, 2, text); }
void LogScope::Warning(const std::string& text) { PostScoped(*this, 3, text); }
void LogScope::Error(const std::string& text) { PostScoped(*this, 4, text); }

void LogScope::Post(const LogRecord& record) {
    // The old value is put back, not null, because a sink may post again during the dispatch. The
    // catch does the same for an exception, else gCurrentScope would keep pointing at a scope that
    // is soon destroyed.
    LogScope* saved = gCurrentScope;
    gCurrentScope = this;
    try {
        LogManager::Instance().Dispatch(record);
    } catch (...) {
        gCurrentScope = saved;
        throw;
    }
    gCurrentScope = saved;
}

// ---- Log ------------------------------------------------------------------------------------

namespace Log {

void Trace(const std::string& text) { PostFree(1, text); }
void Info(const std::string& text) { PostFree(2, text); }
void Warning(const std::string& text) { PostFree(3, text); }
void Error(const std::string& text) { PostFree(4, text); }

LogScope* TopScope() { return gTopScope; }
LogScope* CurrentScope() { return gCurrentScope; }

std::string FileNameOf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

const char* LevelName(int32_t level) {
    switch (level) {
    case 1: return "Trace";
    case 2: return "Info";
    case 3: return "Warning";
    case 4: return "Error";
    default: return "";
    }
}

void WriteScopePath(std::ostream& out, const LogScope* scope) {
    if (!scope)
        return;
    // The recursion reaches the outermost scope first, so Inner opened within Outer prints as
    // "Outer\Inner\".
    WriteScopePath(out, scope->Below());
    out << scope->Name() << '\\';
}

void SetClock(std::function<std::time_t()> clock) { gClock = std::move(clock); }

std::time_t Now() { return gClock ? gClock() : std::time(nullptr); }

void LineFormatter::Format(std::ostream& out, const LogRecord& record) {
    std::tm tm{};
    std::time_t t = record.time;
    // If the time cannot be converted, the cleared fields print as 00.01.1900.00:00:00, since
    // tm_mon counts from 0 and tm_year from 1900.
    if (!localtime_r(&t, &tm))
        tm = std::tm{};
    TwoDigits(out, tm.tm_mday);
    out << '.';
    TwoDigits(out, tm.tm_mon + 1);
    out << '.';
    int year = tm.tm_year + 1900;
    char yearText[16];
    std::snprintf(yearText, sizeof yearText, "%04d", year);
    out << yearText << '.';
    TwoDigits(out, tm.tm_hour);
    out << ':';
    TwoDigits(out, tm.tm_min);
    out << ':';
    TwoDigits(out, tm.tm_sec);
    out << ':' << LevelName(record.level) << ':';
    // The scope comes from gCurrentScope and not from the record, so formatting has to happen
    // during the dispatch; a record kept for later would lose its path.
    if (gCurrentScope) {
        WriteScopePath(out, gCurrentScope);
        out << ":\t";
    }
    out << record.text << "\r\n";
    out.flush();
}

FileAppender::FileAppender(std::string path, int32_t threshold)
    : path_(std::move(path)), threshold_(threshold) {
    // Reads the member, as the parameter has been moved from. Binary mode because Append writes
    // the carriage returns itself. A failed open is not reported here; Append then does nothing.
    stream_.open(path_, std::ios::out | std::ios::trunc | std::ios::binary);
}

FileAppender::~FileAppender() { Close(); }

void FileAppender::Append(IFormatter& formatter, const LogRecord& record) {
    if (threshold_ > record.level || !stream_.is_open())
        return;
    // The log is a text-mode file: a line feed inside the record's text is stored as CR LF,
    // as the formatter's own line end is.
    std::ostringstream line;
    formatter.Format(line, record);
    std::string text = line.str();
    // The formatter's own CR LF is taken off before the loop, which would turn it into CR CR LF,
    // and is put back afterwards. A text of "a", line feed, "b" ends up as "a", CR LF, "b", CR LF.
    bool endsWithLineEnd = text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
    if (endsWithLineEnd)
        text.resize(text.size() - 2);
    for (char c : text) {
        if (c == '\n')
            stream_.put('\r');
        stream_.put(c);
    }
    if (endsWithLineEnd)
        stream_ << "\r\n";
    stream_.flush();
}

void FileAppender::Close() {
    if (stream_.is_open())
        stream_.close();
}

// Takes ownership of both pointers, so neither may be shared with another sink. With either one
// null, Post does nothing.
Sink::Sink(IAppender* appender, IFormatter* formatter)
    : appender_(appender), formatter_(formatter) {}

Sink::~Sink() {
    delete appender_;
    delete formatter_;
}

void Sink::Post(const LogRecord& record) {
    if (appender_ && formatter_)
        appender_->Append(*formatter_, record);
}

} // namespace Log

// ---- LogManager -----------------------------------------------------------------------------

LogManager::LogManager() {
    // Only kept here, not posted: there are no sinks yet, and posting through Log would call
    // Instance() again before gManager is set. AddSink delivers it.
    startRecord_.level = 2;
    startRecord_.time = Log::Now();
    startRecord_.text = "Session started.";
}

LogManager::~LogManager() {
    // Goes straight to the sinks, because Reset has already cleared gManager and Log::Info would
    // create a new manager.
    LogRecord closing = MakeRecord(2, "Session Closed.");
    for (auto& sink : sinks_)
        sink->Post(closing);
    sinks_.clear();
}

LogManager& LogManager::Instance() {
    if (!gManager) {
        // From the start of the log on, the platform's records reach its sinks too. The sink
        // lives to the end of the process, so late records at exit still find it.
        static PlatformDiagnostics* const platformDiagnostics = new PlatformDiagnostics();
        plat::InstallDiagSink(platformDiagnostics);
        gManager = new LogManager();
        if (!gExitHandlerInstalled) {
            gExitHandlerInstalled = true;
            std::atexit([] { LogManager::Reset(); });
        }
    }
    return *gManager;
}

void LogManager::Reset() {
    LogManager* manager = gManager;
    gManager = nullptr;
    delete manager;
}

void LogManager::AddSink(Log::Sink* sink) {
    if (!sink)
        return;
    sinks_.emplace_back(sink);
    // A sink gets the start record on joining, with the time the manager was made, however late it
    // is added.
    sink->Post(startRecord_);
}

void LogManager::Dispatch(const LogRecord& record) {
    for (auto& sink : sinks_)
        sink->Post(record);
}

// ---- reporting functions --------------------------------------------------------------------

void LOGGER_Assert(const char* text, const char* file, int line) { Report(4, text, file, line); }
// Posts at level 3, which prints as Warning; LOGGER_Assert is the one that posts level 4.
void LOGGER_Error(const char* text, const char* file, int line) { Report(3, text, file, line); }
void LOGGER_Message(const char* text, const char* file, int line) { Report(2, text, file, line); }

void LOGGER_TraceIn(const char* category, const char* text, const char* file, int line) {
    if (!text)
        return;
    if (!file && line == -1) {
        PostFree(1, text);
        return;
    }
    std::string name = category ? category : "";
    if (file) {
        if (!name.empty())
            name += '\\';
        name += Log::FileNameOf(file);
    }
    if (line != -1) {
        if (!name.empty())
            name += '\\';
        name += "line ";
        AppendDecimal(name, line);
    }
    LogScope scope(name);
    PostScoped(scope, 1, text);
}

// Does nothing, though callers still evaluate the arguments.
void LOGGER_Trace(const char*, const char*, int) {}

// ---- report file ----------------------------------------------------------------------------

LogFileStream::LogFileStream(const std::string& path) {
    stream_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!stream_.is_open())
        throw std::runtime_error("File: " + path + "Cannot be opened for writing. Canceling logging...");
}

bool LogFileStream::Write(const std::string& text) {
    // Stored as a Windows text-mode file: every line feed becomes CR LF.
    for (char c : text) {
        if (c == '\n')
            stream_.put('\r');
        stream_.put(c);
    }
    stream_.flush();
    written_ = true;
    return true;
}

bool LOGGER_StartLog(const std::string& path) {
    if (gReportFile) {
        LOGGER_Assert("Cannot start a log file. Use LOGGER_EndLog() to close previous log file.",
                      __FILE__, __LINE__);
        return false;
    }
    try {
        // If the constructor throws, the assignment does not take place and gReportFile stays
        // null, so a later call can try again.
        gReportFile = new LogFileStream(path);
    } catch (const std::exception& e) {
        LOGGER_Assert(e.what(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

bool MSGLOG_Write(const std::string& text) {
    return gReportFile ? gReportFile->Write(text) : false;
}

// Has to be asked before LOGGER_EndLog, which deletes the stream and with it the flag.
bool LOGGER_LogWritten() { return gReportFile ? gReportFile->Written() : false; }

bool LOGGER_EndLog() {
    if (!gReportFile)
        return false;
    gReportFile->Close();
    delete gReportFile;
    gReportFile = nullptr;
    return true;
}
