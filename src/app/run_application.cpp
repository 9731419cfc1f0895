// The run function. Until the application shell exists it runs the foundation start-up:
// opens the log in the application's temp folder, loads the string table, reads the
// preferences and reports where the log is.
#include "app/run_application.h"

#include "app/app_context.h"
#include "app/ui_document_events.h"
#include "app/ui_open_events.h"
#include "app/unit_refresh.h"
#include "base/app_folders.h"
#include "base/istring.h"
#include "base/progress_sink.h"
#include "calc/eval_expression.h"
#include "base/log.h"
#include "dialogs/message_box.h"
#include "display/view_draw_target.h"
#include "document/active_view.h"
#include "document/draw_target.h"
#include "input/message_line.h"
#include "prefs/prefs_store.h"
#include "views/current_view_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kProductName = "Zandor";

// Creates the application log's file sink. Returns false (after telling the user) when the
// log file cannot be opened.
bool OpenApplicationLog(std::string& logPath) {
    FILE_GetTempFilePath(logPath, "AppLog.log");
    auto* appender = new Log::FileAppender(logPath, 2);
    if (!appender->IsOpen()) {
        const std::string text =
            std::string("Can't open file 'AppLog.log'. System error: ") + std::strerror(errno);
        ShowMessageBox(kMessageBoxOk, text.c_str(), "LogManager.");
        delete appender;
        return false;
    }
    LogManager::Instance().AddSink(new Log::Sink(appender, new Log::LineFormatter));
    std::string product = std::string("Product: ") + kProductName + " v" + ZD_VERSION_STRING;
    LOGGER_Message(product.c_str(), nullptr, -1);
    return true;
}

// The preferences: built-in defaults, then the factory file of the program tree, then the
// user's own file.
void LoadPreferences() {
    PREFS_CreateStore();
    std::string factory;
    std::string user;
    FILE_GetIniFilePath(factory, 2, 2);
    FILE_GetIniFilePath(user, 2, 0);
    gPrefsStore->Load(factory, user);
    // The run-time context comes right after the preferences store.
    gAppContext = new AppContext();
    gAppContext->OpenErrorLog();
}

// The interface's listeners of the lower layers (unit changes, document events, opened
// files, progress), installed for the length of the run.
class InterfaceListeners {
public:
    InterfaceListeners() : unitsBefore_(UnitEvents_Install(&units_)) {
        DocEvents_Install(&UiDocEvents());
        OpenEvts_Install(&UiOpenEvts());
        Progress_Install(&MsgLine_ProgressSink());
    }
    ~InterfaceListeners() {
        Progress_Install(nullptr);
        OpenEvts_Install(nullptr);
        DocEvents_Install(nullptr);
        UnitEvents_Install(unitsBefore_);
    }
    InterfaceListeners(const InterfaceListeners&) = delete;
    InterfaceListeners& operator=(const InterfaceListeners&) = delete;

private:
    UnitRefresh units_;
    UnitEvents* unitsBefore_;
};

} // namespace

int RunApplication(int, char**) {
    InterfaceListeners listeners;
    std::string logPath;
    if (!OpenApplicationLog(logPath))
        return 1;
    if (!IString_LoadTable()) {
        ShowMessageBox(kMessageBoxOk, "Unable to load 'strings' file.", "Installation problem!");
        IString_UnloadTable();
        return 2;
    }
    LoadPreferences();
    // Entity drawing goes to the views; the document sees the current view.
    DrawOut_Install(&View_DrawTarget());
    Doc_InstallActiveView(&Views_CurrentViewAccess());
    // Shut-down: the evaluator saves its variables to the user macros file.
    EvalExpression(nullptr, nullptr, nullptr);
    PREFS_DestroyStore();
    IString_UnloadTable();
    Doc_InstallActiveView(nullptr);
    DrawOut_Install(nullptr);
    delete gAppContext;
    gAppContext = nullptr;
    std::printf("%s %s: foundation start-up done; log written to %s\n", kProductName,
                ZD_VERSION_STRING, logPath.c_str());
    return 0;
}
