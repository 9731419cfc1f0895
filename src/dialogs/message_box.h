// The program's message box. Until windows exist it is headless: every question goes to the
// log and to stderr, is recorded, and gets the answer a test scripted or the default answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Message box kinds.
constexpr int16_t kMessageBoxOk = 1;        // OK only
constexpr int16_t kMessageBoxOkCancel = 2;  // OK and Cancel

// Shows a box of the kind with text and title; true for OK.
bool ShowMessageBox(int16_t kind, const char* text, const char* title);
// Shows a modal box and returns the answer: 1 (OK) by default. style 1 is OK only.
int32_t RunMessageBox(const char* text, const char* title, int32_t style);

// ---- headless answers and the record of questions (tests) ----------------------------------

// One question asked through ShowMessageBox (kind) or RunMessageBox (style).
struct MessageBoxQuestion {
    int32_t kind = 0;
    std::string text;
    std::string title;
};

// Queues the answer to the next question (1 OK, 0 Cancel); unscripted questions get 1.
void MSGBOX_ScriptAnswer(int32_t answer);
// The questions asked since the last reset, oldest first.
const std::vector<MessageBoxQuestion>& MSGBOX_Questions();
// Forgets questions and scripted answers; quiet (true) stops the copies on stderr.
void MSGBOX_Reset(bool quiet = false);
