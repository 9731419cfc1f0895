// Input routing from the host into the queue (hit test, capture, activation, WM_SETCURSOR,
// double clicks, keys with their repeat bits), the key-state table, focus, activation and
// capture.
#include "platform/plat/host.h"
#include "platform/w32/shell.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <cstdlib>

namespace w32 {
namespace detail {

namespace {

// Turns host events into Win32-style messages and keeps the shared input state in WS(): cursor
// position, the asynchronous key table, focus, active window, capture and leave tracking.
// InjectHostEvent picks a routing function by event kind. That function updates the state first,
// then finds a target window, sends it the questions that need an answer now (hit test,
// activation, cursor) and queues the input itself through PostInput. Activation and focus call
// into each other, so both store the new state before they notify the new window. Sent messages
// can destroy windows, which is why handles are looked up again with FindWin after them.
void SetKey(std::array<uint8_t, 256>& table, int vk, bool down) {
    // Key 0 is dropped here, which lets PhysicalVk return 0 for a button without a key code and
    // leave the table alone.
    if (vk <= 0 || vk > 255)
        return;
    if (down) {
        // The toggle bit flips on the change from up to down only, so auto-repeat leaves it alone.
        // Starting from 0x00, a press gives 0x81, a repeat keeps 0x81, the release leaves 0x01,
        // and the next press and release give 0x80 and 0x00.
        if (!(table[vk] & 0x80))
            table[vk] ^= 0x01;
        table[vk] |= 0x80;
    } else {
        table[vk] &= static_cast<uint8_t>(~0x80);
    }
}

bool Held(int vk) { return (WS().asyncKeys[vk & 0xFF] & 0x80) != 0; }

// The generic key of a left/right key and the left key of a generic one.
int GenericKey(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return vk;
    }
}

// Returns 0 for a key without sides, which RouteKey reads as "nothing more to mark".
int SidedKey(int vk) {
    switch (vk) {
    case VK_SHIFT: return VK_LSHIFT;
    case VK_CONTROL: return VK_LCONTROL;
    case VK_MENU: return VK_LMENU;
    default: return 0;
    }
}

// Works on the physical button, before any swap. The key table records physical buttons, and
// MouseKeyFlags and Logical apply the swap when the state is read.
int PhysicalVk(plat::MouseButton b) {
    switch (b) {
    case plat::MouseButton::Left: return VK_LBUTTON;
    case plat::MouseButton::Right: return VK_RBUTTON;
    case plat::MouseButton::Middle: return VK_MBUTTON;
    default: return 0;
    }
}

// Logical button of a physical one, after the button swap.
plat::MouseButton Logical(plat::MouseButton b) {
    if (!WS().buttonsSwapped)
        return b;
    if (b == plat::MouseButton::Left)
        return plat::MouseButton::Right;
    if (b == plat::MouseButton::Right)
        return plat::MouseButton::Left;
    return b;
}

// Builds the MK_ flags from the key table. With swapped buttons, a held physical right button
// (VK_RBUTTON) comes out as MK_LBUTTON, in step with the message that Logical leads to.
WPARAM MouseKeyFlags() {
    WPARAM flags = 0;
    const bool left = Held(VK_LBUTTON), right = Held(VK_RBUTTON);
    const bool swapped = WS().buttonsSwapped;
    if (swapped ? right : left)
        flags |= MK_LBUTTON;
    if (swapped ? left : right)
        flags |= MK_RBUTTON;
    if (Held(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (Held(VK_SHIFT))
        flags |= MK_SHIFT;
    if (Held(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

// Walks from the window up through its parents, because a disabled ancestor also cuts off the
// input of an enabled child. An unknown handle counts as not disabled.
bool DisabledChain(HWND hwnd) {
    Window* w = FindWin(hwnd);
    while (w) {
        if (w->style & WS_DISABLED)
            return true;
        w = w->parent ? FindWin(w->parent) : nullptr;
    }
    return false;
}

// Relies on the Win32 numbering, where each button has down, up and double click in a row. The
// right button released in the client area is 0x201 + 3 + 1 = 0x205, WM_RBUTTONUP; the middle one
// pressed outside it is 0xA1 + 6 = 0xA7, WM_NCMBUTTONDOWN.
UINT ButtonMessage(plat::MouseButton logical, bool down, bool client) {
    int base = 0;
    switch (logical) {
    case plat::MouseButton::Left: base = 0; break;
    case plat::MouseButton::Right: base = 3; break;
    case plat::MouseButton::Middle: base = 6; break;
    default: return client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
    }
    return static_cast<UINT>((client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN) + base + (down ? 0 : 1));
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
               std::shared_ptr<const MessagePayload> payload = nullptr) {
    WindowSystem& ws = WS();
    const bool move = message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE;
    // A move that follows an equal move for the same window overwrites it, so a slow reader does
    // not face a backlog. Only the newest queue entry is compared, which keeps moves in order with
    // clicks and keys, and wParam must match so that a change of buttons or hit code is not lost.
    if (move && !ws.queue.empty()) {
        MSG& last = ws.queue.back();
        if (last.message == message && last.hwnd == hwnd && last.wParam == wParam) {
            last.lParam = lParam;
            last.pt = ws.cursorPos;
            last.time = MessageTime();
            return;
        }
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    m.pt = ws.cursorPos;
    m.payload = std::move(payload);
    PostInternal(std::move(m));
}

void SendLeave() {
    WindowSystem& ws = WS();
    const HWND left = ws.leaveTracked;
    // Tracking ends with one notice: the window has to call TrackMouseEvent again to hear of the
    // next leave.
    ws.leaveTracked = nullptr;
    if (left && FindWin(left))
        PostMessageA(left, WM_MOUSELEAVE, 0, 0);
}

// Position and button state are stored before any early return, so GetCursorPos and
// GetAsyncKeyState stay right even when no window takes the event. The message then goes through
// hit test, disabled check, activation, cursor and double-click detection before it is queued.
void RouteMouse(const plat::HostEvent& e) {
    WindowSystem& ws = WS();
    ws.cursorPos = POINT{e.x, e.y};
    const bool down = e.kind == plat::HostEvent::MouseDown;
    const bool up = e.kind == plat::HostEvent::MouseUp;
    if (down || up)
        SetKey(ws.asyncKeys, PhysicalVk(e.button), down);
    const plat::MouseButton logical = Logical(e.button);

    HWND target = nullptr;
    int hit = HTCLIENT;
    // A capture held by a window that no longer exists is ignored. With a live one the hit test is
    // skipped and hit stays HTCLIENT, so the window gets client messages even for points outside
    // it.
    const bool captured = ws.capture && FindWin(ws.capture);
    if (captured) {
        target = ws.capture;
    } else {
        target = WindowFromPoint(ws.cursorPos);
        if (!target)
            return;
        hit = static_cast<int>(SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(e.x, e.y)));
        // HTTRANSPARENT passes the question to the parent, not to a sibling underneath. A
        // top-level window that answers so ends as HTNOWHERE, and its message is a non-client one.
        while (hit == HTTRANSPARENT) {
            Window* t = FindWin(target);
            if (!t || !t->parent) {
                hit = HTNOWHERE;
                break;
            }
            target = t->parent;
            hit = static_cast<int>(SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(e.x, e.y)));
        }
        // The hit-test handlers may have destroyed the target.
        if (!FindWin(target))
            return;
    }
    const bool client = captured || hit == HTCLIENT;
    // The window that asked to hear of the pointer leaving hears it once the pointer is over
    // another window or off its client area (not while the mouse is captured).
    if (!captured && ws.leaveTracked && (ws.leaveTracked != target || !client))
        SendLeave();
    const bool moveOnly = !down && !up;
    UINT message = moveOnly ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                            : ButtonMessage(logical, down, client);

    if (!captured && DisabledChain(target)) {
        // A disabled window takes no mouse input; the first enabled window above it hears of
        // the press as an error (the default handling beeps).
        while (Window* t = FindWin(target)) {
            // Stops at the top-level window even if that one is disabled too, so the walk ends
            // with a window to tell.
            if (!(t->style & WS_DISABLED) || !t->parent)
                break;
            target = t->parent;
        }
        // The message number goes along for a press only; moves and releases over a disabled
        // window carry 0.
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(HTERROR, down ? static_cast<int>(message) : 0));
        return;
    }

    bool eat = false;
    // A press in a window that is not active asks the target first. An answer of 0 counts as
    // MA_ACTIVATE. MA_NOACTIVATE leaves the activation alone but still delivers the press, and the
    // two "eat" answers drop the press whether or not the window was activated.
    if (down && !captured) {
        const HWND top = RootOf(target);
        Window* tw = FindWin(top);
        if (tw && top != ws.active && !(tw->exStyle & WS_EX_NOACTIVATE)) {
            const LRESULT ma = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                            MAKELPARAM(hit, static_cast<int>(message)));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                ActivateWindowInternal(top, WA_CLICKACTIVE);
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
        }
    }
    if (!captured && FindWin(target))
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(hit, static_cast<int>(message)));
    // Looked up again because the activation and cursor messages can destroy the target. An eaten
    // press leaves here, before it could be remembered as the first half of a double click.
    Window* w = FindWin(target);
    if (eat || !w)
        return;

    if (down) {
        // Non-client presses can always pair up; client presses need CS_DBLCLKS in the window
        // class.
        const bool eligible = !client || (w->cls->style & CS_DBLCLKS);
        const DWORD now = MessageTime();
        // The metrics give the full width and height of the area, so half of each is allowed on
        // either side: a metric of 4 accepts a second press up to 2 pixels away.
        const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // The stored message is the plain down message, so a different button, or a caption press
        // after a client press, does not match.
        if (eligible && ws.lastDownValid && ws.lastDownWindow == target &&
            ws.lastDownMessage == message && now - ws.lastDownTime <= ws.doubleClickTime &&
            std::abs(e.x - ws.lastDownPos.x) <= cx && std::abs(e.y - ws.lastDownPos.y) <= cy) {
            message += 2;  // the double-click message of the same button
            // Clearing the record makes a third quick press an ordinary one: four quick presses
            // give down, double click, down, double click.
            ws.lastDownValid = false;
        } else {
            ws.lastDownValid = true;
            ws.lastDownWindow = target;
            ws.lastDownMessage = message;
            ws.lastDownTime = now;
            ws.lastDownPos = ws.cursorPos;
        }
    }

    // Client messages carry key flags and client coordinates; non-client ones carry the hit code
    // and screen coordinates.
    if (client) {
        POINT p = ws.cursorPos;
        ScreenToClient(target, &p);
        PostInput(target, message, MouseKeyFlags(), MAKELPARAM(p.x, p.y));
    } else {
        PostInput(target, message, static_cast<WPARAM>(hit), MAKELPARAM(e.x, e.y));
    }
}

// The wheel follows the keyboard: focus window first, then the active window, and the window under
// the pointer only when neither exists. The coordinates stay in screen units; the low word of
// wParam holds the key flags and the high word the wheel delta.
void RouteWheel(const plat::HostEvent& e) {
    WindowSystem& ws = WS();
    ws.cursorPos = POINT{e.x, e.y};
    HWND target = FindWin(ws.focus) ? ws.focus : (FindWin(ws.active) ? ws.active : nullptr);
    if (!target)
        target = WindowFromPoint(ws.cursorPos);
    if (!target)
        return;
    PostInput(target, WM_MOUSEWHEEL,
              MAKEWPARAM(static_cast<int>(MouseKeyFlags()), e.wheelDelta), MAKELPARAM(e.x, e.y));
}

// Marks a modifier under both its generic and its sided code, while the message carries the
// generic one. VK_RSHIFT sets VK_RSHIFT and VK_SHIFT, a bare VK_SHIFT also sets VK_LSHIFT, and a
// letter sets just itself.
void RouteKey(const plat::HostEvent& e) {
    WindowSystem& ws = WS();
    const int raw = e.vk & 0xFF;
    if (raw == 0)
        return;
    const int vk = GenericKey(raw);
    const bool down = e.kind == plat::HostEvent::KeyDown;
    // Must be read before SetKey, or a first press would already look like a repeat.
    const bool wasDown = Held(vk);
    SetKey(ws.asyncKeys, vk, down);
    if (raw != vk)
        SetKey(ws.asyncKeys, raw, down);
    else if (int sided = SidedKey(vk))
        SetKey(ws.asyncKeys, sided, down);

    // Read after SetKey, so pressing Alt counts as Alt held and releasing it does not. The
    // separate VK_MENU test below is what still makes that release a WM_SYSKEYUP.
    const bool alt = Held(VK_MENU);
    const bool ctrl = Held(VK_CONTROL);
    HWND target = FindWin(ws.focus) ? ws.focus : nullptr;
    bool sys = false;
    // Without a focus window the key goes to the active window as a system key, as Win32 does.
    // With neither, the message is dropped, but the key table is already up to date.
    if (!target) {
        target = FindWin(ws.active) ? ws.active : nullptr;
        sys = true;
        if (!target)
            return;
    }
    // Ctrl together with Alt stays an ordinary key, since Windows reports AltGr that way and it
    // has to be able to type characters.
    if ((alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !ctrl))
        sys = true;
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1 in the low word, scan code in bits 16 to 23. A first press with scan code
    // 0x1E, not extended and without Alt, gives 0x001E0001. A release carries the repeat bit as
    // well as the up bit, because the key was down before it.
    LPARAM lp = 1 | (static_cast<LPARAM>(e.scanCode & 0xFF) << 16);
    if (e.extended)
        lp |= KF_EXTENDED_BIT;
    if (alt)
        lp |= KF_ALTDOWN_BIT;
    if (!down || wasDown || e.autoRepeat)
        lp |= KF_REPEAT_BIT;
    if (!down)
        lp |= KF_UP_BIT;
    auto key = std::make_shared<KeyPayload>();
    // Text and modifiers travel with the press only; a release keeps the payload's defaults for
    // them.
    if (down) {
        key->text = e.text;
        key->ctrl = ctrl;
        key->alt = alt;
        key->shift = Held(VK_SHIFT);
    }
    key->toFocus = true;
    // Worked out without the missing-focus case: a plain letter sent to the active window for want
    // of a focus travels as WM_SYSKEYDOWN with sysKey false.
    key->sysKey = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !ctrl);
    PostInput(target, message, static_cast<WPARAM>(vk), lp, std::move(key));
}

// Climbs from the window under the pointer to the nearest one with WS_EX_ACCEPTFILES; if none has
// it, the drop is ignored. The drop point is stored in the client coordinates of the accepting
// window, not of the one that was hit.
void RouteDrop(const plat::HostEvent& e) {
    WindowSystem& ws = WS();
    ws.cursorPos = POINT{e.x, e.y};
    HWND target = WindowFromPoint(ws.cursorPos);
    while (target) {
        Window* w = FindWin(target);
        if (!w)
            return;
        if (w->exStyle & WS_EX_ACCEPTFILES)
            break;
        target = w->parent;
    }
    if (!target || e.files.empty())
        return;
    POINT p = ws.cursorPos;
    ScreenToClient(target, &p);
    HDROP drop = CreateDropHandle(e.files, p, false);
    if (drop)
        PostInput(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

// The key state taken afresh when the program gets the keyboard back: the modifiers named
// held, every other key up, in both tables (GetKeyState's and GetAsyncKeyState's), as the
// keys let go in a system dialog or in another program never came to the program's windows.
// The toggle bits (Caps Lock ...) stay; no message is posted.
void TakeKeysAfresh(unsigned modifiers) {
    WindowSystem& ws = WS();
    for (std::array<uint8_t, 256>* table : {&ws.asyncKeys, &ws.syncKeys}) {
        // Writes the bits directly, because SetKey would flip the toggle bit on a press. A held
        // key with its toggle on goes from 0x81 to 0x01.
        for (uint8_t& k : *table)
            k &= 0x01;
        // The modifier bits do not tell left from right, so the left key stands for both.
        const auto hold = [table](unsigned bit, unsigned mods, int vk, int left) {
            if (mods & bit) {
                (*table)[vk] |= 0x80;
                (*table)[left] |= 0x80;
            }
        };
        hold(plat::kModShift, modifiers, VK_SHIFT, VK_LSHIFT);
        hold(plat::kModCtrl, modifiers, VK_CONTROL, VK_LCONTROL);
        hold(plat::kModAlt, modifiers, VK_MENU, VK_LMENU);
    }
}

// Tells whether a window may take over the activation: a visible, enabled top-level window that is
// not being destroyed, is not marked WS_EX_NOACTIVATE and is not the one going away.
bool CanActivate(HWND hwnd, HWND except) {
    Window* w = FindWin(hwnd);
    return w && hwnd != except && !w->destroying && !w->parent && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE);
}

}  // namespace

// Raises and activates the top-level window that contains hwnd. If it is active already it is only
// brought forward and no activation message is sent. Otherwise the old window is told first, then
// the state changes, then the new window hears of it.
void ActivateWindowInternal(HWND hwnd, WPARAM how) {
    WindowSystem& ws = WS();
    const HWND top = RootOf(hwnd);
    Window* w = FindWin(top);
    if (!w)
        return;
    if (ws.active == top) {
        BringTopLevelForward(top);
        return;
    }
    HWND old = FindWin(ws.active) ? ws.active : nullptr;
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                     reinterpret_cast<LPARAM>(top));
    }
    // The old window's handlers ran in between and may have destroyed the new one.
    if (!FindWin(top))
        return;
    ws.active = top;
    BringTopLevelForward(top);
    plat::CurrentHost().SurfaceActivated(top);
    // WM_ACTIVATEAPP is sent only on the first activation after the program was inactive, not on a
    // switch between its own windows.
    if (!ws.appActive) {
        ws.appActive = true;
        SendMessageA(top, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(static_cast<int>(how), IsIconic(top) ? 1 : 0),
                 reinterpret_cast<LPARAM>(old));
    // The focus moves to the window itself only if its handlers kept it active and did not already
    // put the focus somewhere inside it. As ws.active is set by now, SetFocus does not come back
    // here.
    if (ws.active == top && FindWin(top) && RootOf(ws.focus) != top && !IsIconic(top))
        SetFocus(top);
}

// Takes the window and its descendants out of the shared input state. It has to run while the
// window can still be found: it returns at once for an unknown handle, and IsChild needs the
// parent links.
void OnWindowHiddenOrDestroyed(HWND hwnd, bool destroyed) {
    WindowSystem& ws = WS();
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    auto inside = [&](HWND h) { return h && (h == hwnd || IsChild(hwnd, h)); };
    if (inside(ws.leaveTracked))
        ws.leaveTracked = nullptr;
    if (inside(ws.capture)) {
        HWND old = ws.capture;
        // Cleared before the message, so a handler that calls GetCapture sees no capture.
        ws.capture = nullptr;
        plat::CurrentHost().SetMouseGrab(RootOf(old), false);
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    if (inside(ws.focus)) {
        HWND next = nullptr;
        // A hidden window passes the focus to its parent only if the parent is visible all the way
        // up; for a destroyed one it is enough that the parent is not being destroyed itself.
        // Otherwise the focus becomes null.
        if (w->parent && !destroyed) {
            Window* p = FindWin(w->parent);
            if (p && !p->destroying && IsVisibleChain(*p))
                next = w->parent;
        }
        if (w->parent && destroyed) {
            Window* p = FindWin(w->parent);
            if (p && !p->destroying)
                next = w->parent;
        }
        SetFocus(next);
    }
    if (ws.lastDownWindow && inside(ws.lastDownWindow))
        ws.lastDownValid = false;
    if (!w->parent && ws.active == hwnd) {
        // A window being destroyed gets no deactivation messages from here.
        if (!destroyed) {
            SendMessageA(hwnd, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        }
        // Must be null before the next activation, or ActivateWindowInternal would deactivate this
        // window a second time.
        ws.active = nullptr;
        HWND next = nullptr;
        // The owner has first claim, so closing a dialog returns to the window that owns it; after
        // it comes the first entry of topLevels that qualifies.
        if ((w = FindWin(hwnd)) && CanActivate(w->owner, hwnd))
            next = w->owner;
        for (size_t i = 0; !next && i < ws.topLevels.size(); ++i)
            if (CanActivate(ws.topLevels[i], hwnd))
                next = ws.topLevels[i];
        if (next)
            ActivateWindowInternal(next, WA_ACTIVE);
        else if (inside(ws.focus))
            ws.focus = nullptr;
    }
}

}  // namespace detail

using namespace detail;

void InjectHostEvent(const plat::HostEvent& e) {
    switch (e.kind) {
    case plat::HostEvent::MouseMove:
    case plat::HostEvent::MouseDown:
    case plat::HostEvent::MouseUp: RouteMouse(e); break;
    case plat::HostEvent::Wheel: RouteWheel(e); break;
    case plat::HostEvent::KeyDown:
    case plat::HostEvent::KeyUp: RouteKey(e); break;
    case plat::HostEvent::Drop: RouteDrop(e); break;
    // Posted as a system command rather than closing directly, so the window handles it from its
    // queue and can refuse.
    case plat::HostEvent::Close:
        if (FindWin(e.window))
            PostMessageA(e.window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case plat::HostEvent::Resize: {
        // The window takes the size the window system gave it (nothing when it has it already,
        // so the host's echo of our own sizing ends here).
        RECT r{};
        // For a resize, x and y hold the new width and height; values below 1 are ignored.
        if (!FindWin(e.window) || e.x < 1 || e.y < 1 || !GetWindowRect(e.window, &r))
            break;
        if (r.right - r.left != e.x || r.bottom - r.top != e.y)
            SetWindowPos(e.window, nullptr, 0, 0, e.x, e.y,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case plat::HostEvent::AppActive: {
        // The keyboard came back to the program through one of its windows. A window that
        // never activates (a palette) hands it to its owner, which a click on it leaves
        // active; palettes without an owner activate nothing.
        HWND target = FindWin(e.window) ? e.window : nullptr;
        // The hop limit ends the walk even if owners form a loop. It can stop on a window that
        // never activates, hence the second check below.
        for (int hops = 0; target && hops < 8; ++hops) {
            Window* w = FindWin(target);
            if (!(w->exStyle & WS_EX_NOACTIVATE))
                break;
            target = FindWin(w->owner) ? w->owner : nullptr;
        }
        if (target && !(FindWin(target)->exStyle & WS_EX_NOACTIVATE) && !WS().active)
            ActivateWindowInternal(target, WA_ACTIVE);
        break;
    }
    case plat::HostEvent::AppInactive: {
        WindowSystem& ws = WS();
        if (!ws.appActive)
            break;
        HWND old = FindWin(ws.active) ? ws.active : nullptr;
        // ws.focus stays as it is. When the same window is activated again, ActivateWindowInternal
        // finds the focus still inside it and does not set it anew.
        ws.appActive = false;
        if (old) {
            SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, 0);
            SendMessageA(old, WM_ACTIVATEAPP, FALSE, 0);
        }
        ws.active = nullptr;
        // Keys held while the program lost the keyboard are released.
        TakeKeysAfresh(0);
        break;
    }
    case plat::HostEvent::KeyboardBack: TakeKeysAfresh(e.modifiers); break;
    // A leave without a window counts for whichever window is tracked; otherwise the tracked one
    // must belong to the window named. Capture holds the notice back.
    case plat::HostEvent::PointerLeft: {
        WindowSystem& ws = WS();
        if (ws.leaveTracked && !(ws.capture && FindWin(ws.capture)) &&
            (!e.window || RootOf(ws.leaveTracked) == e.window))
            SendLeave();
        break;
    }
    }
}

// One window is tracked at a time for the whole program. A request from another window sends the
// earlier one its leave message at once, and a cancel works only for the window that is being
// tracked.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    WindowSystem& ws = WS();
    if (!track || !(track->dwFlags & TME_LEAVE) || !FindWin(track->hwndTrack))
        return FALSE;
    if (track->dwFlags & TME_CANCEL) {
        if (ws.leaveTracked == track->hwndTrack)
            ws.leaveTracked = nullptr;
        return TRUE;
    }
    if (ws.leaveTracked && ws.leaveTracked != track->hwndTrack)
        SendLeave();
    ws.leaveTracked = track->hwndTrack;
    return TRUE;
}

// Activates the top-level window first, then moves the focus. If the focus is in window A and an
// edit field in B asks for it, the activation normally gives it to B itself; B then gets
// WM_KILLFOCUS, the field gets WM_SETFOCUS, and B is returned as the previous focus. Null just
// takes the focus away.
HWND SetFocus(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = FindWin(ws.focus) ? ws.focus : nullptr;
    if (hwnd) {
        Window* w = FindWin(hwnd);
        if (!w)
            return nullptr;
        if (hwnd == old)
            return old;
        const HWND top = RootOf(hwnd);
        Window* tw = FindWin(top);
        if (top != ws.active && tw && !(tw->exStyle & WS_EX_NOACTIVATE)) {
            ActivateWindowInternal(top, WA_ACTIVE);
            if (!FindWin(hwnd))
                return nullptr;
            if (ws.focus == hwnd)
                return old;
            // Read again, since the activation may have moved the focus and WM_KILLFOCUS must
            // reach its present holder.
            old = FindWin(ws.focus) ? ws.focus : nullptr;
        }
    }
    ws.focus = hwnd;
    if (old) {
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        // A WM_KILLFOCUS handler that set the focus elsewhere wins; going on would tell hwnd it
        // has a focus it lost.
        if (ws.focus != hwnd)
            return old;
    }
    if (hwnd && FindWin(hwnd))
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

// A handle whose window is gone reads as null, so callers never get a stale one.
HWND GetFocus() {
    WindowSystem& ws = WS();
    return FindWin(ws.focus) ? ws.focus : nullptr;
}

// Child windows and windows marked WS_EX_NOACTIVATE are refused. Null also comes back on success
// when nothing was active before.
HWND SetActiveWindow(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = FindWin(ws.active) ? ws.active : nullptr;
    Window* w = FindWin(hwnd);
    if (!w || w->parent || (w->exStyle & WS_EX_NOACTIVATE))
        return nullptr;
    ActivateWindowInternal(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    WindowSystem& ws = WS();
    return FindWin(ws.active) ? ws.active : nullptr;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    ActivateWindowInternal(RootOf(hwnd), WA_ACTIVE);
    return TRUE;
}

// An unknown handle leaves the present capture in place. The loser is told only when the capture
// really moves to another window, and by then GetCapture already names the new one.
HWND SetCapture(HWND hwnd) {
    WindowSystem& ws = WS();
    HWND old = FindWin(ws.capture) ? ws.capture : nullptr;
    if (!FindWin(hwnd))
        return old;
    ws.capture = hwnd;
    if (old && old != hwnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    plat::CurrentHost().SetMouseGrab(RootOf(hwnd), true);
    return old;
}

BOOL ReleaseCapture() {
    WindowSystem& ws = WS();
    HWND old = FindWin(ws.capture) ? ws.capture : nullptr;
    // Cleared before WM_CAPTURECHANGED, so a handler that calls ReleaseCapture again finds nothing
    // to release and the recursion ends.
    ws.capture = nullptr;
    if (old) {
        plat::CurrentHost().SetMouseGrab(RootOf(old), false);
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    WindowSystem& ws = WS();
    return FindWin(ws.capture) ? ws.capture : nullptr;
}

// Reports only whether the key is down; the low bit is never set.
int16_t GetAsyncKeyState(int vk) {
    if (vk <= 0 || vk > 255)
        return 0;
    return (WS().asyncKeys[vk] & 0x80) ? static_cast<int16_t>(0x8000) : 0;
}

// Reads the second table, syncKeys, which the routing of key events above does not touch. A held
// key comes back negative, which callers test with "< 0"; held with its toggle on is 0x8001.
int16_t GetKeyState(int vk) {
    if (vk <= 0 || vk > 255)
        return 0;
    const uint8_t s = WS().syncKeys[vk];
    int16_t out = (s & 0x80) ? static_cast<int16_t>(0x8000) : 0;
    if (s & 0x01)
        out = static_cast<int16_t>(out | 1);
    return out;
}

BOOL SwapMouseButton(BOOL swap) {
    const BOOL old = WS().buttonsSwapped ? TRUE : FALSE;
    WS().buttonsSwapped = swap != 0;
    return old;
}

UINT GetDoubleClickTime() { return WS().doubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
    // Zero restores the default of 500 ms, as in Win32.
    WS().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt)
        return FALSE;
    *pt = WS().cursorPos;
    return TRUE;
}

// Changes the recorded position only: the host is not asked to move the pointer and no mouse
// message is posted.
BOOL SetCursorPos(int x, int y) {
    WS().cursorPos = POINT{x, y};
    return TRUE;
}

}  // namespace w32
