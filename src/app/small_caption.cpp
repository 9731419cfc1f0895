// The small caption of the palettes and bars.
#include "app/small_caption.h"

#include "platform/w32/user.h"

int Win_DefaultCaptionSize() { return w32::GetSystemMetrics(w32::SM_CYCAPTION) / 2 + 1; }

int Win_GetCaptionSize(w32::HWND hwnd) {
    return hwnd ? static_cast<int>(w32::GetPropA(hwnd, kCaptionSizeProp)) : 0;
}

int Win_GetCaptionSizeProp(w32::HWND hwnd) {
    const int size = Win_GetCaptionSize(hwnd);
    return size > 0 ? size + 1 : 0;
}

int Win_CaptionFrameSize(w32::DWORD style) {
    if (style & w32::WS_THICKFRAME)
        return w32::GetSystemMetrics(w32::SM_CXFRAME);
    if (style & 0x80)
        return w32::GetSystemMetrics(w32::SM_CXDLGFRAME) + w32::GetSystemMetrics(w32::SM_CXBORDER);
    if (style & w32::WS_BORDER)
        return w32::GetSystemMetrics(w32::SM_CXBORDER);
    return 0;
}

void Win_AdjustCaptionRectFor(w32::DWORD style, int captionSize, w32::RECT* rect) {
    if (!rect)
        return;
    const int frame = Win_CaptionFrameSize(style);
    rect->left -= frame;
    rect->top -= frame;
    rect->right += frame;
    rect->bottom += frame;
    if (style & kCaptionLeft)
        rect->left -= captionSize;
    else if (style & kCaptionTop)
        rect->top -= captionSize;
}

void Win_AdjustCaptionRect(w32::HWND hwnd, w32::RECT* rect) {
    if (!hwnd || !rect)
        return;
    const auto style = static_cast<w32::DWORD>(w32::GetWindowLongPtrA(hwnd, w32::GWL_STYLE));
    int size = Win_GetCaptionSize(hwnd);
    if (size <= 0 && (style & (kCaptionLeft | kCaptionTop)))
        size = Win_DefaultCaptionSize();
    Win_AdjustCaptionRectFor(style, size, rect);
}
