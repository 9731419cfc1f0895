// Forwards kernel log lines to the program's log (kept free of OCCT headers).
#include "kernel/kernel_log.h"

#include "base/log.h"

void KernelLog(int32_t level, const std::string& text) {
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
