// Pictures of windows as the screen shows them: a window's surface with its visible children
// composed on top (and the screen overlay for top-level windows).
#pragma once

#include "platform/plat/image.h"
#include "platform/w32/types.h"

namespace plat {

// The composed picture of the window (whole window rectangle); null for a stale handle.
Image SnapshotWindow(w32::HWND hwnd);
// The client area of the composed picture.
Image SnapshotClient(w32::HWND hwnd);
// The composed picture into `out`, reusing its memory when the size is the same (for hosts
// and benchmarks that take a picture per frame). False for a stale handle.
bool ComposeWindowInto(w32::HWND hwnd, Image& out);

}  // namespace plat
