// The tooltip window.
#include "shell/tooltip_window.h"

#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/frame_layout.h"
#include "shell/hover_tips.h"
#include "shell/rect16.h"
#include "shell/win_fonts.h"
#include "shell/window_table.h"

#include <algorithm>
#include <cstring>

namespace {
// These globals describe the single tooltip. The window handle may outlive its window, so
// Win_ToolTipWindow tests it with IsWindow.
w32::HWND gToolTip = nullptr;
w32::HFONT gToolTipFont = nullptr;
std::string gToolTipText;
// Read once at creation; the show command takes only the external leading from it.
w32::TEXTMETRICA gToolTipMetrics;

// A negative height asks for the character height without internal leading: 8 * 96 / 72 = 10.67,
// rounded to 11. If the named face yields no font, an empty face name lets GDI choose by the other
// attributes.
w32::HFONT MakeToolTipFont() {
    const int height = -11;  // 8 points at 96 pixels per inch
    w32::HFONT font = w32::CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, w32::DEFAULT_CHARSET, 0, 0, 0,
                                       32, "MS Sans Serif");
    return font ? font
                : w32::CreateFontA(height, 0, 0, 0, 400, 0, 0, 0, w32::DEFAULT_CHARSET, 0, 0, 0, 32,
                                   "");
}
}  // namespace

w32::HWND Win_ToolTipWindow() { return gToolTip && w32::IsWindow(gToolTip) ? gToolTip : nullptr; }
const std::string& Win_ToolTipText() { return gToolTipText; }

// Only the size of the incoming rectangle counts. Rect16 holds inclusive edges, so a width of 100
// goes in as 0..99; placed at 200..299 it comes back as 200..300, again 100 wide.
void Win_PlaceToolTip(int16_t x, int16_t y, w32::RECT* rect) {
    if (!rect)
        return;
    // The palettes' placing: right of and below the pointer, flipped at the work area's edges.
    const Rect16 size{0, 0, static_cast<int16_t>(rect->right - rect->left - 1),
                      static_cast<int16_t>(rect->bottom - rect->top - 1)};
    Rect16 placed = size;
    PopUp_PlaceTipAtPoint(&placed, size, x, y);
    *rect = w32::RECT{placed.left, placed.top, placed.right + 1, placed.bottom + 1};
}

// Create has to come before show: without a window, show answers 1 and does nothing.
int16_t Win_ToolTipCommand(int16_t command, int16_t x, int16_t y, const char* text) {
    switch (command) {
    case kToolTipHide:
        if (Win_ToolTipWindow() && w32::IsWindowVisible(gToolTip))
            w32::ShowWindow(gToolTip, w32::SW_HIDE);
        return 1;
    case kToolTipShow: {
        // A missing or empty text leaves a tip that is already visible, and its text, unchanged.
        if (!Win_ToolTipWindow() || !text || !*text)
            return 1;
        // The copy is needed because WM_PAINT draws from it later, when the caller's buffer may be
        // gone.
        gToolTipText.assign(text, std::min(std::strlen(text), kToolTipTextMax));
        w32::HDC dc = w32::GetDC(gToolTip);
        w32::HGDIOBJ old = w32::SelectObject(dc, gToolTipFont);
        const std::string utf8 = Win_TextToUtf8(gToolTipText.c_str());
        w32::RECT r{0, 0, 0, 0};
        // DT_CALCRECT draws nothing; it only sets r to the text's extent in the selected font.
        w32::DrawTextA(dc, utf8.c_str(), -1, &r, w32::DT_CALCRECT | w32::DT_SINGLELINE);
        w32::SelectObject(dc, old);
        w32::ReleaseDC(gToolTip, dc);
        // A text measured 60 by 13 with no external leading gives a window of 70 by 15; the
        // one-pixel border leaves a client area of 68 by 13.
        r.right += 10;
        r.bottom += 2 - gToolTipMetrics.tmExternalLeading;
        Win_PlaceToolTip(x, y, &r);
        w32::SetWindowPos(gToolTip, w32::HWND_TOPMOST, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, w32::SWP_NOACTIVATE | w32::SWP_SHOWWINDOW);
        // A new text of the same size at the same place would otherwise leave the old pixels
        // standing.
        w32::InvalidateRect(gToolTip, nullptr, w32::TRUE);
        return 1;
    }
    case kToolTipCreate:
        if (!Win_ToolTipWindow()) {
            // Created without WS_VISIBLE, so it stays hidden; the 100 by 20 size is provisional
            // until the first show.
            gToolTip = w32::CreateWindowExA(w32::WS_EX_TOPMOST | w32::WS_EX_NOACTIVATE,
                                            kToolTipClass, "", w32::WS_POPUP | w32::WS_BORDER, 0,
                                            0, 100, 20, nullptr, nullptr,
                                            w32::GetModuleHandleA(nullptr), nullptr);
            if (gToolTip) {
                gToolTipFont = MakeToolTipFont();
                // Offset 0 requires a window class registered with extra bytes for one LONG_PTR.
                w32::SetWindowLongPtrA(gToolTip, 0, reinterpret_cast<w32::LONG_PTR>(gToolTipFont));
                w32::HDC dc = w32::GetDC(gToolTip);
                w32::HGDIOBJ old = w32::SelectObject(dc, gToolTipFont);
                w32::GetTextMetricsA(dc, &gToolTipMetrics);
                w32::SelectObject(dc, old);
                w32::ReleaseDC(gToolTip, dc);
            }
        }
        return gToolTip ? 1 : 0;
    case kToolTipDestroy:
        if (gToolTip && w32::IsWindow(gToolTip))
            w32::DestroyWindow(gToolTip);
        // Clearing the handles makes a second destroy harmless and lets create start afresh.
        gToolTip = nullptr;
        if (gToolTipFont)
            w32::DeleteObject(gToolTipFont);
        gToolTipFont = nullptr;
        gToolTipText.clear();
        return 1;
    default: return command;
    }
}

w32::LRESULT ToolTipWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam, w32::LPARAM lParam) {
    switch (msg) {
    // The tip gives way as soon as the pointer moves over it.
    case w32::WM_KILLFOCUS:
    case w32::WM_DISPLAYCHANGE:
    case w32::WM_MOUSEMOVE: Win_ToolTipCommand(kToolTipHide); return 0;
    case w32::WM_PAINT: {
        w32::PAINTSTRUCT ps;
        w32::HDC dc = w32::BeginPaint(hwnd, &ps);
        w32::RECT r;
        w32::GetClientRect(hwnd, &r);
        w32::OffsetRect(&r, 0, -1);
        // Without a font, the DC keeps its default one and nothing is restored afterwards.
        w32::HGDIOBJ old = gToolTipFont ? w32::SelectObject(dc, gToolTipFont) : nullptr;
        w32::SetTextColor(dc, w32::GetSysColor(w32::COLOR_INFOTEXT));
        w32::SetBkMode(dc, w32::TRANSPARENT);
        const std::string utf8 = Win_TextToUtf8(gToolTipText.c_str());
        w32::DrawTextA(dc, utf8.c_str(), -1, &r,
                       w32::DT_SINGLELINE | w32::DT_CENTER | w32::DT_VCENTER | w32::DT_NOPREFIX);
        if (old)
            w32::SelectObject(dc, old);
        w32::EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return w32::DefWindowProcA(hwnd, msg, wParam, lParam);
}
