// The run function. Until the application shell exists it runs the foundation start-up:
// opens the log in the application's temp folder, reads the preferences and reports where
// the log is.
#include "app/run_application.h"

#include "base/app_folders.h"
#include "app/win_folders.h"
#include "base/log.h"
#include "prefs/prefs_store.h"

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
        int err = errno;
        std::fprintf(stderr, "LogManager.: Can't open file 'AppLog.log'. System error: %s\n",
                     std::strerror(err));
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
    std::string factory = std::string(WINF_GetProgramDir()) + "../Environ/zdFactoryPrefs.ini";
    std::string user = FILE_GetUserRoot() + "Environ/zdPrefs.ini";
    gPrefsStore->Load(factory, user);
}

} // namespace

int RunApplication(int, char**) {
    std::string logPath;
    if (!OpenApplicationLog(logPath))
        return 1;
    LoadPreferences();
    PREFS_DestroyStore();
    std::printf("%s %s: foundation start-up done; log written to %s\n", kProductName,
                ZD_VERSION_STRING, logPath.c_str());
    return 0;
}
