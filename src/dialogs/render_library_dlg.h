// The Render Library palette, shown and hidden from the Window menu.
#pragma once

#include <cstdint>

// Command 0 shows or hides the palette; 99 and 100 read and write its start-up setting. The
// render library is not in the program yet: command 0 says so; every command answers 1.
int16_t RenderLibraryDlg_Command(int16_t command, int16_t flag);
// How often command 0 was asked for (tests).
int32_t RenderLibraryDlg_ToggleCount();
void RenderLibraryDlg_ResetCount();
