// Standard alerts of the program shown to the user.
#pragma once

// The text of the out-of-memory alert.
inline constexpr char kOutOfMemoryText[] =
    "Insufficient memory to complete operation.\nTry closing other apps or adding more memory.";

// Warns that memory has run out. Until the window layer can show the alert box, the text
// goes to the log as a warning.
void ALERT_OutOfMemory();

// Test aids: how often ALERT_OutOfMemory ran since the last reset, and the reset.
int ALERT_OutOfMemoryCount();
void ALERT_ResetCounts();
