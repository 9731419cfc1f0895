// The program's message box, for now recorded in the log only.
#include "dialogs/message_box.h"

#include "base/log.h"

namespace {
int32_t gCount = 0;
std::string gLastText;
std::string gLastTitle;
} // namespace

int16_t ShowMessageBox(int16_t kind, const char* text, const char* title) {
    ++gCount;
    gLastText = text ? text : "";
    gLastTitle = title ? title : "";
    Log::Warning("Message box (kind " + std::to_string(kind) + ") " + gLastTitle + ": " +
                 gLastText);
    return 0;
}

int32_t MessageBox_Count() {
    return gCount;
}

std::string MessageBox_LastText() {
    return gLastText;
}

std::string MessageBox_LastTitle() {
    return gLastTitle;
}

void MessageBox_Reset() {
    gCount = 0;
    gLastText.clear();
    gLastTitle.clear();
}
