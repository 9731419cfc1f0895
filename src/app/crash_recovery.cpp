// Crash recovery in the program: the snapshot of the open document written outside the fault
// handler after every step of the undo history, the names the handler gives its copy and the
// log's, and the log's hand-over.
#include "app/crash_recovery.h"

#include <exception>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/log.h"
#include "base/win_folders.h"
#include "document/document.h"
#include "document/undo/undo_list.h"
#include "files/doc_save.h"
#include "platform/plat/crash_handler.h"
#include "platform/plat/services.h"
#include "platform/w32/user.h"
#include "shell/message_box.h"

#include <filesystem>
#include <fstream>

namespace {

bool gArmed = false;
std::string gSnapshot;            // the snapshot file
bool gSnapshotHanded = false;     // the crash handler holds a written snapshot
w32::UINT_PTR gTimer = 0;         // a snapshot waits for the next round of messages
Log::FileAppender* gAppLogAppender = nullptr;

void OnSnapshotTimer(w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
    if (gTimer)
        w32::KillTimer(nullptr, gTimer);
    gTimer = 0;
    CrashRecovery_WriteSnapshot();
}

std::string TempFolder() {
    std::string path;
    FILE_GetTempFilePath(path, "");
    return path;
}

}  // namespace

void AppLog_Remember(Log::FileAppender* appender) { gAppLogAppender = appender; }

void CrashRecovery_Arm(const std::string& folder) {
    gSnapshot = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "recovery-" +
                std::to_string(getpid()) + "." + FILE_PRODUCT_STEM;
    gArmed = true;
}

void CrashRecovery_Disarm() {
    if (gTimer)
        w32::KillTimer(nullptr, gTimer);
    gTimer = 0;
    plat::SetCrashRecoverySnapshot(std::string(), std::string(), std::string(), std::string());
    gSnapshotHanded = false;
    if (!gSnapshot.empty())
        ::unlink(gSnapshot.c_str());
    gSnapshot.clear();
    gArmed = false;
}

CrashRecoveryScope::CrashRecoveryScope(const std::string& logPath) {
    if (!plat::CrashHandlerInstalled())
        return;
    const std::string temp = TempFolder();
    // The report beside the log, in the program's temporary folder; the log's copy with it.
    plat::InstallCrashHandler(temp.substr(0, temp.size() - (temp.empty() ? 0 : 1)),
                              std::string("Zandor ") + ZD_VERSION_STRING);
    plat::SetCrashLogCopy(logPath, temp + "AppLog.Log");
    CrashRecovery_Arm(temp);
}

CrashRecoveryScope::~CrashRecoveryScope() {
    // An exception on its way out keeps the snapshot for the report that follows.
    if (std::uncaught_exceptions() > 0)
        return;
    if (gArmed)
        CrashRecovery_Disarm();
    plat::SetCrashLogCopy(std::string(), std::string());
}

void CrashRecovery_DocumentChanged() {
    if (!gArmed || gTimer)
        return;
    // Not inside the command that changed the history: once the messages are handled.
    gTimer = w32::SetTimer(nullptr, 0, 0, OnSnapshotTimer);
    if (!gTimer)
        CrashRecovery_WriteSnapshot();
}

bool CrashRecovery_WriteSnapshot() {
    if (!gArmed || !gDocument)
        return false;
    if (UndoList* undo = DocUndo(); undo && undo->TopUndoCmd() && undo->TopUndoCmd()->open)
        return false;  // a command is still open: its close brings another change
    if (!FILE_SaveDocumentAs(gSnapshot, FILE_TYPE_NATIVE, FILE_SAVE_BACKUP))
        return false;
    plat::SetCrashRecoverySnapshot(gSnapshot, CrashRecovery_Folder(*gDocument),
                                   CrashRecovery_Prefix(*gDocument), FILE_PRODUCT_STEM);
    gSnapshotHanded = true;
    return true;
}

bool CrashRecovery_KeepForStop(const char* reason) {
    if (!gArmed || !gDocument || !IsDocumentModified())
        return false;
    // The snapshot as the document is now; inside a command still open, the last one written
    // (before the command began).
    CrashRecovery_WriteSnapshot();
    if (!gSnapshotHanded)
        return false;
    plat::ReportFaultOnce(reason);
    if (plat::LastCrashRecovery().empty())
        return false;
    // The changes are kept: the close that follows has nothing to ask.
    SetDocumentModified(false);
    return true;
}

std::string CrashRecovery_Folder(const Document& doc) {
    if (doc.file.name[0] && doc.file.folder[0])
        return doc.file.folder;
    return plat::DocumentsFolder();
}

std::string CrashRecovery_Prefix(const Document& doc) {
    const std::string name = doc.file.name;
    if (name.empty())
        return "CrashRecovery_";
    const size_t dot = name.find_last_of('.');
    return name.substr(0, dot) + "_CrashRecovery_";
}

std::string CrashRecovery_Name(const Document& doc, const std::tm& local) {
    return plat::CrashRecoveryName(CrashRecovery_Prefix(doc), FILE_PRODUCT_STEM, local);
}

void CrashRecovery_TellLastFault() {
    if (!gArmed)
        return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = TempFolder();
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("crash-", 0) != 0 || e.path().extension() != ".txt")
            continue;
        const fs::path told = e.path().string() + ".told";
        if (fs::exists(told, ec))
            continue;
        std::ofstream(told) << "told\n";
        std::string recovery, reason;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("Recovery document: ", 0) == 0)
                recovery = line.substr(19);
            else if (reason.empty() && line.rfind("reason: ", 0) == 0)
                reason = line.substr(8);
        }
        const bool stopped = reason.rfind(kStopReasonStart, 0) == 0;
        std::string text = (stopped ? "The program was " + reason + " last time. Its report is "
                                    : "The program ended on a fault last time. Its report is ") +
                           e.path().string() + ".";
        if (!recovery.empty())
            text += "\nThe open document was saved as " + recovery + ".";
        LOGGER_Message(text.c_str(), nullptr, -1);
        ShowMessageBox(1, text.c_str(), "Crash report");
    }
}

void AppLog_HandOver(const std::string& destination) {
    if (!gAppLogAppender || !gAppLogAppender->IsOpen())
        return;
    gAppLogAppender->Close();  // every record is flushed to the file
    std::string source;
    FILE_GetTempFilePath(source, "AppLog.log");
    Win_CopyFile(source.c_str(), destination.c_str(), true);
    // The sink keeps the closed appender: records after this reach no file.
    gAppLogAppender = nullptr;
}
