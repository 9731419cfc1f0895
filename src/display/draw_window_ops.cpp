// The drawing-window services the shell uses. A window shows the document (gDocument): closing
// the windows closes the document through the file manager.
#include "display/draw_window_ops.h"

#include "app/app_context.h"
#include "app/main_loop.h"
#include "display/window_table.h"
#include "files/doc_save.h"

int16_t gDrawingSuspended = 1;

namespace {
int16_t gActiveUnderPointer = 0;
}  // namespace

void ActivateDrawWindow(WindowRecord* record, int16_t) {
    if (!record)
        return;
    if (gAppContext)
        gAppContext->activeWindow = record->id;
    WindowCommand(record->id, 1);
}

int16_t CloseDrawWindowById(int16_t windowId) {
    WindowRecord* record = nullptr;
    if (!FindWindowById(windowId, &record))
        return 1;
    return FILE_CloseDocument() ? 1 : 0;
}

void App_CloseAllAndQuit() {
    gQuitRequest = 1;
    gBreakFlag = 1;
    if (WindowTable_Count() > 0 && !FILE_CloseDocument())
        gQuitRequest = 0;
}

void Window_SetActive(int16_t windowId) { gActiveUnderPointer = windowId; }

int16_t Window_ActiveUnderPointer() { return gActiveUnderPointer; }

void Window_TrackHover(WindowRecord*, int32_t, int32_t) {}

void MessageBarWindow_Create() {}
