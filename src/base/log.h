// The application log: records, scopes, sinks, the file appender and its line format, the
// LOGGER_ reporting functions used everywhere, and the separate plain report file.
#pragma once

#include <cstdint>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One posted record. The poster builds it on its stack; nothing keeps it afterwards.
struct LogRecord {
    int32_t level = 0;  // 1 Trace, 2 Info, 3 Warning, 4 Error
    std::time_t time = 0;  // seconds since 1970-01-01 UTC
    std::string text;
};

// A named scope on the scope stack. Scopes are local objects and strictly nested.
class LogScope {
public:
    explicit LogScope(std::string name);
    virtual ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

    void Trace(const std::string& text);
    void Info(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    // Makes this scope the current one while the record is dispatched.
    void Post(const LogRecord& record);

    const std::string& Name() const { return name_; }
    LogScope* Below() const { return below_; }

private:
    std::string name_;
    LogScope* below_;
};

namespace Log {

class IFormatter {
public:
    virtual ~IFormatter() = default;
    virtual void Format(std::ostream& out, const LogRecord& record) = 0;
};

class IAppender {
public:
    virtual ~IAppender() = default;
    virtual void SetLevel(int32_t level) = 0;
    virtual void Append(IFormatter& formatter, const LogRecord& record) = 0;
};

// "dd.mm.yyyy.hh:mm:ss:Level:scope\path\:<TAB>text" and CRLF, local time.
class LineFormatter : public IFormatter {
public:
    void Format(std::ostream& out, const LogRecord& record) override;
};

// Writes records at or above its threshold to a file, emptied when it is opened.
class FileAppender : public IAppender {
public:
    FileAppender(std::string path, int32_t threshold);
    ~FileAppender() override;
    void SetLevel(int32_t level) override { threshold_ = level; }
    void Append(IFormatter& formatter, const LogRecord& record) override;
    bool IsOpen() const { return stream_.is_open(); }
    void Close();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    std::ofstream stream_;
    int32_t threshold_;
};

// Owns one appender and one formatter.
class Sink {
public:
    Sink(IAppender* appender, IFormatter* formatter);
    virtual ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;
    void Post(const LogRecord& record);
    IAppender* Appender() const { return appender_; }

private:
    IAppender* appender_;
    IFormatter* formatter_;
};

void Trace(const std::string& text);
void Info(const std::string& text);
void Warning(const std::string& text);
void Error(const std::string& text);

LogScope* TopScope();
LogScope* CurrentScope();

// Part of a path after its last backslash or slash (the whole path when it has neither).
std::string FileNameOf(const std::string& path);
// "Trace", "Info", "Warning", "Error"; empty for any other level.
const char* LevelName(int32_t level);
// Scopes below the given one, outermost first, then the scope itself, each name + '\'.
void WriteScopePath(std::ostream& out, const LogScope* scope);

// The clock that stamps records; tests install a fixed one. Null restores the system clock.
void SetClock(std::function<std::time_t()> clock);
std::time_t Now();

} // namespace Log

// The single log. Owns its sinks; posts "Session Closed." when destroyed.
class LogManager {
public:
    static LogManager& Instance();
    // Destroys the instance (as at process exit); the next Instance() makes a new one.
    static void Reset();

    virtual ~LogManager();
    void AddSink(Log::Sink* sink);
    void Dispatch(const LogRecord& record);
    size_t SinkCount() const { return sinks_.size(); }

private:
    LogManager();
    std::vector<std::unique_ptr<Log::Sink>> sinks_;
    LogRecord startRecord_;
};

// Program-wide reporting functions. file may be null, line -1 for none; null text posts nothing.
void LOGGER_Assert(const char* text, const char* file, int line);
void LOGGER_Error(const char* text, const char* file, int line);
void LOGGER_Message(const char* text, const char* file, int line);
void LOGGER_TraceIn(const char* category, const char* text, const char* file, int line);
void LOGGER_Trace(const char* text, const char* file, int line);

// Reports a failed condition with its source text, file and line.
#define ZD_ASSERT(cond)                                                                          \
    do {                                                                                         \
        if (!(cond))                                                                             \
            LOGGER_Assert(#cond, __FILE__, __LINE__);                                            \
    } while (0)

// The plain report file: one at a time, texts written unchanged ('\n' stored as CRLF).
class LogFileStream {
public:
    explicit LogFileStream(const std::string& path);  // throws std::runtime_error
    bool Write(const std::string& text);
    bool Written() const { return written_; }
    void Close() { stream_.close(); }

private:
    std::ofstream stream_;
    bool written_ = false;
};

bool LOGGER_StartLog(const std::string& path);
bool MSGLOG_Write(const std::string& text);
bool LOGGER_LogWritten();
bool LOGGER_EndLog();
