// The thin caption of the palettes and bars (class "QEN-VORN Menu"): along the top or the left
// edge, with an optional close box at its start and a second button at its end, dragged with an
// outline that snaps to the other palettes. Also the text-entry dialog of the window layer.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

// Class style bits of the palettes' caption.
constexpr w32::DWORD kCaptionLeft = 0x8000;       // caption along the left edge
constexpr w32::DWORD kCaptionTop = 0x4000;        // along the top edge (without kCaptionLeft)
constexpr w32::DWORD kCaptionSecondButton = 0x10000;  // second button at the caption's far end
// The command the second caption button sends to its window.
constexpr w32::UINT kCmdCaptionSecondButton = 1025;
// The window property holding the caption thickness.
inline constexpr char kCaptionSizeProp[] = "ibSize";

// The caption thickness a palette gets: half the system caption height plus 1.
int Win_DefaultCaptionSize();
// The stored caption thickness of a window (0 without the property).
int Win_GetCaptionSize(w32::HWND hwnd);
// The thickness plus its one-pixel border, as used when a palette is moved by its client
// origin; 0 without the property.
int Win_GetCaptionSizeProp(w32::HWND hwnd);
// The frame width of a style: the system frame for WS_THICKFRAME, dialog frame plus border for
// the modal-dialog frame bit 0x80, the border for WS_BORDER, else 0.
int Win_CaptionFrameSize(w32::DWORD style);
// Grows a client rectangle to the window rectangle of a palette: the frame of its style and
// the caption at the left (0x8000) or top (0x4000) edge.
void Win_AdjustCaptionRect(w32::HWND hwnd, w32::RECT* rect);
// The same from a style and a caption thickness (before a window exists).
void Win_AdjustCaptionRectFor(w32::DWORD style, int captionSize, w32::RECT* rect);

// The caption's message handling: the non-client layer under the palette procedure (see the
// .cpp); what it does not handle goes to DefWindowProc.
w32::LRESULT SmallCaptionWndProc(w32::HWND hwnd, w32::UINT msg, w32::WPARAM wParam,
                                 w32::LPARAM lParam);
// The length a top caption needs to show its whole text (the three blanks before the title
// and the title in the caption's font) and its second button; 0 for a window without a top
// caption or without text. A palette is made at least this wide.
int Win_CaptionTextWidth(w32::HWND hwnd);
// Caption, close box and second button rectangles in screen coordinates (empty when the window
// has none).
w32::RECT Win_GetCaptionRect(w32::HWND hwnd);
w32::RECT Win_GetCloseBoxRect(w32::HWND hwnd);
w32::RECT Win_GetSecondButtonRect(w32::HWND hwnd);
// How a caption of a thickness is drawn: bold text from 20 px on, button edges of two pixels
// from 20 px on, the second button's released lower-right edge doubled above 20 px.
struct CaptionLook {
    bool boldText = false;
    int edge = 1;
    bool doubledReleasedEdge = false;
};
CaptionLook Win_CaptionLook(int captionSize);
// Paints the caption with its buttons (pressed: 1 close box, 2 second button, 0 none).
void Win_PaintCaption(w32::HWND hwnd, int pressed = 0);

// Where a dragged palette window settles: the palettes above place its top-left corner against
// the other palettes, the screen's corner and the work area's edges. The menus install it at
// start-up; until then a dragged window stays where it is dropped.
class WindowSnap {
public:
    virtual ~WindowSnap() = default;
    virtual void SnapPosition(int16_t /*moving*/, int16_t* /*x*/, int16_t* /*y*/,
                              int16_t /*width*/, int16_t /*height*/) {}
};
// Installs the snapping (null restores the default); the caller keeps it alive while
// installed. Answers the one installed before.
WindowSnap* Caption_InstallSnap(WindowSnap* snap);

// Palette snapping while an outline is dragged: the rectangle (screen coordinates) of the
// window with the index moves as the installed snapping places its top-left corner.
void PopUp_SnapRect(int16_t windowIndex, w32::RECT* rect);
// The same for a position and size.
void PopUp_SnapDragFrame(int16_t context, int16_t* x, int16_t* y, int16_t width, int16_t height);

// The "Enter Text String" dialog: an edit field starting with the buffer's text (at most size - 1
// characters), OK and Cancel; the title is the caption when one is given. On OK at most
// size - 1 characters are copied back. Answers 1 for OK, 0 for Cancel.
int16_t DLG_EnterText(const char* caption, char* buffer, int32_t size);
// Its dialog window while it runs (tests), else null.
w32::HWND DLG_EnterTextWindow();
constexpr int kEnterTextEditId = 4301;
