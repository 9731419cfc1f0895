// MessageBoxA over the host's system dialogs.
#include "platform/w32/message_box.h"

#include "platform/plat/system_dialogs.h"

namespace w32 {

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    // A null caption is the system's "Error", as the program's callers expect.
    return plat::Dialogs().MessageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

}  // namespace w32
