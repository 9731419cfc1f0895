// The idle loop and the tool cursor.
#include "input/tool_events.h"

#include <string>

#include "app/app_context.h"
#include "app/event_pump.h"
#include "app/main_loop.h"
#include "app/win_cursors.h"
#include "base/istring.h"
#include "input/message_line.h"

namespace {
constexpr int16_t kDefaultToolCursor = 38;
int16_t gToolCursor = kDefaultToolCursor;
}  // namespace

int16_t EVT_IdleUntilCommand() {
    const std::string prompt = gIString ? gIString->GetString(kPromptIdle) : "";
    if (gIString)
        gIString->ReleaseString(kPromptIdle);
    MsgLine_Show(1, 0, prompt.c_str());
    return EVT_WaitForCommand();
}

int16_t EVT_WaitForCommand() {
    while (!gBreakFlag) {
        if (Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0) < 0)
            break;
    }
    return gBreakFlag;
}

int16_t EVT_ToolCursor() { return gToolCursor; }

void EVT_Cursor(int16_t request, int16_t number, int16_t window) {
    if (request == 1) {
        Win_SetCursor(number);
        if (window != -1 && gAppContext)
            gAppContext->cursorId = number;
        return;
    }
    if (request == 2) {
        Win_SetCursor(gToolCursor);
        if (gAppContext)
            gAppContext->cursorId = gToolCursor;
        return;
    }
    const bool active = gAppContext && window == gAppContext->activeWindow;
    Win_SetCursor(active ? gAppContext->cursorId : kCursorArrow);
}
