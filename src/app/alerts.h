// Standard alerts of the program shown to the user.
#pragma once

#include "base/alert_sink.h"

// Warns that memory has run out. Until the window layer can show the alert box, the text
// goes to the log as a warning.
void ALERT_OutOfMemory();
