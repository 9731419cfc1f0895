// A trace of what a process receives from the window system, for finding out why a script
// driving it through the X server lost an input: with ZD_FILEDIALOG_LOG naming a file (the
// file-dialog companion reads it), every key, focus and activation change, window shown or
// hidden, and the companion's own steps (the request read, the dialog's answer, the reply
// sent) go there, one line each with the monotonic clock's time and the process (the program
// traces its side of the request too, into the same file). Without
// the variable nothing is traced and EventLog costs a test of a pointer.
#pragma once

#include <string>

namespace plat {

// Opens the trace named by `variable` (when set) and watches the process's events; the Qt
// application must exist. True when the trace is on.
bool EventLog_Install(const char* variable);

// One line of the trace (nothing when it is off).
void EventLog(const std::string& line);

}  // namespace plat
