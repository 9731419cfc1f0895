// The list box (strings or owner-draw fixed height, single and multiple selection) and the
// drop-down-list combo box with its pop-up list. Selections set by program notify nobody.
#include "platform/w32/controls_internal.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

namespace w32::detail {

namespace {

// One row of either control. `text` stays empty in an owner-draw list without strings, where the
// value passed when adding goes into `data` instead. A single-selection list ignores `selected`
// and goes by ListState's `cur`.
struct Item {
    std::string text;
    uintptr_t data = 0;
    bool selected = false;  // multiple selection
};

// The rows and view position that the list box and the combo box both hand to the helpers below.
// An `itemHeight` of 0 means the height is not known yet; ItemHeight fills it on first need.
// `measured` is set once the parent has been asked for the height or a program has set it.
struct ListState {
    std::vector<Item> items;
    int cur = -1;  // single selection, or the caret item of a multiple-selection list
    int top = 0;
    int itemHeight = 0;
    bool measured = false;
    bool tracking = false;
};

bool Multi(HWND hwnd) { return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// The combo box's fixed owner-draw bit has the same value in the Windows headers, so PaintList can
// use this test on the style of either control.
bool OwnerDraw(DWORD style) { return (style & LBS_OWNERDRAWFIXED) != 0; }
bool HasStrings(DWORD style) { return !OwnerDraw(style) || (style & LBS_HASSTRINGS); }

// Settles the row height once and keeps it in `itemHeight`. An owner-draw control asks its parent
// with WM_MEASUREITEM, offering 16 as the answer if the parent leaves the field alone; other
// controls use the line height of their font. The result is at least 1, which ItemAt, OpenDrop and
// the key handling rely on because they divide by it.
int ItemHeight(HWND hwnd, ListState* s, UINT ctlType) {
    if (s->itemHeight > 0)
        return s->itemHeight;
    if (OwnerDraw(StyleOf(hwnd) & (ctlType == ODT_COMBOBOX ? CBS_OWNERDRAWFIXED : LBS_OWNERDRAWFIXED)) &&
        !s->measured) {
        // Set before the message goes out. If the parent's handler sends something back that needs
        // the row height, the nested call finds `measured` true and takes the font's height rather
        // than asking the parent again without end.
        s->measured = true;
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ctlType;
        mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        mis.itemHeight = 16;
        RECT rc;
        GetClientRect(hwnd, &rc);
        mis.itemWidth = static_cast<UINT>(rc.right);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        s->itemHeight = std::max<int>(1, static_cast<int>(mis.itemHeight));
        return s->itemHeight;
    }
    HDC dc = GetDC(hwnd);
    SelectObject(dc, ControlFont(hwnd));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(hwnd, dc);
    s->itemHeight = std::max<int>(1, tm.tmHeight);
    return s->itemHeight;
}

// Inserts an item and returns its index. Sorting ignores case and puts an item after its equals;
// the binary search needs rows that are already in that order. Rows without strings have nothing
// to compare, so they go to `at` even when sorting is asked for. An `at` that is negative or past
// the end appends.
int InsertSorted(HWND hwnd, ListState* s, Item item, bool sort, int at) {
    if (sort && HasStrings(StyleOf(hwnd))) {
        auto it = std::upper_bound(s->items.begin(), s->items.end(), item, [](const Item& a, const Item& b) {
            return strcasecmp(a.text.c_str(), b.text.c_str()) < 0;
        });
        at = static_cast<int>(it - s->items.begin());
    } else if (at < 0 || at > static_cast<int>(s->items.size())) {
        at = static_cast<int>(s->items.size());
    }
    s->items.insert(s->items.begin() + at, std::move(item));
    // Keeps `cur` on the same item when the new one lands at or before it. With "Apple" and
    // "Cherry" and `cur` 1, adding "banana" sorted gives `at` 1 and moves `cur` to 2. A `cur` of
    // -1 is below each possible `at` and stays.
    if (s->cur >= at)
        ++s->cur;
    InvalidateRect(hwnd, nullptr, TRUE);
    return at;
}

// Searches without regard to case, starting after `after` and wrapping round, so `after` itself is
// tried last: with three items and `after` 1 the order is 2, 0, 1. With -1 the search begins at
// item 0. An empty list skips the loop and so the division by `n`, and an empty prefix matches the
// first item tried.
int Find(const ListState* s, int after, const char* text, bool exact) {
    if (!text)
        return -1;
    const int n = static_cast<int>(s->items.size());
    const size_t len = std::strlen(text);
    for (int k = 1; k <= n; ++k) {
        const int i = ((after < -1 ? -1 : after) + k) % n;
        const std::string& t = s->items[static_cast<size_t>(i)].text;
        if (exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, len) == 0)
            return i;
    }
    return -1;
}

// Paints the rows from `top` down. `hwnd` is the window being painted and `owner` the control
// whose style, font, id and parent count. They are the same for a list box; for a combo's pop-up
// the owner is the combo, so WM_DRAWITEM reaches the combo's parent and names the combo as its
// sender.
void PaintList(HWND hwnd, HDC dc, ListState* s, UINT ctlType, HWND owner) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH bg = ControlColors(hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    FillRect(dc, &rc, bg);
    const int h = ItemHeight(hwnd, s, ctlType);
    // Read from the painted window. OpenDrop gives the pop-up no multiple-selection style, so its
    // highlight follows `cur`.
    const bool multi = Multi(hwnd);
    // Selected before the loop so that an owner-drawing parent receives a DC with the control's
    // font already in it.
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(owner));
    const DWORD style = StyleOf(owner);
    for (int i = s->top; i < static_cast<int>(s->items.size()); ++i) {
        const int y = (i - s->top) * h;
        // A row that starts inside the window is still drawn when its lower part is cut off. With
        // height 16 and a bottom of 40, rows start at 0, 16 and 32, and the one at 48 ends the
        // loop.
        if (y >= rc.bottom)
            break;
        RECT ir{0, y, rc.right, y + h};
        const Item& it = s->items[static_cast<size_t>(i)];
        const bool sel = multi ? it.selected : i == s->cur;
        if (OwnerDraw(style)) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ctlType;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(owner));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (sel ? ODS_SELECTED : 0) | (GetFocus() == hwnd && i == s->cur ? ODS_FOCUS : 0);
            dis.hwndItem = owner;
            dis.hDC = dc;
            dis.rcItem = ir;
            dis.itemData = it.data;
            // The parent draws the whole row, its highlight included; beforehand the row has just
            // the list's background. `itemData` carries the value given when a row without strings
            // was added, which is how the parent recognises it.
            SendMessageA(GetParent(owner), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            continue;
        }
        if (sel)
            FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT tr = ir;
        tr.left += 2;
        DrawTextA(dc, it.text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

// The list messages both the list box and the combo's list understand. `handled` says whether
// the message was one of them.
LRESULT ListMessage(HWND hwnd, ListState* s, UINT msg, WPARAM wParam, LPARAM lParam, bool sort,
                    bool* handled) {
    *handled = true;
    const int n = static_cast<int>(s->items.size());
    // The conversion through a signed type keeps a wParam of -1 as -1, which the messages below
    // take to mean "no item" or "at the end". For messages whose wParam is not an index, `i` and
    // `valid` go unused.
    const int i = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = i >= 0 && i < n;
    const DWORD style = StyleOf(hwnd);
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        Item item;
        if (HasStrings(style)) {
            const char* t = reinterpret_cast<const char*>(lParam);
            item.text = t ? t : "";
        } else {
            // Here lParam is the caller's own value rather than a pointer to text, so it must not
            // be read as a string.
            item.data = static_cast<uintptr_t>(lParam);
        }
        // An insert at a given index bypasses sorting even in a sorted list, and an insert at -1
        // appends. An add passes -1 and lets InsertSorted find the place.
        return InsertSorted(hwnd, s, std::move(item), msg == LB_ADDSTRING && sort,
                            msg == LB_ADDSTRING ? -1 : i);
    }
    case LB_DELETESTRING:
        if (!valid)
            return LB_ERR;
        // `cur` has to follow the rows that move up: deleting item 2 while 5 is current leaves 4
        // current. Deleting the current item leaves none current, and the parent is not notified
        // of it.
        s->items.erase(s->items.begin() + i);
        if (s->cur == i)
            s->cur = -1;
        else if (s->cur > i)
            --s->cur;
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(s->items.size());
    case LB_RESETCONTENT:
        s->items.clear();
        s->cur = -1;
        s->top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT: return n;
    case LB_GETTEXT:
        if (!valid || !lParam)
            return LB_ERR;
        // Copies the text with its terminating zero and has no buffer size to check against. The
        // caller must provide one byte more than LB_GETTEXTLEN reports.
        std::memcpy(reinterpret_cast<char*>(lParam), s->items[static_cast<size_t>(i)].text.c_str(),
                    s->items[static_cast<size_t>(i)].text.size() + 1);
        return static_cast<LRESULT>(s->items[static_cast<size_t>(i)].text.size());
    case LB_GETTEXTLEN: return valid ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].text.size()) : LB_ERR;
    case LB_GETITEMDATA: return valid ? static_cast<LRESULT>(s->items[static_cast<size_t>(i)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid)
            return LB_ERR;
        s->items[static_cast<size_t>(i)].data = static_cast<uintptr_t>(lParam);
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        const int r = Find(s, i, reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
        return r < 0 ? LB_ERR : r;
    }
    case LB_SETCURSEL:
        // By program: no notification. -1 clears.
        if (i != -1 && !valid)
            return LB_ERR;
        s->cur = i;
        if (valid && (i < s->top))
            s->top = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        // Clearing with -1 returns -1, the same value as LB_ERR, so a caller that clears the
        // selection cannot read that result as a failure.
        return i;
    case LB_GETCURSEL: return s->cur;
    default: break;
    }
    *handled = false;
    return 0;
}

// Makes item `i` the current one as the user's choice; notifies when it changed.
void UserSelect(HWND hwnd, ListState* s, int i, bool toggle) {
    if (i < 0 || i >= static_cast<int>(s->items.size()))
        return;
    // In a multiple-selection list `cur` is just the caret, so choosing the caret item again still
    // toggles it and notifies. In a single-selection list choosing the current item again ends
    // here without a message.
    if (Multi(hwnd)) {
        if (toggle)
            s->items[static_cast<size_t>(i)].selected = !s->items[static_cast<size_t>(i)].selected;
        s->cur = i;
    } else {
        if (s->cur == i)
            return;
        s->cur = i;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    // Sent last, when the state is complete, so a parent that asks for the selection from its
    // handler gets the new one.
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, LBN_SELCHANGE);
}

// Turns a client y into an item index, or -1 above the list and in the blank space below the last
// item. With `top` 5 and height 16, y 40 gives 5 + 2 = 7. Negative y is refused before the
// division, which rounds toward zero and would make -5 look like the top row.
int ItemAt(HWND hwnd, ListState* s, int y, UINT ctlType) {
    const int h = ItemHeight(hwnd, s, ctlType);
    if (y < 0)
        return -1;
    const int i = s->top + y / h;
    return i < static_cast<int>(s->items.size()) ? i : -1;
}

}  // namespace

// Window procedure of the list box. ListMessage gets each message first and answers those shared
// with the combo; the switch handles the rest, and what remains goes to DefWindowProcA. A window
// without its state answers 0 to everything and does not reach the default procedure.
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListState* s = ControlState<ListState>(hwnd);
    if (!s)
        return 0;
    bool handled = false;
    const LRESULT r = ListMessage(hwnd, s, msg, wParam, lParam, (StyleOf(hwnd) & LBS_SORT) != 0, &handled);
    if (handled)
        return r;
    const int n = static_cast<int>(s->items.size());
    const int i = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    // Asks the dialog code to leave the arrows and typed characters to the list instead of using
    // them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_SETSEL: {
        // wParam: select or not; lParam: the item, -1 for all. By program: no notification.
        const int idx = static_cast<int>(lParam);
        if (!Multi(hwnd))
            return LB_ERR;
        if (idx == -1) {
            for (Item& it : s->items)
                it.selected = wParam != 0;
        } else if (idx >= 0 && idx < n) {
            s->items[static_cast<size_t>(idx)].selected = wParam != 0;
        } else {
            return LB_ERR;
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_GETSEL:
        if (i < 0 || i >= n)
            return LB_ERR;
        // Works for both kinds of list: a single-selection list compares with `cur`, since the
        // items' own flags mean nothing there.
        return Multi(hwnd) ? (s->items[static_cast<size_t>(i)].selected ? 1 : 0) : (s->cur == i ? 1 : 0);
    case LB_GETSELCOUNT: {
        if (!Multi(hwnd))
            return LB_ERR;
        return std::count_if(s->items.begin(), s->items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
        if (!Multi(hwnd) || !lParam)
            return LB_ERR;
        // For this message wParam is the number of entries the caller's array holds, so `i` is a
        // limit here and not an index. The indices are written in ascending order, and the return
        // value is how many were stored.
        int* out = reinterpret_cast<int*>(lParam);
        int k = 0;
        for (int j = 0; j < n && k < i; ++j)
            if (s->items[static_cast<size_t>(j)].selected)
                out[k++] = j;
        return k;
    }
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX:
        if (i < 0 || (i >= n && n > 0))
            return LB_ERR;
        s->top = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_SETITEMHEIGHT:
        // Overrides the height taken from the parent or the font. The lower limit of 1 keeps
        // ItemHeight's promise to the code that divides by it, and with `measured` set the parent
        // is not asked any more.
        s->itemHeight = std::max(1, static_cast<int>(LOWORD(lParam)));
        s->measured = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd, s, ODT_LISTBOX);
    case LB_GETITEMRECT: {
        // The rectangle is relative to the scrolled view and is not cut to the window. With `top`
        // 3 and height 16, item 1 lies from -32 to -16, above the visible part.
        if (i < 0 || i >= n || !lParam)
            return LB_ERR;
        RECT rc;
        GetClientRect(hwnd, &rc);
        const int h = ItemHeight(hwnd, s, ODT_LISTBOX);
        *reinterpret_cast<RECT*>(lParam) = RECT{0, (i - s->top) * h, rc.right, (i - s->top + 1) * h};
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // Taking the focus comes first, so a list gaining it reports the focus change before the
        // selection change.
        SetFocus(hwnd);
        const int at = ItemAt(hwnd, s, GET_Y_LPARAM(lParam), ODT_LISTBOX);
        if (at >= 0) {
            // Windows sends a normal press first and this message in place of the second press.
            // The first one has already selected or toggled the item, so selecting again here
            // would undo the toggle in a multiple-selection list.
            if (msg == WM_LBUTTONDBLCLK) {
                if (StyleOf(hwnd) & LBS_NOTIFY)
                    NotifyParent(hwnd, LBN_DBLCLK);
            } else {
                UserSelect(hwnd, s, at, true);
            }
        }
        return 0;
    }
    case WM_KEYDOWN: {
        // With nothing current, Up and Down both lead to item 0. In an empty list `to` can come
        // out as 0 or -1, neither of which is a valid row; the test of `n` below discards it.
        int to = s->cur;
        switch (static_cast<int>(wParam)) {
        case VK_UP: to = s->cur <= 0 ? 0 : s->cur - 1; break;
        case VK_DOWN: to = s->cur < 0 ? 0 : std::min(s->cur + 1, n - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_SPACE:
            if (Multi(hwnd) && s->cur >= 0)
                UserSelect(hwnd, s, s->cur, true);
            return 0;
        default: return 0;
        }
        if (n > 0 && to != s->cur) {
            // Arrows, Home and End move just the caret of a multiple-selection list, with no
            // change of selection and no notification; Space then toggles the item at the caret.
            if (Multi(hwnd)) {
                s->cur = to;
                InvalidateRect(hwnd, nullptr, TRUE);
            } else {
                UserSelect(hwnd, s, to, false);
            }
            RECT rc;
            GetClientRect(hwnd, &rc);
            // Scrolls just far enough to show the current item in full. With a client height of
            // 100 and rows of 16, six whole rows fit; if `top` is 2 and the caret moves to 9,
            // `top` becomes 9 - 6 + 1 = 4.
            const int visible = std::max(1, rc.bottom / ItemHeight(hwnd, s, ODT_LISTBOX));
            if (s->cur < s->top)
                s->top = s->cur;
            else if (s->cur >= s->top + visible)
                s->top = s->cur - visible + 1;
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        if (StyleOf(hwnd) & LBS_NOTIFY)
            NotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_MOUSEWHEEL: {
        // The division comes before the multiplication, so whole notches count: a delta of 120
        // gives -3 rows, while 60 gives 0. The clamp lets the last item scroll up to the first
        // row, and its inner maximum keeps the upper bound from falling below 0 in an empty list.
        const int steps = -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3;
        s->top = std::clamp(s->top + steps, 0, std::max(0, n - 1));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_SETFONT: SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    // Claims the background as erased because PaintList fills the whole client area itself;
    // erasing here as well would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        PaintList(hwnd, dc, s, ODT_LISTBOX, hwnd);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// ---- combo box ----------------------------------------------------------------------------------

namespace {

// State of one combo box, which its pop-up reaches through a window property. While the list is
// open, `hot` is the tentative choice and `list.cur` stays the accepted one until CloseDrop copies
// `hot` over it, so cancelling has nothing to restore.
struct ComboState {
    ListState list;          // its `top` is the first row the pop-up list shows
    HWND dropped = nullptr;  // the pop-up list while open
    int hot = -1;            // the item under the mouse, or the keyboard's, in the pop-up
    int rows = 0;            // the rows the pop-up list shows
    bool barTracking = false;  // the pop-up's scroll bar has the mouse (and takes the capture)
};

// Pairs each combo message with the list message that does the same work. The parameters have the
// same meaning and CB_ERR equals LB_ERR, so ComboBoxProc can return ListMessage's result
// unchanged.
constexpr UINT kComboMap[][2] = {
    {CB_ADDSTRING, LB_ADDSTRING},     {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_DELETESTRING, LB_DELETESTRING}, {CB_RESETCONTENT, LB_RESETCONTENT},
    {CB_GETCOUNT, LB_GETCOUNT},       {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN}, {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA}, {CB_FINDSTRING, LB_FINDSTRING},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT}, {CB_SETCURSEL, LB_SETCURSEL},
    {CB_GETCURSEL, LB_GETCURSEL},
};

// Closes the pop-up, accepting the hot row when `chose` is true. A closed list returns at once, so
// a late or repeated request sends no notifications. Accepting with no hot row still reports
// CBN_SELENDOK but leaves the selection as it was.
void CloseDrop(HWND combo, ComboState* s, bool chose) {
    if (!s->dropped)
        return;
    HWND list = s->dropped;
    // Cleared before the capture is released and the window destroyed. Both can send messages to
    // the pop-up, and its WM_CAPTURECHANGED handler compares `dropped` with its own window; if
    // they still matched, it would post another close request.
    s->dropped = nullptr;
    if (GetCapture() == list)
        ReleaseCapture();
    DestroyWindow(list);
    const int before = s->list.cur;
    if (chose && s->hot >= 0)
        s->list.cur = s->hot;
    InvalidateRect(combo, nullptr, FALSE);
    // The selection is already updated when these go out, so the parent can read the new item in
    // each handler. The change is reported after the close, and just when the index differs from
    // the one before.
    NotifyParent(combo, chose ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(combo, CBN_CLOSEUP);
    if (chose && s->list.cur != before)
        NotifyParent(combo, CBN_SELCHANGE);
}

// The height of a drop-down list's selection field: its font's line and the borders. As in
// Windows, the window of such a combo box is no taller than that whatever height it is given:
// the height asked for counts the dropped list.
int FieldHeight(HWND combo) {
    HDC dc = GetDC(combo);
    SelectObject(dc, ControlFont(combo));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(combo, dc);
    // A font line of 16 gives a field of 24.
    return std::max<int>(1, tm.tmHeight) + 8;
}

// The low style bits hold the combo's kind as a number, not as separate flags: 1 is the simple
// box, whose list stays visible, while 2 and 3 are the two kinds that drop their list.
bool DropsItsList(HWND combo) { return (StyleOf(combo) & CBS_DROPDOWNLIST) >= 2; }

// The pop-up's first row: `top` clamped so that the last page is full.
void ScrollDropTo(ComboState* s, int top) {
    const int n = static_cast<int>(s->list.items.size());
    // With 20 items and 8 rows the last possible first row is 12. A list that fits entirely gives
    // 0.
    top = std::clamp(top, 0, std::max(0, n - s->rows));
    if (!s->dropped)
        return;
    if (top != s->list.top) {
        s->list.top = top;
        InvalidateRect(s->dropped, nullptr, FALSE);
    }
    // The bar is set even when `top` did not change, so a thumb dragged beyond the last page is
    // put back to the real position.
    if (StyleOf(s->dropped) & WS_VSCROLL) {
        SCROLLINFO si{};
        si.fMask = SIF_POS;
        si.nPos = s->list.top;
        SetScrollInfo(s->dropped, SB_VERT, &si, TRUE);
    }
}

// Makes `item` the pop-up's hot row, scrolled into sight.
void SetHot(ComboState* s, int item) {
    const int n = static_cast<int>(s->list.items.size());
    if (n == 0 || !s->dropped)
        return;
    // Callers may pass an index one step or a whole page outside the list; it ends up on the first
    // or last item.
    item = std::clamp(item, 0, n - 1);
    if (item != s->hot) {
        s->hot = item;
        InvalidateRect(s->dropped, nullptr, FALSE);
    }
    // Scrolls by the least amount that shows the row. With `top` 0 and 8 rows, item 8 makes the
    // first row 1, so the new item appears at the bottom.
    if (item < s->list.top)
        ScrollDropTo(s, item);
    else if (item >= s->list.top + s->rows)
        ScrollDropTo(s, item - s->rows + 1);
}

// The pop-up list lies below the box, or above it when more of its rows fit there, with as many
// rows as the work area holds on that side; a list longer than that gets a scroll bar.
void OpenDrop(HWND combo, ComboState* s) {
    if (s->dropped)
        return;
    // Sent before the items are counted and measured, because a parent may fill the list in its
    // handler. Rows added there are then part of the size worked out below.
    NotifyParent(combo, CBN_DROPDOWN);
    RECT wr;
    GetWindowRect(combo, &wr);
    // Measured through the combo, whose style, id and font decide the height. The value is cached
    // in the shared list state, so painting and hit testing in the pop-up use the same one.
    const int h = ItemHeight(combo, &s->list, ODT_COMBOBOX);
    const int n = static_cast<int>(s->list.items.size());
    RECT work{0, 0, 0, 0};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) || work.bottom <= work.top)
        work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    constexpr int kBorders = 2;
    // How many whole rows fit on each side, after the borders. With the work area from 0 to 1080,
    // a box from 976 to 1000 and rows of 16, `below` is 78 / 16 = 4 and `above` is 974 / 16 = 60,
    // so a list of 10 opens upward in full.
    const int below = std::max(0, (static_cast<int>(work.bottom - wr.bottom) - kBorders) / h);
    const int above = std::max(0, (static_cast<int>(wr.top - work.top) - kBorders) / h);
    const bool up = n > below && above > below;
    // At least one row is shown, even for an empty list or when neither side has room, so the
    // pop-up has a height to click on.
    s->rows = std::clamp(n, 1, std::max(1, up ? above : below));
    const bool bar = s->rows < n;
    const int height = s->rows * h + kBorders;
    s->hot = s->list.cur;
    // The current item shows: on the first page as it is, else at the top of the list.
    s->list.top = s->list.cur >= s->rows ? std::min(s->list.cur, n - s->rows) : 0;
    // The extended styles keep the pop-up from becoming active. The combo must keep the focus,
    // both to receive the keys and because its WM_KILLFOCUS handler closes the list.
    s->dropped = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "ComboLBox", "",
                                 WS_POPUP | WS_BORDER | (bar ? WS_VSCROLL : 0), wr.left,
                                 up ? wr.top - height : wr.bottom, wr.right - wr.left, height,
                                 combo, nullptr, nullptr, nullptr);
    if (!s->dropped)
        return;
    // Ties the pop-up to its combo. Messages sent while the window is being created arrive before
    // this property exists, and ComboListProc passes those to the default procedure.
    SetPropA(s->dropped, "zd.combo", reinterpret_cast<uintptr_t>(combo));
    if (bar) {
        SCROLLINFO si{};
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The range includes its last value. A bar with maximum n - 1 and page `rows` stops at n -
        // `rows`, the same limit that ScrollDropTo applies.
        si.nMax = n - 1;
        si.nPage = static_cast<UINT>(s->rows);
        si.nPos = s->list.top;
        SetScrollInfo(s->dropped, SB_VERT, &si, FALSE);
    }
    ShowWindow(s->dropped, SW_SHOWNA);
    // With the capture, presses elsewhere on the screen come to the pop-up too, which is how
    // ComboListProc notices a click outside and closes.
    SetCapture(s->dropped);
}

// The wheel over an open list scrolls it three rows a notch.
void WheelDrop(ComboState* s, WPARAM wParam) {
    // Multiplying before dividing keeps the movement of wheels that report less than a notch: a
    // delta of 40 scrolls one row, and 120 scrolls three.
    const int steps = -GET_WHEEL_DELTA_WPARAM(wParam) * 3 / WHEEL_DELTA;
    ScrollDropTo(s, s->list.top + steps);
}

// The keys of an open list: the arrows, Page Up and Down, Home and End move its hot row.
bool DropKey(ComboState* s, int vk) {
    const int n = static_cast<int>(s->list.items.size());
    // One row less than the page, so a row of the old page stays in view as a landmark.
    const int page = std::max(1, s->rows - 1);
    // With no hot row, Up starts from `n` and lands on the last item, and Down starts from -1 and
    // lands on the first. SetHot clamps the results, so Page Up from row 2 goes to row 0.
    const int from = s->hot < 0 ? (vk == VK_UP ? n : -1) : s->hot;
    switch (vk) {
    case VK_UP: SetHot(s, from - 1); return true;
    case VK_DOWN: SetHot(s, from + 1); return true;
    case VK_PRIOR: SetHot(s, from - page); return true;
    case VK_NEXT: SetHot(s, from + page); return true;
    case VK_HOME: SetHot(s, 0); return true;
    case VK_END: SetHot(s, n - 1); return true;
    default: return false;
    }
}

// A typed character moves the hot row to the next item that begins with it.
void DropChar(ComboState* s, char c) {
    // Control characters such as those from Return, Escape and Tab, and the space, are not
    // searched for.
    if (c <= ' ')
        return;
    const char text[2] = {c, '\0'};
    // The search starts after the hot row and wraps, so typing the same letter again steps through
    // the items that begin with it and then returns to the first.
    const int at = Find(&s->list, s->hot, text, false);
    if (at >= 0)
        SetHot(s, at);
}

}  // namespace

// Window procedure of the closed field, and receiver of the keyboard for the open list too, since
// the pop-up does not take the focus. Messages named in kComboMap are answered by ListMessage on
// the embedded list and return from the loop; the switch handles what is the combo's own.
LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ComboState* s = ControlState<ComboState>(hwnd);
    if (!s)
        return 0;
    for (const auto& m : kComboMap)
        if (m[0] == msg) {
            bool handled = false;
            LRESULT r = ListMessage(hwnd, &s->list, m[1], wParam, lParam, (StyleOf(hwnd) & CBS_SORT) != 0, &handled);
            if (msg == CB_SETCURSEL || msg == CB_RESETCONTENT)
                InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
    const int n = static_cast<int>(s->list.items.size());
    switch (msg) {
    // While the list is open the combo claims all keys. Otherwise the dialog would take Return and
    // Escape for its default and cancel buttons, and they could not accept or close the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The scroll bar styles are the dropped list's: the closed field has no scroll bar.
        const DWORD style = StyleOf(hwnd);
        if (style & (WS_VSCROLL | WS_HSCROLL))
            SetWindowLongPtrA(hwnd, GWL_STYLE,
                              static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        // Asks for the size it was created with, so that the WM_WINDOWPOSCHANGING handler below
        // gets to cut the height to the field. The frame flag makes the window recompute its
        // client area after the scroll bar styles were removed.
        if (cs && DropsItsList(hwnd))
            SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, cs->cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        break;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        // Runs for each later resize as well, so a program that passes the height of field plus
        // list still gets just the field. A height smaller than the field is kept, and a move
        // without a resize is left alone.
        if (wp && !(wp->flags & SWP_NOSIZE) && DropsItsList(hwnd))
            wp->cy = std::min(wp->cy, FieldHeight(hwnd));
        break;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            OpenDrop(hwnd, s);
        else
            CloseDrop(hwnd, s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return s->dropped ? TRUE : FALSE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Taken before the list opens, so that the keys which steer the pop-up arrive here.
        SetFocus(hwnd);
        if (s->dropped)
            CloseDrop(hwnd, s, false);
        else
            OpenDrop(hwnd, s);
        return 0;
    case WM_KEYDOWN: {
        if (s->dropped) {
            // Return and F4 take the hot row, Escape closes the list and nothing more.
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_F4)
                CloseDrop(hwnd, s, wParam != VK_ESCAPE);
            else
                DropKey(s, static_cast<int>(wParam));
            return 0;
        }
        // On a closed combo the keys change the selection directly and report CBN_SELCHANGE at
        // once, with no drop-down notifications. With nothing selected, Up and Down both give item
        // 0; in an empty list the result is discarded by the test of `n`.
        int to = s->list.cur;
        if (wParam == VK_UP)
            to = std::max(0, s->list.cur - 1);
        else if (wParam == VK_DOWN)
            to = std::min(n - 1, s->list.cur + 1);
        else if (wParam == VK_HOME)
            to = 0;
        else if (wParam == VK_END)
            to = n - 1;
        else if (wParam == VK_F4) {
            OpenDrop(hwnd, s);
            return 0;
        } else
            return 0;
        if (n > 0 && to != s->list.cur) {
            s->list.cur = to;
            InvalidateRect(hwnd, nullptr, FALSE);
            NotifyParent(hwnd, CBN_SELCHANGE);
        }
        return 0;
    }
    case WM_CHAR:
        if (s->dropped)
            DropChar(s, static_cast<char>(wParam));
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_MOUSEWHEEL:
        if (s->dropped)
            WheelDrop(s, wParam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The list is closed first, so the parent hears of the cancel and the close before it
        // hears of the lost focus.
        if (msg == WM_KILLFOCUS)
            CloseDrop(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
        return 0;
    case WM_DESTROY:
        // The pop-up goes with its combo, and the parent gets no close notifications. Clearing
        // `dropped` first stops the pop-up's capture handler from posting a message to a window
        // that is being destroyed.
        if (s->dropped) {
            HWND list = s->dropped;
            s->dropped = nullptr;
            DestroyWindow(list);
        }
        break;
    case WM_SETFONT: SetControlFont(hwnd, reinterpret_cast<HFONT>(wParam), lParam != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(hwnd));
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        HBRUSH bg = ControlColors(hwnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
        FillRect(dc, &rc, bg);
        const int arrowW = GetSystemMetrics(SM_CXVSCROLL);
        RECT field{rc.left + 1, rc.top + 1, rc.right - arrowW - 1, rc.bottom - 1};
        RECT arrow{rc.right - arrowW - 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
        FillRect(dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
        Draw3DFrame(dc, arrow, s->dropped != nullptr);
        const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
        // Draws the arrow as four lines one pixel high, each a pixel shorter at both ends: 7, 5, 3
        // and 1 pixels wide, from cy - 1 down to cy + 2.
        for (int k = 0; k < 4; ++k) {
            RECT line{cx - 3 + k, cy - 1 + k, cx + 4 - k, cy + k};
            FillRect(dc, &line, GetSysColorBrush(COLOR_BTNTEXT));
        }
        const int cur = s->list.cur;
        const bool focused = GetFocus() == hwnd;
        const bool enabled = IsWindowEnabled(hwnd) != FALSE;
        if (!enabled)
            FillRect(dc, &field, GetSysColorBrush(COLOR_BTNFACE));
        if (cur >= 0 && cur < n) {
            if (StyleOf(hwnd) & CBS_OWNERDRAWFIXED) {
                DRAWITEMSTRUCT dis;
                dis.CtlType = ODT_COMBOBOX;
                dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
                dis.itemID = static_cast<UINT>(cur);
                dis.itemAction = ODA_DRAWENTIRE;
                // ODS_COMBOBOXEDIT tells the parent that it is drawing the closed field and not a
                // row of the list. The field has no selection of its own, so it looks selected
                // exactly while the combo has the focus.
                dis.itemState = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0) |
                                (enabled ? 0 : ODS_DISABLED);
                dis.hwndItem = hwnd;
                dis.hDC = dc;
                dis.rcItem = field;
                dis.itemData = s->list.items[static_cast<size_t>(cur)].data;
                SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            } else {
                if (focused)
                    FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT
                                             : focused ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_WINDOWTEXT));
                HGDIOBJ oldFont = SelectObject(dc, ControlFont(hwnd));
                RECT tr = field;
                tr.left += 2;
                DrawTextA(dc, s->list.items[static_cast<size_t>(cur)].text.c_str(), -1, &tr,
                          DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                SelectObject(dc, oldFont);
            }
        }
        Draw3DFrame(dc, rc, true);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The combo's pop-up list: it holds the capture while open; a click on an item chooses it, a
// click outside cancels.
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Finds the combo through the property set by OpenDrop. Before that is set, or once the combo
    // is gone, there is no state to work on and the default procedure handles the message.
    HWND combo = reinterpret_cast<HWND>(GetPropA(hwnd, "zd.combo"));
    ComboState* s = IsWindow(combo) ? ControlState<ComboState>(combo) : nullptr;
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDOWN: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // Under the capture the position can lie outside the window, with negative values to the
        // left or above; these macros keep the sign.
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const bool inside = PtInRect(&rc, p) != 0;
        const int at = inside ? ItemAt(hwnd, &s->list, p.y, ODT_COMBOBOX) : -1;
        if (msg == WM_MOUSEMOVE) {
            // The row under the mouse is already in view, so it becomes hot without SetHot's
            // scrolling. Moving off the rows leaves the last hot row in place.
            if (at >= 0 && at != s->hot) {
                s->hot = at;
                InvalidateRect(hwnd, nullptr, FALSE);
            } else if (!inside && (wParam & MK_LBUTTON) && p.x >= rc.left && p.x < rc.right) {
                // Dragged past the list's top or bottom: it scrolls on.
                if (p.y < rc.top)
                    SetHot(s, s->list.top - 1);
                else if (p.y >= rc.bottom)
                    SetHot(s, s->list.top + s->rows);
            }
            return 0;
        }
        if (msg == WM_LBUTTONDOWN && !inside) {
            // The scroll bar lies outside the client area, but under the capture a press on it
            // arrives as an ordinary client press. It is recognised in screen coordinates: within
            // the window's rectangle, yet at or beyond the client's right edge.
            POINT screen = p;
            ClientToScreen(hwnd, &screen);
            RECT wr;
            GetWindowRect(hwnd, &wr);
            if ((StyleOf(hwnd) & WS_VSCROLL) && PtInRect(&wr, screen) && p.x >= rc.right) {
                // The scroll bar: it keeps the mouse until the button is let go, then the
                // list has it again.
                s->barTracking = true;
                TrackWindowBar(hwnd, HTVSCROLL, screen);
                s->barTracking = false;
                // The list may have been closed while the bar was being tracked, so the capture is
                // taken back just for a pop-up that is still the open one.
                if (IsWindow(hwnd) && s->dropped == hwnd)
                    SetCapture(hwnd);
                return 0;
            }
            // Outside: a click on the combo itself closes too.
            CloseDrop(combo, s, false);
            return 0;
        }
        // The choice falls on release, not on press. A user can therefore press on the combo, drag
        // to an item and let go. A release off the items does nothing, so the click that opened
        // the list does not close it again.
        if (msg == WM_LBUTTONUP && at >= 0) {
            s->hot = at;
            CloseDrop(combo, s, true);
        }
        return 0;
    }
    case WM_VSCROLL: {
        int top = s->list.top;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= std::max(1, s->rows - 1); break;
        case SB_PAGEDOWN: top += std::max(1, s->rows - 1); break;
        case SB_THUMBTRACK:
        // The message carries the thumb position in 16 bits. As with the line and page steps, the
        // value need not be in range, since ScrollDropTo clamps it.
        case SB_THUMBPOSITION: top = static_cast<int16_t>(HIWORD(wParam)); break;
        default: return 0;
        }
        ScrollDropTo(s, top);
        return 0;
    }
    case WM_MOUSEWHEEL: WheelDrop(s, wParam); return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window cancels the list. Two cases are left out:
        // CloseDrop's own release, where `dropped` is already null, and the scroll bar's tracking.
        // The request is posted so that the pop-up is not destroyed in the middle of the capture
        // change.
        if (s->dropped == hwnd && !s->barTracking && reinterpret_cast<HWND>(lParam) != hwnd)
            PostMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
        return 0;
    // A click on the list must not activate it, or the combo would lose the focus and close the
    // list before the click could choose.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // The hot row is painted as the selected one.
        ItemHeight(combo, &s->list, ODT_COMBOBOX);
        // PaintList highlights `cur`, so the hot row takes its place for the duration of the call.
        // The accepted choice is put back afterwards, because CloseDrop compares against it to
        // decide whether the selection changed.
        const int chosen = s->list.cur;
        s->list.cur = s->hot;
        PaintList(hwnd, dc, &s->list, ODT_COMBOBOX, combo);
        s->list.cur = chosen;
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace w32::detail
