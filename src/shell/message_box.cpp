// The program's message box; the modal dialog is not built yet, so questions go through the
// alert sink.
#include "shell/message_box.h"

bool ShowMessageBox(int16_t kind, const char* text, const char* title) {
    return AlertBox(kind, text, title);
}

int32_t RunMessageBox(const char* text, const char* title, int32_t style) {
    return Alerts().Ask(style, text, title);
}
