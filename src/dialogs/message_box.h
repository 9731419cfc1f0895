// The program's own message box. Until the window layer exists there is no box to show: the
// text goes to the log and the answer is that of a silently running application.
#pragma once

#include <cstdint>
#include <string>

// Kind 2 asks with OK and Cancel, kind 4 with Yes and No, any other kind shows one OK button.
// Answers non-zero when the user confirmed; 0 at once while the application runs silently.
int16_t ShowMessageBox(int16_t kind, const char* text, const char* title);

// Test aids: how many boxes were asked for since the last reset, and the last text and title.
int32_t MessageBox_Count();
std::string MessageBox_LastText();
std::string MessageBox_LastTitle();
void MessageBox_Reset();
