// Test sink for the ini suites: collects the records posted to the application log with the
// scope path they were posted through, and resets the log afterwards.
#pragma once

#include "base/log.h"

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace zdtest {

struct CapturedRecord {
    int32_t level = 0;
    std::string scopes;  // "outer\inner\" as the line formatter writes it
    std::string text;
    bool operator==(const CapturedRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CapturedRecord& r) {
    return out << "{" << r.level << ", \"" << r.scopes << "\", \"" << r.text << "\"}";
}

// Adds itself to the log when made; LogManager::Reset() when destroyed. The "Session started."
// record that every new sink receives is not kept.
class LogCapture {
public:
    LogCapture() {
        LogManager::Reset();
        LogManager::Instance().AddSink(new Log::Sink(new Appender(this), new Log::LineFormatter));
        records.clear();
    }
    ~LogCapture() { LogManager::Reset(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedRecord> records;

    // Records of one level.
    std::vector<CapturedRecord> AtLevel(int32_t level) const {
        std::vector<CapturedRecord> out;
        for (const CapturedRecord& r : records)
            if (r.level == level)
                out.push_back(r);
        return out;
    }

private:
    class Appender : public Log::IAppender {
    public:
        explicit Appender(LogCapture* owner) : owner_(owner) {}
        void SetLevel(int32_t) override {}
        void Append(Log::IFormatter&, const LogRecord& record) override {
            std::ostringstream path;
            path.imbue(std::locale::classic());
            Log::WriteScopePath(path, Log::CurrentScope());
            owner_->records.push_back(CapturedRecord{record.level, path.str(), record.text});
        }

    private:
        LogCapture* owner_;
    };
};

} // namespace zdtest
