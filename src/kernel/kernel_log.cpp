// Forwards kernel log lines to the program's log (kept free of OCCT headers).
#include "kernel/kernel_log.h"

#include "base/detached_work.h"
#include "base/log.h"

#include <mutex>

void KernelLog(int32_t level, const std::string& text) {
    // A warning or failure in detached work is logged when the main thread does it again.
    if (level >= 3 && InDetachedWork()) {
        SpoilDetachedWork();
        return;
    }
    // Bodies are read and meshed several at a time: their failures reach the log one by one.
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);
    switch (level) {
    case 1:
        Log::Trace(text);
        break;
    case 2:
        Log::Info(text);
        break;
    case 3:
        Log::Warning(text);
        break;
    default:
        Log::Error(text);
        break;
    }
}
