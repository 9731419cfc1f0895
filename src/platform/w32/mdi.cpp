// The MDI client (document windows cascaded, tiled, maximised and activated inside it, and the
// window menu's list of them), the frame's and document windows' default procedures and the
// MDI system keys.
#include "platform/w32/controls_internal.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace w32::detail {

namespace {

// Implements the MDI client window and the default procedures that tie frame, client and document
// windows together. Each client keeps an MdiState with its children, the active child and the
// window menu. Frame commands, system commands of a child and the accelerator keys end up as
// WM_MDI... messages to the client, whose procedure first prunes dead children and then calls one
// of the helpers. The focus passes down in the same way, from frame to client to active child.
// Child ids follow the list order, so they have to be renewed whenever a child goes.
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;

struct MdiState {
    HMENU windowMenu = nullptr;
    UINT firstId = 0;
    std::vector<HWND> children;  // creation order; ids are firstId + index
    // The active document inside this client, or null. It says nothing about whether the frame is
    // the program's active window.
    HWND active = nullptr;
    int windowMenuBase = -1;  // position of the separator before the window list
    bool activating = false;  // an activation is under way
};

// Checks the class name before reading the control state, because another control's state would be
// taken for an MdiState. Returns null for any other window, and callers then fall back to plain
// default handling.
MdiState* StateOfClient(HWND client) {
    char cls[16] = {};
    GetClassNameA(client, cls, sizeof(cls));
    if (strcasecmp(cls, WC_MDICLIENT) != 0)
        return nullptr;
    return ControlState<MdiState>(client);
}

// Drops children that no longer exist (destroyed without WM_MDIDESTROY) and gives the
// remaining ones their ids in order.
void Prune(MdiState* s) {
    s->children.erase(std::remove_if(s->children.begin(), s->children.end(),
                                     [](HWND h) { return !IsWindow(h); }),
                      s->children.end());
    // Only forgets a dead active child; choosing a successor is left to Destroy.
    if (s->active && !IsWindow(s->active))
        s->active = nullptr;
    // Keeps id = firstId + index true. With firstId 100 and children A, B, C, the loss of B
    // changes C from 102 to 101, the id its menu item gets at the next refresh.
    for (size_t i = 0; i < s->children.size(); ++i)
        SetWindowLongPtrA(s->children[i], GWLP_ID, static_cast<LONG_PTR>(s->firstId + i));
}

// The window list at the end of the window menu: a separator and "&1 title" ... with the
// active child checked.
void RefreshWindowMenu(MdiState* s) {
    // The menu belongs to the program and may have been destroyed by now.
    if (!IsMenu(s->windowMenu))
        return;
    // Cuts the menu back to its length before the list was added. Anything appended after the list
    // goes with it, so other items must stand before the separator.
    if (s->windowMenuBase >= 0)
        while (GetMenuItemCount(s->windowMenu) > s->windowMenuBase)
            DeleteMenu(s->windowMenu, static_cast<UINT>(s->windowMenuBase), MF_BYPOSITION);
    s->windowMenuBase = -1;
    // With no children there is no separator either, and the base stays -1.
    if (s->children.empty())
        return;
    s->windowMenuBase = GetMenuItemCount(s->windowMenu);
    AppendMenuA(s->windowMenu, MF_SEPARATOR, 0, nullptr);
    // Only the first nine children get an item, as the mnemonic is a single digit. Later ones keep
    // their ids and can still be activated in other ways.
    for (size_t i = 0; i < s->children.size() && i < 9; ++i) {
        const std::string text = "&" + std::to_string(i + 1) + " " + WindowText(s->children[i]);
        AppendMenuA(s->windowMenu, MF_STRING | (s->children[i] == s->active ? MF_CHECKED : 0),
                    s->firstId + i, text.c_str());
    }
}

RECT ClientArea(HWND client) {
    RECT rc;
    GetClientRect(client, &rc);
    return rc;
}

// The window rectangle whose caption and borders lie outside the MDI client: its client area
// and its scroll bars fill the MDI client.
RECT MaximizedRect(HWND client, HWND child) {
    // For a client area of 800 x 600 and insets of 4, 23, 4 and 4, the result runs from (-4, -23)
    // to (804, 604). The scroll bar size is taken off again because a scroll bar has to stay
    // inside the visible area: with a 16-wide bar counted in a right inset of 20, the edge is
    // still 804.
    RECT r = ClientArea(client);
    Window* w = FindWin(child);
    if (w) {
        const RECT in = NonClientInsets(*w);
        r.left -= in.left;
        r.top -= in.top;
        r.right += in.right - ((w->style & WS_VSCROLL) ? kScrollBarSize : 0);
        r.bottom += in.bottom - ((w->style & WS_HSCROLL) ? kScrollBarSize : 0);
    }
    return r;
}

// Does nothing for a child that is maximised already; a second run would overwrite restoreRect
// with the maximised rectangle and lose the normal one.
void Maximize(HWND client, HWND child) {
    Window* w = FindWin(child);
    if (!w || w->maximized)
        return;
    RECT cur = w->rect;
    const RECT r = MaximizedRect(client, child);
    // State and style change before SetWindowPos, so handlers that run during the move already see
    // a maximised window.
    w->maximized = true;
    w->restoreRect = cur;
    w->style |= WS_MAXIMIZE;
    SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT inner;
    GetClientRect(child, &inner);
    SendMessageA(child, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(inner.right, inner.bottom));
}

// Undoes both maximised and minimised. A normal child is left alone, which lets Cascade and Tile
// call this for each child they place.
void Restore(HWND child) {
    Window* w = FindWin(child);
    if (!w || (!w->maximized && !w->minimized))
        return;
    const RECT r = w->restoreRect;
    w->maximized = false;
    w->minimized = false;
    w->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
    SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the child the active one. A child that is active already hears nothing. An activation
// never re-enters itself: while one runs, the focus or a WM_MDIACTIVATE that its messages give
// another child (a child made current again as it is restored and sized, say) changes nothing;
// the child being activated is the active one from the start and keeps it.
void Activate(HWND client, MdiState* s, HWND child) {
    // A null child is allowed and just deactivates the present one.
    if (child == s->active || (child && !IsChild(client, child)) || s->activating)
        return;
    // A guard object, so that the flag is cleared on whichever way the function is left.
    struct Running {
        MdiState* s;
        explicit Running(MdiState* state) : s(state) { s->activating = true; }
        ~Running() { s->activating = false; }
    } running(s);
    HWND old = s->active;
    // Noted before any message goes out, since the handlers of the old child could change it.
    const bool wasMaximized = old && IsZoomed(old);
    s->active = child;
    if (old && IsWindow(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (child) {
        // A maximised active child hands its state on to the next one.
        if (wasMaximized && IsWindow(old)) {
            // The old child gets its normal size back before the new one is enlarged, so the two
            // are not left maximised together.
            Restore(old);
            Maximize(client, child);
        }
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        // The focus is set only when the frame is the active window. SetFocus activates the
        // top-level window of its target, so without this test a change of document in the
        // background would pull the frame forward.
        if (IsWindow(child) && GetActiveWindow() == RootOf(client))
            SetFocus(child);
    }
    // Moves the check mark to the new active child.
    RefreshWindowMenu(s);
}

// Gives each child three quarters of the client area, one step further down and right each time,
// in creation order. With 800 x 600 and a step of 30 the size is 600 x 450; the sixth child sits
// at (150, 150), and the seventh would reach 630 at the bottom, so it starts again at the corner.
void Cascade(HWND client, MdiState* s) {
    const RECT rc = ClientArea(client);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int k = 0;
    for (HWND h : s->children) {
        if (IsIconic(h))
            continue;
        Restore(h);
        const int w = rc.right * 3 / 4, hgt = rc.bottom * 3 / 4;
        int x = k * step, y = k * step;
        if (x + w > rc.right || y + hgt > rc.bottom) {
            k = 0;
            x = y = 0;
        }
        SetWindowPos(h, nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
        ++k;
    }
}

// Horizontal tiling stacks full-width rows; otherwise the children stand side by side as
// full-height columns. Minimised children are left out and take no share.
void Tile(HWND client, MdiState* s, bool horizontal) {
    std::vector<HWND> tiles;
    for (HWND h : s->children)
        if (!IsIconic(h)) {
            Restore(h);
            tiles.push_back(h);
        }
    if (tiles.empty())
        return;
    const RECT rc = ClientArea(client);
    const int n = static_cast<int>(tiles.size());
    for (int i = 0; i < n; ++i) {
        // Each edge is computed from the whole length, so rounding leaves no gap at the end: a
        // height of 100 for three children gives edges 0, 33, 66 and 100.
        RECT r = horizontal ? RECT{0, rc.bottom * i / n, rc.right, rc.bottom * (i + 1) / n}
                            : RECT{rc.right * i / n, 0, rc.right * (i + 1) / n, rc.bottom};
        SetWindowPos(tiles[static_cast<size_t>(i)], nullptr, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Lines up minimised children from the bottom left corner and continues one row higher when the
// next would not fit. A client 500 wide holds three in a row, at 0, 160 and 320.
void ArrangeIcons(HWND client, MdiState* s) {
    const RECT rc = ClientArea(client);
    const int w = 160, h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    int x = 0, y = rc.bottom - h;
    for (HWND c : s->children) {
        if (!IsIconic(c))
            continue;
        SetWindowPos(c, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        x += w;
        if (x + w > rc.right) {
            x = 0;
            y -= h;
        }
    }
}

HWND Create(HWND client, MdiState* s, const MDICREATESTRUCTA* mcs) {
    if (!mcs || !mcs->szClass)
        return nullptr;
    const RECT rc = ClientArea(client);
    const int k = static_cast<int>(s->children.size());
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int x = mcs->x, y = mcs->y, cx = mcs->cx, cy = mcs->cy;
    // One default value is enough to replace both width and height; the position below is treated
    // the same way.
    if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
        cx = rc.right * 3 / 4;
        cy = rc.bottom * 3 / 4;
    }
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        // Cascaded after the children already there, wrapping at the client's edge.
        const int fit = std::max(1, std::min((rc.right - cx) / std::max(step, 1), (rc.bottom - cy) / std::max(step, 1)) + 1);
        x = y = (k % fit) * step;
    }
    // Decided before the window exists, because Activate below changes s->active.
    const bool maximize = (s->active && IsZoomed(s->active)) || (mcs->style & WS_MAXIMIZE);
    // The child is created hidden and in normal state. It is shown and maximised further down,
    // once it is in the list and a normal rectangle exists to restore to.
    const DWORD style = (mcs->style & ~(WS_POPUP | WS_MAXIMIZE | WS_MINIMIZE | WS_VISIBLE)) | WS_CHILD |
                        WS_CLIPSIBLINGS | WS_OVERLAPPEDWINDOW;
    // The child's WM_CREATE finds this struct through lpCreateParams. It is a local copy, so the
    // pointer is good only during creation.
    MDICREATESTRUCTA copy = *mcs;
    HWND child = CreateWindowExA(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style, x, y, cx, cy, client,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(s->firstId + s->children.size())),
                                 mcs->hOwner, &copy);
    if (!child)
        return nullptr;
    // Must come before Activate, which rebuilds the window menu from this list.
    s->children.push_back(child);
    // Shown without activation; Activate does that part, with its messages and the hand-over from
    // the old child.
    ShowWindow(child, SW_SHOWNA);
    if (maximize)
        Maximize(client, child);  // the old active one is restored as it hands over
    Activate(client, s, child);
    // The messages sent meanwhile can have destroyed the child or changed its state.
    if (maximize && IsWindow(child) && !IsZoomed(child))
        Maximize(client, child);
    return child;
}

// Ends a child and picks its successor. Whether it was active and maximised is noted first, as
// neither can be asked once the window is gone.
void Destroy(HWND client, MdiState* s, HWND child) {
    if (!IsChild(client, child))
        return;
    const bool wasActive = child == s->active;
    const bool wasMaximized = IsZoomed(child);
    if (wasActive) {
        // Cleared before the child is told, so a WM_MDIGETACTIVE from its handler no longer names
        // it.
        s->active = nullptr;
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    }
    DestroyWindow(child);
    Prune(s);
    if (wasActive) {
        // The front child after it becomes active, maximised when it was.
        HWND next = nullptr;
        // Goes by front-to-back order rather than creation order, and skips windows in the client
        // that are not in the list of documents.
        for (HWND h = GetWindow(client, GW_CHILD); h && !next; h = GetWindow(h, GW_HWNDNEXT))
            if (std::find(s->children.begin(), s->children.end(), h) != s->children.end())
                next = h;
        if (next) {
            // Done here because the hand-over in Activate needs an old active child, and there is
            // none now.
            if (wasMaximized)
                Maximize(client, next);
            Activate(client, s, next);
        }
    }
    // Needed even when an inactive child was closed, as Prune has shifted the ids that the menu
    // items carry.
    RefreshWindowMenu(s);
}

}  // namespace

LRESULT MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MdiState* s = ControlState<MdiState>(hwnd);
    if (!s)
        return 0;
    // Run before each message so that the handlers below work on live windows and current ids.
    // During creation there is nothing to prune yet.
    if (msg != WM_CREATE && msg != WM_NCCREATE)
        Prune(s);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Without creation data the client has no window menu and its ids start at 0.
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            s->windowMenu = ccs->hWindowMenu;
            s->firstId = ccs->idFirstChild;
        }
        return 0;
    }
    case WM_MDICREATE: return reinterpret_cast<LRESULT>(Create(hwnd, s, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY: Destroy(hwnd, s, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: Activate(hwnd, s, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIGETACTIVE:
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = s->active && IsZoomed(s->active) ? TRUE : FALSE;
        return reinterpret_cast<LRESULT>(s->active);
    case WM_MDIMAXIMIZE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (IsChild(hwnd, child)) {
            Maximize(hwnd, child);
            Activate(hwnd, s, child);
        }
        return 0;
    }
    case WM_MDIRESTORE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (IsChild(hwnd, child))
            Restore(child);
        return 0;
    }
    // Steps through the children in creation order and wraps around; a nonzero lParam goes
    // backwards. With three children, going back from index 0 gives (0 + 3 - 1) % 3 = 2; adding n
    // first keeps the unsigned value from dropping below zero. A start window that is not in the
    // list counts as index 0.
    case WM_MDINEXT: {
        if (s->children.size() < 2)
            return 0;
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : s->active;
        auto it = std::find(s->children.begin(), s->children.end(), from);
        const size_t n = s->children.size();
        size_t k = it == s->children.end() ? 0 : static_cast<size_t>(it - s->children.begin());
        k = lParam ? (k + n - 1) % n : (k + 1) % n;
        Activate(hwnd, s, s->children[k]);
        return 0;
    }
    case WM_MDITILE: Tile(hwnd, s, (wParam & MDITILE_HORIZONTAL) != 0); return TRUE;
    case WM_MDICASCADE: Cascade(hwnd, s); return TRUE;
    case WM_MDIICONARRANGE: ArrangeIcons(hwnd, s); return 0;
    case WM_MDISETMENU: {
        HMENU old = s->windowMenu;
        // A null menu changes nothing, and the call then just returns the present menu.
        if (lParam) {
            // Move the window list to the new menu.
            if (IsMenu(s->windowMenu) && s->windowMenuBase >= 0)
                while (GetMenuItemCount(s->windowMenu) > s->windowMenuBase)
                    DeleteMenu(s->windowMenu, static_cast<UINT>(s->windowMenuBase), MF_BYPOSITION);
            // The old position means nothing in the new menu; keeping it would make
            // RefreshWindowMenu delete items there.
            s->windowMenuBase = -1;
            s->windowMenu = reinterpret_cast<HMENU>(lParam);
            RefreshWindowMenu(s);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU: RefreshWindowMenu(s); return 0;
    case WM_SIZE:
        // A maximised child has to follow each change of the client's size, or it would no longer
        // fill it.
        if (s->active && IsZoomed(s->active)) {
            const RECT r = MaximizedRect(hwnd, s->active);
            SetWindowPos(s->active, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case WM_SETFOCUS:
        if (s->active && IsWindow(s->active) && !IsIconic(s->active))
            SetFocus(s->active);
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace w32::detail

namespace w32 {

using namespace detail;

LRESULT DefFrameProcA(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    MdiState* s = IsWindow(mdiClient) ? StateOfClient(mdiClient) : nullptr;
    switch (msg) {
    case WM_COMMAND:
        // lParam is 0 for menu and accelerator commands; control notifications carry a window
        // handle and are left alone. With firstId 100, command 102 activates children[2].
        if (s && lParam == 0) {
            Prune(s);
            const UINT id = LOWORD(wParam);
            if (id >= s->firstId && id < s->firstId + s->children.size()) {
                SendMessageA(mdiClient, WM_MDIACTIVATE,
                             reinterpret_cast<WPARAM>(s->children[id - s->firstId]), 0);
                return 0;
            }
        }
        break;
    // Lets the client fill the whole frame. A frame with a toolbar or status bar has to place the
    // client itself and not pass WM_SIZE on to here.
    case WM_SIZE:
        if (s && wParam != SIZE_MINIMIZED)
            MoveWindow(mdiClient, 0, 0, LOWORD(static_cast<uintptr_t>(lParam)),
                       HIWORD(static_cast<uintptr_t>(lParam)), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (s)
            SetFocus(mdiClient);
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Handles what a document window does differently from a top-level one, by asking the client to do
// it. If the parent is not an MDI client, it behaves like DefWindowProcA.
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = GetParent(hwnd);
    MdiState* s = client ? StateOfClient(client) : nullptr;
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    // Goes through the client rather than straight to DestroyWindow, because Destroy also chooses
    // the next active child.
    case WM_CLOSE: SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by Windows itself and must be masked off:
        // 0xF032 is still SC_MAXIMIZE, 0xF030.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MAXIMIZE: SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_RESTORE: SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_NEXTWINDOW: SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
        case SC_PREVWINDOW: SendMessageA(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 1); return 0;
        default: break;
        }
        break;
    // A click or a focus change inside a document makes it the active one. The comparison,
    // together with the activating flag, stops the loop in which Activate sets the focus and the
    // focus activates again.
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
        if (s->active != hwnd)
            SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
        if (msg == WM_MOUSEACTIVATE)
            return MA_ACTIVATE;
        return 0;
    case WM_SETTEXT: {
        // The default handling stores the new title first; a refresh before it would list the old
        // one.
        const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        RefreshWindowMenu(s);
        return r;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Meant for the message loop, before the message is translated or dispatched; TRUE means it has
// been used up. Ctrl+F4 closes the active child, Ctrl+Tab and Ctrl+F6 go to the next one, and with
// Shift to the previous one.
BOOL TranslateMDISysAccel(HWND mdiClient, MSG* msg) {
    MdiState* s = IsWindow(mdiClient) ? StateOfClient(mdiClient) : nullptr;
    if (!s || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    Prune(s);
    // A negative key state means the key is held, so Ctrl is required here and Alt must be up.
    if (!s->active || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return FALSE;
    WPARAM cmd = 0;
    if (msg->wParam == static_cast<WPARAM>(VK_F4))
        cmd = SC_CLOSE;
    else if (msg->wParam == static_cast<WPARAM>(VK_TAB) || msg->wParam == static_cast<WPARAM>(VK_F6))
        cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    // Sent to the child rather than the client, so a document with its own WM_SYSCOMMAND handling
    // has its say; DefMDIChildProcA turns it into WM_CLOSE or WM_MDINEXT.
    SendMessageA(s->active, WM_SYSCOMMAND, cmd, 0);
    return TRUE;
}

// Packs its arguments for WM_MDICREATE. The struct lives on the stack, which works because
// SendMessageA returns only after the child has been created.
HWND CreateMDIWindowA(const char* className, const char* title, DWORD style, int x, int y,
                      int width, int height, HWND mdiClient, HINSTANCE instance, LPARAM param) {
    MDICREATESTRUCTA mcs;
    mcs.szClass = className;
    mcs.szTitle = title;
    mcs.hOwner = instance;
    mcs.x = x;
    mcs.y = y;
    mcs.cx = width;
    mcs.cy = height;
    mcs.style = style;
    mcs.lParam = param;
    return reinterpret_cast<HWND>(SendMessageA(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

}  // namespace w32
