// The Short Cut Manager dialog (key sets, the keys of the commands, printing the list).
#pragma once

#include <cstdint>
#include <functional>

// Runs the dialog modally; non-zero when it ended with OK. The dialog's window is not built
// yet: until it is, the run says so on the message line and answers Cancel (nothing changes),
// unless a runner stands in.
int16_t ShortCutMgrDlg_Run();
// A stand-in for the dialog's run (tests drive the manager operations in its order and give
// its answer); an empty function removes it.
void ShortCutMgrDlg_SetRunner(std::function<int16_t()> runner);

// File > Short Cut Manager: runs the manager; on OK the current set is saved (and becomes the
// file's current set).
void Shortcut_RunManager();
