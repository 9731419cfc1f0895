// The view palette (palette 115) and the show/hide palette (palette 114) as the shell calls
// them.
#pragma once

#include <cstdint>

// The view palette ("ViewTools:", menu id 115): nine cells in one row at x 90, three pixels
// below the Tools palette's bottom edge. Its tools and marks come with the view tools.
void ViewPalette_Create();
// The show/hide palette ("Show:", menu id 114): five text rows.
void HideShowToolPopup();
// The view palette, null before it is built or after the palette table deleted it.
class PopUpClass;
PopUpClass* ViewPalette_Get();
// Runs one item of the view palette (a view command).
void ViewToolPalette_Run(int16_t item);
// Refreshes the view palette's items.
void ViewPalette_RefreshItems(int16_t flag);
// Refreshes the check marks of the view palette and the View menu.
void ViewPalette_UpdateMarks();
// Runs the show/hide tool palette.
void ShowTool_RunPalette();
// The view palette items run so far, oldest first (the view commands come with the view
// tools; support and tests).
const int16_t* ViewPalette_RunLog(int32_t* count);
void ViewPalette_ResetLog();
