// Dropped files: the WM_DROPFILES handle and its queries.
#pragma once

#include "platform/w32/types.h"

#include <string>
#include <vector>

namespace w32 {

// Lets the window take dropped files (sets or clears WS_EX_ACCEPTFILES).
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise copies file `index` (at most size - 1
// characters and a terminator) and answers the characters copied; with a null buffer answers
// the length needed without the terminator. 0 for a stale handle or a missing index.
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size);
// The drop point in client coordinates of the window it was dropped on; TRUE when it was
// dropped into the client area.
BOOL DragQueryPoint(HDROP drop, POINT* pt);
// Frees the drop; the handle is stale afterwards.
void DragFinish(HDROP drop);
// Makes a drop handle for the files (what the host does for a real drop).
HDROP CreateDropHandle(const std::vector<std::string>& files, POINT clientPoint, bool nonClient);

}  // namespace w32
