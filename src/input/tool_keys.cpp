// Keys during tool input.
#include "input/tool_keys.h"

#include "input/entry_bar.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/popup_click.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/program_flags.h"

namespace {
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeyCancel = 5;
constexpr int kCellPendingKeyCode = 6;

int16_t gViewKeyGuard = 0;
int16_t gCollectDepth = 0;
ToolKeyActions gNoActions;
ToolKeyActions* gActions = nullptr;
ToolKeyActions& Actions() { return gActions ? *gActions : gNoActions; }


// The virtual key that types a key code, 0 when none is known (letters and digits).
int VirtualKeyOf(uint8_t key) {
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ')
        return key;
    if (key >= kKeyF1 && key <= kKeyF1 + 14)
        return w32::VK_F1 + (key - kKeyF1);
    return 0;
}

// Removes the presses of the key waiting in the queue.
void DropWaitingPresses(uint8_t key) {
    w32::MSG msg;
    const int vk = VirtualKeyOf(key);
    while (vk && w32::PeekMessageA(&msg, nullptr, w32::WM_KEYDOWN, w32::WM_KEYDOWN, w32::PM_NOREMOVE) &&
           static_cast<int>(msg.wParam & 0xFF) == vk)
        w32::PeekMessageA(&msg, nullptr, w32::WM_KEYDOWN, w32::WM_KEYDOWN, w32::PM_REMOVE);
    while (w32::PeekMessageA(&msg, nullptr, w32::WM_CHAR, w32::WM_CHAR, w32::PM_NOREMOVE) &&
           static_cast<uint8_t>(msg.wParam & 0xFF) == key)
        w32::PeekMessageA(&msg, nullptr, w32::WM_CHAR, w32::WM_CHAR, w32::PM_REMOVE);
}

}  // namespace

void EVT_HandleKey(uint8_t* key, int16_t /*button*/) {
    if (key && *key != kKeyNone) {
        // A key that runs a command skips the value-entry bar, and its presses already
        // waiting (a held key's repeats) are dropped, so one press runs its command once.
        // Before the command list exists every key is offered to the bar.
        const bool shortcut = Shortcut_Table() && Shortcut_FindByKey(*key, 0, 0) == 0;
        bool taken = false;
        if (shortcut) {
            DropWaitingPresses(*key);
        } else if (*key == kKeyDelete && gCollectDepth > 0) {
            // While a tool collects its input the erasing keys belong to its entry bar; they
            // never delete the selection the tool works on.
            EntryBar_EraseKey();
            taken = true;
        } else {
            taken = EntryBar_TypeKey(*key) != 0;
        }
        if (!taken && gMsgLine)
            taken = gMsgLine->HandleDigit() != 0;
        // A number key while a tool takes points and nothing else took it: the point typed.
        if (!taken && !shortcut && EVT_TypePoint(*key)) {
            taken = true;
            *key = kKeyNone;
        }
        if (!taken) {
            if (Shortcut_RunKey(*key))
                *key = kKeyNone;
            else if (*key == kKeyEscape || *key == kKeyCancel)
                gBreakFlag = 1;
            else if (*key == kKeyDelete)
                Actions().DeleteSelection();
            else if (*key >= kKeyLeft && *key <= kKeyDown)
                Actions().ArrowKey(*key);
        }
    }
    if (gAppContext && gAppContext->inputRequest == 255) {
        // The palettes asked for the pending palette's pop-out.
        gAppContext->inputRequest = 0;
        PopUp_HandlePendingKey();
    }
    if (gAppContext && gAppContext->inputCells[kCellPendingKeyCode] == kKeyTab) {
        if (gMsgLine)
            gMsgLine->HandleTab();
        gAppContext->inputCells[kCellPendingKeyCode] = 0;
    }
}

ToolKeyActions* EVT_InstallKeyActions(ToolKeyActions* actions) {
    ToolKeyActions* before = gActions;
    gActions = actions;
    return before;
}

int16_t EVT_ViewKeysActive() { return gViewKeyGuard; }

PointCollectHold::PointCollectHold() { ++gCollectDepth; }
PointCollectHold::~PointCollectHold() { --gCollectDepth; }
int16_t EVT_CollectingPoints() { return gCollectDepth > 0 ? 1 : 0; }

bool EVT_RightClickMenu(int16_t x, int16_t y) {
    if (gCollectDepth > 0 || gViewKeyGuard)
        return false;
    return Actions().RightClickMenu(x, y);
}

ViewKeysHold::ViewKeysHold() : saved_(gViewKeyGuard) { gViewKeyGuard = 1; }
ViewKeysHold::~ViewKeysHold() { gViewKeyGuard = saved_; }

int16_t EVT_ViewKeys(uint8_t* key, int16_t* button) {
    if (gViewKeyGuard)
        return 1;
    // The chord hook stays quiet while a view key runs.
    AppHook16 chord = gAppContext ? gAppContext->GetCallback3() : nullptr;
    if (gAppContext)
        gAppContext->SetCallback3(nullptr);
    gViewKeyGuard = 1;
    const bool acted = Actions().SpaceBarPan(key ? *key : kKeyNone) ||
                       Actions().MouseViewKey(button ? *button : 0);
    if (acted) {
        if (button)
            *button = 0;
        if (key)
            *key = kKeyNone;
    }
    gViewKeyGuard = 0;
    if (gAppContext)
        gAppContext->SetCallback3(chord);
    return acted ? 1 : 0;
}
