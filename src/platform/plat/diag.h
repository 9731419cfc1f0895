// Diagnostics of the platform layer: what went wrong below the program (a socket that could not
// be made, a printer that refused a job) goes to an installable sink. The program's log installs
// itself when it starts; without a sink the records are dropped.
#pragma once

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

}  // namespace plat
