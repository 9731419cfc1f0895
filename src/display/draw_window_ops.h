// What the shell asks of the drawing-window table beside the table itself: clearing and
// deleting it, choosing the drawing target, activating and closing windows, quitting with the
// windows closed in order, the hover and pointer tracking, and the message bar.
#pragma once

#include <cstdint>

// While set, OpenGL drawing of views does nothing (set when the program is loaded, cleared at
// the end of the start-up).
extern int16_t gDrawingSuspended;

class DrawWindow;
using WindowRecord = DrawWindow;
// Activates and shows a drawing window (nothing for a null record).
void ActivateDrawWindow(WindowRecord* record, int16_t flag);
// Closes a drawing window and its document through the file manager (which may ask to save);
// 0 when the user cancelled, the window then stays.
int16_t CloseDrawWindowById(int16_t windowId);
// Sets the quit and break flags and closes every document window in table order; a cancelled
// close clears the quit flag again and stops.
void App_CloseAllAndQuit();
// Creates the message bar window at the bottom of the frame.
void MessageBarWindow_Create();
