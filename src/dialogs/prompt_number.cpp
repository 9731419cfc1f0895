// Asking the user for a number.
#include "dialogs/prompt_number.h"

bool UI_PromptNumber(int32_t /*promptText*/, double* /*value*/) { return false; }
