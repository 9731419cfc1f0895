// The drawing-window services the shell uses. A window shows the document (gDocument): closing
// the windows closes the document through the file manager.
#include "display/draw_window_ops.h"

#include "app/app_context.h"
#include "app/frame_window.h"
#include "app/main_loop.h"
#include "app/win_table.h"
#include "platform/w32/user.h"
#include "display/repaint.h"
#include "display/window_table.h"
#include "files/doc_save.h"

int16_t gDrawingSuspended = 1;

namespace {
int16_t gActiveUnderPointer = 0;
}  // namespace

void Window_SetActive(int16_t windowId) { gActiveUnderPointer = windowId; }

int16_t Window_ActiveUnderPointer() { return gActiveUnderPointer; }

void Window_TrackHover(WindowRecord*, int32_t, int32_t) {}

void MessageBarWindow_Create() {
    // Across the bottom of the frame's client area, 42 pixels high.
    w32::RECT client{0, 0, 0, 0};
    if (w32::HWND frame = Win_GetAppWindow(APP_FRAME_SLOT))
        w32::GetClientRect(frame, &client);
    int16_t id = -1;
    if (CreateDrawWindow(0, static_cast<int16_t>(client.bottom - kEntryBarHeight),
                         static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom),
                         WINDOW_KIND_MESSAGE_BAR, nullptr, &id))
        gMessageBarWindow = id;
}
