// The application window table: the native windows of the program addressed by index, 0..99
// the windows of the window records, 100 the main frame and 101 its MDI client; the creation
// of a record's native window by its kind, and the per-index window operations.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class DrawWindow;
using WindowRecord = DrawWindow;

constexpr int16_t APP_WINDOW_SLOTS = 100;  // slots of window records
constexpr int16_t APP_FRAME_SLOT = 100;
constexpr int16_t APP_MDI_CLIENT_SLOT = 101;
constexpr int16_t APP_TABLE_SLOTS = 102;

// Window data of the windows made from a record: slot 0 holds the mark, slot 4 the record,
// slot 8 the window's OpenGL context.
constexpr int kWindowLongMark = 0;
constexpr int kWindowLongRecord = 4;
constexpr int kWindowLongGL = 8;
constexpr w32::LONG_PTR kWindowMark = ('V' << 24) | ('I' << 16) | ('Z' << 8) | 'O';

// Rectangles of 16-bit values (read from the system, right and bottom lie one past the last
// pixel).
#include "shell/rect16.h"

// ---- the table ----
// Empties slots 0..99; the windows are not destroyed.
void Win_ClearWindowTable();
// True for 0..101 with a live window in the slot.
bool Win_IsValidWindowIndex(int16_t index);
// The native window of an index, or null (a bad index, an empty slot or a window that is gone).
w32::HWND Win_GetAppWindow(int16_t index);
// 1 and the handle into *out when the index is valid and its slot used; else 0.
int16_t Win_GetAppWindowHandle(int16_t index, w32::HWND* out);
// Enters the main frame and its MDI client (slots 100 and 101; null empties them).
void Win_SetFrameWindows(w32::HWND frame, w32::HWND mdiClient);
// The frame and its MDI client, null while they do not exist.
w32::HWND Win_FrameWindow();
w32::HWND Win_MdiClient();
// Puts a native window into a slot (null empties it).
void Win_SetAppWindow(int16_t index, w32::HWND hwnd);
// The record bound to a native window: its mark reads "VIZO" and its record, one of the
// window table's, starts with 12345; else null.
WindowRecord* Win_GetWindowRecord(w32::HWND hwnd);
// The record's window index, the slot of the frame or the MDI client, else -1.
int16_t Win_GetWindowIndex(w32::HWND hwnd);
// Creates the native window of a record in the first free slot of 0..99 by the record's kind:
// 1 document window (MDI child), 2 palette with a left caption, 3 and 9 palettes with a top
// caption, 6 palette with close box and second button, 4 tip, 11..13 children of the frame.
// Binds record and window, stores the slot in the record's id; slot 0 becomes the drawing
// target.
// 0 when the table is full, the kind makes no window or the creation failed.
int16_t Win_CreateAppWindow(WindowRecord* record);
// Unbinds and destroys the window of an index (slots 0..99) and empties its slot.
int16_t Win_DestroyAppWindow(int16_t index);

// ---- per-index operations: 0 for an invalid index ----
// While printing: nothing (1). Otherwise makes the window the drawing target and the current
// drawing window; mode 2, 3 or 5 shows it (a document window with the focus), 4 hides it.
int16_t Win_SelectAppWindow(int16_t index, int16_t mode);
// The index last selected as drawing window (-1 none).
int16_t Win_CurrentDrawWindow();
int16_t Win_IsAppWindowIconic(int16_t index);
int16_t Win_IsAppWindowZoomed(int16_t index);
int16_t Win_SetAppWindowTitle(int16_t index, const char* text);
// A paint of the window is waiting.
int16_t Win_HasPendingPaint(int16_t index);
// Invalidates a rectangle of the client area without erasing; the whole window when
// right < left.
void Win_InvalidateAppWindow(int16_t index, int16_t left, int16_t top, int16_t right,
                             int16_t bottom);
int16_t Win_GetAppWindowScreenRect(int16_t index, Rect16* out);
// 100 and 101: the window rectangle on the screen; below: the client rectangle placed at the
// screen position of the client origin. Each out value may be null.
int16_t Win_GetWindowRect16(int16_t index, int16_t* left, int16_t* top, int16_t* right,
                            int16_t* bottom);
// Client size below 100, window size from 100 on; 0 x 0 for an invalid index.
int16_t Win_GetWindowSize(int16_t index, int16_t* width, int16_t* height);
// Moves (no sizing) so that the client origin lands on (x, y) unless raw is set.
int16_t Win_MoveAppWindow(int16_t index, int16_t x, int16_t y, int16_t raw);
// Sizes by client size; 0 x 0 maximises a document window, -1 x -1 minimises it. The frame
// (100) is shown first.
int16_t Win_SizeAppWindow(int16_t index, int16_t width, int16_t height);
// Captures the mouse for the window, or releases it (on = 0, any index).
int16_t Win_SetCapture(int16_t index, int16_t on);
int16_t Win_ScreenToClient16(int16_t index, int16_t* x, int16_t* y);
int16_t Win_ClientToScreen16(int16_t index, int16_t* x, int16_t* y);
// Enables or disables both scroll bars.
int16_t Win_EnableScrollBars(int16_t index, int16_t on);
// Modes 2 and 4 put both bars to range 0..100 at 50; other modes do nothing.
int16_t Win_InitScrollBarsByMode(int16_t index, int16_t mode);
// Bar 1 horizontal, 2 vertical: range 0..100, then the position (redrawn).
int16_t Win_SetAppScrollBar(int16_t index, int16_t bar, int16_t position);
// Horizontal pixels per inch of the screen (the host's; 96 headless). A value above 0 given to
// Win_SetScreenDpiOverride is answered instead (tests); 0 restores the host's.
double Win_GetScreenDpi();
void Win_SetScreenDpiOverride(double dpi);
int16_t Win_GetConstEight();
int16_t Win_StubTrue();
void Win_EmptyHookA(int16_t, int16_t);
void Win_EmptyHookB(int16_t);

// ---- the child controls of the value-entry bar (children of an application window) ----
w32::HWND Win_CreateStaticLabel(int16_t index, int id, int x, int y, int width, int height);
w32::HWND Win_CreateSmallEdit(int16_t index, int id, int x, int y, int width, int height);
w32::HWND Win_CreateSmallButton(int16_t index, int id, int x, int y, int width, int height,
                                const char* text);
// The small font of the bar's controls ("MS Sans Serif", 8 pixels), made on first use.
w32::HFONT Win_SmallFont();
void Win_FreeSmallFont();
// Native-window helpers of the bar and the first-run set-up.
void Win_MakeTopmost(w32::HWND hwnd);
void Win_DestroyWindowIfAny(w32::HWND hwnd);
void Win_ShowNative(w32::HWND hwnd, bool show);
void Win_EnableNative(w32::HWND hwnd, bool enable);
void Win_MoveNative(w32::HWND hwnd, int x, int y);
// The given width, height 15 (label) or 20 (field), not moved.
void Win_SetLabelWidth(w32::HWND hwnd, int width);
void Win_SetFieldWidth(w32::HWND hwnd, int width);
// The window's text into a buffer of size characters; 0 for a size below 1.
int Win_GetFieldText(w32::HWND hwnd, char* buffer, int size);
// Sets the text and puts the caret after its last character; repaints when visible.
void Win_SetEditTextCaretEnd(w32::HWND hwnd, const char* text);
// A static is repainted at once; any other window gets the focus (all its text selected when
// asked).
void Win_FocusOrRepaintField(w32::HWND hwnd, bool selectAll);

// ---- other ----
// Invalidates every window of the program (erase: their backgrounds too).
void RedrawAllWindows(int16_t erase);
// Removes every waiting message: paints are handled, all others dropped. Answers when the
// queue is empty.
void dispatchPeekOpenDlg();
