// Which texts of a window's controls do not fit them (tests/common/ui/cut_off_texts.h).
#include "common/ui/cut_off_texts.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

namespace zdtest::ui {
namespace {

using namespace w32;

std::string ClassOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    std::string lower = name;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}

std::string TextOf(HWND h) {
    char text[1024] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The text as drawn: "&x" shows as x, "&&" as &.
std::string Shown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The size the text needs in the control's font: one line, or broken at blanks to `width`.
SIZE Needs(HWND control, const std::string& text, int width, bool wrap) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, wrap ? width : 10000, 0};
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// A control that shows content of its own (a text, a field, a list); group boxes, frames and
// pictures hold others and are left out.
bool Content(HWND h) {
    const std::string cls = ClassOf(h);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
    if (cls == "static")
        return (style & SS_TYPEMASK) <= SS_RIGHT && !TextOf(h).empty();
    if (cls == "button")
        return (style & BS_TYPEMASK) != BS_GROUPBOX;
    return cls == "edit" || cls == "combobox" || cls == "listbox";
}

// Siblings of content that lie over one another: a text under a button is cut off as surely.
void Overlaps(HWND parent, std::vector<std::string>* out) {
    std::vector<HWND> shown;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && Content(c))
            shown.push_back(c);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            RECT a{}, b{}, both{};
            GetWindowRect(shown[i], &a);
            GetWindowRect(shown[j], &b);
            if (IntersectRect(&both, &a, &b) && both.right - both.left > 1 && both.bottom - both.top > 1)
                out->push_back("\"" + Shown(TextOf(shown[i])) + "\" (" + ClassOf(shown[i]) + ") and \"" +
                               Shown(TextOf(shown[j])) + "\" (" + ClassOf(shown[j]) + ") lie over one another");
        }
}

void Check(HWND h, std::vector<std::string>* out) {
    if (!IsWindowVisible(h))
        return;
    RECT c{};
    GetClientRect(h, &c);
    const std::string cls = ClassOf(h);
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(h, GWL_STYLE));
    auto note = [&](const char* kind, const std::string& text, SIZE needs, int w, int hgt) {
        out->push_back(std::string(kind) + " \"" + text + "\" needs " + std::to_string(needs.cx) + " x " +
                       std::to_string(needs.cy) + ", has " + std::to_string(w) + " x " + std::to_string(hgt));
    };
    if (cls == "static") {
        const DWORD kind = style & SS_TYPEMASK;
        const std::string text = Shown(TextOf(h));
        if (text.empty() || kind > SS_RIGHT)
            return;
        const SIZE needs = Needs(h, text, c.right, true);
        if (needs.cx > c.right || needs.cy > c.bottom + 1)
            note("label", text, needs, c.right, c.bottom);
    } else if (cls == "button") {
        const DWORD kind = style & BS_TYPEMASK;
        const std::string text = Shown(TextOf(h));
        if (text.empty() || kind == BS_OWNERDRAW || (style & BS_BITMAP))
            return;
        const SIZE needs = Needs(h, text, 0, false);
        const int room = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON ? c.right - 4
                         : kind == BS_GROUPBOX                             ? c.right - 16
                                                                           : c.right - 17;
        if (needs.cx > room)
            note(kind == BS_GROUPBOX ? "group" : kind <= BS_DEFPUSHBUTTON ? "button" : "choice", text, needs,
                 room, c.bottom);
    } else if (cls == "listbox" && !(style & LBS_OWNERDRAWFIXED)) {
        const auto n = static_cast<int>(SendMessageA(h, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            char row[512] = {};
            if (SendMessageA(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof row))
                continue;
            SendMessageA(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row));
            const SIZE needs = Needs(h, row, 0, false);
            // Rows are drawn two pixels in.
            if (needs.cx > c.right - 2)
                note("list row", row, needs, c.right - 2, c.bottom);
        }
    }
    Overlaps(h, out);
    for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Check(child, out);
}

}  // namespace

std::vector<std::string> CutOffTexts(HWND window) {
    std::vector<std::string> out;
    Overlaps(window, &out);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Check(child, &out);
    return out;
}

}  // namespace zdtest::ui
