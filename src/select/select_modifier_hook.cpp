// The Shift hook of the trims: the drafting assistant off while Shift is held, with its hint.
#include "select/select_modifier_hook.h"

#include "base/istring.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "shell/app_context.h"

namespace {

// While Shift is held, the hook turns flag 1 of the drafting assistant off and shows a hint; on
// release or reset GiveBack restores the saved value, with gSwitched telling whether there is one.
constexpr uint32_t kAddToSelectionHint = 891;

int32_t gLastShift = -2;
bool gSwitched = false;
int16_t gAssistantBefore = 0;

void GiveBack() {
    if (gSwitched)
        DraftAsst::SetFlag(1, gAssistantBefore);
    gSwitched = false;
}

}  // namespace

int16_t Select_ModifierHook(int16_t) {
    const int32_t state = gAppContext ? gAppContext->inputCells[kCellShift] : 0;
    if (state == -1 || state == 0) {
        GiveBack();
        gLastShift = state;
        MsgLine_Show(5, 0, "");
        return 0;
    }
    if (state == gLastShift)
        return 0;
    gLastShift = state;
    // Saved only at the first switch: a second held state would otherwise save the 0 set below and
    // lose the user's setting.
    if (!gSwitched) {
        gAssistantBefore = DraftAsst::GetFlag(1);
        gSwitched = true;
    }
    DraftAsst::SetFlag(1, 0);
    const char* hint = gIString ? gIString->GetString(kAddToSelectionHint) : nullptr;
    MsgLine_Show(4, 0, hint ? hint : "");
    if (gIString)
        gIString->ReleaseString(kAddToSelectionHint);
    return 0;
}

void Select_ModifierHookReset() {
    GiveBack();
    gLastShift = -2;
}
