// The alert sink every test binary installs: it records each question, message and alert and
// answers questions from a script (unscripted questions get OK), without showing anything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/alert_sink.h"

// One question asked through the alert sink.
struct MessageBoxQuestion {
    int32_t kind = 0;
    std::string text;
    std::string title;
};

class ScriptedAlerts : public AlertSink {
public:
    int32_t Ask(int32_t kind, const char* text, const char* title) override;
    void OutOfMemory() override { ++outOfMemory; }
    void MemoryFiguresChanged() override { ++memoryFigures; }
    void ShowMessage(int16_t kind, const char* text) override;

    std::vector<MessageBoxQuestion> questions;
    std::vector<int32_t> answers;  // consumed from the front
    bool quiet = true;             // false copies questions to stderr
    int outOfMemory = 0;
    int memoryFigures = 0;
    std::string prompt;  // the remembered prompt
    std::string shown;   // the prompt or message shown last
};

// The sink installed for the whole test run.
ScriptedAlerts& TestAlerts();

// ---- shorthands over TestAlerts() ----
// Queues the answer to the next question (1 OK, 0 Cancel; other numbers for boxes whose
// caller gives them meaning).
void MSGBOX_ScriptAnswer(int32_t answer);
// The questions asked since the last reset, oldest first.
const std::vector<MessageBoxQuestion>& MSGBOX_Questions();
// Forgets questions, answers, messages and counts; quiet (true) stops the copies on stderr.
void MSGBOX_Reset(bool quiet = true);
int32_t MessageBox_Count();
std::string MessageBox_LastText();
std::string MessageBox_LastTitle();
inline void MessageBox_Reset() { MSGBOX_Reset(true); }
// How often the out-of-memory alert and the memory figures were raised.
int ALERT_OutOfMemoryCount();
int ShowMemoryStatusCallCount();
// The prompt remembered and the text shown last on the message line.
const char* Alerts_Prompt();
const char* Alerts_Shown();
