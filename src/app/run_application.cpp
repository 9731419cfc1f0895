// The run function. Until the application shell exists it runs the foundation start-up:
// opens the log in the application's temp folder, reads the preferences and reports where
// the log is.
#include "app/run_application.h"

#include "base/app_folders.h"
#include "base/log.h"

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

} // namespace

int RunApplication(int, char**) {
    std::string logPath;
    if (!OpenApplicationLog(logPath))
        return 1;
    std::printf("%s %s: foundation start-up done; log written to %s\n", kProductName,
                ZD_VERSION_STRING, logPath.c_str());
    return 0;
}
