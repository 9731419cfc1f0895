// The program's message box through the alert sink; questions asked while a view is drawn
// count as declined.
#include "shell/message_box.h"

#include "shell/app_context.h"

bool ShowMessageBox(int16_t kind, const char* text, const char* title) {
    if (gAppContext && gAppContext->glDrawing)
        return false;
    const int32_t style =
        kind == 2 ? kMsgStyleQuestion : kind == 4 ? kMsgStyleNoticeToo : kMsgStyleNotice;
    return RunMessageBox(text, title, style) != 0;
}

int32_t RunMessageBox(const char* text, const char* title, int32_t style) {
    if (!text)
        return 0;
    return Alerts().RunBox(text, title, style);
}
