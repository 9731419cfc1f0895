// The small caption of the palettes and bars.
#include "shell/small_caption.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/resource_dialogs.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"

namespace {

constexpr int kHtSize = 4;
constexpr int kHtSecondButton = 9;  // HTMAXBUTTON
constexpr w32::COLORREF kButtonFace = 0xC0C0C0;
constexpr w32::COLORREF kButtonShadow = 0x808080;
constexpr w32::COLORREF kButtonLight = 0xFFFFFF;

w32::DWORD StyleOf(w32::HWND hwnd) {
    return static_cast<w32::DWORD>(w32::GetWindowLongPtrA(hwnd, w32::GWL_STYLE));
}

bool HasCaption(w32::DWORD style) { return (style & (kCaptionLeft | kCaptionTop)) != 0; }

int CaptionSizeOf(w32::HWND hwnd) {
    const int size = Win_GetCaptionSize(hwnd);
    return size > 0 ? size : Win_DefaultCaptionSize();
}

bool Inside(const w32::RECT& r, w32::POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

bool IsEmpty(const w32::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A rectangle of the screen in the window's own coordinates.
w32::RECT ToWindow(w32::HWND hwnd, w32::RECT r) {
    w32::RECT wr;
    w32::GetWindowRect(hwnd, &wr);
    return w32::RECT{r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top};
}

void Fill(w32::HDC dc, w32::RECT r, w32::COLORREF colour) {
    if (IsEmpty(r))
        return;
    w32::HBRUSH brush = w32::CreateSolidBrush(colour);
    w32::FillRect(dc, &r, brush);
    w32::DeleteObject(brush);
}

// Edges of `width` pixels: `upperLeft` along the top and left, `lowerRight` along the bottom
// and right.
void Edges(w32::HDC dc, const w32::RECT& r, int width, w32::COLORREF upperLeft,
           w32::COLORREF lowerRight) {
    for (int i = 0; i < width; ++i) {
        Fill(dc, w32::RECT{r.left + i, r.top + i, r.right - i, r.top + i + 1}, upperLeft);
        Fill(dc, w32::RECT{r.left + i, r.top + i, r.left + i + 1, r.bottom - i}, upperLeft);
        Fill(dc, w32::RECT{r.left + i, r.bottom - i - 1, r.right - i, r.bottom - i}, lowerRight);
        Fill(dc, w32::RECT{r.right - i - 1, r.top + i, r.right - i, r.bottom - i}, lowerRight);
    }
}

void PaintCloseBox(w32::HDC dc, w32::RECT box, const CaptionLook& look, bool pressed) {
    const w32::RECT r{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    Fill(dc, r, kButtonFace);
    Edges(dc, r, look.edge, pressed ? kButtonShadow : kButtonLight,
          pressed ? kButtonLight : kButtonShadow);
}

void PaintSecondButton(w32::HDC dc, w32::RECT box, const CaptionLook& look, bool pressed) {
    const w32::RECT r{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    Fill(dc, r, kButtonFace);
    int shift = 0;
    if (pressed) {
        Fill(dc, w32::RECT{r.left, r.top, r.right, r.top + look.edge}, kButtonShadow);
        Fill(dc, w32::RECT{r.left, r.top, r.left + look.edge, r.bottom}, kButtonShadow);
        shift = 2 * look.edge;
    } else {
        Fill(dc, w32::RECT{r.left, r.top, r.right, r.top + 1}, kButtonLight);
        Fill(dc, w32::RECT{r.left, r.top, r.left + 1, r.bottom}, kButtonLight);
        const int lower = look.doubledReleasedEdge ? 2 : 1;
        Fill(dc, w32::RECT{r.left, r.bottom - lower, r.right, r.bottom}, kButtonShadow);
        Fill(dc, w32::RECT{r.right - lower, r.top, r.right, r.bottom}, kButtonShadow);
    }
    // A solid black triangle pointing up, half the button's height tall, centred.
    const int h = std::max(2, static_cast<int>((box.bottom - box.top) / 2));
    const int cx = (box.left + box.right) / 2 + shift / 2;
    const int top = (box.top + box.bottom) / 2 - h / 2 + shift / 2;
    for (int row = 0; row < h; ++row)
        Fill(dc, w32::RECT{cx - row, top + row, cx + row + 1, top + row + 1}, 0x000000);
}

// Follows the mouse on a caption button until the left button is released; answers whether the
// release lies in the button.
bool TrackButton(w32::HWND hwnd, const w32::RECT& button, int which) {
    return w32::TrackNonClientButton(
               hwnd, button,
               [](w32::HWND h, bool pressed, void* context) {
                   Win_PaintCaption(h, pressed ? *static_cast<int*>(context) : 0);
               },
               &which) != 0;
}

void DragByCaption(w32::HWND hwnd, w32::POINT screen) {
    w32::RECT wr;
    w32::GetWindowRect(hwnd, &wr);
    const WindowRecord* record = Win_GetWindowRecord(hwnd);
    const int16_t index = record ? record->id : -1;
    const w32::RECT end = W2D_DragScreenOutline(
        hwnd, wr, w32::POINT{screen.x - wr.left, screen.y - wr.top},
        [index](w32::RECT& r) { PopUp_SnapRect(index, &r); });
    if (w32::IsWindow(hwnd))
        w32::MoveWindow(hwnd, end.left, end.top, end.right - end.left, end.bottom - end.top, 1);
}

// ---- the text-entry dialog ----
struct EnterText {
    w32::HWND dialog = nullptr;
    bool done = false;
    int16_t result = 0;
    std::string text;
};
EnterText* gEnterText = nullptr;


w32::LONG_PTR EnterTextProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM) {
    if (msg == w32::WM_INITDIALOG)
        return 1;
    if (msg == w32::WM_COMMAND && gEnterText && gEnterText->dialog == hwnd) {
        const int id = static_cast<int>(w32::LOWORD(wParam));
        if (id == w32::IDOK) {
            DLG_GetItemValue(hwnd, kEnterTextEditId, kItemText, nullptr, nullptr, &gEnterText->text);
            gEnterText->result = 1;
            gEnterText->done = true;
            return 1;
        }
        if (id == w32::IDCANCEL) {
            gEnterText->result = 0;
            gEnterText->done = true;
            return 1;
        }
    }
    return 0;
}

// The caption's text: the window text after three blanks (which leave the close box free);
// empty for a window without text.
std::string CaptionText(w32::HWND hwnd) {
    char title[256] = {};
    w32::GetWindowTextA(hwnd, title, sizeof title);
    return title[0] ? std::string("   ") + title : std::string();
}

// The caption's font for a thickness: characters as high as the caption is thick.
w32::HFONT CaptionFont(int size) {
    return w32::CreateFontA(-size, 0, 0, 0, Win_CaptionLook(size).boldText ? 700 : 400, 0, 0, 0,
                            w32::DEFAULT_CHARSET, 0, 0, 0, w32::FF_SWISS, nullptr);
}

}  // namespace

int Win_CaptionTextWidth(w32::HWND hwnd) {
    const w32::DWORD style = StyleOf(hwnd);
    if (!hwnd || !HasCaption(style) || (style & kCaptionLeft))
        return 0;
    const std::string text = CaptionText(hwnd);
    if (text.empty())
        return 0;
    const int size = CaptionSizeOf(hwnd);
    w32::HDC dc = w32::GetWindowDC(hwnd);
    if (!dc)
        return 0;
    w32::HFONT font = CaptionFont(size);
    w32::HGDIOBJ oldFont = w32::SelectObject(dc, font);
    w32::SIZE extent{0, 0};
    w32::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    w32::SelectObject(dc, oldFont);
    w32::DeleteObject(font);
    w32::ReleaseDC(hwnd, dc);
    // A pixel of room at the end, and the second button's square.
    return static_cast<int>(extent.cx) + 2 + ((style & kCaptionSecondButton) ? size : 0);
}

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

CaptionLook Win_CaptionLook(int captionSize) {
    CaptionLook look;
    look.boldText = captionSize >= 20;
    look.edge = captionSize >= 20 ? 2 : 1;
    look.doubledReleasedEdge = captionSize > 20;
    return look;
}

w32::RECT Win_GetCaptionRect(w32::HWND hwnd) {
    w32::RECT r{};
    if (!hwnd)
        return r;
    const w32::DWORD style = StyleOf(hwnd);
    if (!HasCaption(style))
        return r;
    w32::GetWindowRect(hwnd, &r);
    const int frame = Win_CaptionFrameSize(style), size = CaptionSizeOf(hwnd);
    r.left += frame;
    r.top += frame;
    r.right -= frame;
    r.bottom -= frame;
    if (style & kCaptionLeft)
        r.right = std::min<w32::LONG>(r.right, r.left + size);
    else
        r.bottom = std::min<w32::LONG>(r.bottom, r.top + size);
    return r;
}

w32::RECT Win_GetCloseBoxRect(w32::HWND hwnd) {
    const w32::RECT caption = Win_GetCaptionRect(hwnd);
    if (IsEmpty(caption) || !(StyleOf(hwnd) & w32::WS_SYSMENU))
        return w32::RECT{};
    const int size = CaptionSizeOf(hwnd);
    return w32::RECT{caption.left, caption.top, caption.left + size - 1, caption.top + size - 1};
}

w32::RECT Win_GetSecondButtonRect(w32::HWND hwnd) {
    const w32::RECT caption = Win_GetCaptionRect(hwnd);
    const w32::DWORD style = StyleOf(hwnd);
    if (IsEmpty(caption) || !(style & kCaptionSecondButton))
        return w32::RECT{};
    const int size = CaptionSizeOf(hwnd);
    if (style & kCaptionLeft)
        return w32::RECT{caption.left, caption.bottom - size, caption.left + size - 1,
                         caption.bottom - 1};
    return w32::RECT{caption.right - size, caption.top, caption.right - 1, caption.top + size - 1};
}

void Win_PaintCaption(w32::HWND hwnd, int pressed) {
    const w32::DWORD style = StyleOf(hwnd);
    if (!hwnd || !HasCaption(style) || !w32::IsWindowVisible(hwnd))
        return;
    const int size = CaptionSizeOf(hwnd);
    const CaptionLook look = Win_CaptionLook(size);
    w32::HDC dc = w32::GetWindowDC(hwnd);
    if (!dc)
        return;
    w32::RECT caption = ToWindow(hwnd, Win_GetCaptionRect(hwnd));
    if (style & kCaptionSecondButton) {
        if (style & kCaptionLeft)
            caption.bottom -= size;
        else
            caption.right -= size;
    }
    Fill(dc, caption, w32::GetSysColor(w32::COLOR_ACTIVECAPTION));
    // The title, three blanks first, horizontally (also in a left caption), centred but never
    // left of the caption's start, clipped to it.
    const std::string text = CaptionText(hwnd);
    if (!text.empty() && !IsEmpty(caption)) {
        w32::HFONT font = CaptionFont(size);
        w32::HGDIOBJ oldFont = w32::SelectObject(dc, font);
        w32::SIZE extent{0, 0};
        w32::GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        const int x = std::max<int>(caption.left,
                                    caption.left + (caption.right - caption.left - extent.cx) / 2);
        const int y = caption.top + (caption.bottom - caption.top - extent.cy) / 2;
        const int oldMode = w32::SetBkMode(dc, w32::TRANSPARENT);
        const w32::COLORREF oldColour = w32::SetTextColor(dc, w32::GetSysColor(w32::COLOR_CAPTIONTEXT));
        w32::ExtTextOutA(dc, x, y, w32::ETO_CLIPPED, &caption, text.c_str(),
                         static_cast<w32::UINT>(text.size()), nullptr);
        w32::SetTextColor(dc, oldColour);
        w32::SetBkMode(dc, oldMode);
        w32::SelectObject(dc, oldFont);
        w32::DeleteObject(font);
    }
    const w32::RECT close = Win_GetCloseBoxRect(hwnd);
    if (!IsEmpty(close))
        PaintCloseBox(dc, ToWindow(hwnd, close), look, pressed == 1);
    const w32::RECT second = Win_GetSecondButtonRect(hwnd);
    if (!IsEmpty(second))
        PaintSecondButton(dc, ToWindow(hwnd, second), look, pressed == 2);
    w32::ReleaseDC(hwnd, dc);
}

w32::LRESULT SmallCaptionWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam,
                                 w32::LPARAM lParam) {
    const w32::DWORD style = StyleOf(hwnd);
    const bool caption = HasCaption(style);
    switch (msg) {
    case w32::WM_NCCREATE:
        w32::SetPropA(hwnd, kCaptionSizeProp, static_cast<uintptr_t>(Win_DefaultCaptionSize()));
        if (caption && (style & w32::WS_DLGFRAME))
            w32::SetWindowLongPtrA(hwnd, w32::GWL_STYLE, style & ~w32::WS_DLGFRAME);
        break;
    case w32::WM_NCDESTROY: w32::RemovePropA(hwnd, kCaptionSizeProp); break;
    case w32::WM_NCCALCSIZE: {
        const w32::LRESULT r = w32::DefWindowProcA(hwnd, msg, wParam, lParam);
        if (auto* rect = reinterpret_cast<w32::RECT*>(lParam); rect && caption) {
            const int size = CaptionSizeOf(hwnd);
            if (style & kCaptionLeft)
                rect->left = std::min<w32::LONG>(rect->right, rect->left + size);
            else
                rect->top = std::min<w32::LONG>(rect->bottom, rect->top + size);
        }
        return r;
    }
    case w32::WM_NCHITTEST: {
        w32::LRESULT hit = w32::DefWindowProcA(hwnd, msg, wParam, lParam);
        if (hit == kHtSize || (hit >= w32::HTMINBUTTON && hit <= w32::HTBOTTOMRIGHT))
            hit = w32::HTNOWHERE;
        const w32::POINT p{w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam)};
        // The window system answers the border for non-client parts it does not know.
        if (caption && (hit == w32::HTNOWHERE || hit == w32::HTBORDER) &&
            Inside(Win_GetCaptionRect(hwnd), p)) {
            if (Inside(Win_GetCloseBoxRect(hwnd), p))
                return w32::HTSYSMENU;
            if (Inside(Win_GetSecondButtonRect(hwnd), p))
                return kHtSecondButton;
            return w32::HTCAPTION;
        }
        return hit;
    }
    case w32::WM_NCPAINT:
    case w32::WM_NCACTIVATE: Win_PaintCaption(hwnd); break;
    case w32::WM_SETTEXT: {
        const w32::LRESULT r = w32::DefWindowProcA(hwnd, msg, wParam, lParam);
        Win_PaintCaption(hwnd);
        return r;
    }
    case w32::WM_NCLBUTTONDOWN: {
        if (!caption)
            break;
        const w32::POINT p{w32::GET_X_LPARAM(lParam), w32::GET_Y_LPARAM(lParam)};
        switch (static_cast<int>(wParam)) {
        case w32::HTCAPTION: DragByCaption(hwnd, p); return 0;
        case w32::HTSYSMENU:
            if (TrackButton(hwnd, Win_GetCloseBoxRect(hwnd), 1))
                w32::SendMessageA(hwnd, w32::WM_CLOSE, 0, 0);
            return 0;
        case kHtSecondButton:
            if (TrackButton(hwnd, Win_GetSecondButtonRect(hwnd), 2))
                w32::SendMessageA(hwnd, w32::WM_COMMAND, kCmdCaptionSecondButton, lParam);
            return 0;
        default: break;
        }
        break;
    }
    case w32::WM_NCLBUTTONDBLCLK:
        if (caption && static_cast<int>(wParam) == w32::HTSYSMENU)
            w32::SendMessageA(hwnd, w32::WM_CLOSE, 0, 0);
        return 0;
    case w32::WM_GETMINMAXINFO:
        if (caption && (style & w32::WS_THICKFRAME)) {
            if (auto* info = reinterpret_cast<w32::MINMAXINFO*>(lParam)) {
                const int size = CaptionSizeOf(hwnd);
                const int frame = w32::GetSystemMetrics(w32::SM_CXFRAME);
                const int box = (style & w32::WS_SYSMENU) ? size - 1 : 0;
                if (style & kCaptionLeft)
                    info->ptMinTrackSize = w32::POINT{size + 2 * frame - 1, box + 2 * size};
                else
                    info->ptMinTrackSize = w32::POINT{box + 2 * size, size + 2 * frame - 1};
            }
        }
        break;
    default: break;
    }
    return w32::DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {
WindowSnap gNoSnap;
WindowSnap* gSnap = nullptr;
} // namespace

WindowSnap* Caption_InstallSnap(WindowSnap* snap) {
    WindowSnap* before = gSnap;
    gSnap = snap;
    return before;
}

void PopUp_SnapRect(int16_t windowIndex, w32::RECT* rect) {
    if (!rect)
        return;
    int16_t x = static_cast<int16_t>(rect->left), y = static_cast<int16_t>(rect->top);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    (gSnap ? *gSnap : gNoSnap)
        .SnapPosition(windowIndex, &x, &y, static_cast<int16_t>(width), static_cast<int16_t>(height));
    rect->left = x;
    rect->top = y;
    rect->right = x + width;
    rect->bottom = y + height;
}

void PopUp_SnapDragFrame(int16_t context, int16_t* x, int16_t* y, int16_t width, int16_t height) {
    (gSnap ? *gSnap : gNoSnap).SnapPosition(context, x, y, width, height);
}

int16_t DLG_EnterText(const char* caption, char* buffer, int32_t size) {
    if (gEnterText)
        return 0;  // one at a time
    EnterText state;
    gEnterText = &state;
    w32::HWND frame = Win_FrameWindow();
    const w32::DWORD style = w32::WS_POPUP | w32::WS_CAPTION | w32::WS_SYSMENU | w32::DS_MODALFRAME;
    w32::HWND dialog = w32::CreateDialogWindow(frame, caption ? caption : "Enter Text String",
                                               style, 0, 0, 300, 118, EnterTextProc);
    if (!dialog) {
        gEnterText = nullptr;
        return 0;
    }
    state.dialog = dialog;
    auto item = [&](const char* cls, const char* text, w32::DWORD itemStyle, int id, int x, int y,
                    int w, int h) {
        return w32::CreateWindowExA(0, cls, text, w32::WS_CHILD | w32::WS_VISIBLE | itemStyle, x, y,
                                    w, h, dialog,
                                    reinterpret_cast<w32::HMENU>(static_cast<uintptr_t>(id)),
                                    nullptr, nullptr);
    };
    item(w32::WC_STATIC, "", w32::SS_ETCHEDFRAME, -1, 8, 8, 276, 40);
    item(w32::WC_EDIT, "", w32::WS_BORDER | w32::WS_TABSTOP | w32::ES_AUTOHSCROLL, kEnterTextEditId,
         16, 16, 260, 22);
    item(w32::WC_BUTTON, "OK", w32::WS_TABSTOP | w32::BS_DEFPUSHBUTTON, w32::IDOK, 120, 56, 76, 24);
    item(w32::WC_BUTTON, "Cancel", w32::WS_TABSTOP | w32::BS_PUSHBUTTON, w32::IDCANCEL, 206, 56, 76,
         24);
    // The field starts with the buffer's text, as much as the buffer can take back, so that
    // OK on an unchanged long text does not cut it.
    const std::string start =
        buffer ? std::string(buffer, strnlen(buffer, size > 1 ? static_cast<size_t>(size - 1) : 0))
               : std::string();
    DLG_SetItemValue(dialog, kEnterTextEditId, kItemText, 0, 0.0, start.c_str());
    DLG_CenterOnFrame(dialog);
    w32::InitDialog(dialog, 0);
    if (w32::HWND edit = w32::GetDlgItem(dialog, kEnterTextEditId)) {
        w32::SetFocus(edit);
        w32::SendMessageA(edit, w32::EM_SETSEL, 0, -1);
    }
    DLG_RunModalLoop(dialog, &state.done);
    gEnterText = nullptr;
    if (state.result && buffer && size > 0) {
        const size_t n = std::min(state.text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, state.text.data(), n);
        buffer[n] = '\0';
    }
    return state.result;
}

w32::HWND DLG_EnterTextWindow() { return gEnterText ? gEnterText->dialog : nullptr; }
