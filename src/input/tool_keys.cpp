// Keys during tool input.
#include "input/tool_keys.h"

#include "app/app_context.h"
#include "app/event_pump.h"
#include "app/main_loop.h"
#include "input/entry_bar.h"
#include "input/message_line.h"

namespace {
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeyCancel = 5;
constexpr int kCellPendingKeyCode = 6;
}  // namespace

void EVT_HandleKey(uint8_t* key, int16_t /*button*/) {
    if (key && *key != kKeyNone) {
        bool taken = EntryBar_TypeKey(*key) != 0;
        if (!taken && gMsgLine)
            taken = gMsgLine->HandleDigit() != 0;
        if (!taken && (*key == kKeyEscape || *key == kKeyCancel))
            gBreakFlag = 1;
    }
    if (gAppContext && gAppContext->inputCells[kCellPendingKeyCode] == kKeyTab) {
        if (gMsgLine)
            gMsgLine->HandleTab();
        gAppContext->inputCells[kCellPendingKeyCode] = 0;
    }
}
