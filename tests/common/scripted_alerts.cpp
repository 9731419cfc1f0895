// The scripted alert sink of the tests, installed before any test runs.
#include "common/scripted_alerts.h"

#include <cstdio>

int32_t ScriptedAlerts::Ask(int32_t kind, const char* text, const char* title) {
    MessageBoxQuestion q{kind, text ? text : "", title ? title : ""};
    if (!quiet)
        std::fprintf(stderr, "%s: %s\n", q.title.c_str(), q.text.c_str());
    questions.push_back(std::move(q));
    if (answers.empty())
        return kAnswerOk;
    const int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

void ScriptedAlerts::ShowMessage(int16_t kind, const char* text) {
    const std::string t = text ? text : "";
    if (kind == 1)
        prompt = t;
    if (kind == 1 || kind == 2 || kind == 4)
        shown = t;
    else if (kind == 5)
        shown = prompt;
}

ScriptedAlerts& TestAlerts() {
    static ScriptedAlerts sink;
    return sink;
}

void MSGBOX_ScriptAnswer(int32_t answer) { TestAlerts().answers.push_back(answer); }
const std::vector<MessageBoxQuestion>& MSGBOX_Questions() { return TestAlerts().questions; }

void MSGBOX_Reset(bool quiet) {
    ScriptedAlerts& a = TestAlerts();
    a.questions.clear();
    a.answers.clear();
    a.quiet = quiet;
    a.outOfMemory = 0;
    a.memoryFigures = 0;
    a.prompt.clear();
    a.shown.clear();
}

int32_t MessageBox_Count() { return static_cast<int32_t>(MSGBOX_Questions().size()); }
std::string MessageBox_LastText() {
    return MSGBOX_Questions().empty() ? std::string() : MSGBOX_Questions().back().text;
}
std::string MessageBox_LastTitle() {
    return MSGBOX_Questions().empty() ? std::string() : MSGBOX_Questions().back().title;
}
int ALERT_OutOfMemoryCount() { return TestAlerts().outOfMemory; }
int ShowMemoryStatusCallCount() { return TestAlerts().memoryFigures; }
const char* Alerts_Prompt() { return TestAlerts().prompt.c_str(); }
const char* Alerts_Shown() { return TestAlerts().shown.c_str(); }
