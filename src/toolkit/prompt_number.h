// Asking the user for a number: a prompt text and a proposed value, answered with the typed
// value (an expression is evaluated) in the input-string dialog.
#pragma once

#include <cstdint>

// Asks with the text of a text id, proposing *value; true and the value in *value when the
// user gave one, false when cancelled or when the text does not evaluate.
bool UI_PromptNumber(int32_t promptText, double* value);
