// The program's message box by kind (a notice, or a question with two answers) and by button
// style; both go through the installed alert sink, whose interface form is the program's own
// box.
#pragma once

#include <cstdint>

#include "base/alert_sink.h"

// The styles of the kinds.
constexpr int32_t kMsgStyleQuestion = 0x104;
constexpr int32_t kMsgStyleNotice = 0x301;
constexpr int32_t kMsgStyleNoticeToo = 0x201;

// Kind 2 asks a question (true for the affirmative answer); every other kind shows a notice
// with one OK button (true for OK). False at once, showing nothing, while a model view is
// drawn or for a null text.
bool ShowMessageBox(int16_t kind, const char* text, const char* title);
// Shows the box with a button style (see AlertSink::RunBox): 1 for the first button, 0 for
// the second or a close; 0 at once for a null text.
int32_t RunMessageBox(const char* text, const char* title, int32_t style);
