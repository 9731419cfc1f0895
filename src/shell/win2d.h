// The 2D drawing wrappers: one module-wide drawing state (target device context, current
// point, pen, colour, raster mode) through which palettes, controls, marks, pictures and
// printing draw; colours reduced for black-and-white output, the saved colours, the 8 x 8 fill
// patterns, bitmaps with transparency, the colour dialog with the user's custom colours and the
// XOR rubber band.
#pragma once

#include <cstdint>
#include <functional>

#include "base/ds_line_font.h"
#include "platform/w32/types.h"

// What the 2D drawing wrappers ask of the model windows' display above them: OpenGL takes every
// colour that is set (it draws the views), and the display settings say whether 2D output goes
// in black and white and how many colour bits the display has. The display installs it at
// start-up; until then there are no display settings.
class DrawingDevice {
public:
    virtual ~DrawingDevice() = default;
    // A colour was set (W2D_SetColor, and W2D_SetStdColor while OpenGL draws).
    virtual void ColourSet(const RGB8& /*colour*/) {}
    // 1 black and white, 0 colour, -1 while there are no display settings.
    virtual int16_t BlackAndWhite() const { return -1; }
    // The display's colour bits (8 while there are no display settings).
    virtual int16_t ColourBits() const { return 8; }
};
// The installed device (the default while none is).
DrawingDevice& W2D_Device();
// Installs a device (null restores the default); the caller keeps it alive while installed.
// Answers the one installed before.
DrawingDevice* W2D_InstallDevice(DrawingDevice* device);

// ---- target and pen ----
// Makes a DC the target; answers the previous one.
w32::HDC W2D_SetTargetDC(w32::HDC dc);
w32::HDC W2D_GetTargetDC();
// Makes a DC the target for a scope and restores the previous one after it.
class W2D_DCScope {
public:
    explicit W2D_DCScope(w32::HDC dc = nullptr);
    ~W2D_DCScope();
    W2D_DCScope(const W2D_DCScope&) = delete;
    W2D_DCScope& operator=(const W2D_DCScope&) = delete;

private:
    bool set_ = false;
    w32::HDC previous_ = nullptr;
};
// Makes an application window the target (nothing while printing).
void W2D_SelectWindow(int16_t windowId);
// Creates and selects a pen (deleting the one it replaces), sets the text colour, clears the
// XOR-pen flag; nothing while OpenGL draws or without a target.
void W2D_ApplyPen(int style, int width, w32::COLORREF colour);
// Pen style from the line type (0 none, 1 solid, 26 and 1000-1003 dotted, others dashed) and
// raster operation from the draw mode (2 and -2 NOT-XOR, 10 merge, others copy); stores the
// absolute mode in the application context.
void W2D_SetPen(int16_t mode, int16_t width, int16_t lineType);
// Keeps style and colour; answers the previous width.
int16_t W2D_SetPenWidth(int16_t width);
void W2D_SetColorValue(w32::COLORREF value);
w32::COLORREF W2D_GetColorValue();

// ---- colours ----
// Sets the drawing colour: without display settings a colour with a channel of 255 stays,
// others become black; in black-and-white output all channels above 120 give white, else black.
void W2D_SetColor(const RGB8* colour);
// Named colour 0 or 1 as the drawing colour.
void W2D_SetStdColor(int16_t n);
// Saves the last colour set; with a colour, reduces it to print colours and sets it.
void W2D_PushColor(RGB8* colour);
// Sets and forgets the colour saved last (nothing when none is saved).
void W2D_PopColor();
// Reduces a colour in place as W2D_SetColor would.
void W2D_ToPrintColor(RGB8* colour);
// A system colour by role (0 and 5 button shadow, 1 window, 2 frame, 4 dark shadow, 6 light,
// 7 highlight, 8 face, others window text); into the record or a module-owned one.
const RGB8* W2D_GetSysColor(int16_t role, RGB8* out);
// Transparent mode and the background colour of an application window's DC.
void W2D_SetWindowBackColor(int16_t windowId, const RGB8* colour);
// Transparent mode and the background colour of the target; the previous one into *previous.
void W2D_SetTextBackColor(RGB8* previous, const RGB8* colour);
// The system colour dialog starting from named colour `index` (0..255) or the record; the
// owner is an application window id, a window handle value or else the frame. 1 on OK.
int16_t W2D_ChooseColor(int16_t index, RGB8* colour, intptr_t owner);
// The user's 16 custom colours in zdPrefs.ini [CustomColors] "RGB000".."RGB015"; missing
// entries read as white and white entries are deleted on saving.
void W2D_LoadCustomColors(w32::COLORREF* colours, int count);
void W2D_SaveCustomColors(const w32::COLORREF* colours, int count);

// ---- points and lines ----
void W2D_MoveTo(int16_t x, int16_t y);
void W2D_LineToPoint(int16_t x, int16_t y);
// Line including its end pixel; one pixel for equal ends.
void W2D_LineTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void W2D_FrameRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
void W2D_DrawDottedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void W2D_SetPixel(int16_t x, int16_t y, uint8_t red, uint8_t green, uint8_t blue);
// 5 x 5 square: mode 0 erased, 1 filled, 2 inverted.
void W2D_DrawSquareMark(int16_t x, int16_t y, int16_t mode);
void W2D_InvertCross(int16_t x, int16_t y);
void W2D_InvertSquare(int16_t x, int16_t y);
// An inverted diamond (shape 1) or X (other shapes) around the point.
void W2D_DrawXorMarker(int16_t x, int16_t y, int16_t shape);
// Text in the 10-pixel label face (bold on request) with its baseline starting at (x, y),
// drawn by inverting the glyph pixels: drawing the same label again removes it exactly.
// Answers the text's width in pixels (0 without a target).
int16_t W2D_XorTextLabel(int16_t x, int16_t y, const char* text, int16_t bold);

// ---- filled shapes (pattern: slot 0..39 of the pattern table) ----
void W2D_FillRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  int16_t pattern);
void W2D_FillEllipse(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                     int16_t pattern);
void W2D_FillRoundRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                       int16_t corner, int16_t pattern);
void W2D_FillPolygon(int16_t pattern, int16_t count, const int16_t* xs, const int16_t* ys,
                     int16_t mode);
// The same in 32-bit window coordinates (the caller clips them to about the window).
void W2D_FillPolygon32(int16_t pattern, int32_t count, const int32_t* xs, const int32_t* ys,
                       int16_t mode);
void W2D_FillTriangle(const RGB8* colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t x3, int16_t y3);
// The pattern bitmap of a slot (null outside 0..39 or before loading).
w32::HBITMAP W2D_PatternBitmap(int16_t slot);

// ---- bitmaps ----
// Kinds 1, 3, 4, 16, 18: source is a program bitmap id (negative: centred); 2, 19, 216: a
// bitmap handle value of the caller. 3 centres unless larger than the rectangle; 4 draws
// inverted at its own size; 16, 18, 19 leave key-coloured pixels untouched.
void W2D_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom,
                    intptr_t source, int16_t centre);

// ---- XOR feedback ----
// Drags a dashed rectangle from the anchor while a mouse button is held; the last point into
// *x, *y. The picture is restored bit for bit.
void W2D_TrackRubberRect(int16_t anchorX, int16_t anchorY, int16_t* x, int16_t* y);
// Drags a window outline over the whole screen with the mouse captured to `capture`
// (w32::DragOutlineOnScreen), `snap` adjusting each place; answers the last rectangle.
w32::RECT W2D_DragScreenOutline(w32::HWND capture, const w32::RECT& start, w32::POINT grab,
                                const std::function<void(w32::RECT&)>& snap);
// Drags a palette outline of width x height from (*x, *y), keeping the pointer's offset, with
// the palette snapping of the window index `context`; the last position into *x, *y. The
// active window is the drawing target afterwards.
void W2D_XorScreenFrame(int16_t context, int16_t* x, int16_t* y, int16_t width, int16_t height);

void W2D_DeleteObject(w32::HGDIOBJ object);
void W2D_NoOp(int16_t, int16_t);

// The drawing state last set.
const RGB8& W2D_GetColor();
int16_t W2D_GetPenWidth();
int16_t W2D_SavedColorCount();
// Back to the state at program start (tests).
void W2D_Reset();
