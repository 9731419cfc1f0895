// The interface's routes of the get-next-event function.
#include "input/window_input_routes.h"

#include "input/entry_bar.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "prefs/prefs_store.h"
#include "shell/event_pump.h"
#include "shell/hover_tips.h"
#include "shell/window_table.h"

// Passes pointer movement over the program's own windows to whatever shows tips there, choosing
// the receiver by the window's kind. The class below wraps that function and the calls of the
// value-entry bar and the message line in the WindowInputRoutes interface, keeping no state of its
// own. Callers reach them through the one shared object that Input_WindowRoutes hands out.
void Window_TrackHover(DrawWindow* record, int32_t x, int32_t y) {
    if (!record)
        return;
    // Tips count as on until a loaded preference turns them off: without a store or a general
    // group the test is true.
    const bool tips = !gPrefsStore || !gPrefsStore->GeneralGroup() ||
                      gPrefsStore->GeneralGroup()->GetToolTips();
    if (!tips)
        return;
    switch (record->kind) {
    case WINDOW_KIND_MESSAGE_LINE:
        if (gMsgLine)
            gMsgLine->TrackHover(static_cast<int16_t>(x), static_cast<int16_t>(y));
        break;
    case WINDOW_KIND_PALETTE_STRIP_HIGH:
    case WINDOW_KIND_PALETTE_STRIP_WIDE:
    case WINDOW_KIND_TIP:
        // The palette shown in the window (a pop-out's window names the pop-out meanwhile).
        if (PopUpClass* palette = PopUp_FindByWindowId(record->id); palette && record->owner)
            palette->TrackHover(x, y);
        break;
    default: PopUp_StopHoverTimer(1); break;
    }
}

namespace {

class InterfaceRoutes : public WindowInputRoutes {
public:
    void TrackHover(DrawWindow* record, int32_t x, int32_t y) override {
        Window_TrackHover(record, x, y);
    }
    bool FieldBarExists() const override { return EntryBar_Exists(); }
    void CycleFieldFocus() override { EntryBar_CycleFocus(); }
    void CommitFields() override { EntryBar_Commit(0); }
    bool IsFieldBarEdit(w32::HWND window) const override {
        // A null window ends the loop before the first pass, so it cannot match a null edit
        // handle.
        for (int i = 0; window && i < kEntryBarFields; ++i)
            if (EntryBar_Edit(i) == window)
                return true;
        return false;
    }
    bool MessageLineExists() const override { return MessageLine_Exists(); }
    void ShowOnMessageLine(const char* text) override {
        if (text)
            MsgLine_Show(2, 0, text);
        else
            MsgLine_Show(5, 0, nullptr);
    }
};

} // namespace

WindowInputRoutes& Input_WindowRoutes() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever holds it.
    static InterfaceRoutes routes;
    return routes;
}
