// The program's log as seen from files that include OCCT headers: OCCT declares a global
// function named Log, which clashes with the log's namespace, so those files write through
// these functions instead of including base/log.h.
#pragma once

#include <cstdint>
#include <string>

// level: 1 Trace, 2 Info, 3 Warning, 4 Error.
void KernelLog(int32_t level, const std::string& text);
