// The GDI half of the platform layer's Win32-shaped API: device contexts on per-window RGB32
// surfaces and memory bitmaps, pens, brushes, regions, lines, shapes, blits, DIBs, fonts and
// text. Drawing is never antialiased. Raster operations work bit by bit on the 24 colour bits,
// so anything drawn twice in XOR, NOT-XOR or NOT mode leaves the surface as it was, bit for
// bit. Each window has its own surface: drawing into a window never touches a sibling or a
// child that covers it; the windows are composed only for the screen and for snapshots.
#pragma once

#include <string>

#include "platform/w32/types.h"

namespace w32 {

// ---- rectangles --------------------------------------------------------------------------------
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
// FALSE (and an empty result) when they do not overlap.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* r);
BOOL EqualRect(const RECT* a, const RECT* b);
// Right and bottom are outside.
BOOL PtInRect(const RECT* r, POINT pt);

// ---- device contexts ---------------------------------------------------------------------------
// GetDC: the client area (origin at its top left, clipped to it); GetWindowDC: the whole
// window. A CS_OWNDC window answers its one DC, whose state persists; other DCs start from the
// defaults (black pen, white brush, system font, black text, white opaque background, copy
// mode) and end with ReleaseDC. GetDC(null) is the screen: an overlay above every window.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// A memory DC with a 1 x 1 monochrome bitmap selected; select a bitmap to draw into it.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The window a window DC belongs to.
HWND WindowFromDC(HDC dc);
// Pushes the DC state; answers its level. RestoreDC with a negative level counts back.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int level);

// Selecting answers the object it replaces (null when refused). A bitmap can be selected into
// one memory DC at a time. Regions are copied into the clip (answer: region kind).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
HGDIOBJ GetStockObject(int index);
// Stock objects and stale handles are refused. An object still selected into a DC stays
// usable by that DC until it is replaced there.
BOOL DeleteObject(HGDIOBJ object);
// LOGPEN, LOGBRUSH, LOGFONTA or BITMAP of the object; answers the bytes written (the size
// needed for a null buffer), 0 for a stale handle.
int GetObjectA(HGDIOBJ object, int size, void* buffer);
DWORD GetObjectType(HGDIOBJ object);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* pt);
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* pt);

// Clipping, in device coordinates. A null region removes the DC's own clip.
int SelectClipRgn(HDC dc, HRGN rgn);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* rect);

// 96 dpi, 32 bits per pixel, the screen or bitmap size.
int GetDeviceCaps(HDC dc, int index);

// ---- pens, brushes, bitmaps, regions ----------------------------------------------------------
// Width 0 or 1: a cosmetic one-pixel pen whose styles are dashes of 18/6, dots of 3/3,
// dash-dot 9/6/3/6 and dash-dot-dot 9/3/3/3/3/3 pixels, gaps drawn in the background colour in
// opaque mode. Wider pens are solid with round ends.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// 8 x 8 (the top left of larger bitmaps); the bitmap is copied. A monochrome pattern draws
// 0 bits in the text colour and 1 bits in the background colour.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);

// bitsPerPixel 1 (monochrome, rows padded to 16 bits as Windows does) or 24 / 32; bits may be
// null (then black). Other depths are refused.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A bitmap of the program's own pictures by resource id (MAKEINTRESOURCEA(id)): the file
// <id>.bmp of the program tree's bitmaps/ folder; monochrome when the file has 1 bit per pixel.
// Each call makes a new bitmap (delete it with DeleteObject); null when the file is missing,
// unreadable or larger than 4096 x 4096, or for a name that is not an id.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
// The folder of the program's pictures (tests; by default bitmaps/ beside the program's bin/).
void SetBitmapFolder(const std::string& folder);
// The folder LoadBitmapA reads from.
std::string GetBitmapFolder();
// Colour, unless the DC is a memory DC holding a monochrome bitmap (then monochrome).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);

// ---- drawing ------------------------------------------------------------------------------------
// Our own Bresenham line: every pixel from the current point up to, not including, (x, y),
// each once; exact half-way ties step in the octants 3, 5, 6 and 8, so a segment covers the
// same pixels whichever way it is drawn. (x, y) becomes the current point.
BOOL LineTo(HDC dc, int x, int y);
// Segment by segment as LineTo, continuing the dash pattern; the last point is not drawn.
BOOL Polyline(HDC dc, const POINT* points, int count);
// Fill [left, right) x [top, bottom) with the brush; the pen frames the pixels
// [left, right - 1] x [top, bottom - 1]. Each pixel is drawn once (the frame over the fill).
// Without a pen the fill covers [left, right - 1) x [top, bottom - 1).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// Filled with the brush by the fill mode, framed by the pen as a closed polyline.
BOOL Polygon(HDC dc, const POINT* points, int count);
// [left, right) x [top, bottom) with the brush, always copying (the raster mode is ignored).
// A brush value of COLOR_xxx + 1 means that system colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
// With the DC's brush and raster mode.
BOOL PaintRgn(HDC dc, HRGN rgn);
BOOL InvertRgn(HDC dc, HRGN rgn);
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS (any pattern/destination operation).
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);
// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC dc, int x, int y);

// Any of the 256 ternary operations. Monochrome to colour: 0 bits become the destination's
// text colour, 1 bits its background colour. Colour to monochrome: pixels equal to the
// source's background colour become 1 (white), all others 0.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// Nearest-pixel scaling; negative sizes mirror.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop);
// DIB rows are padded to 4 bytes; 1, 4 and 8 bits use the colour table, 24 and 32 bits are
// blue, green, red. A positive height lists rows from the bottom.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
// Reads rows of a bitmap (not selected into a DC) as 1, 24 or 32 bits; with null bits fills
// in the header (biSizeImage) only. Answers the rows copied.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT usage);

// ---- fonts and text -----------------------------------------------------------------------------
// Height < 0: character (em) height in pixels; > 0: cell height (ascent + descent); 0: a
// cell of 16 pixels. "MS Sans Serif", "Arial" and the other sans faces become Liberation Sans,
// "Courier New" and the fixed faces Liberation Mono, "Times New Roman" Liberation Serif. Text
// is never antialiased.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  const char* face);
HFONT CreateFontIndirectA(const LOGFONTA* lf);
// Text is UTF-8 (bytes that are not valid UTF-8 are read as Latin-1). count -1: up to the
// terminator. With TA_TOP (the default) y is the top of the character cell. In opaque mode
// the cell is filled with the background colour first.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text,
                 UINT count, const int* dx);
// DT_CALCRECT (sets right and bottom, draws nothing), DT_SINGLELINE, DT_LEFT / DT_CENTER /
// DT_RIGHT, DT_TOP / DT_VCENTER / DT_BOTTOM (single line), DT_WORDBREAK (at blanks; a word
// wider than the line stands alone), DT_EXPANDTABS, DT_NOPREFIX ('&' otherwise underlines the
// next character and "&&" is '&'), DT_NOCLIP, DT_END_ELLIPSIS. Answers the text height.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
int GetTextFaceA(HDC dc, int size, char* face);
// One call per family (family null) or per style of one family; the answer of the last call
// (0 stops). The aliases "Arial", "Courier New" and "Times New Roman" are listed too.
int EnumFontFamiliesA(HDC dc, const char* family, FONTENUMPROCA proc, LPARAM lParam);
// GGO_NATIVE: quadratic outlines (TTPOLYGONHEADER / TTPOLYCURVE, 16.16 fixed point, y up,
// origin on the base line) of the character in the DC's font at its size; GGO_METRICS: only the
// metrics. Answers the bytes needed with a null buffer or size 0, the bytes written, or
// GDI_ERROR (also when the buffer is too small).
DWORD GetGlyphOutlineA(HDC dc, UINT ch, UINT format, GLYPHMETRICS* gm, DWORD size, void* buffer,
                       const MAT2* mat);

}  // namespace w32
