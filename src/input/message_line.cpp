// The message line: prompt and message texts, and the cursor coordinates.
#include "input/message_line.h"

#include <string>

namespace {
std::string gPrompt;
std::string gShown;
bool gExists = false;
} // namespace

void MessageLine_CreateWindow() {}
void MessageLine_Create() { gExists = true; }
void MessageLine_Delete() { gExists = false; }
bool MessageLine_Exists() { return gExists; }

void MsgLine_Show(int16_t kind, int32_t /*unused*/, const char* text) {
    const std::string built = text ? text : "";
    if (kind == 1)
        gPrompt = built;
    if (kind == 1 || kind == 2 || kind == 4)
        gShown = built;
    else if (kind == 5)
        gShown = gPrompt;
}

const char* MsgLine_GetPrompt() { return gPrompt.c_str(); }
const char* MsgLine_GetShown() { return gShown.c_str(); }

void MsgLine_Reset() {
    gPrompt.clear();
    gShown.clear();
}

void MsgLine_ShowCoordinates(int16_t, int32_t, int32_t) {}
