// Standard alerts of the program shown to the user.
#include "app/alerts.h"

#include "base/log.h"

void ALERT_OutOfMemory() { Log::Warning(kOutOfMemoryText); }
