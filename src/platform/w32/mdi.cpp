// The MDI client and the default frame and document-window procedures.
#include "platform/w32/controls_internal.h"

namespace w32::detail {
LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace w32::detail
