// The crash handler: fatal signals (on an alternate stack) and std::terminate copy the open
// document's recovery snapshot beside it and the log beside the report, write a text report
// (what failed, where, on which system, registers, code bytes, stack, loaded modules), then
// the process ends as it would have.
#pragma once

#include <ctime>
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
// Whether the handlers are installed.
bool CrashHandlerInstalled();

// The document a fault saves. Nothing that writes a document runs inside the handler: the
// program keeps `snapshot` (a native copy of the open document) current outside it, and the
// handler only copies those bytes to folder + prefix + the fault's local time + "." + stem
// (CrashRecoveryName). The copy never replaces an existing file. An empty snapshot clears it.
void SetCrashRecoverySnapshot(const std::string& snapshot, const std::string& folder,
                              const std::string& prefix, const std::string& stem);
// prefix + month (0-11), day, hour, minute, second and years since 1900, each without
// leading zeros or separators, + "." + stem.
std::string CrashRecoveryName(const std::string& prefix, const std::string& stem,
                              const std::tm& local);
// The recovery document the last fault left (empty when none).
std::string LastCrashRecovery();
// The log file copied to `destination` when a fault is reported (the log writes each record
// through to its file, so the copy holds every record before the fault). Empty clears it.
void SetCrashLogCopy(const std::string& source, const std::string& destination);
// What happens in the handler, for tests in a process that then goes on: the recovery copy,
// the log copy and the report with `reason`, once per process (a second call, like a second
// fault, writes nothing). False when nothing was written.
bool ReportFaultOnce(const char* reason);

// A recovery tried first when a fault signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL) arrives while
// the handlers are installed: it may leave the handler by a jump to a guard it keeps open on
// the faulting thread (the handler is armed again before it is called); when it returns the
// fault is reported and the process ends as before. Null removes it.
using FatalSignalRecovery = void (*)(int signal);
void SetFatalSignalRecovery(FatalSignalRecovery recovery);

}  // namespace plat
