// The input-string dialog: a prompt, one text field, OK and Cancel.
#pragma once

#include <cstdint>
#include <string>

// Shows the dialog with the prompt and *value written as a number (at most 32 characters);
// evaluates the confirmed text as an expression and stores the result. False when cancelled
// or when the text does not evaluate (the value is then unchanged).
bool InputStrDlg_RunExpression(const char* prompt, double* value);
// The same for a text: true and the typed text when confirmed.
bool InputStrDlg_RunText(const char* prompt, std::string* text);
