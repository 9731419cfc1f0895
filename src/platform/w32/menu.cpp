// Menus: the item model, the menu bar of top-level windows, pop-ups tracked in our own loop on
// our queue, accelerator tables, and the command picks of headless tests.
#include "platform/w32/controls_internal.h"

#include "platform/plat/host.h"
#include "platform/w32/handle_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace w32::detail {

namespace {

struct MenuItem {
    UINT flags = 0;  // MF_* state and kind
    UINT_PTR id = 0;
    std::string text;
    HBITMAP bitmap = nullptr;
    HMENU sub = nullptr;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

struct AccelTable {
    std::vector<ACCEL> entries;
};

// One open level of a tracked pop-up.
struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int hot = -1;
};

struct Tracking {
    std::vector<Level> levels;
    HWND owner = nullptr;
    bool done = false;
    UINT chosen = 0;
    bool fromBar = false;  // opened from the menu bar by the keyboard
    int barMove = 0;       // -1 / +1: the user moved on to the bar's previous / next menu
};

// Set while the menu bar opens one of its menus from the keyboard.
bool gKeyboardBarOpen = false;
int gLastBarMove = 0;

struct MenuSystem {
    HandleTable<Menu, HMENU> menus;
    HandleTable<AccelTable, HACCEL> accels;
    std::vector<Tracking*> tracking;  // innermost last
};

MenuSystem& MS() {
    static auto* ms = new MenuSystem();
    return *ms;
}

constexpr UINT kPickMessage = WM_USER + 0x3F01;  // thread message: choose the command wParam
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kBarHeight = 19;
constexpr const char* kPopupClass = "#32768";

Menu* FindMenu(HMENU m) { return MS().menus.Get(m); }

// The item addressed by command (searching submenus) or by position. `owner` answers the menu
// that holds it.
MenuItem* FindItem(HMENU m, UINT item, UINT flags, HMENU* owner = nullptr) {
    Menu* menu = FindMenu(m);
    if (!menu)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = m;
        return &menu->items[item];
    }
    for (MenuItem& it : menu->items) {
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            if (owner)
                *owner = m;
            return &it;
        }
        if (it.sub)
            if (MenuItem* found = FindItem(it.sub, item, flags, owner))
                return found;
    }
    return nullptr;
}

bool MakeItem(UINT flags, UINT_PTR id, const char* text, MenuItem* out) {
    out->flags = flags & ~MF_BYPOSITION;
    if (flags & MF_POPUP) {
        HMENU sub = reinterpret_cast<HMENU>(id);
        if (!FindMenu(sub))
            return false;
        out->sub = sub;
        FindMenu(sub)->popup = true;
        out->id = id;
    } else {
        out->id = id;
    }
    if (flags & MF_BITMAP)
        out->bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(text));
    else if (!(flags & MF_SEPARATOR) && text)
        out->text = text;
    return true;
}

bool Choosable(const MenuItem& it) {
    return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP));
}

// The item whose text marks `ch` with '&' (either letter case); -1 when none does.
int MnemonicIndex(const Menu& m, int ch) {
    const int want = std::tolower(ch & 0xFF);
    for (size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& it = m.items[i];
        if (it.flags & (MF_SEPARATOR | MF_BITMAP))
            continue;
        for (size_t k = 0; k + 1 < it.text.size() && it.text[k] != '\t'; ++k) {
            if (it.text[k] != '&')
                continue;
            if (it.text[k + 1] == '&') {
                ++k;
                continue;
            }
            if (std::tolower(static_cast<unsigned char>(it.text[k + 1])) == want)
                return static_cast<int>(i);
            break;
        }
    }
    return -1;
}

// ---- drawing ------------------------------------------------------------------------------------

int TextWidth(HDC dc, const std::string& s) {
    if (s.empty())
        return 0;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

void SplitShortcut(const std::string& text, std::string* label, std::string* shortcut) {
    const size_t tab = text.find('\t');
    *label = text.substr(0, tab);
    *shortcut = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// A picture taller than a text row gets a row of its height and a pixel above and below.
int ItemHeightOf(const MenuItem& it) {
    if (it.flags & MF_SEPARATOR)
        return kSeparatorHeight;
    BITMAP bm;
    if ((it.flags & MF_BITMAP) && GetObjectA(it.bitmap, sizeof(bm), &bm) && bm.bmHeight + 2 > kItemHeight)
        return bm.bmHeight + 2;
    return kItemHeight;
}

SIZE PopupSize(const Menu& menu) {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int labels = 0, shortcuts = 0, height = 0;
    for (const MenuItem& it : menu.items) {
        std::string label, shortcut;
        SplitShortcut(it.text, &label, &shortcut);
        int w = TextWidth(dc, label);
        if (it.flags & MF_BITMAP) {
            BITMAP bm;
            if (GetObjectA(it.bitmap, sizeof(bm), &bm))
                w = bm.bmWidth;
        }
        labels = std::max(labels, w);
        shortcuts = std::max(shortcuts, TextWidth(dc, shortcut));
        height += ItemHeightOf(it);
    }
    ReleaseDC(nullptr, dc);
    return SIZE{20 + labels + (shortcuts ? 24 + shortcuts : 0) + 20, height + 4};
}

RECT PopupItemRect(const Menu& menu, int index, int width) {
    int y = 2;
    for (int i = 0; i < index; ++i)
        y += ItemHeightOf(menu.items[static_cast<size_t>(i)]);
    return RECT{2, y, width - 2, y + ItemHeightOf(menu.items[static_cast<size_t>(index)])};
}

void DrawItem(HDC dc, const MenuItem& it, RECT r, bool hot, bool bar) {
    FillRect(dc, &r, GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (it.flags & MF_SEPARATOR) {
        RECT line{r.left + 2, (r.top + r.bottom) / 2 - 1, r.right - 2, (r.top + r.bottom) / 2 + 1};
        Draw3DFrame(dc, line, true);
        return;
    }
    const bool grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grey ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT t = r;
    t.left += bar ? 6 : 20;
    if (it.flags & MF_BITMAP) {
        BITMAP bm;
        if (GetObjectA(it.bitmap, sizeof(bm), &bm)) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, it.bitmap);
            BitBlt(dc, t.left, r.top + (r.bottom - r.top - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
    } else {
        std::string label, shortcut;
        SplitShortcut(it.text, &label, &shortcut);
        DrawTextA(dc, label.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER);
        if (!shortcut.empty()) {
            RECT s = r;
            s.right -= 12;
            DrawTextA(dc, shortcut.c_str(), -1, &s, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
    }
    if ((it.flags & MF_CHECKED) && !bar) {
        RECT mark{r.left + 6, r.top + 6, r.left + 12, r.bottom - 6};
        FillRect(dc, &mark, GetSysColorBrush(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    if (it.sub && !bar) {
        const int cx = r.right - 8, cy = (r.top + r.bottom) / 2;
        for (int k = 0; k < 4; ++k) {
            RECT l{cx - 3 + k, cy - 3 + k, cx - 2 + k, cy + 4 - k};
            FillRect(dc, &l, GetSysColorBrush(COLOR_MENUTEXT));
        }
    }
}

// ---- the menu bar -------------------------------------------------------------------------------

RECT BarRect(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return RECT{};
    const RECT c = ClientRectInWindow(*w);
    return RECT{c.left, c.top - kBarHeight, c.right, c.top};
}

std::vector<RECT> BarItemRects(HWND hwnd, const Menu& menu) {
    std::vector<RECT> out;
    const RECT bar = BarRect(hwnd);
    HDC dc = GetDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int x = bar.left;
    for (const MenuItem& it : menu.items) {
        std::string label, shortcut;
        SplitShortcut(it.text, &label, &shortcut);
        const int w = (it.flags & MF_SEPARATOR) ? 8 : TextWidth(dc, label) + 12;
        out.push_back(RECT{x, bar.top, x + w, bar.bottom});
        x += w;
    }
    ReleaseDC(nullptr, dc);
    return out;
}

void PaintBar(HWND hwnd, int hot) {
    Window* w = FindWin(hwnd);
    Menu* menu = w ? FindMenu(w->menu) : nullptr;
    if (!menu || (w->style & WS_CHILD))
        return;
    HDC dc = GetWindowDC(hwnd);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const RECT bar = BarRect(hwnd);
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    const std::vector<RECT> rects = BarItemRects(hwnd, *menu);
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].left < bar.right)
            DrawItem(dc, menu->items[i], rects[i], static_cast<int>(i) == hot, true);
    ReleaseDC(hwnd, dc);
}

}  // namespace

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HMENU m = reinterpret_cast<HMENU>(GetPropA(hwnd, "zd.menu"));
        const int hot = static_cast<int>(static_cast<intptr_t>(GetPropA(hwnd, "zd.hot"))) - 1;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_MENU));
        Draw3DFrame(dc, rc, false);
        if (Menu* menu = FindMenu(m)) {
            SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            for (size_t i = 0; i < menu->items.size(); ++i)
                DrawItem(dc, menu->items[i], PopupItemRect(*menu, static_cast<int>(i), rc.right),
                         static_cast<int>(i) == hot, false);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {

void SetHot(Level& level, int hot) {
    if (level.hot == hot)
        return;
    level.hot = hot;
    SetPropA(level.window, "zd.hot", static_cast<uintptr_t>(hot + 1));
    InvalidateRect(level.window, nullptr, FALSE);
}

void CloseLevelsFrom(Tracking& t, size_t from) {
    while (t.levels.size() > from) {
        DestroyWindow(t.levels.back().window);
        t.levels.pop_back();
    }
    if (!t.levels.empty())
        SetCapture(t.levels.back().window);
}

bool OpenLevel(Tracking& t, HMENU menu, int x, int y, bool notify) {
    Menu* m = FindMenu(menu);
    if (!m)
        return false;
    if (notify && t.owner)
        SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     static_cast<LPARAM>(t.levels.size()));
    WNDCLASSA wc;
    if (!GetClassInfoA(nullptr, kPopupClass, &wc)) {
        wc = WNDCLASSA();
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = PopupMenuProc;
        wc.lpszClassName = kPopupClass;
        RegisterClassA(&wc);
    }
    m = FindMenu(menu);  // the owner may have changed the menu
    if (!m)
        return false;
    const SIZE size = PopupSize(*m);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (work.right > work.left) {
        x = std::max<int>(work.left, std::min<int>(x, work.right - size.cx));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - size.cy));
    }
    HWND win = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kPopupClass, "",
                               WS_POPUP | WS_BORDER, x, y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!win)
        return false;
    SetPropA(win, "zd.menu", reinterpret_cast<uintptr_t>(menu));
    ShowWindow(win, SW_SHOWNA);
    t.levels.push_back(Level{menu, win, -1});
    SetCapture(win);
    return true;
}

// The level and item under a screen point; false when the point is outside every level.
bool HitLevels(Tracking& t, POINT pt, size_t* level, int* item) {
    for (size_t l = t.levels.size(); l-- > 0;) {
        RECT wr;
        GetWindowRect(t.levels[l].window, &wr);
        if (!PtInRect(&wr, pt))
            continue;
        *level = l;
        *item = -1;
        POINT c = pt;
        ScreenToClient(t.levels[l].window, &c);
        Menu* m = FindMenu(t.levels[l].menu);
        RECT rc;
        GetClientRect(t.levels[l].window, &rc);
        for (size_t i = 0; m && i < m->items.size(); ++i) {
            const RECT r = PopupItemRect(*m, static_cast<int>(i), rc.right);
            if (PtInRect(&r, c))
                *item = static_cast<int>(i);
        }
        return true;
    }
    return false;
}

void OpenSubmenuOf(Tracking& t, size_t level, int item, bool notify) {
    Menu* m = FindMenu(t.levels[level].menu);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size()))
        return;
    const MenuItem& it = m->items[static_cast<size_t>(item)];
    if (!it.sub || (it.flags & (MF_GRAYED | MF_DISABLED)))
        return;
    if (t.levels.size() > level + 1 && t.levels[level + 1].menu == it.sub)
        return;
    CloseLevelsFrom(t, level + 1);
    RECT wr;
    GetWindowRect(t.levels[level].window, &wr);
    RECT rc;
    GetClientRect(t.levels[level].window, &rc);
    const RECT r = PopupItemRect(*m, item, rc.right);
    OpenLevel(t, it.sub, wr.right - 2, wr.top + r.top, notify);
}

// Acts on an item the user activated: a submenu opens, a choosable item ends the tracking.
void Activate(Tracking& t, size_t level, int item, bool notify) {
    Menu* m = FindMenu(t.levels[level].menu);
    if (!m || item < 0 || item >= static_cast<int>(m->items.size()))
        return;
    const MenuItem& it = m->items[static_cast<size_t>(item)];
    if (it.sub) {
        OpenSubmenuOf(t, level, item, notify);
        return;
    }
    if (Choosable(it)) {
        t.chosen = static_cast<UINT>(it.id);
        t.done = true;
    }
}

// The submenu of an item of an open level, or null (also when the menu went away).
HMENU SubOf(const Tracking& t, size_t level, int item) {
    Menu* m = level < t.levels.size() ? FindMenu(t.levels[level].menu) : nullptr;
    if (!m || item < 0 || item >= static_cast<int>(m->items.size()))
        return nullptr;
    return m->items[static_cast<size_t>(item)].sub;
}

int NextItem(const Menu& m, int from, int step) {
    const int n = static_cast<int>(m.items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((from < 0 && step < 0 ? 0 : from) + step * k + n * k) % n;
        if (!(m.items[static_cast<size_t>(i)].flags & MF_SEPARATOR))
            return i;
    }
    return -1;
}

}  // namespace

void ResetMenus() {
    MenuSystem& ms = MS();
    for (Tracking* t : ms.tracking) {
        t->levels.clear();
        t->done = true;
    }
    ms.menus.Clear();
    ms.accels.Clear();
}

// A click in the menu bar of a top-level window: a submenu is tracked below its title, a plain
// item is chosen at once.
void MenuBarClick(HWND hwnd, POINT screen) {
    Window* w = FindWin(hwnd);
    Menu* menu = w ? FindMenu(w->menu) : nullptr;
    if (!menu)
        return;
    const POINT origin = WindowOriginOnScreen(*w);
    const POINT p{screen.x - origin.x, screen.y - origin.y};
    const HMENU bar = w->menu;
    const std::vector<RECT> rects = BarItemRects(hwnd, *menu);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!PtInRect(&rects[i], p))
            continue;
        const MenuItem it = menu->items[i];
        if (it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
            return;
        SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
        if (it.sub) {
            PaintBar(hwnd, static_cast<int>(i));
            const UINT cmd = static_cast<UINT>(TrackPopupMenuEx(
                it.sub, TPM_RETURNCMD, origin.x + rects[i].left, origin.y + rects[i].bottom, hwnd, nullptr));
            if (IsWindow(hwnd))
                PaintBar(hwnd, -1);
            if (cmd && IsWindow(hwnd))
                PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
        } else {
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(it.id), 0), 0);
        }
        return;
    }
}

// The menu bar from the keyboard: opens the bar's menu at `index` with its first item
// highlighted; Left and Right move to the neighbouring menus, a choice is posted as WM_COMMAND.
void MenuBarKeyboard(HWND hwnd, int index) {
    Window* w = FindWin(hwnd);
    Menu* menu = w ? FindMenu(w->menu) : nullptr;
    if (!menu || menu->items.empty() || !MS().tracking.empty())
        return;
    const HMENU bar = w->menu;
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    for (int guard = 0; guard < 64; ++guard) {
        menu = FindMenu(bar);
        if (!menu || !IsWindow(hwnd) || index < 0 || index >= static_cast<int>(menu->items.size()))
            return;
        const MenuItem it = menu->items[static_cast<size_t>(index)];
        if (it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))
            return;
        if (!it.sub) {
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(it.id), 0), 0);
            return;
        }
        const std::vector<RECT> rects = BarItemRects(hwnd, *menu);
        const POINT origin = WindowOriginOnScreen(*FindWin(hwnd));
        PaintBar(hwnd, index);
        gKeyboardBarOpen = true;
        const UINT cmd = static_cast<UINT>(
            TrackPopupMenuEx(it.sub, TPM_RETURNCMD, origin.x + rects[static_cast<size_t>(index)].left,
                             origin.y + rects[static_cast<size_t>(index)].bottom, hwnd, nullptr));
        gKeyboardBarOpen = false;
        const int move = gLastBarMove;
        if (IsWindow(hwnd))
            PaintBar(hwnd, -1);
        if (cmd) {
            if (IsWindow(hwnd))
                PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(static_cast<int>(cmd), 0), 0);
            return;
        }
        if (move == 0)
            return;
        menu = FindMenu(bar);
        if (!menu)
            return;
        const int n = static_cast<int>(menu->items.size());
        int next = index;
        for (int k = 0; k < n; ++k) {
            next = (next + move + n) % n;
            const MenuItem& cand = menu->items[static_cast<size_t>(next)];
            if (!(cand.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
                break;
        }
        index = next;
    }
}

// Alt with a character: the bar's menu marked with it opens. True when one did.
bool MenuBarMnemonic(HWND hwnd, int ch) {
    Window* w = FindWin(hwnd);
    Menu* menu = w ? FindMenu(w->menu) : nullptr;
    if (!menu)
        return false;
    const int index = MnemonicIndex(*menu, ch);
    if (index < 0)
        return false;
    MenuBarKeyboard(hwnd, index);
    return true;
}

}  // namespace w32::detail

namespace w32 {

using namespace detail;

HMENU CreateMenu() { return MS().menus.Add(std::make_unique<Menu>()); }

HMENU CreatePopupMenu() {
    auto m = std::make_unique<Menu>();
    m->popup = true;
    return MS().menus.Add(std::move(m));
}

BOOL DestroyMenu(HMENU menu) {
    std::unique_ptr<Menu> m = MS().menus.Remove(menu);
    if (!m)
        return FALSE;
    for (const MenuItem& it : m->items)
        if (it.sub)
            DestroyMenu(it.sub);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

size_t MenuHandleCount() { return MS().menus.Count(); }

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item) {
    Menu* m = FindMenu(menu);
    MenuItem it;
    if (!m || !MakeItem(flags, id, item, &it))
        return FALSE;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        at = std::min<size_t>(position, m->items.size());
    } else if (position != 0xFFFFFFFF) {
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!m->items[i].sub && m->items[i].id == position) {
                at = i;
                break;
            }
    }
    m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, const char* item) {
    return InsertMenuA(menu, 0xFFFFFFFF, flags & ~MF_BYPOSITION, id, item);
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, const char* item) {
    MenuItem* it = FindItem(menu, position, flags);
    MenuItem fresh;
    if (!it || !MakeItem(flags, id, item, &fresh))
        return FALSE;
    if (it->sub && it->sub != fresh.sub)
        DestroyMenu(it->sub);
    *it = std::move(fresh);
    return TRUE;
}

namespace {
BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroySub) {
    HMENU owner = nullptr;
    MenuItem* it = FindItem(menu, position, flags, &owner);
    if (!it)
        return FALSE;
    Menu* m = FindMenu(owner);
    const size_t index = static_cast<size_t>(it - m->items.data());
    HMENU sub = it->sub;
    m->items.erase(m->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (sub && destroySub)
        DestroyMenu(sub);
    return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return MENU_FAILED;
    const DWORD old = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return -1;
    const BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return MENU_FAILED;
    if (it->sub) {
        Menu* sub = FindMenu(it->sub);
        return (it->flags & 0xFF) | (sub ? static_cast<UINT>(sub->items.size()) << 8 : 0);
    }
    return it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_BITMAP | MF_POPUP);
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return MENU_FAILED;
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    return it.sub ? MENU_FAILED : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = FindMenu(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size()))
        return nullptr;
    return m->items[static_cast<size_t>(position)].sub;
}

int GetMenuStringA(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
    MenuItem* it = FindItem(menu, item, flags);
    if (!it)
        return 0;
    if (!buffer || size <= 0)
        return static_cast<int>(it->text.size());
    const size_t n = std::min(it->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, it->text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = FindWin(hwnd);
    if (!w || (w->style & WS_CHILD) || (menu && !FindMenu(menu)))
        return FALSE;
    const bool hadBar = w->menu != nullptr;
    w->menu = menu;
    if (hadBar != (menu != nullptr)) {
        // The client area changes with the bar: tell the window through the usual move path.
        RECT r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        InvalidateRect(hwnd, nullptr, TRUE);
        // The window keeps its size, its client area does not: tell it as a size change.
        if ((w = FindWin(hwnd)) != nullptr) {
            RECT c;
            GetClientRect(hwnd, &c);
            const WPARAM kind = w->minimized ? SIZE_MINIMIZED : w->maximized ? SIZE_MAXIMIZED
                                                                             : SIZE_RESTORED;
            SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
    }
    DrawMenuBar(hwnd);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && !(w->style & WS_CHILD) && FindMenu(w->menu) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || !FindMenu(w->menu))
        return FALSE;
    PaintBar(hwnd, -1);
    return TRUE;
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const void*) {
    if (!FindMenu(menu) || (owner && !IsWindow(owner)))
        return FALSE;
    Tracking t;
    t.owner = owner;
    t.fromBar = gKeyboardBarOpen;
    gKeyboardBarOpen = false;
    gLastBarMove = 0;
    const bool notify = !(flags & TPM_NONOTIFY);
    if (owner && notify)
        SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
    MS().tracking.push_back(&t);
    const HWND oldCapture = GetCapture();
    {
        plat::LoopScope loop("popup menu");
        if (!OpenLevel(t, menu, x, y, notify))
            t.done = true;
        else if (t.fromBar)
            if (Menu* first = FindMenu(menu))
                SetHot(t.levels.back(), NextItem(*first, -1, 1));
        MSG m;
        while (!t.done) {
            const BOOL got = GetMessageA(&m, nullptr, 0, 0);
            if (got <= 0) {
                if (got == 0)
                    PostQuitMessage(static_cast<int>(m.wParam));
                break;
            }
            if (t.levels.empty())
                break;
            if (m.message == kPickMessage && !m.hwnd) {
                const UINT id = static_cast<UINT>(m.wParam);
                MenuItem* it = FindItem(t.levels.front().menu, id, MF_BYCOMMAND);
                if (it && Choosable(*it)) {
                    t.chosen = id;
                    t.done = true;
                }
                continue;
            }
            if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
                size_t level = 0;
                int item = -1;
                const bool inside = HitLevels(t, m.pt, &level, &item);
                const bool release = m.message == WM_LBUTTONUP ||
                                     ((flags & TPM_RIGHTBUTTON) && m.message == WM_RBUTTONUP);
                const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN;
                if (!inside) {
                    if (press) {
                        t.done = true;  // a click elsewhere cancels
                    }
                    continue;
                }
                if (m.message == WM_MOUSEMOVE) {
                    SetHot(t.levels[level], item);
                    if (level + 1 < t.levels.size() && t.levels[level + 1].menu != SubOf(t, level, item))
                        CloseLevelsFrom(t, level + 1);
                    if (item >= 0)
                        OpenSubmenuOf(t, level, item, notify);
                } else if (release || press) {
                    SetHot(t.levels[level], item);
                    if (release || SubOf(t, level, item))
                        Activate(t, level, item, notify);
                }
                continue;
            }
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                // The character a key the menu takes types is the menu's too: a menu closed by
                // Escape must not leave the Escape character to the program.
                MSG typed;
                if (PeekMessageA(&typed, nullptr, WM_CHAR, WM_SYSCHAR, PM_NOREMOVE) &&
                    (typed.message == WM_CHAR || typed.message == WM_SYSCHAR))
                    PeekMessageA(&typed, nullptr, typed.message, typed.message, PM_REMOVE);
                Level& top = t.levels.back();
                Menu* mm = FindMenu(top.menu);
                switch (static_cast<int>(m.wParam)) {
                case VK_ESCAPE:
                    if (t.levels.size() > 1)
                        CloseLevelsFrom(t, t.levels.size() - 1);
                    else
                        t.done = true;
                    break;
                case VK_UP:
                case VK_DOWN:
                    if (mm)
                        SetHot(top, NextItem(*mm, top.hot, m.wParam == VK_UP ? -1 : 1));
                    break;
                case VK_RIGHT:
                    if (t.fromBar && !SubOf(t, t.levels.size() - 1, top.hot)) {
                        t.barMove = 1;
                        t.done = true;
                    } else {
                        OpenSubmenuOf(t, t.levels.size() - 1, top.hot, notify);
                        if (t.levels.size() > 1 && t.levels.back().hot < 0)
                            if (Menu* sub = FindMenu(t.levels.back().menu))
                                SetHot(t.levels.back(), NextItem(*sub, -1, 1));
                    }
                    break;
                case VK_LEFT:
                    if (t.levels.size() > 1) {
                        CloseLevelsFrom(t, t.levels.size() - 1);
                    } else if (t.fromBar) {
                        t.barMove = -1;
                        t.done = true;
                    }
                    break;
                case VK_RETURN: {
                    const bool opens = SubOf(t, t.levels.size() - 1, top.hot) != nullptr;
                    Activate(t, t.levels.size() - 1, top.hot, notify);
                    // As in the system's menus, Enter on a grey item or on none ends the menu
                    // without a command.
                    if (!opens && !t.chosen)
                        t.done = true;
                    break;
                }
                case VK_MENU:
                case VK_F10:
                    t.done = true;
                    break;
                default:
                    // A letter or digit chooses the item it marks.
                    if (mm && ((m.wParam >= 'A' && m.wParam <= 'Z') || (m.wParam >= '0' && m.wParam <= '9'))) {
                        const int index = MnemonicIndex(*mm, static_cast<int>(m.wParam));
                        if (index >= 0) {
                            SetHot(top, index);
                            Activate(t, t.levels.size() - 1, index, notify);
                        }
                    }
                    break;
                }
                continue;
            }
            if ((m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) || m.message == WM_CAPTURECHANGED)
                continue;  // the menu owns the keyboard while it is open
            DispatchMessageA(&m);
        }
        CloseLevelsFrom(t, 0);
    }
    MS().tracking.erase(std::find(MS().tracking.begin(), MS().tracking.end(), &t));
    gLastBarMove = t.chosen ? 0 : t.barMove;
    if (GetCapture() && GetCapture() != oldCapture)
        ReleaseCapture();
    if (owner && IsWindow(owner) && notify)
        SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(t.chosen);
    if (t.chosen && owner && IsWindow(owner))
        PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(t.chosen), 0), 0);
    return t.chosen ? TRUE : FALSE;
}

HMENU TrackedPopupMenu() {
    const auto& tracking = MS().tracking;
    if (tracking.empty() || tracking.back()->levels.empty())
        return nullptr;
    return tracking.back()->levels.front().menu;
}

BOOL PickMenuCommand(UINT id) {
    if (HMENU tracked = TrackedPopupMenu()) {
        MenuItem* it = FindItem(tracked, id, MF_BYCOMMAND);
        if (!it || !Choosable(*it))
            return FALSE;
        return PostMessageA(nullptr, kPickMessage, id, 0);
    }
    HWND active = GetActiveWindow();
    HMENU bar = GetMenu(active);
    if (!bar)
        return FALSE;
    MenuItem* it = FindItem(bar, id, MF_BYCOMMAND);
    if (!it || !Choosable(*it))
        return FALSE;
    // As the user would: the bar's pop-ups are prepared first, then the command arrives.
    SendMessageA(active, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    it = FindItem(bar, id, MF_BYCOMMAND);
    if (!it || !Choosable(*it))
        return FALSE;
    return PostMessageA(active, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
}

// ---- accelerators -------------------------------------------------------------------------------

HACCEL CreateAcceleratorTableA(const ACCEL* entries, int count) {
    if (!entries || count <= 0 || count > 32767)
        return nullptr;
    auto t = std::make_unique<AccelTable>();
    t->entries.assign(entries, entries + count);
    return MS().accels.Add(std::move(t));
}

BOOL DestroyAcceleratorTable(HACCEL table) { return MS().accels.Remove(table) ? TRUE : FALSE; }

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
    AccelTable* t = MS().accels.Get(table);
    if (!t)
        return 0;
    if (!entries)
        return static_cast<int>(t->entries.size());
    const int n = std::min(count, static_cast<int>(t->entries.size()));
    std::copy(t->entries.begin(), t->entries.begin() + std::max(n, 0), entries);
    return std::max(n, 0);
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, MSG* msg) {
    AccelTable* t = MS().accels.Get(table);
    if (!t || !msg || !IsWindow(hwnd))
        return 0;
    const UINT m = msg->message;
    const bool keyDown = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const bool character = m == WM_CHAR || m == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0 || (msg->lParam & KF_ALTDOWN_BIT) != 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    for (const ACCEL& a : t->entries) {
        bool match = false;
        if (a.fVirt & FVIRTKEY) {
            match = keyDown && msg->wParam == a.key && ctrl == ((a.fVirt & FCONTROL) != 0) &&
                    alt == ((a.fVirt & FALT) != 0) && shift == ((a.fVirt & FSHIFT) != 0);
        } else if (character && msg->wParam == a.key) {
            if (a.fVirt & FCONTROL)
                match = ctrl;  // a control character typed without Ctrl does not fire
            else if (a.fVirt & FALT)
                match = alt && m == WM_SYSCHAR;
            else
                match = !ctrl && !alt && m == WM_CHAR;
        }
        if (!match)
            continue;
        // Like the system: a command of a greyed menu-bar item is not sent.
        if (HMENU bar = GetMenu(RootOf(hwnd)))
            if (MenuItem* it = FindItem(bar, a.cmd, MF_BYCOMMAND))
                if (it->flags & (MF_GRAYED | MF_DISABLED))
                    return 1;
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

}  // namespace w32
