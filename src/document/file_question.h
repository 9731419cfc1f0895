// The question that names the file a document is saved under. The interface installs it at
// start-up; until then (and in tools without an interface) the save path asks the platform's
// file dialog itself.
#pragma once

#include <string>

// Asks for the file to save the document in; `current` is the document's own file (empty for
// an unnamed one). False when the user cancelled.
using SaveNameQuestion = bool (*)(const std::string& current, std::string* chosen);

// Installs the question (null: none).
void Doc_InstallSaveNameQuestion(SaveNameQuestion question);
SaveNameQuestion Doc_SaveNameQuestion();
