// The window-system half of the platform layer's Win32-shaped API: classes, windows, window
// data, the message queue, timers, painting, focus, capture, activation, keys and cursors.
// One UI thread only. Every rule the program relies on is written next to its function.
#pragma once

#include "platform/w32/types.h"

#include <memory>
#include <string>
#include <vector>

namespace w32 {

// ---- classes -----------------------------------------------------------------------------------
// Registers a class; class names compare without regard to case. 0 when the name is taken or
// missing, when there is no window procedure, or when an extra-byte count is negative or above
// 4096. The answer is an atom other than 0.
ATOM RegisterClassA(const WNDCLASSA* wc);
// Refused while windows of the class exist.
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, const char* className, WNDCLASSA* out);
// Copies the class name (at most size - 1 characters and a terminator); answers its length.
int GetClassNameA(HWND hwnd, char* buffer, int size);
// GCL_STYLE, GCLP_HCURSOR, GCLP_HBRBACKGROUND, GCLP_WNDPROC, GCLP_HICON, GCL_CBWNDEXTRA, or a
// byte index of the class's extra data (index + 4 <= cbClsExtra). 0 for anything else.
LONG_PTR GetClassLongPtrA(HWND hwnd, int index);
// Answers the previous value.
LONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);

// ---- windows -----------------------------------------------------------------------------------
// Creates a window of a registered class. A window without WS_CHILD is a top-level window and
// `parent` names its owner; a WS_CHILD window needs a live parent. CW_USEDEFAULT places
// top-level windows in a cascade and gives them three quarters of the work area; for child
// windows it means 0. Messages sent, in order: WM_NCCREATE (FALSE fails the creation),
// WM_CREATE (-1 fails it; the window is then destroyed and the answer is null), WM_SIZE,
// WM_MOVE, WM_PARENTNOTIFY to the parent chain (unless WS_EX_NOPARENTNOTIFY), then, with
// WS_VISIBLE, the show of ShowWindow(SW_SHOW). New windows are in front of their siblings.
// For a child, `menu` is its id.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
inline HWND CreateWindowA(const char* className, const char* windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menu,
                          HINSTANCE instance, void* param) {
    return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu,
                           instance, param);
}
// Destroys owned windows first, then sends WM_DESTROY to the window and then to its children
// (parents first), WM_NCDESTROY children first. Focus, activation and capture leave the
// window; its timers and posted messages are dropped; its handle and its children's become
// stale. A second destroy (also from inside its own WM_DESTROY) is refused harmlessly.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// Visible when the window and all its ancestors are.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
// Sends WM_ENABLE when the state changes; a disabled window loses the focus. Answers whether
// the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// The parent of a child window, the owner of a WS_POPUP window, otherwise null.
HWND GetParent(HWND hwnd);
// Makes the window a child of `parent` (null: a top-level window). Answers the old parent.
HWND SetParent(HWND hwnd, HWND parent);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;
HWND GetAncestor(HWND hwnd, UINT flags);
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT cmd);
// Front-most child, or front-most top-level window for null.
HWND GetTopWindow(HWND hwnd);
// Top-level windows by class and/or title (null matches anything); case-insensitive class.
HWND FindWindowA(const char* className, const char* windowName);
// Child windows in z-order, depth first; stops when the callback answers FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
// Top-level windows, front to back.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// The first direct child with the id.
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND hwnd);

// ---- window data -------------------------------------------------------------------------------
// Negative indexes: GWLP_WNDPROC (setting it subclasses; the old procedure is answered),
// GWLP_HINSTANCE, GWLP_HWNDPARENT (owner), GWLP_ID, GWL_STYLE, GWL_EXSTYLE, GWLP_USERDATA.
// Other indexes are byte offsets into the class's extra window bytes: index >= 0 and
// index + 4 <= cbWndExtra. Each such index is its own pointer-sized slot (indexes 0, 4 and 8
// never overlap). Invalid indexes and stale handles answer 0 and store nothing.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongA(HWND hwnd, int index) { return GetWindowLongPtrA(hwnd, index); }
inline LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    return SetWindowLongPtrA(hwnd, index, value);
}
// Named properties (names compare exactly). SetPropA answers FALSE for a null name.
BOOL SetPropA(HWND hwnd, const char* name, uintptr_t value);
uintptr_t GetPropA(HWND hwnd, const char* name);
uintptr_t RemovePropA(HWND hwnd, const char* name);

// Text through WM_SETTEXT / WM_GETTEXT. GetWindowTextA copies at most size - 1 characters.
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int size);
int GetWindowTextLengthA(HWND hwnd);
// The text stored by DefWindowProc (no message sent).
std::string WindowText(HWND hwnd);

// ---- position and visibility ------------------------------------------------------------------
// SW_SHOW and SW_SHOWNORMAL activate a top-level window (unless WS_EX_NOACTIVATE); SW_SHOWNA and
// SW_SHOWNOACTIVATE do not. Sends WM_SHOWWINDOW when visibility changes; a newly shown window
// is invalidated whole. Hiding the active window activates another. Answers whether the
// window was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
// Sends WM_WINDOWPOSCHANGING (whose WINDOWPOS the procedure may change) and
// WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE. A size change
// invalidates the new area, or the whole client area for CS_HREDRAW / CS_VREDRAW classes.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);
// Screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// (0, 0, client width, client height).
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
// Client coordinates of `from` into those of `to` (null = the screen). Answers the offset
// packed as MAKELPARAM(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// Grows a client rectangle into the window rectangle of the styles.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// The deepest visible window at a screen point (null over the empty screen).
HWND WindowFromPoint(POINT pt);
// The direct child at a client point, else the window itself when the point is inside it.
HWND ChildWindowFromPoint(HWND parent, POINT pt);

// ---- messages ----------------------------------------------------------------------------------
// Calls the window procedure directly and answers its result; sent messages nest re-entrantly.
// 0 for a stale handle.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Appends to the one queue (first in, first out). A null window makes a thread message.
// FALSE for a stale handle.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts or sends a message that owns data; the procedure reads it with
// CurrentMessagePayload() while it handles the message.
BOOL PostMessageOwned(HWND hwnd, UINT msg, WPARAM wParam,
                      std::shared_ptr<const MessagePayload> payload);
LRESULT SendMessageOwned(HWND hwnd, UINT msg, WPARAM wParam,
                         std::shared_ptr<const MessagePayload> payload);
// The data of the message being handled (innermost dispatch or send), or null.
const MessagePayload* CurrentMessagePayload();
template <class T>
const T* CurrentPayloadAs() {
    return dynamic_cast<const T*>(CurrentMessagePayload());
}
// Ends the message loops: GetMessageA answers 0 with WM_QUIT once no posted or input message
// that the caller asks for is left.
void PostQuitMessage(int exitCode);

// Retrieval order: posted and input messages first in, first out (TranslateMessage's
// character messages go to the front); then WM_QUIT; then WM_PAINT for a visible window with
// an update region (parents before children, front to back; it stays until validated); then
// WM_TIMER for a due timer, once per period however long the timer waited, its next period
// counted from the retrieval. A filter (window and/or message range, 0 and 0 = all) keeps the
// order of the messages it passes over. GetMessageA waits for input (bounded by the next timer)
// and answers 0 for WM_QUIT, -1 for a stale window filter, else 1.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits until a message is available (without taking it).
BOOL WaitMessage();
// WM_KEYDOWN / WM_SYSKEYDOWN make WM_CHAR / WM_SYSCHAR: Ctrl+letter the control character
// (Ctrl+S = 19), Alt+letter or digit the letter or digit, Escape 27, Enter 13, Tab 9,
// Backspace 8, otherwise the typed text's characters (Unicode code points). Answers whether a
// character was posted.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window; a WM_TIMER with a timer procedure calls that
// procedure (also for window-less thread timers). Answers the procedure's result.
LRESULT DispatchMessageA(const MSG* msg);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// High word: the kinds of message now available (QS_*); low word: kinds that arrived since the
// last call. Timers count only when due, paint only when a window needs painting.
DWORD GetQueueStatus(UINT flags);
DWORD GetMessageTime();
DWORD GetMessagePos();
// Milliseconds of the program's clock.
DWORD GetTickCount();

// ---- timers ------------------------------------------------------------------------------------
// With a window: (window, id) names the timer and setting it again replaces it. Without a
// window: a thread timer with a new id (answered); its WM_TIMER has no window and its procedure
// runs from DispatchMessageA. A period below 10 ms counts as 10 ms. 0 for a stale window.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// ---- painting ----------------------------------------------------------------------------------
// Adds to the update region (client coordinates; null = the whole client area). Children are
// included unless the window has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
// Sends WM_PAINT now when the window has an update region.
BOOL UpdateWindow(HWND hwnd);
// Puts what has been drawn on the screen now, while the program is busy and reads no
// messages (a progress display during a long read): the window system's own events are taken
// in (a window just shown gets exposed) and every changed window is presented. Input that
// arrives meanwhile waits in the queue; nothing is dispatched.
BOOL GdiFlush();
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
// Sends WM_ERASEBKGND when an erase is pending, answers a DC clipped to the update region and
// validates it; rcPaint is the region's bounding rectangle.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- focus, activation, capture ----------------------------------------------------------------
// Sends WM_KILLFOCUS to the old focus window, then WM_SETFOCUS to the new one; activates the
// window's top-level window first when it is not active. Answers the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Sends WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) to the old active window, brings the new
// one (and the windows it owns) to the front and sends it WM_NCACTIVATE and WM_ACTIVATE; the
// default WM_ACTIVATE gives it the focus. Windows with WS_EX_NOACTIVATE are refused.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
// All mouse input goes to the capture window (client coordinates of it, no hit test and no
// WM_SETCURSOR) until ReleaseCapture, which sends it WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// TME_LEAVE: the window hears WM_MOUSELEAVE once when the pointer next leaves its client area
// (onto another window, its frame, or out of the program's windows); the request then ends and
// is made again on a later WM_MOUSEMOVE. One window is tracked at a time.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);

// ---- moving windows and non-client buttons ---------------------------------------------------
// Drags a window outline over the whole screen (the screen overlay, NOT-XOR with a dash-dot-dot
// pen of width 3 in grey 112) with the mouse captured to `capture`: each mouse move places the
// rectangle at the pointer minus `grab`, lets `snap` (when given) adjust it and draws it again;
// the left button's release ends the drag. Messages other than the mouse's are dispatched
// meanwhile. The overlay is restored bit for bit; answers the last rectangle (screen
// coordinates), the start when the pointer never moved.
RECT DragOutlineOnScreen(HWND capture, const RECT& start, POINT grab,
                         void (*snap)(RECT& r, void* context) = nullptr, void* context = nullptr);
// Follows a press of the left button on a button the window draws in its non-client area
// (`button` in screen coordinates) with the mouse captured: `show(hwnd, pressed, context)`
// draws the button pressed while the pointer is over it and up when it leaves; it is drawn up
// at the end. Messages other than the mouse's are dispatched meanwhile. TRUE when the button
// was released over it (FALSE too when the window went away meanwhile).
BOOL TrackNonClientButton(HWND hwnd, const RECT& button,
                          void (*show)(HWND hwnd, bool pressed, void* context), void* context);

// ---- keyboard and mouse state -----------------------------------------------------------------
// The key-state table, fed by the key and button presses and releases that reach the program
// (X11 has no asynchronous key query): bit 15 (the answer is negative) while held. Mouse
// buttons are the physical ones, as on Windows.
int16_t GetAsyncKeyState(int vk);
// The state as of the last key or mouse message taken from the queue; bit 0 = toggled.
int16_t GetKeyState(int vk);
BOOL SwapMouseButton(BOOL swap);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
BOOL GetCursorPos(POINT* pt);
BOOL SetCursorPos(int x, int y);

// ---- cursors -----------------------------------------------------------------------------------
// With a null instance, the system cursors IDC_*; with an instance, the program's own cursor
// picture of that resource id (cursors/<id>.png of the program tree, from data/cursors/ of the
// source; hot spot from the
// picture's "HotspotX"/"HotspotY" text, else its centre; an arrow stands in when the picture is
// missing). The same id gives the same handle.
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
BOOL DestroyCursor(HCURSOR cursor);
// Answers the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
// The resource id (or IDC_* value) a cursor was loaded from; 0 for none.
int CursorResourceId(HCURSOR cursor);
// The folder of the program's cursor pictures (default: the tree's cursors/ beside bin/).
void SetCursorFolder(const std::string& folder);

// ---- life of the window system -----------------------------------------------------------------
// Destroys every window and GDI object without sending messages and clears the queue, timers,
// focus, capture and key state: the state of a fresh start (tests, shut-down).
void ResetWindowSystem();
// The program's instance handle (a fixed value; there is one module).
HINSTANCE GetModuleHandleA(const char* name);

// ---- system information ----------------------------------------------------------------------
// A fixed metric table (the same headless and live), screen sizes from the host.
int GetSystemMetrics(int index);
// SPI_GETWORKAREA writes a RECT.
BOOL SystemParametersInfoA(UINT action, UINT param, void* data, UINT winIni);
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
// Counts the beep (MessageBeepCount) and asks the host to sound it.
BOOL MessageBeep(UINT type);
int MessageBeepCount();

}  // namespace w32
