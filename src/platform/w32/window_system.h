// Internal state of the window system: classes, windows, the message queue, timers and the
// input state. Only the platform layer's own sources include this header.
#pragma once

#include "platform/w32/handle_table.h"
#include "platform/w32/types.h"

#include <QImage>
#include <QRegion>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace w32::detail {

struct WindowClass {
    std::string name;  // as registered
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    std::map<int, LONG_PTR> classData;
    int windows = 0;  // live windows of the class
};

// The standard scroll bar of a window with WS_HSCROLL (bars[0]) or WS_VSCROLL (bars[1]).
struct WindowBar {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;  // the thumb is being dragged
    bool enabled = true;
};

struct Window {
    HWND self = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    std::vector<HWND> children;  // z-order, front first
    RECT rect;  // window rectangle: parent client coordinates for children, screen otherwise
    LONG_PTR id = 0;  // GWLP_ID (the menu handle value of a top-level window)
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::map<int, LONG_PTR> data;  // window data slots by byte index
    std::map<std::string, uintptr_t> props;
    HMENU menu = nullptr;
    // Private state of the standard controls, dialogs and MDI windows; freed with the window.
    std::shared_ptr<void> controlState;
    const void* controlStateType = nullptr;  // which kind of state controlState holds

    QRegion update;  // client coordinates
    bool erasePending = false;
    bool internalPaint = false;
    bool destroying = false;
    bool minimized = false;
    bool maximized = false;
    RECT restoreRect;

    WindowBar bars[2];  // SB_HORZ, SB_VERT

    // Client insets the window asked for in WM_NCCALCSIZE (when they differ from its styles').
    bool ncCustom = false;
    RECT ncInsets;
    bool ncActive = false;  // the caption is drawn active (the last WM_NCACTIVATE's state)
    bool closeBoxPressed = false;  // the caption's close box is drawn pressed (held on it)

    // The window's picture, RGB32: the part of the window that is not wholly covered by its
    // visible children (the bounding rectangle of what it shows of itself), its first pixel at
    // surfaceAt in window coordinates. Null while nothing of the window shows.
    QImage surface;
    QPoint surfaceAt;
    bool surfaceMade = false;  // the window had a picture once (later growth asks for paint)
    HDC ownDC = nullptr;
    bool hostSurface = false;  // the host has a surface for this top-level window
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
};

// Text and modifiers of a key press, kept with its key message so TranslateMessage can make
// the character messages. A key from the keyboard goes to the window that has the focus when
// the message is taken, as on Windows: keys typed while the program is busy follow a focus
// that an earlier message moves (type-ahead into the field a click opens).
struct KeyPayload : MessagePayload {
    std::string text;  // UTF-8
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool toFocus = false;  // addressed to the focus (else the active window) when taken
    bool sysKey = false;   // a system key (Alt held, F10, Alt itself) whichever window takes it
};

// A cursor: a system cursor (IDC_*) or one of the program's cursor pictures.
struct CursorObject {
    int id = 0;
    bool system = true;
    QImage picture;  // empty for system cursors and for missing pictures
    int hotX = 0;
    int hotY = 0;
    // The picture's file while it is not read yet: read when the cursor is first found.
    std::string file;
};
CursorObject* FindCursorObject(HCURSOR cursor);

struct WindowSystem {
    HandleTable<Window, HWND> windows;
    std::map<std::string, std::shared_ptr<WindowClass>> classes;  // key: lower-case name
    std::vector<HWND> topLevels;  // z-order, front first

    std::deque<MSG> queue;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    bool quitPosted = false;
    int quitCode = 0;
    UINT queueBitsSeen = 0;
    const MessagePayload* currentPayload = nullptr;
    MSG lastRetrieved;

    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND leaveTracked = nullptr;  // the window TrackMouseEvent's TME_LEAVE asked for
    bool appActive = false;

    // Input state.
    std::array<uint8_t, 256> asyncKeys{};  // bit 0x80 held, bit 0x01 toggled
    std::array<uint8_t, 256> syncKeys{};
    POINT cursorPos;
    bool buttonsSwapped = false;
    UINT doubleClickTime = 500;
    // Double-click candidate: the last button press.
    HWND lastDownWindow = nullptr;
    UINT lastDownMessage = 0;
    DWORD lastDownTime = 0;
    POINT lastDownPos;
    bool lastDownValid = false;

    // Cursors.
    HCURSOR cursor = nullptr;
    int cursorShowCount = 0;
    int beeps = 0;

    int cascadeIndex = 0;
};

WindowSystem& WS();
Window* FindWin(HWND hwnd);
// Non-client insets of a window from its styles: left, top, right, bottom.
// Width of a window's vertical scroll bar and height of its horizontal one.
constexpr int kScrollBarSize = 17;
RECT NonClientInsets(const Window& w);
// Client rectangle in the window's own coordinates (0, 0 = the window's top left corner).
RECT ClientRectInWindow(const Window& w);
// Asks the window for its client area (WM_NCCALCSIZE with the window rectangle); a window
// whose answer differs from its styles' insets keeps its own. Such a window, and a window with
// a caption, a frame or a client or static edge, is sent WM_NCPAINT when shown, sized, given a
// new text or (de)activated; the default window procedure paints a standard caption, frame and
// edge, a window with its own insets paints its non-client area itself.
void RecalcNonClient(HWND hwnd);
void PaintNonClient(HWND hwnd);
// Whether the window has the standard caption of its styles, painted by the default window
// procedure (a window that chose its own client insets paints its own).
bool HasStandardCaption(const Window& w);
// Whether the window has a standard frame, caption or edge of its styles for the default
// window procedure to paint (not for a window with its own client insets).
bool HasStandardNonClient(const Window& w);
// Screen position of the window's top left corner.
POINT WindowOriginOnScreen(const Window& w);
// Screen position of the client area's top left corner.
POINT ClientOriginOnScreen(const Window& w);
// Window and all its ancestors visible.
bool IsVisibleChain(const Window& w);
// The top-level window that holds the window.
HWND RootOf(HWND hwnd);
// Makes sure the window's surface covers what the window shows of itself (its size, less
// what its visible children wholly cover): a part no longer shown is dropped, a part shown
// again comes back white and is invalidated (WM_PAINT with an erase) for the window to paint.
void EnsureSurface(Window& w);
// The same for a window whose children changed (shown, hidden, moved, sized or gone).
void EnsureSurfaceOf(HWND hwnd);
// The window's surface rectangle in window coordinates (empty without a surface).
QRect SurfaceRect(const Window& w);
// The part of the window its surface has to hold, in window coordinates.
QRect ShownPartOf(const Window& w);
// The part of a child through which what lies behind it shows, in its window coordinates: a
// group box draws its frame and caption only, so its inside shows its parent and the siblings
// behind it (what the parent paints there, a page's swatches, is seen). Empty for others.
QRect SeeThroughPart(const Window& w);
// Marks the whole of a window as changed in its top-level window's picture.
void MarkDirty(HWND hwnd);
// Marks a rectangle of a window (in its window coordinates) as changed, clipped by the client
// areas of its ancestors.
void MarkDirtyRect(HWND hwnd, const QRect& inWindow);
// A top-level window whose picture changed, and where (in its window coordinates).
struct DirtyTopLevel {
    HWND hwnd = nullptr;
    QRegion region;
};
// The top-level windows whose pictures changed since the last call.
std::vector<DirtyTopLevel> TakeDirtyRegions();
// Sends the host the composed pictures of the top-level windows that changed.
void PresentDirty();
// Paints the standard scroll bars of a window (its WS_HSCROLL / WS_VSCROLL areas) into a
// picture of the whole window.
void PaintWindowBars(const Window& w, QImage& picture);
// The same with a painter whose coordinates are the window's.
void PaintWindowBars(const Window& w, QPainter& p);
// Runs the mouse on a standard scroll bar after a press at a screen point (HTHSCROLL or
// HTVSCROLL): sends WM_HSCROLL / WM_VSCROLL codes to the window, ending with SB_ENDSCROLL.
void TrackWindowBar(HWND hwnd, int hit, POINT screen);
// The composed picture of a window and its visible children (and the screen overlay for a
// top-level window).
QImage ComposeWindowImage(HWND hwnd);
// Composes `region` (in the top-level window's coordinates) of a top-level window straight into
// `out`, a picture of the window's size in a 32-bit RGB format: each window's visible part
// where no visible child covers it, children on top, the screen overlay within the region.
// The rest of `out` is left as it is. Gives the pixels ComposeWindowImage gives there.
void ComposeRegionInto(HWND top, const QRegion& region, QImage& out);

// Queue internals.
void PostInternal(MSG msg);
DWORD MessageTime();
// Destroys every window and clears the queue, timers and input state.
void ResetWindowSystem();
// Drops every posted message and timer of the window.
void ForgetWindowMessages(HWND hwnd);

// Brings a top-level window and the windows it owns to the front.
void BringTopLevelForward(HWND hwnd);
// The DC of a CS_OWNDC window, made once with the window.
HDC CreateOwnDC(HWND hwnd);

// Registers the standard control, dialog and MDI classes when they are missing (after a reset
// the first creation or class query of such a class registers them again).
void EnsureSystemClasses();
// Destroys every menu and accelerator table and ends any pop-up tracking (reset only).
void ResetMenus();
// A press in the menu bar of a top-level window (screen point).
void MenuBarClick(HWND hwnd, POINT screen);
// The menu bar from the keyboard (F10 opens its first menu, Alt with a letter the menu it
// marks); arrows move along the bar while a menu is open.
void MenuBarKeyboard(HWND hwnd, int index);
bool MenuBarMnemonic(HWND hwnd, int ch);

// Input internals.
void OnWindowHiddenOrDestroyed(HWND hwnd, bool destroyed);
void ActivateWindowInternal(HWND top, WPARAM how);

// GDI internals used by the window system.
void ReleaseWindowDCs(HWND hwnd);
void FillWithClassBackground(HWND hwnd, HDC dc);
void ResetGdi();

}  // namespace w32::detail
