// The one message queue: posting and sending, retrieval with its ordering rules (posted and
// input first, then quit, paint and timers), translation of keys into characters, dispatch,
// timers and the queue status.
#include "platform/plat/clock.h"
#include "platform/plat/frame_log.h"
#include "platform/plat/host.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <algorithm>
#include <limits>

namespace w32 {
namespace detail {

namespace {

// Makes one payload current while a window procedure runs and puts the previous one back on exit,
// so a send nested inside a dispatch cannot disturb the outer message's payload. It holds plain
// pointers, so whoever opens the scope must keep the payload alive until it closes.
class PayloadScope {
public:
    explicit PayloadScope(const MessagePayload* p) : saved_(WS().currentPayload) {
        WS().currentPayload = p;
    }
    ~PayloadScope() { WS().currentPayload = saved_; }
    PayloadScope(const PayloadScope&) = delete;
    PayloadScope& operator=(const PayloadScope&) = delete;

private:
    const MessagePayload* saved_;
};

// Filter value for messages that have no window. It is compared before any window lookup, and
// differs from a null filter, which accepts every target.
const HWND kThreadOnly = reinterpret_cast<HWND>(intptr_t{-1});

// Climbs from the target through its parents, so a filter also accepts messages for its
// descendants: with filter A and target C inside B inside A, the third step matches. A target
// whose window is gone is compared once and then ends the climb.
bool WindowMatches(HWND filter, HWND target) {
    if (!filter)
        return true;
    if (filter == kThreadOnly)
        return target == nullptr;
    HWND cur = target;
    while (cur) {
        if (cur == filter)
            return true;
        Window* w = FindWin(cur);
        cur = w ? w->parent : nullptr;
    }
    return false;
}

// Zero for both bounds means no filtering; otherwise both ends are inclusive.
bool RangeMatches(UINT message, UINT min, UINT max) {
    if (min == 0 && max == 0)
        return true;
    if (min > max)
        return true;
    return message >= min && message <= max;
}

UINT QueueBitOf(UINT message) {
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        return QS_KEY;
    // The moves are tested before the button range because WM_MOUSEMOVE is also WM_MOUSEFIRST and
    // would be counted as a button there.
    if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE)
        return QS_MOUSEMOVE;
    if ((message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
        (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK))
        return QS_MOUSEBUTTON;
    return QS_POSTMESSAGE;
}

// An internal paint request asks for WM_PAINT even when no area is invalid.
bool NeedsPaint(const Window& w) { return !w.update.isEmpty() || w.internalPaint; }

// Depth first, a parent before its children. A hidden window ends the search for its whole
// subtree, while one that merely fails the filter is still descended into, since the filter may
// name a window below it.
HWND FindPaintIn(HWND hwnd, HWND filter) {
    Window* w = FindWin(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    if (NeedsPaint(*w) && WindowMatches(filter, hwnd))
        return hwnd;
    for (HWND c : w->children)
        if (HWND h = FindPaintIn(c, filter))
            return h;
    return nullptr;
}

HWND FindPaintWindow(HWND filter) {
    for (HWND top : WS().topLevels)
        if (HWND h = FindPaintIn(top, filter))
            return h;
    return nullptr;
}

// The timer longest overdue wins, and on a tie the earlier entry stays. At time 120, timers due at
// 100 and 90 yield the one due at 90. The result points into the timer list, so use it before
// timers are added or removed.
Timer* FindDueTimer(HWND filter, uint64_t now) {
    Timer* best = nullptr;
    for (Timer& t : WS().timers) {
        if (t.due > now || !WindowMatches(filter, t.hwnd))
            continue;
        if (!best || t.due < best->due)
            best = &t;
    }
    return best;
}

// Key state advances when a message is removed from the queue, so a handler sees the keys as they
// were at that message and not as later input left them.
void UpdateSyncKeys(const MSG& m) {
    WindowSystem& ws = WS();
    auto set = [&](int vk, bool down) {
        if (vk <= 0 || vk > 255)
            return;
        if (down) {
            // The low bit is a toggle that flips only on the change from up to down, so
            // auto-repeat leaves it alone. From 0x00, a press gives 0x81, a repeat 0x81, the
            // release 0x01 and the next press 0x80.
            if (!(ws.syncKeys[vk] & 0x80))
                ws.syncKeys[vk] ^= 0x01;
            ws.syncKeys[vk] |= 0x80;
        } else {
            ws.syncKeys[vk] &= static_cast<uint8_t>(~0x80);
        }
    };
    switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: set(static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: set(static_cast<int>(m.wParam & 0xFF), false); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
    default: break;
    }
}

// A key from the keyboard addressed to the window with the focus now, else to the active
// window as a system key (nothing changes while neither is there).
void AddressKeyToFocus(MSG& m) {
    const auto* key = dynamic_cast<const KeyPayload*>(m.payload.get());
    if (!key || !key->toFocus)
        return;
    WindowSystem& ws = WS();
    HWND target = FindWin(ws.focus) ? ws.focus : nullptr;
    bool sys = key->sysKey;
    if (!target) {
        target = FindWin(ws.active) ? ws.active : nullptr;
        sys = true;
        if (!target)
            return;
    }
    // Both variants are checked because an earlier scan may already have rewritten this entry, and
    // the choice is made again for the present focus.
    const bool down = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
}

bool IsKeyToFocus(const MSG& m) {
    const auto* key = dynamic_cast<const KeyPayload*>(m.payload.get());
    return key && key->toFocus;
}

// Takes the next message by the retrieval order; false when there is none.
bool TakeMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    // Events are polled before the scan, so whatever this adds to the queue can be taken in the
    // same call.
    plat::CurrentHost().PollEvents();
    WindowSystem& ws = WS();
    for (auto it = ws.queue.begin(); it != ws.queue.end(); ++it) {
        // Must come before the filters, since it can change both the window and the message number
        // they test.
        AddressKeyToFocus(*it);
        if (!WindowMatches(filter, it->hwnd) || !RangeMatches(it->message, min, max))
            continue;
        *out = *it;
        if (remove) {
            // The erase invalidates the iterator, so from here on only the copy in out is used,
            // and the function returns without resuming the loop.
            ws.queue.erase(it);
            UpdateSyncKeys(*out);
            ws.lastRetrieved = *out;
            // The record kept for GetMessageTime and GetMessagePos needs no payload; holding it
            // would keep the data alive until the next retrieval.
            ws.lastRetrieved.payload.reset();
            // What the program drew for the input before reaches the screen before it acts on
            // the next: a drag whose frames take longer than the gaps between pointer moves
            // never empties the queue, and the screen would not follow until the mouse stops.
            if (QueueBitOf(out->message) != QS_POSTMESSAGE) {
                PresentDirty();
                plat::LogFrameEvent(plat::FrameEvent::Input);
            }
        }
        return true;
    }
    // Quit is a flag and not a queue entry, so it surfaces once no queued message matches. It
    // disregards the window filter and the range, and a peek without removal leaves it set.
    if (ws.quitPosted) {
        *out = MSG();
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(ws.quitCode);
        out->time = MessageTime();
        out->pt = ws.cursorPos;
        if (remove)
            ws.quitPosted = false;
        return true;
    }
    if (RangeMatches(WM_PAINT, min, max)) {
        // WM_PAINT is made up on demand from window state. Taking it does not clear the update
        // region, so the same window is reported again until BeginPaint or a validation clears its
        // request.
        if (HWND h = FindPaintWindow(filter)) {
            *out = MSG();
            out->hwnd = h;
            out->message = WM_PAINT;
            out->time = MessageTime();
            out->pt = ws.cursorPos;
            if (remove)
                ws.lastRetrieved = *out;
            return true;
        }
    }
    if (RangeMatches(WM_TIMER, min, max)) {
        const uint64_t now = plat::NowMs();
        if (Timer* t = FindDueTimer(filter, now)) {
            *out = MSG();
            out->hwnd = t->hwnd;
            out->message = WM_TIMER;
            out->wParam = t->id;
            out->lParam = reinterpret_cast<LPARAM>(t->proc);
            out->time = static_cast<DWORD>(now);
            out->pt = ws.cursorPos;
            if (remove) {
                // The next due time counts from now, so missed periods collapse into one message:
                // period 10, due at 100 and taken at 135, gives 145. Without removal the timer
                // simply stays due.
                t->due = now + t->period;
                ws.lastRetrieved = *out;
                // A timer's work (the recovery snapshot of the document written, heap given
                // back, finished meshes handed over) does not keep what was drawn before it
                // from the screen either: with no input waiting, nothing else would hand it over.
                PresentDirty();
            }
            return true;
        }
    }
    return false;
}

// With no timers the result is the largest 64-bit value, which as a deadline is never reached.
uint64_t NextTimerDue() {
    uint64_t due = std::numeric_limits<uint64_t>::max();
    for (const Timer& t : WS().timers)
        due = std::min(due, t.due);
    return due;
}

// Recomputed from the queue, the quit flag, the paint requests and the timers on each call, so
// there is no running status to keep in step with them.
UINT CurrentQueueBits() {
    WindowSystem& ws = WS();
    UINT bits = 0;
    for (const MSG& m : ws.queue)
        bits |= QueueBitOf(m.message);
    if (ws.quitPosted)
        bits |= QS_POSTMESSAGE;
    if (FindPaintWindow(nullptr))
        bits |= QS_PAINT;
    const uint64_t now = plat::NowMs();
    for (const Timer& t : ws.timers)
        if (t.due <= now) {
            bits |= QS_TIMER;
            break;
        }
    if (bits & QS_POSTMESSAGE)
        bits |= QS_ALLPOSTMESSAGE;
    return bits;
}

}  // namespace

// Milliseconds cut to 32 bits, so the value wraps after about 49.7 days; compare times by unsigned
// difference.
DWORD MessageTime() { return static_cast<DWORD>(plat::NowMs()); }

void PostInternal(MSG msg) { WS().queue.push_back(std::move(msg)); }

// Removes one window's queued messages and timers. Keys that follow the focus stay, because the
// next scan gives them a new target.
void ForgetWindowMessages(HWND hwnd) {
    WindowSystem& ws = WS();
    ws.queue.erase(std::remove_if(ws.queue.begin(), ws.queue.end(),
                                  [&](const MSG& m) { return m.hwnd == hwnd && !IsKeyToFocus(m); }),
                   ws.queue.end());
    ws.timers.erase(std::remove_if(ws.timers.begin(), ws.timers.end(),
                                   [&](const Timer& t) { return t.hwnd == hwnd; }),
                    ws.timers.end());
}

}  // namespace detail

using namespace detail;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWin(hwnd);
    if (!w || !w->proc)
        return 0;
    // Copied out first, since the procedure may destroy its own window and w must not be touched
    // after the call.
    WNDPROC proc = w->proc;
    // A plain send carries no payload, so the outer message's payload is hidden for the length of
    // the call.
    PayloadScope scope(nullptr);
    return proc(hwnd, msg, wParam, lParam);
}

// The receiver gets the data through CurrentMessagePayload, with lParam zero. Taking the pointer
// by value keeps the payload alive until the procedure returns.
LRESULT SendMessageOwned(HWND hwnd, UINT msg, WPARAM wParam,
                         std::shared_ptr<const MessagePayload> payload) {
    Window* w = FindWin(hwnd);
    if (!w || !w->proc)
        return 0;
    WNDPROC proc = w->proc;
    PayloadScope scope(payload.get());
    return proc(hwnd, msg, wParam, 0);
}

// A null window is allowed and queues a message without a target; a window that does not exist is
// refused.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !FindWin(hwnd))
        return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = MessageTime();
    m.pt = WS().cursorPos;
    PostInternal(std::move(m));
    return TRUE;
}

BOOL PostMessageOwned(HWND hwnd, UINT msg, WPARAM wParam,
                      std::shared_ptr<const MessagePayload> payload) {
    if (hwnd && !FindWin(hwnd))
        return FALSE;
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.time = MessageTime();
    m.pt = WS().cursorPos;
    // The queue entry shares ownership, so the payload survives after the sender lets go of it.
    m.payload = std::move(payload);
    PostInternal(std::move(m));
    return TRUE;
}

// Valid only while the procedure handling that message runs; null during a plain SendMessageA.
const MessagePayload* CurrentMessagePayload() { return WS().currentPayload; }

// Repeated calls before the quit is taken produce a single WM_QUIT with the last exit code.
void PostQuitMessage(int exitCode) {
    WS().quitPosted = true;
    WS().quitCode = exitCode;
}

// Answers 0 for WM_QUIT, 1 for any other message and -1 for a null msg or a filter window that
// does not exist, so callers must tell -1 from success.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return -1;
    if (hwnd && hwnd != kThreadOnly && !FindWin(hwnd))
        return -1;
    plat::LoopScope scope("GetMessage");
    plat::Host& host = plat::CurrentHost();
    while (true) {
        if (TakeMessage(msg, hwnd, filterMin, filterMax, true)) {
            host.MessageTaken();
            return msg->message == WM_QUIT ? 0 : 1;
        }
        // Checked again on each round, because the filter window can disappear during polling or
        // waiting, and then nothing could ever match it.
        if (hwnd && hwnd != kThreadOnly && !FindWin(hwnd))
            return -1;
        // Drawing is handed over before sleeping; otherwise it would stay unseen until some later
        // message.
        PresentDirty();
        plat::CurrentHost().WaitForEvents(NextTimerDue());
    }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg)
        return FALSE;
    if (hwnd && hwnd != kThreadOnly && !FindWin(hwnd))
        return FALSE;
    if (TakeMessage(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
        plat::CurrentHost().MessageTaken();
        return TRUE;
    }
    PresentDirty();
    plat::CurrentHost().EmptyPeek();
    return FALSE;
}

// Looks without removing, so the message that ends the wait is still there for the next retrieval.
BOOL WaitMessage() {
    plat::LoopScope scope("WaitMessage");
    MSG m;
    while (!TakeMessage(&m, nullptr, 0, 0, false)) {
        PresentDirty();
        plat::CurrentHost().WaitForEvents(NextTimerDue());
    }
    return TRUE;
}

namespace {
// Each branch checks the bytes left, so a cut-off sequence never reads past the end, and at least
// one byte is consumed per round. Bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
void AppendUtf8CodePoints(const std::string& s, std::vector<uint32_t>& out) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t n = 1;
        const size_t left = s.size() - i;
        if (c >= 0xF0 && left >= 4) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) |
                 (s[i + 3] & 0x3Fu);
            n = 4;
        } else if (c >= 0xE0 && left >= 3) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && left >= 2) {
            cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            n = 2;
        }
        out.push_back(cp);
        i += n;
    }
}
}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const auto* key = dynamic_cast<const KeyPayload*>(msg->payload.get());
    const int vk = static_cast<int>(msg->wParam & 0xFF);
    // The modifiers recorded with the key are preferred; GetKeyState serves only messages without
    // a key payload.
    const bool ctrl = key ? key->ctrl : (GetKeyState(VK_CONTROL) < 0);
    const bool alt = key ? key->alt : (GetKeyState(VK_MENU) < 0);
    std::vector<uint32_t> chars;
    // Ctrl+letter gives a control code: C is 67 - 65 + 1 = 3. Ctrl and Alt together match neither
    // this branch nor the next, so characters typed with AltGr can come from the key's text.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z') {
        chars.push_back(static_cast<uint32_t>(vk - 'A' + 1));
    } else if (alt && !ctrl && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        // Alt+letter types the letter as a system character (menu mnemonics).
        const bool shift = key ? key->shift : (GetKeyState(VK_SHIFT) < 0);
        chars.push_back(static_cast<uint32_t>((vk <= '9' || shift) ? vk : vk - 'A' + 'a'));
    } else if (vk == VK_ESCAPE) {
        chars.push_back(27);
    } else if (vk == VK_RETURN) {
        chars.push_back(13);
    } else if (vk == VK_TAB) {
        chars.push_back(9);
    } else if (vk == VK_BACK) {
        chars.push_back(8);
    } else if (key && !key->text.empty()) {
        AppendUtf8CodePoints(key->text, chars);
    } else if (vk == VK_SPACE) {
        chars.push_back(' ');
    }
    if (chars.empty())
        return FALSE;
    const UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    WindowSystem& ws = WS();
    // Characters go to the front, in order, so they follow their key press at once.
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
        MSG m;
        m.hwnd = msg->hwnd;
        m.message = charMsg;
        m.wParam = *it;
        m.lParam = msg->lParam;
        m.time = msg->time;
        m.pt = msg->pt;
        ws.queue.push_front(std::move(m));
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER) {
        // The callback is looked up among the live timers and not taken from lParam, so a timer
        // killed in the meantime has no callback run. A timer without one falls through to the
        // window procedure.
        for (const Timer& t : WS().timers) {
            if (t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc) {
                TIMERPROC proc = t.proc;
                proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
                // Leaves at once, because the callback may have set or killed timers and
                // invalidated the loop.
                return 0;
            }
        }
        if (!msg->hwnd)
            return 0;
    }
    Window* w = FindWin(msg->hwnd);
    if (!w || !w->proc)
        return 0;
    WNDPROC proc = w->proc;
    PayloadScope scope(msg->payload.get());
    return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Leaves the current payload as it is, so a procedure that passes a message on to another one lets
// it read the same payload.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// The high word holds what is waiting now, the low word what was absent at the previous call. A
// paint request pending over two calls shows in both words first, then only in the high one.
DWORD GetQueueStatus(UINT flags) {
    plat::CurrentHost().PollEvents();
    WindowSystem& ws = WS();
    const UINT current = CurrentQueueBits();
    const UINT fresh = current & ~ws.queueBitsSeen;
    ws.queueBitsSeen = current;
    return ((current & flags) << 16) | (fresh & flags);
}

// Refers to the last message removed from the queue; peeking without removal does not change it.
DWORD GetMessageTime() { return WS().lastRetrieved.time; }

DWORD GetMessagePos() {
    const POINT p = WS().lastRetrieved.pt;
    return static_cast<DWORD>(MAKELPARAM(p.x, p.y));
}

DWORD GetTickCount() { return static_cast<DWORD>(plat::NowMs()); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    WindowSystem& ws = WS();
    if (hwnd && !FindWin(hwnd))
        return 0;
    // Shorter periods are raised to 10 ms, so a request for 0 cannot keep a timer permanently due.
    const UINT period = std::max<UINT>(elapseMs, 10);
    const uint64_t due = plat::NowMs() + period;
    if (hwnd) {
        for (Timer& t : ws.timers) {
            // Setting an existing window timer again replaces its period and callback and restarts
            // the countdown.
            if (t.hwnd == hwnd && t.id == id) {
                t.period = period;
                t.proc = proc;
                t.due = due;
                // Zero would read as failure, so a timer with id 0 answers 1 while keeping 0 as
                // its stored id.
                return id ? id : 1;
            }
        }
        ws.timers.push_back(Timer{hwnd, id, period, proc, due});
        return id ? id : 1;
    }
    // Thread timer: an existing id is replaced, otherwise a new id is given.
    for (Timer& t : ws.timers) {
        if (!t.hwnd && id && t.id == id) {
            t.period = period;
            t.proc = proc;
            t.due = due;
            return id;
        }
    }
    // The caller's id is not kept for a new thread timer; only the returned one works with
    // KillTimer.
    const UINT_PTR newId = 0x7F00 + ws.nextThreadTimerId++;
    ws.timers.push_back(Timer{nullptr, newId, period, proc, due});
    return newId;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    WindowSystem& ws = WS();
    auto it = std::find_if(ws.timers.begin(), ws.timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == ws.timers.end())
        return FALSE;
    ws.timers.erase(it);
    // A WM_TIMER already taken but not yet dispatched finds no timer and calls nothing.
    return TRUE;
}

}  // namespace w32
