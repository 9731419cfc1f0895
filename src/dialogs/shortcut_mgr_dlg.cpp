// The Short Cut Manager dialog.
#include "dialogs/shortcut_mgr_dlg.h"

#include <utility>

namespace {
std::function<int16_t()> gRunner;
}  // namespace

int16_t ShortCutMgrDlg_Run() { return gRunner ? gRunner() : 0; }

void ShortCutMgrDlg_SetRunner(std::function<int16_t()> runner) { gRunner = std::move(runner); }
