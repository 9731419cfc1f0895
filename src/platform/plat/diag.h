// Diagnostics of the platform layer (a socket that could not be made, a printer that refused a
// job) go to an installable sink; the program's log installs itself when it starts.
#pragma once

// Without a sink the records are dropped.

#include <string>

namespace plat {

enum class DiagLevel { Trace = 1, Info = 2, Warning = 3, Error = 4 };

class DiagSink {
public:
    virtual ~DiagSink() = default;
    virtual void Post(DiagLevel level, const std::string& text) = 0;
};

// Installs a sink the caller keeps alive (null: records are dropped); answers the one before.
DiagSink* InstallDiagSink(DiagSink* sink);
// Posts a record to the installed sink.
void Diag(DiagLevel level, const std::string& text);

// A text from outside the program (a file name another program handed over, say) as it may
// stand in a log record: line breaks and the other control characters are written as escapes
// ("\n", "\r", "\x07"; a tab stays), so the text cannot end its record's line and forge the
// next.
std::string LogSafeText(const std::string& text);

}  // namespace plat
