// Standard alerts of the program shown to the user.
#include "app/alerts.h"

#include "base/log.h"

namespace {
int gOutOfMemoryCount = 0;
}

void ALERT_OutOfMemory() {
    ++gOutOfMemoryCount;
    Log::Warning(kOutOfMemoryText);
}

int ALERT_OutOfMemoryCount() { return gOutOfMemoryCount; }

void ALERT_ResetCounts() { gOutOfMemoryCount = 0; }
