// The Edit Object palette.
#pragma once

#include <cstdint>

// Reloads the palette's pages from the selection (flag 0) or refreshes the active page, when
// the palette is open. The palette does not exist yet, so nothing is open.
void EntEditDlg_Update(int16_t flag);
