// The crash handler: fatal signals (on an alternate stack) and std::terminate write a small
// text report into the per-user folder, then the process ends as it would have.
#pragma once

#include <string>

namespace plat {

// Installs the handlers; reports go to `folder` (empty: PrivateRuntimeFolder()) and start
// with `program` (name and version). False when no folder could be used. Installing again
// replaces the folder and text.
bool InstallCrashHandler(const std::string& folder, const std::string& program);
// Restores the previous signal actions and terminate handler.
void UninstallCrashHandler();
// Writes one report now with `reason` (what the signal handler does; async-signal-safe).
// Reports are named crash-<pid>-<n>.txt and created with O_EXCL|O_NOFOLLOW, mode 0600: an
// existing file or link of that name is never written through; the next n is tried.
// Answers false when no report could be written.
bool WriteCrashReport(const char* reason);
// The path of the last report written by this process (empty when none).
std::string LastCrashReport();

// A recovery tried first when a fault signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) arrives while
// the handlers are installed: it may leave the handler by a jump to a guard it keeps open on
// the faulting thread (the handler is armed again before it is called); when it returns the
// fault is reported and the process ends as before. Null removes it.
using FatalSignalRecovery = void (*)(int signal);
void SetFatalSignalRecovery(FatalSignalRecovery recovery);

}  // namespace plat
