// The Short Cut Manager dialog.
#include "dialogs/shortcut_mgr_dlg.h"

#include <utility>

#include "base/log.h"
#include "input/message_line.h"
#include "menus/shortcut_sets.h"

namespace {
std::function<int16_t()> gRunner;
}  // namespace

int16_t ShortCutMgrDlg_Run() {
    if (gRunner)
        return gRunner();
    // Until the dialog's window is built the user is told so, and nothing changes.
    const char* text = "The Short Cut Manager is not available yet.";
    LOGGER_Message(text, nullptr, -1);
    MsgLine_Show(2, 0, text);
    return 0;
}

void ShortCutMgrDlg_SetRunner(std::function<int16_t()> runner) { gRunner = std::move(runner); }

void Shortcut_RunManager() {
    if (ShortCutMgrDlg_Run())
        Shortcut_SaveSet(nullptr);
}
