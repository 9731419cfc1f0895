// Asking the user for a number.
#include "toolkit/prompt_number.h"

#include "base/istring.h"
#include "toolkit/input_str_dlg.h"

bool UI_PromptNumber(int32_t promptText, double* value) {
    const char* prompt = gIString ? gIString->GetString(static_cast<uint32_t>(promptText)) : "";
    return InputStrDlg_RunExpression(prompt, value);
}
