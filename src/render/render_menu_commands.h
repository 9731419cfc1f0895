// What the Render menu's items run: renders of the current view (to its window or a file), the
// last image, the three render switches and the render dialogs.
#pragma once

#include <cstdint>

// Render modes 1-6 and -1 into the view's window; answers 1.
int16_t RENDER_RenderFromMenu(int16_t mode, int16_t flag);
// Render mode 0 (or a movie mode) into an image file.
int16_t RENDER_RenderToFileFromMenu(int16_t mode, int16_t flag);
// Shows the last rendered image again; 0 when there is none.
int16_t RenderWorld_RefreshCurrent();
// Items 13, 14 and 15: flip the sun, environment-map or wireframe switch, mark the item with
// the new state and the document modified (the sun also redraws the view). Answer 1.
int16_t RENDER_ToggleSun(int16_t menuId, int16_t item);
int16_t RENDER_ToggleEnvironment(int16_t menuId, int16_t item);
int16_t RENDER_ToggleWireframe(int16_t menuId, int16_t item);
// The dialogs of items 16 to 21: the foreground and background shader settings, the sun light,
// environment map, wireframe geometry and render settings. Answers 1 (the two shader items) or
// what the dialog's command answers.
int16_t RenderMenu_RunDialog(int16_t menuId, int16_t item);
// Sets the marks of items 13 to 15 from the model's records (a window activated).
void RenderMenu_SetMarks();
