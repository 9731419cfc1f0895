// Crash recovery in the program: the open document's snapshot, kept current after every step
// of its undo history, which the crash handler copies beside the document under its recovery
// name; the log's copy beside the report; and the log's hand-over on the way out of a failed run.
#pragma once

#include <ctime>
#include <string>

class Document;

// While the program runs with the crash handler installed: the report and the log's copy go to
// the program's temporary folder and the open document's snapshot is kept. Ends with its scope.
class CrashRecoveryScope {
public:
    explicit CrashRecoveryScope(const std::string& logPath);
    ~CrashRecoveryScope();
    CrashRecoveryScope(const CrashRecoveryScope&) = delete;
    CrashRecoveryScope& operator=(const CrashRecoveryScope&) = delete;
};

// A report that an earlier run left after its fault (not told yet) is named in the log and in
// a message, with the recovery document it names; each report is told once.
void CrashRecovery_TellLastFault();

// The undo history changed: the snapshot is written again once the program next handles its
// messages (never in the middle of a command).
void CrashRecovery_DocumentChanged();
// Writes the snapshot now and hands its recovery name to the crash handler; false when no
// document is open, recovery is not armed, or the write failed.
bool CrashRecovery_WriteSnapshot();
// A stop from outside that cannot wait for an answer (the session or the system ending): with
// unsaved changes, the snapshot is written and copied beside the document under its recovery
// name with a report, as a fault does, and the document counts as saved, so the program can end
// without asking. `reason` starts with kStopReasonStart; the next start tells it with the
// recovery document. False (nothing kept, the document as it was) without changes, without
// recovery armed or when no copy could be made.
constexpr const char* kStopReasonStart = "stopped from outside";
bool CrashRecovery_KeepForStop(const char* reason);
// Arms the snapshots without the crash handler's installation (tests); the snapshot goes into
// `folder`.
void CrashRecovery_Arm(const std::string& folder);
void CrashRecovery_Disarm();

// The recovery file of a document: its folder (the user's documents folder for an untitled
// one) and the name the fault at `local` gives it, "<name>_CrashRecovery_<time>.zd" or
// "CrashRecovery_<time>.zd".
std::string CrashRecovery_Folder(const Document& doc);
std::string CrashRecovery_Prefix(const Document& doc);
std::string CrashRecovery_Name(const Document& doc, const std::tm& local);

namespace Log {
class FileAppender;
}
// The program's log file (the run keeps it in the temporary folder's "AppLog.log").
void AppLog_Remember(Log::FileAppender* appender);
// Closes the log (every record is on disk), copies it to `destination` and retires it; a
// second call does nothing.
void AppLog_HandOver(const std::string& destination);
