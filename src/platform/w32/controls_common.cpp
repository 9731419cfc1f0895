// Registration of the standard control, dialog and MDI classes, and the drawing helpers the
// controls share.
#include "platform/w32/controls_internal.h"

namespace w32::detail {

namespace {
constexpr const char* kFontProp = "zd.controlFont";

void RegisterOne(const char* name, WNDPROC proc, UINT style, int extra, int background) {
    WNDCLASSA wc;
    if (GetClassInfoA(nullptr, name, &wc) == TRUE)
        return;
    wc = WNDCLASSA();
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_ARROW));
    wc.hbrBackground = background >= 0 ? reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(background + 1))
                                       : nullptr;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
}
}  // namespace

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcA(hwnd, msg, wParam, lParam);
}

void EnsureSystemClasses() {
    static bool busy = false;  // GetClassInfoA below comes back here for missing classes
    if (busy)
        return;
    busy = true;
    RegisterOne(WC_BUTTON, ButtonProc, CS_DBLCLKS, 0, -1);
    RegisterOne(WC_STATIC, StaticProc, 0, 0, -1);
    RegisterOne(WC_EDIT, EditProc, CS_DBLCLKS, 0, -1);
    RegisterOne(WC_LISTBOX, ListBoxProc, CS_DBLCLKS, 0, -1);
    RegisterOne(WC_COMBOBOX, ComboBoxProc, CS_DBLCLKS, 0, -1);
    RegisterOne("ComboLBox", ComboListProc, CS_SAVEBITS, 0, -1);
    RegisterOne(WC_SCROLLBAR, ScrollBarProc, CS_DBLCLKS, 0, -1);
    RegisterOne(TRACKBAR_CLASS, TrackbarProc, 0, 0, -1);
    RegisterOne(WC_TABCONTROL, TabControlProc, 0, 0, -1);
    RegisterOne(WC_DIALOG, DialogClassProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, COLOR_BTNFACE);
    RegisterOne(WC_MDICLIENT, MdiClientProc, 0, 0, COLOR_APPWORKSPACE);
    busy = false;
}

HFONT ControlFont(HWND hwnd) {
    HFONT f = reinterpret_cast<HFONT>(GetPropA(hwnd, kFontProp));
    if (f && GetObjectType(f) == OBJ_FONT)
        return f;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void SetControlFont(HWND hwnd, HFONT font, bool redraw) {
    SetPropA(hwnd, kFontProp, reinterpret_cast<uintptr_t>(font));
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void Draw3DFrame(HDC dc, const RECT& r, bool sunken) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, sunken ? dark : light);
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.top);
    SelectObject(dc, sunken ? light : dark);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(dark);
}

void DrawFocusFrame(HDC dc, const RECT& r) {
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

}  // namespace w32::detail
