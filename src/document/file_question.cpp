// The save-name question the interface installs.
#include "document/file_question.h"

namespace {
SaveNameQuestion gQuestion = nullptr;
}  // namespace

void Doc_InstallSaveNameQuestion(SaveNameQuestion question) { gQuestion = question; }
SaveNameQuestion Doc_SaveNameQuestion() { return gQuestion; }
