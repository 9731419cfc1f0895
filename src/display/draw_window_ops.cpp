// The drawing-window services the shell uses. A window shows the document (gDocument): closing
// the windows closes the document through the file manager.
#include "display/draw_window_ops.h"

#include "display/frame_window.h"
#include "display/palette_dock.h"
#include "display/repaint.h"
#include "files/doc_save.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/hover_tips.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"

int16_t gDrawingSuspended = 1;

namespace {
}  // namespace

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
