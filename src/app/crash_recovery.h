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

// The active document's undo history or modified mark changed: its snapshot is written again
// once the program next handles its messages (never in the middle of a command). Every
// document with unsaved changes has a snapshot of its own in the recovery folder, with a text
// beside it naming the document ("recovery-<process>-<n>.zd" and ".txt"); a document saved or
// closed loses its snapshot, and a run that ends in order leaves none.
void CrashRecovery_DocumentChanged();
// Writes the active document's snapshot now and hands its recovery name to the crash handler;
// false when no document is open, recovery is not armed, or the write failed.
bool CrashRecovery_WriteSnapshot();
// Brings the snapshots up to date: the active document's written when it changed, those of
// documents saved or closed since removed.
void CrashRecovery_WriteSnapshots();
// The active document is closed (its window, or an open that replaces it): its snapshot goes.
void CrashRecovery_DocumentClosing();
// The snapshots this run keeps (tests).
int32_t CrashRecovery_KeptCount();
// At start: every snapshot an earlier run left in the recovery folder (a run that was killed,
// that faulted or that was stopped from outside) is offered in a question naming its document
// and when it was last changed; a yes opens it in a window of its own as that document with
// its unsaved changes, and the snapshot goes whether it was taken or not. Answers how many
// were opened.
int32_t CrashRecovery_OfferKept();
// A stop from outside that cannot wait for an answer (the session or the system ending): with
// unsaved changes, the active document's snapshot is written and copied beside the document
// under its recovery name with a report, as a fault does; the snapshots of every document stay
// for the next start; and the documents count as saved, so the program can end without asking. `reason` starts with kStopReasonStart; the next start tells it with the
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
