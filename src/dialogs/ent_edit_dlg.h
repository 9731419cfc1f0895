// The Edit Object palette.
#pragma once

#include <cstdint>

// Reloads the palette's pages from the selection (flag 0) or refreshes the active page, when
// the palette is open. The palette does not exist yet, so nothing is open.
void EntEditDlg_Update(int16_t flag);
// Commands of the palette: 0 destroys it, 1 shows it, -2 toggles it. It does not exist yet:
// there is nothing to destroy, and showing it says on the message line that it is not
// available yet.
void EntEditDlg_Command(int16_t command);
