// Window classes, windows and their data: creation and destruction, window data slots,
// properties, text, position, visibility and z-order, and the window surfaces.
#include "platform/plat/host.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <strings.h>

namespace w32 {
namespace detail {

namespace {
// Class names match without regard to case, so the class table is keyed and searched by this form.
// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative char values, such as bytes above 127.
std::string Lower(const char* s) {
    std::string out = s ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Built on first use and never deleted, so the state stays valid for code that still runs while
// static objects are being destroyed.
WindowSystem& WS() {
    static WindowSystem* ws = new WindowSystem();
    return *ws;
}

// Null means the handle names no live window. Sending a message runs a window procedure that may
// destroy the window, so code that goes on using a Window pointer after a send looks the handle up
// again first.
Window* FindWin(HWND hwnd) { return WS().windows.Get(hwnd); }

// Width of the non-client border on each side, worked out from styles and the menu alone. Example:
// WS_CAPTION with WS_THICKFRAME and no menu gives a frame of 4 and a top of 4 + 19 = 23; adding
// WS_EX_CLIENTEDGE makes them 6 and 25.
RECT NonClientInsets(const Window& w) {
    RECT in;
    int frame = 0;
    // The frame styles do not add up: the first match wins. WS_CAPTION contains the WS_DLGFRAME
    // bit, so a captioned window without a sizing frame gets 3.
    if (w.style & WS_THICKFRAME)
        frame = 4;
    else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        frame = 3;
    else if (w.style & WS_BORDER)
        frame = 1;
    if (w.exStyle & WS_EX_CLIENTEDGE)
        frame += 2;
    else if (w.exStyle & WS_EX_STATICEDGE)
        frame += 1;
    in.left = in.top = in.right = in.bottom = frame;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The comparison needs both, since
    // either one alone is a plain border and not a title bar.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        in.top += (w.exStyle & WS_EX_TOOLWINDOW) ? 15 : 19;
    if (w.menu && !(w.style & WS_CHILD))
        in.top += 19;
    if (w.style & WS_VSCROLL)
        in.right += kScrollBarSize;
    if (w.style & WS_HSCROLL)
        in.bottom += kScrollBarSize;
    return in;
}

// Client area relative to the window's own top left corner. The result never has a negative size:
// a window 10 wide with insets of 4 left and 20 right gets left = 4 and right = max(4, -10) = 4,
// an empty area.
RECT ClientRectInWindow(const Window& w) {
    const RECT in = w.ncCustom ? w.ncInsets : NonClientInsets(w);
    const int width = w.rect.right - w.rect.left;
    const int height = w.rect.bottom - w.rect.top;
    RECT r;
    r.left = std::min(in.left, width);
    r.top = std::min(in.top, height);
    r.right = std::max(r.left, width - in.right);
    r.bottom = std::max(r.top, height - in.bottom);
    return r;
}

// Asks the window procedure for the client area and keeps its answer only where it differs from
// what the styles give. As long as ncCustom is false, later style changes alter the insets by
// themselves; once it is true, the stored insets hold until the next call here.
void RecalcNonClient(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    // Cleared before the message, so anything that measures the window while the procedure runs
    // gets the insets of the styles and not the previous custom ones.
    w->ncCustom = false;
    RECT r = w->rect;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if ((w = FindWin(hwnd)) == nullptr)
        return;
    const RECT def = NonClientInsets(*w);
    // Turns the answered rectangle into four insets. A procedure that leaves the rectangle as it
    // was yields all zeros, meaning the client area fills the window; for a framed window that
    // differs from the style's insets and becomes custom.
    const RECT in{r.left - w->rect.left, r.top - w->rect.top, w->rect.right - r.right,
                  w->rect.bottom - r.bottom};
    if (in.left != def.left || in.top != def.top || in.right != def.right ||
        in.bottom != def.bottom) {
        w->ncCustom = true;
        // A procedure may answer with a rectangle larger than the window. Negative insets are
        // raised to zero so that the client area stays within the window.
        w->ncInsets = RECT{std::max<LONG>(0, in.left), std::max<LONG>(0, in.top),
                           std::max<LONG>(0, in.right), std::max<LONG>(0, in.bottom)};
    }
}

bool HasStandardCaption(const Window& w) {
    return (w.style & WS_CAPTION) == WS_CAPTION && !w.ncCustom;
}

bool HasStandardNonClient(const Window& w) {
    return !w.ncCustom &&
           ((w.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) ||
            (w.exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)));
}

// Does nothing for a hidden window or one with no frame. The value 1 in WM_NCPAINT asks for the
// whole frame instead of a region. MarkDirty looks the handle up anew, so it does not matter if
// the procedure destroyed the window.
void PaintNonClient(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (w && (w->ncCustom || HasStandardNonClient(*w)) && (w->style & WS_VISIBLE)) {
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        MarkDirty(hwnd);
    }
}

// A child's rect is relative to its parent's client area, a top-level window's to the screen. This
// function and ClientOriginOnScreen call each other up the parent chain. Example: a parent at
// (100, 50) with insets of 4 and 23 has its client origin at (104, 73), so a child at (10, 10)
// lies at (114, 83).
POINT WindowOriginOnScreen(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    if (w.parent) {
        if (const Window* parent = FindWin(w.parent)) {
            const POINT o = ClientOriginOnScreen(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

POINT ClientOriginOnScreen(const Window& w) {
    POINT p = WindowOriginOnScreen(w);
    const RECT c = ClientRectInWindow(w);
    p.x += c.left;
    p.y += c.top;
    return p;
}

// True only if the window and each of its ancestors carry WS_VISIBLE. A parent handle that no
// longer resolves ends the walk and counts as hidden.
bool IsVisibleChain(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE))
            return false;
        if (!cur->parent)
            return true;
        cur = FindWin(cur->parent);
    }
    return false;
}

// Follows parents, not owners. Null comes back only if the handle itself is no window; with a
// broken chain the last window that could be found is the answer.
HWND RootOf(HWND hwnd) {
    Window* w = FindWin(hwnd);
    while (w && w->parent) {
        Window* p = FindWin(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->self : nullptr;
}

// The area of a group box through which its parent shows, in the box's own window coordinates, or
// an empty rectangle for other windows. A box of 100 by 50 gives x 2, y 14, width 96 and height
// 34.
QRect SeeThroughPart(const Window& w) {
    if (!w.parent || !w.cls || strcasecmp(w.cls->name.c_str(), WC_BUTTON) != 0 ||
        (w.style & BS_TYPEMASK) != BS_GROUPBOX)
        return QRect();
    // Inside the frame, below the caption's band (the frame's lines are two pixels).
    constexpr int kFrame = 2, kCaptionBand = 14;
    const int width = static_cast<int>(w.rect.right - w.rect.left);
    const int height = static_cast<int>(w.rect.bottom - w.rect.top);
    const QRect inside(kFrame, kCaptionBand, width - 2 * kFrame, height - kCaptionBand - kFrame);
    return inside.isValid() ? inside : QRect();
}

// The bounding rectangle, in window coordinates, of what visible children leave uncovered; it sets
// the size of the window's surface. Being a bounding box, it shrinks only when children cover a
// full edge. In a frameless 200 by 100 window, a child over the upper 60 rows leaves (0, 60, 200,
// 40), while a small child in the middle changes nothing.
QRect ShownPartOf(const Window& w) {
    const int width = std::max(0, static_cast<int>(w.rect.right - w.rect.left));
    const int height = std::max(0, static_cast<int>(w.rect.bottom - w.rect.top));
    if (width == 0 || height == 0)
        return QRect();
    const QRect whole(0, 0, width, height);
    const RECT c = ClientRectInWindow(w);
    const QRect client(c.left, c.top, c.right - c.left, c.bottom - c.top);
    QRegion shown(whole);
    bool covered = false;
    for (HWND h : w.children) {
        const Window* cw = FindWin(h);
        if (!cw || !(cw->style & WS_VISIBLE))
            continue;
        // As the composition lays children over their parent: within its client area.
        const QRect r =
            QRect(c.left + cw->rect.left, c.top + cw->rect.top,
                  std::max<int>(0, cw->rect.right - cw->rect.left),
                  std::max<int>(0, cw->rect.bottom - cw->rect.top)) &
            client;
        if (r.isEmpty())
            continue;
        shown -= r;
        covered = true;
        // A group box hides only its frame and caption from the parent. The inside is added back,
        // so the parent keeps pixels to show there.
        if (const QRect inside = SeeThroughPart(*cw); !inside.isEmpty())
            shown += inside.translated(c.left + cw->rect.left, c.top + cw->rect.top) & client;
    }
    return covered ? shown.boundingRect() : whole;
}

// The surface may hold just a part of the window; surfaceAt is where its first pixel lies in
// window coordinates. A missing surface gives an empty rectangle.
QRect SurfaceRect(const Window& w) {
    return w.surface.isNull() ? QRect() : QRect(w.surfaceAt, w.surface.size());
}

// Makes the surface match what ShownPartOf needs now, keeps the pixels that both the old and new
// areas hold, and queues the newly shown part for painting. It has to be called again whenever the
// window's size, its frame or the place or visibility of its children changes.
void EnsureSurface(Window& w) {
    const QRect need = ShownPartOf(w);
    const QRect have = SurfaceRect(w);
    if (need == have || (need.isEmpty() && have.isEmpty()))
        return;
    // Read before surfaceMade is set below. The flag stays set when the surface is dropped, so a
    // window that was wholly covered and shows again is repainted, while one getting its first
    // surface is not.
    const bool painted = w.surfaceMade;
    if (need.isEmpty()) {
        w.surface = QImage();
        w.surfaceAt = QPoint();
    } else {
        QImage fresh(need.size(), QImage::Format_RGB32);
        // Opaque white fills whatever the copy below does not reach.
        fresh.fill(0xFFFFFFFFu);
        const QRect keep = need & have;
        if (!keep.isEmpty()) {
            // Format_RGB32 takes four bytes a pixel. Both images are addressed relative to their
            // own top left corner, so each row and column of the shared area is shifted by a
            // different origin for source and target.
            const size_t bytes = static_cast<size_t>(keep.width()) * 4;
            for (int y = keep.top(); y <= keep.bottom(); ++y)
                std::memcpy(fresh.scanLine(y - need.top()) +
                                static_cast<size_t>(keep.left() - need.left()) * 4,
                            w.surface.constScanLine(y - have.top()) +
                                static_cast<size_t>(keep.left() - have.left()) * 4,
                            bytes);
        }
        w.surface = std::move(fresh);
        w.surfaceAt = need.topLeft();
        w.surfaceMade = true;
    }
    // What shows again of a window that had its picture is painted again, as an uncovered
    // part of a window is; what was never drawn is asked for by whoever made the window.
    if (!painted || w.destroying || need.isEmpty())
        return;
    const RECT c = ClientRectInWindow(w);
    // Only the part that was not in the old surface needs painting, and only within the client
    // area. The update region is in client coordinates, hence the shift: with a top inset of 23, a
    // strip that starts at window row 60 is recorded from row 37.
    const QRegion again = ((QRegion(need) - QRegion(have)) &
                           QRect(c.left, c.top, c.right - c.left, c.bottom - c.top))
                              .translated(-c.left, -c.top);
    if (!again.isEmpty()) {
        w.update |= again;
        w.erasePending = true;
    }
}

void EnsureSurfaceOf(HWND hwnd) {
    if (Window* w = FindWin(hwnd); w && !w->destroying)
        EnsureSurface(*w);
}

namespace {
// Per top-level window, the part of its picture that changed since it was last presented,
// in the top-level window's coordinates.
std::map<uintptr_t, QRegion>& DirtyMap() {
    // The keys are handle values and not pointers, so an entry may outlast its window;
    // TakeDirtyRegions drops such entries.
    static std::map<uintptr_t, QRegion>* dirty = new std::map<uintptr_t, QRegion>();
    return *dirty;
}
}  // namespace

void MarkDirty(HWND hwnd) {
    if (Window* w = FindWin(hwnd))
        MarkDirtyRect(hwnd, QRect(0, 0, std::max<int>(0, w->rect.right - w->rect.left),
                                  std::max<int>(0, w->rect.bottom - w->rect.top)));
}

// Records a change, given in window coordinates, under the top-level window that shows it. At each
// step up the rectangle is moved into the parent's coordinates and cut to the parent's client
// area. Example: (0, 0, 20, 20) in a child at (10, 10), whose parent has insets of 4 and 23,
// becomes (14, 33, 20, 20).
void MarkDirtyRect(HWND hwnd, const QRect& inWindow) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    QRect r = inWindow;
    while (w->parent) {
        // If the chain of parents is broken, there is no top-level window to record the change
        // under, and it is dropped.
        Window* p = FindWin(w->parent);
        if (!p)
            return;
        // A child shows only within its parent's client area.
        const RECT c = ClientRectInWindow(*p);
        r = r.translated(c.left + w->rect.left, c.top + w->rect.top) &
            QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
        w = p;
    }
    r &= QRect(0, 0, std::max<int>(0, w->rect.right - w->rect.left),
               std::max<int>(0, w->rect.bottom - w->rect.top));
    // The entry stays even when nothing of the window is left to show: its title and the
    // host still hear of the change.
    QRegion& region = DirtyMap()[reinterpret_cast<uintptr_t>(w->self)];
    if (!r.isEmpty())
        region += r;
}

// Hands over what has gathered and empties the map, so each change is reported once. A window may
// come with an empty region, which still means that something about it changed.
std::vector<DirtyTopLevel> TakeDirtyRegions() {
    std::vector<DirtyTopLevel> out;
    for (auto& [v, region] : DirtyMap())
        if (FindWin(reinterpret_cast<HWND>(v)))
            out.push_back(DirtyTopLevel{reinterpret_cast<HWND>(v), std::move(region)});
    DirtyMap().clear();
    return out;
}

namespace {

// The list that holds the window, front-most first. The reference points into the parent's Window
// or into the shared state, so it must not be kept past the parent's destruction. The choice
// depends on w.parent: take the window out before changing that field and put it back afterwards.
std::vector<HWND>& SiblingList(Window& w) {
    if (w.parent)
        if (Window* p = FindWin(w.parent))
            return p->children;
    return WS().topLevels;
}

void RemoveFromList(std::vector<HWND>& list, HWND hwnd) {
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Puts the window into its sibling list: at the front (HWND_TOP), at the back (HWND_BOTTOM) or
// after `after`. Top-most top-level windows stay in front of the others.
void PlaceInZOrder(Window& w, HWND after) {
    std::vector<HWND>& list = SiblingList(w);
    // Taking the window out first lets this serve both new and already placed windows, and keeps
    // each handle in the list once.
    RemoveFromList(list, w.self);
    if (after == HWND_BOTTOM) {
        list.push_back(w.self);
        return;
    }
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        size_t pos = 0;
        // A window that is not top-most goes in behind the leading top-most ones. With the list
        // T1, T2, A, B, where the T windows are top-most, raising B gives T1, T2, B, A. Children
        // skip this and go straight to the front.
        if (!w.parent && !(w.exStyle & WS_EX_TOPMOST)) {
            while (pos < list.size()) {
                Window* o = FindWin(list[pos]);
                if (!o || !(o->exStyle & WS_EX_TOPMOST))
                    break;
                ++pos;
            }
        }
        list.insert(list.begin() + static_cast<long>(pos), w.self);
        return;
    }
    auto it = std::find(list.begin(), list.end(), after);
    // An `after` that is not among the siblings puts the window in front. That includes the window
    // itself, which was removed above.
    if (it == list.end())
        list.insert(list.begin(), w.self);
    else
        list.insert(it + 1, w.self);
}

}  // namespace

// Brings a top-level window to the front, followed by the windows it owns (which stay in
// front of their owner).
void BringTopLevelForward(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w || w->parent)
        return;
    PlaceInZOrder(*w, HWND_TOP);
    // The handles are gathered first because each call below reorders topLevels, which would upset
    // a loop running over it.
    std::vector<HWND> owned;
    for (HWND h : WS().topLevels)
        if (Window* o = FindWin(h); o && o->owner == hwnd)
            owned.push_back(h);
    // Raised from back to front so the owned windows keep their order among themselves: for P in
    // front of Q, Q is raised first and then P, which gives P, Q, owner.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        BringTopLevelForward(*it);
}

namespace {

void InvalidateWhole(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Tells each ancestor in turn about the creation or destruction of a child. The climb ends at a
// top-level window or at one with WS_EX_NOPARENTNOTIFY, and each step looks the handle up again
// because a parent's procedure may have destroyed it. The messages all name the window where it
// began, not the one in between.
void NotifyParents(HWND hwnd, UINT event) {
    Window* w = FindWin(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    const WPARAM wp = MAKEWPARAM(static_cast<int>(event), static_cast<int>(w->id));
    HWND cur = hwnd;
    while (true) {
        Window* c = FindWin(cur);
        if (!c || !c->parent || (c->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
        HWND parent = c->parent;
        SendMessageA(parent, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(hwnd));
        cur = parent;
    }
}

// Lists a window before its children, so walking the result backwards reaches each child before
// its parent. DestroyWindow relies on this when it removes them.
void CollectTree(HWND hwnd, std::vector<HWND>& out) {
    out.push_back(hwnd);
    if (Window* w = FindWin(hwnd)) {
        const std::vector<HWND> kids = w->children;
        for (HWND c : kids)
            CollectTree(c, out);
    }
}

// WM_DESTROY reaches a parent before its children, so the parent's procedure can still use them.
// The child list is read after the send and copied, because the procedures may add or remove
// children.
void SendDestroyTree(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    w = FindWin(hwnd);
    if (!w)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        // Covers children that were created while WM_DESTROY was handled, after DestroyWindow had
        // marked the tree.
        if (Window* cw = FindWin(c))
            cw->destroying = true;
        SendDestroyTree(c);
    }
}

// The reverse order of WM_DESTROY: children get WM_NCDESTROY first, so this message reaches a
// window after its descendants have had theirs.
void SendNcDestroyTree(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        SendNcDestroyTree(c);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
}

// Changes the flag and what depends on it, but sends no message; callers send WM_SHOWWINDOW
// themselves where it is due.
void SetVisibleFlag(Window& w, bool visible) {
    if (visible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
    if (!w.parent && w.hostSurface)
        plat::CurrentHost().SurfaceShown(w.self, visible);
    // The flag must already be changed here, because ShownPartOf counts visible children only.
    // Hiding a child can make the parent's surface grow, and showing one can make it shrink.
    if (w.parent)
        EnsureSurfaceOf(w.parent);
    MarkDirty(w.self);
}

// The host learns of a top-level window when it is first shown, not when it is created. Children
// get no host surface, and a second call does nothing.
void EnsureHostSurface(Window& w) {
    if (w.parent || w.hostSurface)
        return;
    w.hostSurface = true;
    plat::CurrentHost().SurfaceCreated(w.self, w.rect);
}

}  // namespace

void ResetWindowSystem() {
    WindowSystem& ws = WS();
    // Destroy every window without messages: their procedures may belong to a finished test.
    for (HWND h : ws.windows.Handles()) {
        Window* w = FindWin(h);
        if (w && !w->parent && w->hostSurface)
            plat::CurrentHost().SurfaceDestroyed(h);
        ReleaseWindowDCs(h);
    }
    ws.windows.Clear();
    ws.classes.clear();
    ws.topLevels.clear();
    ws.queue.clear();
    ws.timers.clear();
    ws.nextThreadTimerId = 1;
    ws.quitPosted = false;
    ws.quitCode = 0;
    ws.queueBitsSeen = 0;
    ws.currentPayload = nullptr;
    ws.lastRetrieved = MSG();
    ws.focus = ws.active = ws.capture = nullptr;
    ws.appActive = false;
    ws.asyncKeys.fill(0);
    ws.syncKeys.fill(0);
    ws.cursorPos = POINT();
    ws.buttonsSwapped = false;
    ws.doubleClickTime = 500;
    ws.lastDownValid = false;
    ws.lastDownWindow = nullptr;
    ws.cursor = nullptr;
    ws.cursorShowCount = 0;
    ws.beeps = 0;
    ws.cascadeIndex = 0;
    DirtyMap().clear();
    ResetMenus();
    ResetGdi();
}

}  // namespace detail

using namespace detail;

void ResetWindowSystem() { detail::ResetWindowSystem(); }

HINSTANCE GetModuleHandleA(const char* name) {
    // Only null, meaning the running program, has a module handle here, and it is a fixed non-null
    // value. A named module gives null.
    return name ? nullptr : reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});
}

// ---- classes --------------------------------------------------------------------------------

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !wc->lpfnWndProc)
        return 0;
    if (wc->cbClsExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra < 0 || wc->cbWndExtra > 4096)
        return 0;
    // The key is lower case while the class keeps its name as given. Registering "Panel" and then
    // "PANEL" therefore fails the second time, and GetClassNameA still reports "Panel".
    const std::string key = Lower(wc->lpszClassName);
    WindowSystem& ws = WS();
    if (ws.classes.count(key))
        return 0;
    // Windows share ownership of this object, so a change made through SetClassLongPtrA is seen by
    // every window of the class.
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->cbClsExtra = wc->cbClsExtra;
    cls->cbWndExtra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
        cls->menuName = wc->lpszMenuName;
    ws.classes[key] = cls;
    static ATOM nextAtom = 0xC000;
    // Stops at the highest value instead of wrapping round to 0, which callers would read as a
    // failed registration.
    return nextAtom == 0xFFFF ? nextAtom : nextAtom++;
}

BOOL UnregisterClassA(const char* className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className))
        return FALSE;
    auto it = WS().classes.find(Lower(className));
    // A class with live windows cannot be removed. CreateWindowExA and DestroyWindow keep the
    // count.
    if (it == WS().classes.end() || it->second->windows > 0)
        return FALSE;
    WS().classes.erase(it);
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, const char* className, WNDCLASSA* out) {
    if (!className || IS_INTRESOURCE(className) || !out)
        return FALSE;
    auto it = WS().classes.find(Lower(className));
    // The system classes are registered on the first failed lookup, so asking for one works before
    // any window of that kind has been created.
    if (it == WS().classes.end()) {
        EnsureSystemClasses();
        it = WS().classes.find(Lower(className));
    }
    if (it == WS().classes.end())
        return FALSE;
    const WindowClass& c = *it->second;
    out->style = c.style;
    out->lpfnWndProc = c.proc;
    out->cbClsExtra = c.cbClsExtra;
    out->cbWndExtra = c.cbWndExtra;
    out->hInstance = c.instance;
    out->hIcon = c.icon;
    out->hCursor = c.cursor;
    out->hbrBackground = c.background;
    out->lpszMenuName = nullptr;
    // Points into the class object and is not a copy for the caller, so it stays valid only as
    // long as the class does.
    out->lpszClassName = c.name.c_str();
    return TRUE;
}

int GetClassNameA(HWND hwnd, char* buffer, int size) {
    Window* w = FindWin(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    const std::string& name = w->cls->name;
    // Leaves room for the terminating zero. "Button" with a size of 5 is stored as "Butt" and 4 is
    // returned.
    const int n = std::min(static_cast<int>(name.size()), size - 1);
    std::memcpy(buffer, name.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

LONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = FindWin(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->cls;
    switch (index) {
    case GCL_STYLE: return static_cast<LONG_PTR>(c.style);
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(c.cursor);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(c.background);
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(c.proc);
    case GCLP_HICON: return reinterpret_cast<LONG_PTR>(c.icon);
    case GCL_CBWNDEXTRA: return c.cbWndExtra;
    default: break;
    }
    // Indexes from zero up are offsets into the class's extra data. Each value is kept whole under
    // its exact offset, so a value written at 0 is not seen when reading at 2. An offset not yet
    // written reads as 0.
    if (index >= 0 && index + 4 <= c.cbClsExtra) {
        auto it = c.classData.find(index);
        return it == c.classData.end() ? 0 : it->second;
    }
    return 0;
}

LONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FindWin(hwnd);
    if (!w)
        return 0;
    WindowClass& c = *w->cls;
    const LONG_PTR old = GetClassLongPtrA(hwnd, index);
    switch (index) {
    case GCL_STYLE: c.style = static_cast<UINT>(value); return old;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); return old;
    // Affects windows created from now on. Existing ones run the procedure copied into them at
    // creation, which SetWindowLongPtrA changes.
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); return old;
    default: break;
    }
    if (index >= 0 && index + 4 <= c.cbClsExtra) {
        c.classData[index] = value;
        return old;
    }
    return 0;
}

// ---- windows --------------------------------------------------------------------------------

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
    if (!className || IS_INTRESOURCE(className))
        return nullptr;
    WindowSystem& ws = WS();
    // Found by the lower case name. A miss registers the system classes and tries once more, so
    // these need no setup by the caller.
    auto it = ws.classes.find(Lower(className));
    if (it == ws.classes.end()) {
        EnsureSystemClasses();
        it = ws.classes.find(Lower(className));
    }
    if (it == ws.classes.end())
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    // A child needs a live parent. Other windows may have none, but a handle that is given must be
    // live.
    if (child && !FindWin(parent))
        return nullptr;
    if (!child && parent && !FindWin(parent))
        return nullptr;

    auto win = std::make_unique<Window>();
    win->cls = it->second;
    win->proc = it->second->proc;
    // The window starts hidden even if WS_VISIBLE was asked for. ShowWindow at the end sets the
    // flag, so it sees a real change from hidden to shown and does all the work that goes with it.
    win->style = style & ~WS_VISIBLE;
    win->exStyle = exStyle;
    win->instance = instance;
    if (child) {
        win->parent = parent;
        // For a child the menu argument carries its control id, the number GetDlgItem looks for.
        win->id = static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu));
    } else {
        // An owner is a top-level window: naming a child as parent makes the child's root the
        // owner.
        win->owner = parent ? RootOf(parent) : nullptr;
        win->menu = menu;
        win->id = static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu));
    }
    if (style & WS_MINIMIZE)
        win->style &= ~WS_MINIMIZE;

    // Position.
    if (child) {
        if (x == CW_USEDEFAULT) x = 0, y = 0;
        if (width == CW_USEDEFAULT) width = 0, height = 0;
    } else {
        const RECT work = plat::CurrentHost().WorkArea();
        const int ww = work.right - work.left;
        const int wh = work.bottom - work.top;
        if (x == CW_USEDEFAULT) {
            // Default positions step down and right by 26 pixels and start again after eight
            // windows: offsets 0, 26, 52 up to 182, then 0. CW_USEDEFAULT in x also replaces y,
            // and in width also replaces height.
            const int step = 26 * (ws.cascadeIndex++ % 8);
            x = work.left + step;
            y = work.top + step;
        }
        // Three quarters of the work area: 1920 by 1040 gives 1440 by 780.
        if (width == CW_USEDEFAULT) {
            width = ww * 3 / 4;
            height = wh * 3 / 4;
        }
    }
    width = std::max(0, width);
    height = std::max(0, height);
    win->rect = RECT{x, y, x + width, y + height};
    win->restoreRect = win->rect;

    // The handle table takes ownership just below, and this pointer still reaches the window
    // afterwards. It is used only until the first message is sent.
    Window* raw = win.get();
    HWND hwnd = ws.windows.Add(std::move(win));
    if (!hwnd)
        return nullptr;
    // Must be set before PlaceInZOrder, which puts w.self into the list.
    raw->self = hwnd;
    raw->cls->windows++;
    PlaceInZOrder(*raw, HWND_TOP);
    EnsureSurface(*raw);
    if (raw->cls->style & CS_OWNDC)
        raw->ownDC = CreateOwnDC(hwnd);

    CREATESTRUCTA cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    // The style as the caller gave it, WS_VISIBLE included, although the window itself does not
    // have that bit yet.
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Zero from WM_NCCREATE refuses the window. A procedure can also destroy the window itself and
    // return success, which is why the handle is checked again after this and the later steps.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!FindWin(hwnd))
        return nullptr;
    // Done before WM_CREATE, so a procedure that lays out its children there already measures the
    // final client area.
    RecalcNonClient(hwnd);
    if (!FindWin(hwnd))
        return nullptr;
    // Only -1 refuses creation here; other results, zero among them, let it go on.
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    const RECT c = ClientRectInWindow(*w);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if ((w = FindWin(hwnd)) == nullptr)
        return nullptr;
    // WM_MOVE reports the client area's corner and not the window's. A window at (100, 50) with
    // insets of 4 and 23 reports (104, 73).
    const POINT origin{w->rect.left + c.left, w->rect.top + c.top};
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    NotifyParents(hwnd, WM_CREATE);
    if (!FindWin(hwnd))
        return nullptr;
    if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_MAXIMIZE);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    // Showing the window sent more messages, and any of them may have destroyed it.
    return FindWin(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWin(hwnd);
    // The flag stops a second destruction from within: a procedure that calls DestroyWindow on the
    // same window while handling WM_DESTROY gets FALSE.
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    WindowSystem& ws = WS();

    // Owned windows go first.
    if (!w->parent) {
        // Collected first, since destroying a window takes it out of the list being read.
        std::vector<HWND> owned;
        for (HWND h : ws.topLevels)
            if (Window* o = FindWin(h); o && o->owner == hwnd)
                owned.push_back(h);
        for (HWND h : owned)
            DestroyWindow(h);
    }
    if ((w = FindWin(hwnd)) == nullptr)
        return TRUE;
    // Hidden while it is still a full member of the tree, so the parent's surface can grow back
    // over the area. No WM_SHOWWINDOW is sent on this path.
    if (w->style & WS_VISIBLE) {
        SetVisibleFlag(*w, false);
        OnWindowHiddenOrDestroyed(hwnd, false);
    }
    NotifyParents(hwnd, WM_DESTROY);

    // The whole tree is marked before any WM_DESTROY goes out, so a procedure cannot start a
    // separate DestroyWindow on one of the descendants.
    std::vector<HWND> tree;
    CollectTree(hwnd, tree);
    for (HWND h : tree)
        if (Window* t = FindWin(h))
            t->destroying = true;
    SendDestroyTree(hwnd);
    // Collected again after the messages, because procedures may have created or moved windows
    // meanwhile. The same is done after WM_NCDESTROY below.
    tree.clear();
    CollectTree(hwnd, tree);
    for (HWND h : tree)
        OnWindowHiddenOrDestroyed(h, true);
    SendNcDestroyTree(hwnd);

    tree.clear();
    CollectTree(hwnd, tree);
    // Must come before the records are removed, because SiblingList needs the window's own data to
    // find its list.
    if (Window* top = FindWin(hwnd)) {
        RemoveFromList(SiblingList(*top), hwnd);
        if (top->parent) {
            EnsureSurfaceOf(top->parent);
            MarkDirty(top->parent);
        }
    }
    // Backwards through the list, so children are removed before their parents. Each handle loses
    // its queued messages and device contexts before it leaves the table.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        HWND h = *it;
        Window* t = FindWin(h);
        if (!t)
            continue;
        ForgetWindowMessages(h);
        ReleaseWindowDCs(h);
        if (!t->parent && t->hostSurface)
            plat::CurrentHost().SurfaceDestroyed(h);
        t->cls->windows--;
        if (ws.lastDownWindow == h)
            ws.lastDownValid = false;
        ws.windows.Remove(h);
    }
    // Windows that named it as owner keep running without one.
    for (HWND h : ws.topLevels)
        if (Window* o = FindWin(h); o && o->owner == hwnd)
            o->owner = nullptr;
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWin(hwnd) ? TRUE : FALSE; }

// True at any depth, so a grandchild counts. A window is not its own child, and being owned does
// not make it one.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!FindWin(parent))
        return FALSE;
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = FindWin(w->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && IsVisibleChain(*w) ? TRUE : FALSE;
}

// Looks at the window's own flag only: a child of a disabled parent still reports itself as
// enabled.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// The result tells whether the window was disabled before, not whether the call worked. WM_ENABLE
// is sent only when the state really changes.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // Focus is taken away from the window and from anything inside it, but capture only from
        // the window itself. The disabled flag is set beforehand, so procedures that run because
        // of this already see the new state.
        if (WS().focus == hwnd || IsChild(hwnd, WS().focus))
            SetFocus(nullptr);
        if (WS().capture == hwnd)
            ReleaseCapture();
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && w->minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w && w->maximized ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    // A child reports its parent and a popup its owner. An overlapped window gives null even if it
    // has an owner; GetWindow with GW_OWNER tells that.
    if (w->style & WS_CHILD)
        return w->parent;
    if (w->style & WS_POPUP)
        return w->owner;
    return nullptr;
}

HWND SetParent(HWND hwnd, HWND parent) {
    Window* w = FindWin(hwnd);
    // A window cannot go under itself or one of its descendants. Such a loop would keep every walk
    // up the parent chain, RootOf for one, from ending.
    if (!w || (parent && !FindWin(parent)) || parent == hwnd || (parent && IsChild(hwnd, parent)))
        return nullptr;
    HWND old = w->parent;
    // Taken before the link changes, so the window keeps its place on the screen under the new
    // parent.
    const POINT screen = WindowOriginOnScreen(*w);
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    RemoveFromList(SiblingList(*w), hwnd);
    if (old) {
        EnsureSurfaceOf(old);
        MarkDirty(old);
    }
    if (!parent && w->parent == nullptr)
        return nullptr;
    w->parent = parent;
    if (parent) {
        w->style |= WS_CHILD;
        w->style &= ~WS_POPUP;
        Window* p = FindWin(parent);
        // Example: a window at (300, 200) on the screen, moved under a parent whose client origin
        // is (104, 73), gets its rect at (196, 127) with its size unchanged.
        const POINT o = ClientOriginOnScreen(*p);
        w->rect = RECT{screen.x - o.x, screen.y - o.y, screen.x - o.x + width, screen.y - o.y + height};
        // A child appears within its top-level window's picture, so its own host surface is given
        // up. EnsureHostSurface makes a new one if it becomes top-level again.
        if (w->hostSurface) {
            plat::CurrentHost().SurfaceDestroyed(hwnd);
            w->hostSurface = false;
        }
    } else {
        w->style &= ~WS_CHILD;
        w->rect = RECT{screen.x, screen.y, screen.x + width, screen.y + height};
    }
    // Needs the new value of w->parent, which decides the list that the window joins.
    PlaceInZOrder(*w, HWND_TOP);
    if (parent)
        EnsureSurfaceOf(parent);
    if (!parent) {
        EnsureHostSurface(*w);
        if (w->style & WS_VISIBLE)
            plat::CurrentHost().SurfaceShown(hwnd, true);
    }
    MarkDirty(hwnd);
    // Null here means that the window was top-level before, so callers cannot tell it from a
    // refusal by the result alone.
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return RootOf(hwnd);
    // Climbs to the root window and then along owners. No parents need climbing between the steps,
    // because owners are stored as root windows.
    case GA_ROOTOWNER: {
        HWND root = RootOf(hwnd);
        Window* r = FindWin(root);
        while (r && r->owner && FindWin(r->owner)) {
            root = r->owner;
            r = FindWin(root);
        }
        return root;
    }
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_OWNER)
        return w->owner;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    // The remaining commands look among the siblings, which are kept front to back: next is the
    // window behind and previous the one in front.
    const std::vector<HWND>& list = SiblingList(*w);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    // Null asks about the top-level windows, as if they were children of the desktop.
    if (!hwnd)
        return WS().topLevels.empty() ? nullptr : WS().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND FindWindowA(const char* className, const char* windowName) {
    // A null class name leaves this empty, which matches every class. Classes are compared without
    // regard to case, titles exactly, and the front-most match wins.
    const std::string cls = className && !IS_INTRESOURCE(className) ? Lower(className) : "";
    for (HWND h : WS().topLevels) {
        Window* w = FindWin(h);
        if (!w)
            continue;
        if (!cls.empty() && Lower(w->cls->name.c_str()) != cls)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return h;
    }
    return nullptr;
}

namespace {
// Visits each child and then its descendants before the next sibling. The list is copied because
// the callback may create or destroy windows, and those gone by their turn are skipped. False from
// any level stops the whole walk.
bool EnumChildren(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = FindWin(parent);
    if (!w)
        return true;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!FindWin(c))
            continue;
        if (!proc(c, lParam))
            return false;
        if (!EnumChildren(c, proc, lParam))
            return false;
    }
    return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc || !FindWin(parent))
        return FALSE;
    // The outcome of the walk is left aside: stopping early is the callback's choice and still
    // counts as success.
    EnumChildren(parent, proc, lParam);
    return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
    if (!proc)
        return FALSE;
    const std::vector<HWND> tops = WS().topLevels;
    for (HWND h : tops)
        if (FindWin(h) && !proc(h, lParam))
            break;
    return TRUE;
}

HWND GetDlgItem(HWND parent, int id) {
    Window* w = FindWin(parent);
    if (!w)
        return nullptr;
    // Direct children only. If several share an id, the front-most is returned.
    for (HWND c : w->children)
        if (Window* cw = FindWin(c); cw && static_cast<int>(cw->id) == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FindWin(hwnd);
    // A top-level window reports 0, because its id field holds the value of its menu handle.
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

// ---- window data ----------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = FindWin(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    case GWL_STYLE: return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    if (index >= 0 && index + 4 <= w->cls->cbWndExtra) {
        auto it = w->data.find(index);
        return it == w->data.end() ? 0 : it->second;
    }
    return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = FindWin(hwnd);
    if (!w)
        return 0;
    const LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is not stored, as the window could no longer take messages. The old one
        // stays and 0 is returned.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        return value ? old : 0;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
        // Sets the owner of a top-level window; for a child nothing changes. A handle that is no
        // live window clears the owner.
        if (!w->parent) {
            HWND owner = reinterpret_cast<HWND>(value);
            w->owner = FindWin(owner) ? RootOf(owner) : nullptr;
        }
        return old;
    case GWLP_ID: w->id = value; return old;
    case GWL_STYLE: {
        // Visibility changes only through ShowWindow; WS_CHILD only through SetParent.
        const DWORD keep = WS_VISIBLE | WS_CHILD;
        // Both bits are taken from the current style whatever the caller passes. Writing a style
        // without WS_VISIBLE to a shown window thus leaves it shown.
        w->style = (static_cast<DWORD>(value) & ~keep) | (w->style & keep);
        // The insets may follow from the style, so the uncovered part can change. Insets chosen by
        // the window procedure stay until SetWindowPos runs with SWP_FRAMECHANGED or a new size.
        EnsureSurface(*w);
        MarkDirty(hwnd);
        return old;
    }
    // The z-order is not touched: a changed WS_EX_TOPMOST bit takes effect when the window is next
    // placed.
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWLP_USERDATA: w->userData = value; return old;
    default: break;
    }
    if (index >= 0 && index + 4 <= w->cls->cbWndExtra) {
        w->data[index] = value;
        return old;
    }
    return 0;
}

BOOL SetPropA(HWND hwnd, const char* name, uintptr_t value) {
    Window* w = FindWin(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return FALSE;
    w->props[name] = value;
    return TRUE;
}

uintptr_t GetPropA(HWND hwnd, const char* name) {
    Window* w = FindWin(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return 0;
    auto it = w->props.find(name);
    // Zero stands both for a missing property and for one stored as zero.
    return it == w->props.end() ? 0 : it->second;
}

uintptr_t RemovePropA(HWND hwnd, const char* name) {
    Window* w = FindWin(hwnd);
    if (!w || !name || IS_INTRESOURCE(name))
        return 0;
    auto it = w->props.find(name);
    if (it == w->props.end())
        return 0;
    const uintptr_t v = it->second;
    w->props.erase(it);
    return v;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    if (!FindWin(hwnd))
        return FALSE;
    // The text is set through a message, so a replaced window procedure or a control gets to
    // handle it. Null is passed on as an empty text.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                          : FALSE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
    if (!FindWin(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(
        SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!FindWin(hwnd))
        return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Reads the stored text directly without sending WM_GETTEXT, so no window procedure runs.
std::string WindowText(HWND hwnd) {
    Window* w = FindWin(hwnd);
    return w ? w->text : std::string();
}

// ---- position and visibility ----------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    // Every exit returns this earlier state, not success: showing a hidden window yields FALSE.
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmd == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if ((w = FindWin(hwnd)) == nullptr)
            return wasVisible;
        SetVisibleFlag(*w, false);
        OnWindowHiddenOrDestroyed(hwnd, false);
        return wasVisible;
    }

    if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
        if (!w->minimized) {
            // Minimizing changes the flag and sends WM_SIZE but leaves the rect alone, so
            // restoring has no position to put back.
            w->minimized = true;
            SendMessageA(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        }
    } else if (cmd == SW_MAXIMIZE) {
        if (!w->maximized) {
            if (!w->minimized)
                w->restoreRect = w->rect;
            // Must be set before SetWindowPos, which overwrites restoreRect for any window that is
            // neither maximized nor minimized. Otherwise the maximized size would replace the one
            // to return to.
            w->maximized = true;
            w->minimized = false;
            RECT area;
            // A child fills its parent's client area, a top-level window the work area of the
            // host's screen.
            if (w->parent) {
                GetClientRect(w->parent, &area);
            } else {
                area = plat::CurrentHost().WorkArea();
            }
            SetWindowPos(hwnd, nullptr, area.left, area.top, area.right - area.left,
                         area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } else if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL) {
        if (w->minimized || w->maximized) {
            const bool wasMax = w->maximized;
            w->minimized = false;
            w->maximized = false;
            // Copied, because the flags are now cleared and SetWindowPos will write restoreRect
            // itself.
            const RECT r = w->restoreRect;
            if (wasMax)
                SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            else
                SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
                             MAKELPARAM(ClientRectInWindow(*w).right - ClientRectInWindow(*w).left,
                                        ClientRectInWindow(*w).bottom - ClientRectInWindow(*w).top));
        }
    }
    if ((w = FindWin(hwnd)) == nullptr)
        return wasVisible;

    if (!wasVisible) {
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if ((w = FindWin(hwnd)) == nullptr)
            return wasVisible;
        // The order counts: the host surface must exist for SetVisibleFlag to report it as shown,
        // and PaintNonClient does nothing until the visible flag is set.
        EnsureHostSurface(*w);
        SetVisibleFlag(*w, true);
        InvalidateWhole(hwnd);
        PaintNonClient(hwnd);
        if ((w = FindWin(hwnd)) == nullptr)
            return wasVisible;
    }
    // Children are not activated here, nor are windows that refuse it by style or by the command.
    // A top-level window newly shown without activation is still brought to the front.
    const bool activate = !w->parent && !(w->exStyle & WS_EX_NOACTIVATE) &&
                          cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                          cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
    if (activate)
        SetActiveWindow(hwnd);
    else if (!w->parent && !wasVisible)
        BringTopLevelForward(hwnd);
    return wasVisible;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FindWin(hwnd);
    if (!w)
        return FALSE;
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    // Values that the flags say to ignore are filled in with the current ones, so the procedure
    // sees the real position and size.
    wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : cx;
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : cy;
    wp.flags = flags;
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if ((w = FindWin(hwnd)) == nullptr)
        return FALSE;
    // The procedure may have changed any field of the structure, so the flags, position and size
    // are taken from there from now on and not from the arguments.
    flags = wp.flags;
    const RECT oldRect = w->rect;
    // Measured before the rect changes; the comparison further down needs the old client size.
    const RECT oldClient = ClientRectInWindow(*w);
    const int nx = (flags & SWP_NOMOVE) ? oldRect.left : wp.x;
    const int ny = (flags & SWP_NOMOVE) ? oldRect.top : wp.y;
    const int ncx = std::max(0, (flags & SWP_NOSIZE) ? oldRect.right - oldRect.left : wp.cx);
    const int ncy = std::max(0, (flags & SWP_NOSIZE) ? oldRect.bottom - oldRect.top : wp.cy);
    w->rect = RECT{nx, ny, nx + ncx, ny + ncy};
    const bool moved = nx != oldRect.left || ny != oldRect.top;
    const bool sized = ncx != oldRect.right - oldRect.left || ncy != oldRect.bottom - oldRect.top;
    // Ordinary moves become the place to restore to, while those made when maximized or minimized
    // do not.
    if (!w->maximized && !w->minimized)
        w->restoreRect = w->rect;

    if (!(flags & SWP_NOZORDER)) {
        // The top-most bit has to be right before the window is placed, because PlaceInZOrder
        // reads it.
        if (wp.hwndInsertAfter == HWND_TOPMOST)
            w->exStyle |= WS_EX_TOPMOST;
        else if (wp.hwndInsertAfter == HWND_NOTOPMOST)
            w->exStyle &= ~WS_EX_TOPMOST;
        if (!w->parent && (wp.hwndInsertAfter == HWND_TOP || wp.hwndInsertAfter == HWND_TOPMOST))
            BringTopLevelForward(hwnd);
        else
            PlaceInZOrder(*w, wp.hwndInsertAfter);
        MarkDirty(hwnd);
    }
    if (sized || (flags & SWP_FRAMECHANGED)) {
        // The insets come first, since the surface and the new client size both depend on them.
        RecalcNonClient(hwnd);
        if ((w = FindWin(hwnd)) == nullptr)
            return TRUE;
        EnsureSurface(*w);
        const RECT nc = ClientRectInWindow(*w);
        const int ow = oldClient.right - oldClient.left, oh = oldClient.bottom - oldClient.top;
        const int nw = nc.right - nc.left, nh = nc.bottom - nc.top;
        const UINT cs = w->cls->style;
        // With the redraw class styles, or after a frame change, the whole client area is painted
        // again. Otherwise only the gained strips are: growing from 100 by 80 to 120 by 90
        // invalidates columns 100 to 120 and rows 80 to 90.
        if (((cs & CS_HREDRAW) && nw != ow) || ((cs & CS_VREDRAW) && nh != oh) ||
            (flags & SWP_FRAMECHANGED)) {
            InvalidateRect(hwnd, nullptr, TRUE);
        } else {
            if (nw > ow) {
                RECT r{ow, 0, nw, nh};
                InvalidateRect(hwnd, &r, TRUE);
            }
            if (nh > oh) {
                RECT r{0, oh, nw, nh};
                InvalidateRect(hwnd, &r, TRUE);
            }
        }
    }
    if (sized || (flags & SWP_FRAMECHANGED)) {
        PaintNonClient(hwnd);
        if ((w = FindWin(hwnd)) == nullptr)
            return TRUE;
    }
    if (moved || sized) {
        MarkDirty(hwnd);
        // Marking the window covers its new place; marking the parent also covers the area it
        // left. The parent's surface is adjusted too, as other parts of it may now be uncovered.
        if (w->parent) {
            EnsureSurfaceOf(w->parent);
            if ((w = FindWin(hwnd)) == nullptr)
                return TRUE;
            MarkDirty(w->parent);
        }
        if (!w->parent && w->hostSurface)
            plat::CurrentHost().SurfaceMoved(hwnd, w->rect);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if ((w = FindWin(hwnd)) == nullptr)
        return TRUE;
    if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE) &&
        !(w->exStyle & WS_EX_NOACTIVATE))
        SetActiveWindow(hwnd);

    // WM_WINDOWPOSCHANGED reports what was applied. SWP_NOMOVE and SWP_NOSIZE are added where
    // nothing changed, so a procedure can tell a real move from a call that repeated the old
    // values.
    wp.x = nx;
    wp.y = ny;
    wp.cx = ncx;
    wp.cy = ncy;
    wp.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // SWP_NOACTIVATE is not passed, so a visible top-level window is activated as well, unless its
    // style refuses.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FindWin(hwnd);
    if (!w || !rect)
        return FALSE;
    const POINT o = WindowOriginOnScreen(*w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FindWin(hwnd);
    if (!w || !rect)
        return FALSE;
    const RECT c = ClientRectInWindow(*w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = FindWin(hwnd);
    if (!w || !pt)
        return FALSE;
    const POINT o = ClientOriginOnScreen(*w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = FindWin(hwnd);
    if (!w || !pt)
        return FALSE;
    const POINT o = ClientOriginOnScreen(*w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    // A null window stands for the screen, whose origin is (0, 0). Each point moves by the
    // distance between the two client origins: from a window whose client area starts at (104, 73)
    // to the screen, (5, 5) becomes (109, 78).
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = FindWin(from);
        if (!w)
            return 0;
        a = ClientOriginOnScreen(*w);
    }
    if (to) {
        Window* w = FindWin(to);
        if (!w)
            return 0;
        b = ClientOriginOnScreen(*w);
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    if (points)
        for (UINT i = 0; i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
    // The horizontal shift is in the low word and the vertical one in the high word. Zero is
    // returned for a dead window, but also when the two origins coincide.
    return static_cast<int>(MAKELPARAM(dx, dy));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // A temporary window that is never registered: NonClientInsets reads only the styles and
    // whether a menu is set, so any non-null menu value will do. With a caption and sizing frame,
    // (0, 0, 200, 100) becomes (-4, -23, 204, 104).
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    probe.menu = menu ? reinterpret_cast<HMENU>(uintptr_t{1}) : nullptr;
    const RECT in = NonClientInsets(probe);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

namespace {
// Finds the innermost visible window under a screen point, trying children front to back. The
// right and bottom edges lie outside, so adjoining windows do not both claim a pixel. Disabled
// windows are found as well.
HWND DeepestAt(HWND hwnd, POINT screen) {
    Window* w = FindWin(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    RECT r;
    GetWindowRect(hwnd, &r);
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
        return nullptr;
    const POINT co = ClientOriginOnScreen(*w);
    const RECT c = ClientRectInWindow(*w);
    const bool inClient = screen.x >= co.x && screen.y >= co.y &&
                          screen.x < co.x + (c.right - c.left) && screen.y < co.y + (c.bottom - c.top);
    // Children show only within the client area, so a point on the frame belongs to this window
    // even if a child's rect reaches under it.
    if (inClient) {
        for (HWND child : w->children)
            if (HWND hit = DeepestAt(child, screen))
                return hit;
    }
    return hwnd;
}
}  // namespace

HWND WindowFromPoint(POINT pt) {
    for (HWND h : WS().topLevels)
        if (HWND hit = DeepestAt(h, pt))
            return hit;
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* w = FindWin(parent);
    if (!w)
        return nullptr;
    RECT c;
    GetClientRect(parent, &c);
    if (pt.x < c.left || pt.y < c.top || pt.x >= c.right || pt.y >= c.bottom)
        return nullptr;
    // Unlike WindowFromPoint, this takes client coordinates, looks at direct children only and
    // includes hidden ones. A point in the client area that hits no child gives the parent itself.
    for (HWND child : w->children) {
        Window* cw = FindWin(child);
        if (cw && pt.x >= cw->rect.left && pt.x < cw->rect.right && pt.y >= cw->rect.top &&
            pt.y < cw->rect.bottom)
            return child;
    }
    return parent;
}

}  // namespace w32
