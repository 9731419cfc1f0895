// The tab control: a row of tabs above a display area. A user's change asks the owner first
// (TCN_SELCHANGING; a non-zero answer vetoes it) and then tells it (TCN_SELCHANGE); a
// selection set by program notifies nobody.
#include "platform/w32/controls_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace w32::detail {

namespace {

// Keeps an ordered list of labelled tabs with one selected, and draws them above a framed body.
// Layout measures the row anew whenever it is needed, so painting, mouse hits and TCM_GETITEMRECT
// use the same rectangles. Mouse and keyboard choices go through UserSelect, which asks the owner
// before the change and tells it afterwards. TCM_ messages change the list or the selection
// directly, adjusting the selected index when tabs are added or removed.
struct Tab {
    std::string text;
    LPARAM param = 0;
};

struct TabState {
    std::vector<Tab> tabs;
    // Index of the selected tab, or -1 exactly when there are no tabs; insertion and deletion
    // maintain this.
    int cur = -1;
};

// Height of an unselected tab. The row starts 2 pixels down, so the body begins at 22.
constexpr int kTabHeight = 20;

// Tab rectangles in a row, each as wide as its text plus a margin.
std::vector<RECT> Layout(HWND hwnd, const TabState* s) {
    std::vector<RECT> out;
    HDC dc = GetDC(hwnd);
    // Text must be measured in the font used for painting, or the labels would not fit their tabs.
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    int x = 2;
    for (const Tab& t : s->tabs) {
        RECT r{0, 0, 0, 0};
        // An empty label is measured as a single space; DT_CALCRECT only fills in the rectangle
        // and draws nothing.
        DrawTextA(dc, t.text.empty() ? " " : t.text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
        const int w = (r.right - r.left) + 12;
        // Tabs lie edge to edge: a first label 40 pixels wide takes 2 to 54, and the next tab
        // starts at 54.
        out.push_back(RECT{x, 2, x + w, 2 + kTabHeight});
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return out;
}

void UserSelect(HWND hwnd, TabState* s, int i) {
    // An index outside the list is ignored, so the arrow keys may pass one step beyond either end,
    // and choosing the current tab again asks and tells nothing.
    if (i < 0 || i >= static_cast<int>(s->tabs.size()) || i == s->cur)
        return;
    if (NotifyParentRecord(hwnd, TCN_SELCHANGING) != 0)
        return;  // vetoed by the owner
    // Stored between the two notices: an owner that asks for the selection sees the old tab during
    // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    s->cur = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParentRecord(hwnd, TCN_SELCHANGE);
}

}  // namespace

LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TabState* s = ControlState<TabState>(hwnd);
    if (!s)
        return 0;
    const int n = static_cast<int>(s->tabs.size());
    // wParam read as a tab index, for the messages that carry one; each of those checks its range
    // before using it.
    const int i = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case TCM_GETITEMCOUNT: return n;
    case TCM_INSERTITEMA: {
        const TCITEMA* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (!item || i < 0)
            return -1;
        Tab t;
        if ((item->mask & TCIF_TEXT) && item->pszText)
            t.text = item->pszText;
        if (item->mask & TCIF_PARAM)
            t.param = item->lParam;
        // An index past the end appends the tab, and the return value tells the caller where it
        // went.
        const int at = std::min(i, n);
        s->tabs.insert(s->tabs.begin() + at, std::move(t));
        // The first tab added becomes selected. Later insertions at or before the selected tab
        // move the index along, so the same tab stays selected: with tab 1 selected, inserting at
        // 0 makes it 2.
        if (s->cur < 0)
            s->cur = 0;
        else if (s->cur >= at && n > 0)
            ++s->cur;
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case TCM_SETITEMA:
    case TCM_GETITEMA: {
        TCITEMA* item = reinterpret_cast<TCITEMA*>(lParam);
        if (!item || i < 0 || i >= n)
            return FALSE;
        Tab& t = s->tabs[static_cast<size_t>(i)];
        if (msg == TCM_SETITEMA) {
            if ((item->mask & TCIF_TEXT) && item->pszText)
                t.text = item->pszText;
            if (item->mask & TCIF_PARAM)
                t.param = item->lParam;
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                // Leaves room for the ending zero: a buffer of 4 receives "Gen" from "General".
                const size_t k = std::min(t.text.size(), static_cast<size_t>(item->cchTextMax - 1));
                std::memcpy(item->pszText, t.text.data(), k);
                item->pszText[k] = '\0';
            }
            if (item->mask & TCIF_PARAM)
                item->lParam = t.param;
        }
        return TRUE;
    }
    case TCM_DELETEITEM:
        if (i < 0 || i >= n)
            return FALSE;
        s->tabs.erase(s->tabs.begin() + i);
        // Deleting the selected tab selects the first one left, without notice to the owner.
        // Deleting an earlier tab shifts the index down, so that with tab 3 selected, deleting tab
        // 1 leaves 2.
        if (s->cur == i)
            s->cur = s->tabs.empty() ? -1 : 0;
        else if (s->cur > i)
            --s->cur;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        s->tabs.clear();
        s->cur = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL: return s->cur;
    case TCM_SETCURSEL: {
        if (i < 0 || i >= n)
            return -1;
        const int old = s->cur;
        s->cur = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMRECT: {
        if (i < 0 || i >= n || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = Layout(hwnd, s)[static_cast<size_t>(i)];
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        RECT* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        const int top = 2 + kTabHeight;
        // The two directions are exact opposites. A window rectangle of 0, 0, 300, 200 gives a
        // display area of 2, 24, 298, 198, and converting that back restores the first.
        if (wParam) {  // display rectangle to window rectangle
            r->left -= 2;
            r->right += 2;
            r->top -= top + 2;
            r->bottom += 2;
        } else {
            r->left += 2;
            r->right -= 2;
            r->top += top + 2;
            r->bottom -= 2;
        }
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const std::vector<RECT> rects = Layout(hwnd, s);
        for (size_t k = 0; k < rects.size(); ++k)
            if (PtInRect(&rects[k], p)) {
                SetFocus(hwnd);
                UserSelect(hwnd, s, static_cast<int>(k));
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        // Left and right step from the selected tab; other keys go on to the default handling.
        if (wParam == VK_LEFT)
            UserSelect(hwnd, s, s->cur - 1);
        else if (wParam == VK_RIGHT)
            UserSelect(hwnd, s, s->cur + 1);
        else
            break;
        return 0;
    case WM_SETFONT: SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE));
        RECT body{0, 2 + kTabHeight, rc.right, rc.bottom};
        Draw3DFrame(dc, body, false);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
        const std::vector<RECT> rects = Layout(hwnd, s);
        for (size_t k = 0; k < rects.size(); ++k) {
            RECT r = rects[k];
            if (static_cast<int>(k) == s->cur) {
                // The selected tab is drawn larger than its layout rectangle, reaching 1 pixel
                // below the row and so over the top edge of the body. Hit testing still uses the
                // original size.
                InflateRect(&r, 2, 2);
                r.bottom -= 1;
            }
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            Draw3DFrame(dc, RECT{r.left, r.top, r.right, r.bottom + 1}, false);
            DrawTextA(dc, s->tabs[k].text.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (static_cast<int>(k) == s->cur && GetFocus() == hwnd) {
                RECT f = r;
                InflateRect(&f, -3, -3);
                DrawFocusFrame(dc, f);
            }
        }
        // The control's font is taken out of the device context before painting ends, since it
        // does not belong to this paint.
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace w32::detail
