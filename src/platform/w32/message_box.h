// The system message box under its Win32 name, shown through the host's system dialogs
// (scripted on the headless host).
#pragma once

#include "platform/w32/types.h"

namespace w32 {

// `type` holds the button set in its low four bits (MB_OK, and the plat::kMb... values) and
// the icon (MB_ICONHAND ...). Answers the button: 1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No (plat::DialogId); closing the box answers Cancel where there is one.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace w32
