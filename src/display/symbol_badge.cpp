// The symbol mode's corner badge.
#include "display/symbol_badge.h"

#include "constraints/sketch_mode.h"
#include "document/document.h"
#include "platform/w32/types.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace {

constexpr int16_t kBadgeBitmap = 310;
constexpr int16_t kBadgeSize = 89;

class SymbolBadge : public CornerBadge {
public:
    int16_t SymbolModeBadge(int16_t x, int16_t y, int16_t draw) const override {
        return SymbolTool_ModeBadge(x, y, draw);
    }
};

}  // namespace

int16_t SymbolTool_ModeBadge(int16_t x, int16_t y, int16_t draw) {
    if (!gAppContext || !gDocument || gDocument->symbolEditing == 0)
        return 0;
    w32::HWND window = Win_GetAppWindow(gAppContext->activeWindow);
    w32::RECT r{};
    if (!window || !w32::GetClientRect(window, &r))
        return 0;
    const int16_t right = static_cast<int16_t>(r.right), bottom = static_cast<int16_t>(r.bottom);
    const int16_t left = static_cast<int16_t>(right - kBadgeSize), top = static_cast<int16_t>(bottom - kBadgeSize);
    if (draw) {
        W2D_DrawBitmap(1, left, top, right, bottom, kBadgeBitmap, 0);
        return 1;
    }
    return x >= left && x < right && y >= top && y < bottom ? 1 : 0;
}

const CornerBadge& Display_CornerBadge() {
    static const SymbolBadge badge;
    return badge;
}
