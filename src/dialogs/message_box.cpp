// The program's message box, headless until windows exist.
#include "dialogs/message_box.h"

#include "base/log.h"

#include <cstdio>
#include <deque>

namespace {

// Records each question and answers it without a window. Both entry points go through Ask, which
// logs the question, stores it and takes the oldest scripted answer. The questions, the answers
// and the quiet flag are shared by the whole program and last until MSGBOX_Reset.
std::vector<MessageBoxQuestion> gQuestions;
std::deque<int32_t> gAnswers;
bool gQuiet = false;

int32_t Ask(int32_t kind, const char* text, const char* title) {
    // Null texts become empty strings here, so the code below can use them freely.
    MessageBoxQuestion question{kind, text ? text : "", title ? title : ""};
    const std::string record = "Message box (kind " + std::to_string(kind) + ") '" +
                               question.title + "': " + question.text;
    LOGGER_Message(record.c_str(), nullptr, -1);
    if (!gQuiet)
        std::fprintf(stderr, "%s: %s\n", question.title.c_str(), question.text.c_str());
    gQuestions.push_back(std::move(question));
    if (gAnswers.empty())
        return 1;
    int32_t answer = gAnswers.front();
    gAnswers.pop_front();
    return answer;
}

} // namespace

bool ShowMessageBox(int16_t kind, const char* text, const char* title) {
    // Any answer other than 0 counts as OK.
    return Ask(kind, text, title) != 0;
}

int32_t RunMessageBox(const char* text, const char* title, int32_t style) {
    return Ask(style, text, title);
}

void MSGBOX_ScriptAnswer(int32_t answer) { gAnswers.push_back(answer); }

const std::vector<MessageBoxQuestion>& MSGBOX_Questions() { return gQuestions; }

void MSGBOX_Reset(bool quiet) {
    gQuestions.clear();
    gAnswers.clear();
    gQuiet = quiet;
}
