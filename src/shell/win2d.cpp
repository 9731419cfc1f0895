// The 2D drawing wrappers of the window layer.
#include "shell/win2d.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "base/named_color_table.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/gdi_wrappers.h"
#include "shell/printing.h"
#include "shell/small_caption.h"
#include "shell/window_table.h"

namespace {
// Stands in while no device is installed, so W2D_Device() can hand out a reference in every case
// and callers need no null check.
DrawingDevice gNoDevice;
DrawingDevice* gDevice = nullptr;
}  // namespace

namespace {

constexpr int kPatternSlots = 40;
constexpr int16_t kDefaultPattern = 20;
// The palette form of white. It serves as the default text background and marks an unused custom
// colour slot.
constexpr w32::COLORREF kPaletteWhite = w32::PALETTERGB(255, 255, 255);
const char kCustomColorsSection[] = "CustomColors";

// The drawing state that the wrappers share. Pen style, width and colour are kept here even
// without a target, so RecreatePen() can build the same pen again after a temporary one was used
// or the target has changed.
struct Win2DState {
    w32::HDC target = nullptr;
    int16_t x = 0, y = 0;  // current point
    // The value GDI draws with, already reduced for black and white output where that applies.
    // lastColour holds the colour as the caller asked for it, and is what W2D_PushColor saves.
    w32::COLORREF colour = w32::PALETTERGB(0, 0, 0);
    RGB8 lastColour;
    int penStyle = w32::PS_SOLID;
    int penWidth = 0;
    w32::HPEN pen = nullptr;  // the module's pen selected into the target
    // True while W2D_TrackRubberRect has its own pen in the DC. W2D_ApplyPen clears it, which is
    // how the tracking loop notices that its pen was replaced.
    bool xorPen = false;
    std::vector<RGB8> saved;
    // Backs the pointer that W2D_GetSysColor returns when the caller gives no buffer.
    RGB8 sysColour;
};
Win2DState gState;
// Slots 1 to 38 own their bitmaps. Slots 0 and 39 repeat the handle of slot 20 and must not be
// deleted on their own.
std::array<w32::HBITMAP, kPatternSlots> gPatterns{};

// Without an application context both questions are answered with no, so drawing goes straight to
// GDI.
bool GlDrawing() { return gAppContext && gAppContext->glDrawing; }
bool Printing() { return gAppContext && gAppContext->printing; }

w32::COLORREF ValueOf(const RGB8& c) { return w32::PALETTERGB(c.red, c.green, c.blue); }

// Looks the index up in the colour table. Without a table, or when the table does not report the
// index as found, index 1 gives white and any other index black.
RGB8 NamedColour(int index) {
    int16_t found = 0;
    if (gNamedColorTable) {
        const RGB8 c = gNamedColorTable->GetColor(index, &found);
        if (found)
            return c;
    }
    return index == 1 ? RGB8(255, 255, 255) : RGB8(0, 0, 0);
}

// R2_NOTXORPEN restores the old pixels when the same line is drawn a second time, which mode 2 and
// -2 rely on. Modes not named here overwrite.
int RopOfMode(int16_t mode) {
    if (mode == 2 || mode == -2)
        return w32::R2_NOTXORPEN;
    if (mode == 10)
        return w32::R2_MERGEPEN;
    return w32::R2_COPYPEN;
}

// Line type 0 draws nothing, 1 is solid, 26 and 1000 to 1003 are dotted, and the rest are dashed.
// So 1002 gives dots, while 5 and 1004 give dashes.
int StyleOfLineType(int16_t lineType) {
    if (lineType == 0)
        return w32::PS_NULL;
    if (lineType == 1)
        return w32::PS_SOLID;
    if (lineType == 26 || (lineType >= 1000 && lineType <= 1003))
        return w32::PS_DOT;
    return w32::PS_DASH;
}

// Selects a pen made here and deletes the module's previous one.
void SelectOwnPen(w32::HPEN pen) {
    if (!pen || !gState.target)
        return;
    w32::SelectObject(gState.target, pen);
    if (gState.pen && gState.pen != pen)
        w32::DeleteObject(gState.pen);
    gState.pen = pen;
}

// Brings the kept style, width and colour back into the target. Without a target, or while OpenGL
// draws, W2D_ApplyPen returns early and the kept values wait for a later call.
void RecreatePen() { W2D_ApplyPen(gState.penStyle, gState.penWidth, gState.colour); }

// A brush of a pattern slot (null: none).
w32::HBRUSH PatternBrush(int16_t pattern) {
    w32::HBITMAP bitmap = W2D_PatternBitmap(pattern);
    return bitmap ? w32::CreatePatternBrush(bitmap) : nullptr;
}

// Fills a rectangle with a brush that is deleted afterwards.
void FillWith(const w32::RECT& r, w32::HBRUSH brush) {
    if (!brush)
        return;
    w32::FillRect(gState.target, &r, brush);
    w32::DeleteObject(brush);
}

}  // namespace

// ---- target and pen ----

w32::HDC W2D_SetTargetDC(w32::HDC dc) {
    const w32::HDC previous = gState.target;
    // A pen must be out of its DC before it can be deleted, so a stock pen takes its place first.
    // Setting the same DC again skips this and keeps the pen.
    if (dc != gState.target && gState.pen) {
        // The pen belongs to the old target's selection: forget it there.
        if (gState.target)
            w32::SelectObject(gState.target, w32::GetStockObject(w32::BLACK_PEN));
        w32::DeleteObject(gState.pen);
        gState.pen = nullptr;
    }
    gState.target = dc;
    return previous;
}

w32::HDC W2D_GetTargetDC() { return gState.target; }

// A null DC leaves the target as it is, and the destructor then changes nothing either. Scopes can
// be nested, since each one puts back the target it found.
W2D_DCScope::W2D_DCScope(w32::HDC dc) {
    if (dc) {
        set_ = true;
        previous_ = W2D_SetTargetDC(dc);
    }
}

// Puts back the target but not its pen: that one was deleted when the scope switched away. The
// next colour or pen call builds it again from the kept state.
W2D_DCScope::~W2D_DCScope() {
    if (set_)
        W2D_SetTargetDC(previous_);
}

// While printing the request is ignored, so that output does not move from the print target to a
// window.
void W2D_SelectWindow(int16_t windowId) {
    if (Printing())
        return;
    SelectDrawWindow(windowId, 0);
}

// Makes the pen for the target without storing style, width or colour in the state. Values passed
// here therefore last until the next RecreatePen(), unless the caller has stored them too.
void W2D_ApplyPen(int style, int width, w32::COLORREF colour) {
    if (GlDrawing() || !gState.target)
        return;
    SelectOwnPen(w32::CreatePen(style, width, colour));
    // The text colour follows the pen, so text matches the lines. GDI also uses it to paint
    // monochrome pattern brushes.
    w32::SetTextColor(gState.target, colour);
    gState.xorPen = false;
}

// Translates the caller's mode and line type, then rebuilds the pen in the current colour. While
// OpenGL draws, neither the kept state nor the context's pen mode changes.
void W2D_SetPen(int16_t mode, int16_t width, int16_t lineType) {
    if (GlDrawing())
        return;
    // Without a target the state is kept for the next one.
    gState.penStyle = StyleOfLineType(lineType);
    gState.penWidth = width;
    if (gState.target) {
        w32::SetROP2(gState.target, RopOfMode(mode));
        RecreatePen();
    }
    // The mode is stored without its sign, so -2 is kept as 2. RopOfMode gives the same raster
    // mode for both, and W2D_DrawXorMarker later restores the mode from this value.
    if (gAppContext)
        gAppContext->penMode = static_cast<uint8_t>(mode < 0 ? -mode : mode);
}

// Returns the former width so that a caller can restore it with a second call.
int16_t W2D_SetPenWidth(int16_t width) {
    const auto previous = static_cast<int16_t>(gState.penWidth);
    gState.penWidth = width;
    RecreatePen();
    return previous;
}

void W2D_SetColorValue(w32::COLORREF value) {
    gState.colour = value;
    RecreatePen();
}

w32::COLORREF W2D_GetColorValue() { return gState.colour; }

// ---- colours ----

DrawingDevice* W2D_InstallDevice(DrawingDevice* device) {
    DrawingDevice* before = gDevice;
    gDevice = device;
    return before;
}

DrawingDevice& W2D_Device() { return gDevice ? *gDevice : gNoDevice; }

// Changes the colour in place according to the device's black and white setting: zero leaves it
// alone, a negative and a positive value follow different rules. Converting a colour twice gives
// the same result as once, which W2D_PushColor depends on.
void W2D_ToPrintColor(RGB8* c) {
    if (!c)
        return;
    const int16_t blackAndWhite = W2D_Device().BlackAndWhite();
    // Here a colour turns black if none of its channels is 255. So (200, 200, 200) becomes black,
    // while (255, 255, 255) stays as it is.
    if (blackAndWhite < 0) {
        if (c->red != 255 && c->green != 255 && c->blue != 255)
            *c = RGB8(0, 0, 0);
        return;
    }
    if (blackAndWhite) {
        // Light means that all three channels are above 120: (121, 121, 121) prints white, (120,
        // 200, 200) prints black.
        const bool light = c->red > 120 && c->green > 120 && c->blue > 120;
        *c = light ? RGB8(255, 255, 255) : RGB8(0, 0, 0);
    }
}

// Remembers the colour as asked, tells the device, and then gives GDI a converted copy. The
// caller's colour is not changed.
void W2D_SetColor(const RGB8* colour) {
    if (!colour)
        return;
    gState.lastColour = *colour;
    W2D_Device().ColourSet(*colour);  // one colour call serves OpenGL too
    // While a view draws through OpenGL the colour belongs to OpenGL's drawing.
    if (GlDrawing())
        return;
    RGB8 c = *colour;
    W2D_ToPrintColor(&c);
    W2D_SetColorValue(ValueOf(c));
}

// Sets a colour by its table index. For OpenGL the named colour goes to the device unchanged;
// otherwise the index is first reduced to 0 or 1 when the device works in black and white.
void W2D_SetStdColor(int16_t n) {
    if (GlDrawing()) {
        gState.lastColour = NamedColour(n);
        W2D_Device().ColourSet(gState.lastColour);
        return;
    }
    int index = n;
    const int16_t blackAndWhite = W2D_Device().BlackAndWhite();
    // A negative setting keeps index 1 and sends every other index to 0. A positive one decides by
    // brightness, with the same limit of 120 as W2D_ToPrintColor.
    if (blackAndWhite < 0) {
        if (index != 1)
            index = 0;
    } else if (blackAndWhite) {
        const RGB8 c = NamedColour(n);
        index = c.red > 120 && c.green > 120 && c.blue > 120 ? 1 : 0;
    }
    W2D_SetColorValue(ValueOf(NamedColour(index)));
}

// Saves the last colour and, if one is given, sets the new one. The caller's colour is itself
// converted for printing, so it may come back changed. With null the call just saves, and it still
// needs its matching W2D_PopColor.
void W2D_PushColor(RGB8* colour) {
    gState.saved.push_back(gState.lastColour);
    if (colour) {
        W2D_ToPrintColor(colour);
        W2D_SetColor(colour);
    }
}

void W2D_PopColor() {
    // Last in, first out: nested saves come back in reverse order.
    if (gState.saved.empty())
        return;
    // Copied before the entry is removed, because a reference to the last element would be invalid
    // after pop_back. The saved colour is the unconverted one, so W2D_SetColor applies the
    // device's current print setting to it.
    const RGB8 c = gState.saved.back();
    gState.saved.pop_back();
    W2D_SetColor(&c);
}

// Returns the system colour of a role, in the caller's buffer if there is one. Otherwise the
// result lies in the shared state and the next call without a buffer overwrites it.
const RGB8* W2D_GetSysColor(int16_t role, RGB8* out) {
    int index = w32::COLOR_WINDOWTEXT;
    // The low byte alone selects the role, so 0x0108 is treated like 8. Roles without a case get
    // the window text colour.
    switch (role & 0xFF) {
    case 0:
    case 5: index = w32::COLOR_BTNSHADOW; break;
    case 1: index = w32::COLOR_WINDOW; break;
    case 2: index = w32::COLOR_WINDOWFRAME; break;
    case 4: index = w32::COLOR_3DDKSHADOW; break;
    case 6: index = w32::COLOR_3DLIGHT; break;
    case 7: index = w32::COLOR_BTNHIGHLIGHT; break;
    case 8: index = w32::COLOR_BTNFACE; break;
    default: break;
    }
    const w32::COLORREF c = w32::GetSysColor(index);
    RGB8* target = out ? out : &gState.sysColour;
    *target = RGB8(w32::GetRValue(c), w32::GetGValue(c), w32::GetBValue(c));
    return target;
}

// Sets the text background of a window's DC. Windows of kind 11 and 12 ignore the colour passed in
// and take the system's menu colour, which is applied once for each of the two kinds.
void W2D_SetWindowBackColor(int16_t windowId, const RGB8* colour) {
    static bool sMessageLineDone = false, sEntryBarDone = false;
    w32::HWND hwnd = Win_GetAppWindow(windowId);
    if (!hwnd || !colour)
        return;
    w32::COLORREF value = ValueOf(*colour);
    const WindowRecord* record = Win_GetWindowRecord(hwnd);
    const int16_t kind = record ? record->kind : 0;
    if (kind == 12 || kind == 11) {
        bool& done = kind == 12 ? sMessageLineDone : sEntryBarDone;
        if (done && w32::IsWindow(hwnd))
            return;
        done = true;
        // The high byte 0x02 is what PALETTERGB adds, so the system colour gets the same form as
        // the values made by ValueOf.
        value = w32::GetSysColor(w32::COLOR_MENU) | 0x02000000u;
    }
    w32::HDC dc = w32::GetDC(hwnd);
    w32::SetBkMode(dc, w32::TRANSPARENT);
    w32::SetBkColor(dc, value);
}

// Without a colour the background becomes white. The former background is returned through the
// optional first argument, which stays untouched when there is no target.
void W2D_SetTextBackColor(RGB8* previous, const RGB8* colour) {
    if (!gState.target)
        return;
    w32::SetBkMode(gState.target, w32::TRANSPARENT);
    const w32::COLORREF old =
        w32::SetBkColor(gState.target, colour ? ValueOf(*colour) : kPaletteWhite);
    if (previous)
        *previous = RGB8(w32::GetRValue(old), w32::GetGValue(old), w32::GetBValue(old));
}

namespace {
std::string CustomColorsPath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, 0);
    return path;
}
// The slot number is padded to three digits: slot 7 has the key RGB007.
std::string SlotKey(int slot) {
    char key[16];
    std::snprintf(key, sizeof(key), "RGB%03ld", static_cast<long>(slot));
    return key;
}
}  // namespace

// Reads one entry per slot and fills the whole array. A slot whose entry cannot be read becomes
// white, the counterpart of W2D_SaveCustomColors, which stores no entry for white.
void W2D_LoadCustomColors(w32::COLORREF* colours, int count) {
    if (!colours)
        LOGGER_Assert("pCustomColors", "win2d", __LINE__);
    if (count == 0)
        LOGGER_Assert("Cnt", "win2d", __LINE__);
    // Checked again after the asserts, so that the function also returns early if an assert comes
    // back. This also covers a negative count, which no assert reports.
    if (!colours || count <= 0)
        return;
    IniFile ini(CustomColorsPath(), false);
    for (int i = 0; i < count; ++i) {
        uint8_t r = 255, g = 255, b = 255;
        // The channels are set to white again on failure, so values the read may have left behind
        // are not used.
        if (!ini.GetRGB8(kCustomColorsSection, SlotKey(i).c_str(), &r, &g, &b))
            r = g = b = 255;
        colours[i] = w32::PALETTERGB(r, g, b);
    }
}

void W2D_SaveCustomColors(const w32::COLORREF* colours, int count) {
    if (!colours)
        LOGGER_Assert("pCustomColors", "win2d", __LINE__);
    if (count == 0)
        LOGGER_Assert("Cnt", "win2d", __LINE__);
    if (!colours || count <= 0)
        return;
    IniFile ini(CustomColorsPath(), true);
    for (int i = 0; i < count; ++i) {
        const std::string key = SlotKey(i);
        // Adding the palette flag lets both forms of white match: RGB white 0x00FFFFFF and
        // PALETTERGB white both compare as 0x02FFFFFF. Deleting the entry is enough, since a
        // missing one loads as white.
        if ((colours[i] | 0x02000000u) == kPaletteWhite)
            ini.DeleteEntry(kCustomColorsSection, key.c_str());
        else
            ini.SetRGB(kCustomColorsSection, key.c_str(), w32::GetRValue(colours[i]),
                       w32::GetGValue(colours[i]), w32::GetBValue(colours[i]));
    }
}

// Returns 1 and the chosen colour, or 0 if the dialog was left without a choice. In the latter
// case the caller's colour stays as it was and edits to the custom colours are dropped.
int16_t W2D_ChooseColor(int16_t index, RGB8* colour, intptr_t owner) {
    if (!colour)
        return 0;
    plat::CustomColors custom{};
    W2D_LoadCustomColors(custom.data(), static_cast<int>(custom.size()));
    const plat::CustomColors before = custom;
    // An index from 0 to 255 starts the dialog with that named colour. Any other index, such as
    // -1, starts it with the colour passed in.
    const RGB8 start = index >= 0 && index <= 255 ? NamedColour(index) : *colour;
    w32::COLORREF value = w32::RGB(start.red, start.green, start.blue);
    w32::HWND ownerWindow = nullptr;
    // The owner may be a slot of the window table or a window handle in integer form. The slot is
    // tried first, then the handle if it names an existing window, and the frame window serves as
    // the last resort.
    if (owner >= 0 && owner < APP_TABLE_SLOTS)
        ownerWindow = Win_GetAppWindow(static_cast<int16_t>(owner));
    if (!ownerWindow && owner && w32::IsWindow(reinterpret_cast<w32::HWND>(owner)))
        ownerWindow = reinterpret_cast<w32::HWND>(owner);
    if (!ownerWindow)
        ownerWindow = Win_FrameWindow();
    if (!plat::Dialogs().ChooseColor(ownerWindow, value, custom))
        return 0;
    *colour = RGB8(w32::GetRValue(value), w32::GetGValue(value), w32::GetBValue(value));
    // The ini file is written when the dialog has changed at least one custom colour, and left
    // alone otherwise.
    if (custom != before)
        W2D_SaveCustomColors(custom.data(), static_cast<int>(custom.size()));
    return 1;
}

// ---- points and lines ----

void W2D_MoveTo(int16_t x, int16_t y) {
    gState.x = x;
    gState.y = y;
    if (gState.target)
        w32::MoveToEx(gState.target, x, y, nullptr);
}

void W2D_LineToPoint(int16_t x, int16_t y) {
    if (!gState.target)
        return;
    // GDI leaves out the last pixel of a line, so a line to the current point would draw nothing.
    // A single pixel is drawn instead: directly in overwrite mode, or as a line one pixel long in
    // a mixing mode, because SetPixel ignores the raster mode.
    if (x == gState.x && y == gState.y) {
        if (w32::GetROP2(gState.target) == w32::R2_COPYPEN)
            w32::SetPixel(gState.target, x, y, gState.colour);
        else
            w32::LineTo(gState.target, x + 1, y);
    } else
        w32::LineTo(gState.target, x, y);
    gState.x = x;
    gState.y = y;
}

// Draws a line with both ends included. From (2, 5) to (6, 5), LineTo covers x = 2 to 5 and the
// step after it adds x = 6. When both ends are equal, that step alone draws the point.
void W2D_LineTo(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!gState.target)
        return;
    w32::MoveToEx(gState.target, x1, y1, nullptr);
    if (x1 != x2 || y1 != y2)
        w32::LineTo(gState.target, x2, y2);
    // The end pixel, which the line leaves out. In a mixing raster mode it is drawn through
    // the pen as well, so that a second drawing erases it like the rest of the line.
    if (gState.penStyle != w32::PS_NULL) {
        if (w32::GetROP2(gState.target) == w32::R2_COPYPEN) {
            w32::SetPixel(gState.target, x2, y2, gState.colour);
        } else {
            w32::MoveToEx(gState.target, x2, y2, nullptr);
            w32::LineTo(gState.target, x2 + 1, y2);
        }
    }
    // The extra pixel may have moved the DC's position to x2 + 1, so it is set back to the true
    // end for lines that continue from here.
    w32::MoveToEx(gState.target, x2, y2, nullptr);
    gState.x = x2;
    gState.y = y2;
}

// The right and bottom edges belong to the frame, unlike in W2D_FillRect: 10 to 20 covers 11
// columns. Each side starts at the corner that the previous one left out, so no corner is drawn
// twice, which matters in the raster modes that mix.
void W2D_FrameRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!gState.target)
        return;
    w32::MoveToEx(gState.target, left, top, nullptr);
    w32::LineTo(gState.target, right, top);
    w32::LineTo(gState.target, right, bottom);
    w32::LineTo(gState.target, left, bottom);
    w32::LineTo(gState.target, left, top);
    gState.x = left;
    gState.y = top;
}

void W2D_DrawDottedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!gState.target)
        return;
    // The dotted pen is selected without changing the kept style. It stays in the DC until the
    // next RecreatePen() brings the regular pen back.
    if (!GlDrawing())
        SelectOwnPen(w32::CreatePen(w32::PS_DOT, gState.penWidth, gState.colour));
    W2D_LineTo(x1, y1, x2, y2);
}

void W2D_SetPixel(int16_t x, int16_t y, uint8_t red, uint8_t green, uint8_t blue) {
    if (gState.target)
        w32::SetPixel(gState.target, x, y, w32::PALETTERGB(red, green, blue));
}

void W2D_DrawSquareMark(int16_t x, int16_t y, int16_t mode) {
    if (!gState.target)
        return;
    // GDI leaves out the right and bottom edges, so this is a square of 5 by 5 pixels around the
    // point: x = 10 covers 8 to 12. Mode 0 paints it in the background colour, 1 in the drawing
    // colour, and 2 inverts it.
    const w32::RECT r{x - 2, y - 2, x + 3, y + 3};
    if (mode == 0)
        FillWith(r, w32::CreateSolidBrush(w32::GetBkColor(gState.target)));
    else if (mode == 1)
        FillWith(r, w32::CreateSolidBrush(gState.colour));
    else if (mode == 2)
        w32::InvertRect(gState.target, &r);
}

void W2D_InvertCross(int16_t x, int16_t y) {
    if (!gState.target)
        return;
    // Two bars of 7 by 3 and 3 by 7 pixels. For x = 10 the wide one covers the columns 7 to 13.
    const w32::RECT a{x - 3, y - 1, x + 4, y + 2};
    const w32::RECT b{x - 1, y - 3, x + 2, y + 4};
    // The centre is inverted once: the bars are inverted as one region.
    w32::HRGN ra = w32::CreateRectRgnIndirect(&a);
    w32::HRGN rb = w32::CreateRectRgnIndirect(&b);
    w32::CombineRgn(ra, ra, rb, w32::RGN_OR);
    w32::InvertRgn(gState.target, ra);
    w32::DeleteObject(ra);
    w32::DeleteObject(rb);
}

// Inverting is its own reverse, so a second call at the same point removes the mark.
void W2D_InvertSquare(int16_t x, int16_t y) {
    if (!gState.target)
        return;
    const w32::RECT r{x - 2, y - 2, x + 3, y + 3};
    w32::InvertRect(gState.target, &r);
}

// Draws a diamond for shape 1 and a diagonal cross for any other shape. A second call with the
// same arguments removes the marker again.
void W2D_DrawXorMarker(int16_t x, int16_t y, int16_t shape) {
    if (!gState.target || GlDrawing())
        return;
    // R2_NOT inverts the screen whatever the pen's colour, so the pen made next matters for its
    // width and style alone.
    const int oldRop = w32::SetROP2(gState.target, w32::R2_NOT);
    SelectOwnPen(w32::CreatePen(w32::PS_SOLID, 1, gState.colour));
    if (shape == 1) {
        const w32::POINT p[5] = {{x, y - 4}, {x - 4, y}, {x, y + 4}, {x + 4, y}, {x, y - 4}};
        w32::Polyline(gState.target, p, 5);
    } else {
        w32::MoveToEx(gState.target, x - 3, y - 3, nullptr);
        // The target lies one pixel beyond the arm because LineTo leaves out the end. The arm runs
        // from x - 3 to x + 3.
        w32::LineTo(gState.target, x + 4, y + 4);
        w32::MoveToEx(gState.target, x - 3, y + 3, nullptr);
        w32::LineTo(gState.target, x + 4, y - 4);
    }
    (void)oldRop;
    // The raster mode is derived again from the stored pen mode, and the regular pen replaces the
    // marker's pen.
    w32::SetROP2(gState.target, RopOfMode(gAppContext ? gAppContext->penMode : 1));
    RecreatePen();
}

// ---- filled shapes ----

w32::HBITMAP W2D_PatternBitmap(int16_t slot) {
    if (slot < 0 || slot >= kPatternSlots)
        return nullptr;
    return gPatterns[static_cast<size_t>(slot)];
}

// Loads the bitmap resources 1 to 38 into the slots of the same number. Filled slots are skipped,
// so a repeated call neither loads twice nor loses a handle.
void W2D_LoadPatterns() {
    for (int i = 1; i <= 38; ++i) {
        if (!gPatterns[static_cast<size_t>(i)])
            gPatterns[static_cast<size_t>(i)] =
                w32::LoadBitmapA(w32::GetModuleHandleA(nullptr), w32::MAKEINTRESOURCEA(i));
    }
    // The first and the last slot have no resource of their own and share the default pattern.
    gPatterns[0] = gPatterns[kDefaultPattern];
    gPatterns[kPatternSlots - 1] = gPatterns[kDefaultPattern];
}

void W2D_FreePatterns() {
    // The shared handles are cleared first. Otherwise the loop would delete the bitmap of slot 20
    // three times.
    gPatterns[0] = nullptr;
    gPatterns[kPatternSlots - 1] = nullptr;
    for (w32::HBITMAP& b : gPatterns) {
        if (b)
            w32::DeleteObject(b);
        b = nullptr;
    }
}

// The mode selects the kind of fill: solid in one of several colours, patterned, inverted, framed
// or rounded. Modes 4, 6, 8 and 10 are the ones that use the pattern, and an unknown mode draws
// nothing.
void W2D_FillRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                  int16_t pattern) {
    w32::HDC dc = gState.target;
    if (!dc)
        return;
    const w32::RECT r{left, top, right, bottom};
    switch (mode) {
    case -1: FillWith(r, w32::CreateSolidBrush(w32::GetSysColor(w32::COLOR_BTNFACE))); break;
    case 1: FillWith(r, w32::CreateSolidBrush(w32::GetBkColor(dc))); break;
    case 2: FillWith(r, w32::CreateSolidBrush(gState.colour)); break;
    case 3: w32::InvertRect(dc, &r); break;
    case 4:
    case 10: FillWith(r, PatternBrush(pattern)); break;
    // A frame one unit wide, drawn inside the rectangle with a brush in the drawing colour, so the
    // pen's style and width have no effect on it.
    case 5: {
        w32::HBRUSH b = w32::CreateSolidBrush(gState.colour);
        w32::FrameRect(dc, &r, b);
        w32::DeleteObject(b);
        break;
    }
    case 6:
    case 8: {
        w32::HBRUSH b = PatternBrush(pattern);
        if (!b)
            break;
        w32::HGDIOBJ old = w32::SelectObject(dc, b);
        // The brush fills the inside and the pen selected in the DC draws the outline. The brush
        // must be taken out again before it is deleted.
        w32::RoundRect(dc, left, top, right, bottom, 10, 10);
        w32::SelectObject(dc, old);
        w32::DeleteObject(b);
        break;
    }
    case 7: FillWith(r, w32::CreateSolidBrush(kPaletteWhite)); break;
    case 9: {
        // An inverted frame two pixels wide. The strips must not overlap, or the shared pixels
        // would be inverted back. For 0, 0, 10, 10 the top strip takes rows 0 and 1, the right one
        // columns 8 and 9 from row 2, the bottom one columns 0 to 7, and the left one rows 2 to 7.
        const w32::RECT strips[4] = {{left, top, right, top + 2},
                                     {right - 2, top + 2, right, bottom},
                                     {left, bottom - 2, right - 2, bottom},
                                     {left, top + 2, left + 2, bottom - 2}};
        for (const w32::RECT& s : strips)
            w32::InvertRect(dc, &s);
        break;
    }
    default: break;
    }
}

// The outline comes from the pen in the DC, the inside from the mode's brush. Mode 5 leaves the
// inside untouched.
void W2D_FillEllipse(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                     int16_t pattern) {
    w32::HDC dc = gState.target;
    if (!dc)
        return;
    w32::HBRUSH brush = nullptr;
    bool own = true;
    switch (mode) {
    case 1: brush = w32::CreateSolidBrush(w32::GetBkColor(dc)); break;
    case 2: brush = w32::CreateSolidBrush(gState.colour); break;
    case 4: brush = PatternBrush(pattern); break;
    case 5:
        brush = static_cast<w32::HBRUSH>(w32::GetStockObject(w32::HOLLOW_BRUSH));
        // A stock brush belongs to the system and is not deleted here.
        own = false;
        break;
    default: return;
    }
    if (!brush)
        return;
    w32::HGDIOBJ old = w32::SelectObject(dc, brush);
    w32::Ellipse(dc, left, top, right, bottom);
    w32::SelectObject(dc, old);
    if (own)
        w32::DeleteObject(brush);
}

void W2D_FillRoundRect(int16_t mode, int16_t left, int16_t top, int16_t right, int16_t bottom,
                       int16_t corner, int16_t pattern) {
    w32::HDC dc = gState.target;
    if (!dc)
        return;
    w32::HBRUSH brush = nullptr;
    bool own = true;
    switch (mode) {
    case 1: brush = w32::CreateSolidBrush(kPaletteWhite); break;
    // The brush stays null on purpose, and the checks below let mode 2 pass without selecting
    // anything.
    case 2: own = false; break;  // the DC's brush
    case 4: brush = PatternBrush(pattern); break;
    case 5:
        brush = static_cast<w32::HBRUSH>(w32::GetStockObject(w32::HOLLOW_BRUSH));
        own = false;
        break;
    default: return;
    }
    if (mode != 2 && !brush)
        return;
    w32::HGDIOBJ old = brush ? w32::SelectObject(dc, brush) : nullptr;
    w32::RoundRect(dc, left, top, right, bottom, corner, corner);
    if (brush)
        w32::SelectObject(dc, old);
    if (own && brush)
        w32::DeleteObject(brush);
}

void W2D_FillPolygon(int16_t pattern, int16_t count, const int16_t* xs, const int16_t* ys,
                     int16_t mode) {
    if (count < 1 || !xs || !ys)
        return;
    // The coordinates are widened to 32 bits so that both entry points share one implementation.
    std::vector<int32_t> wx(xs, xs + count), wy(ys, ys + count);
    W2D_FillPolygon32(pattern, count, wx.data(), wy.data(), mode);
}

// Fills the polygon as a region, without an outline. Mode 0 erases with the default pattern, 1 and
// 10 fill with the given pattern, 2 and -2 invert, and other modes draw nothing.
void W2D_FillPolygon32(int16_t pattern, int32_t count, const int32_t* xs, const int32_t* ys,
                       int16_t mode) {
    w32::HDC dc = gState.target;
    if (!dc || count < 1 || !xs || !ys)
        return;
    std::vector<w32::POINT> points(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] = w32::POINT{xs[i], ys[i]};
    // With the ALTERNATE rule, areas that a self-crossing outline encloses twice stay unfilled.
    w32::HRGN region = w32::CreatePolygonRgn(points.data(), count, w32::ALTERNATE);
    if (!region)
        return;
    if (mode == 0 || mode == 1 || mode == 10) {
        w32::HBRUSH brush = PatternBrush(mode == 0 ? kDefaultPattern : pattern);
        // Before the pattern bitmaps are loaded (tests, early drawing) the fill is solid: the
        // background colour to erase, the drawing colour otherwise.
        if (!brush)
            brush = w32::CreateSolidBrush(mode == 0 ? w32::GetBkColor(dc) : gState.colour);
        if (brush) {
            const int oldRop = w32::SetROP2(dc, w32::R2_COPYPEN);
            w32::FillRgn(dc, region, brush);
            w32::SetROP2(dc, oldRop);
            w32::DeleteObject(brush);
        }
    } else if (mode == 2 || mode == -2) {
        w32::InvertRgn(dc, region);
    }
    w32::DeleteObject(region);
}

// Uses its own brush and pen and puts the former ones back, so the module's pen and colour stay as
// they were. The colour is used as given, without the conversion for printing.
void W2D_FillTriangle(const RGB8* colour, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                      int16_t x3, int16_t y3) {
    w32::HDC dc = gState.target;
    if (!dc || !colour)
        return;
    const w32::COLORREF value = ValueOf(*colour);
    w32::HBRUSH brush = w32::CreateSolidBrush(value);
    // On screen a pen in the same colour covers the edge as well. While printing the stock null
    // pen leaves the outline out, and being a stock object it is exempt from the deletion at the
    // end.
    w32::HPEN pen = Printing() ? static_cast<w32::HPEN>(w32::GetStockObject(w32::NULL_PEN))
                               : w32::CreatePen(w32::PS_SOLID, 1, value);
    w32::HGDIOBJ oldBrush = w32::SelectObject(dc, brush);
    w32::HGDIOBJ oldPen = w32::SelectObject(dc, pen);
    const w32::POINT p[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    w32::Polygon(dc, p, 3);
    w32::SelectObject(dc, oldBrush);
    w32::SelectObject(dc, oldPen);
    w32::DeleteObject(brush);
    if (!Printing())
        w32::DeleteObject(pen);
}

// ---- bitmaps ----

void W2D_DrawBitmap(int16_t kind, int16_t left, int16_t top, int16_t right, int16_t bottom,
                    intptr_t source, int16_t centre) {
    w32::HDC dc = gState.target;
    // The values 0, 1 and -1 stand for no picture.
    if (!dc || source == 0 || source == 1 || source == -1)
        return;
    w32::HBITMAP bitmap = nullptr;
    bool owned = false;
    bool centred = centre != 0;
    switch (kind) {
    case 1:
    case 3:
    case 4:
    case 16:
    case 18: {
        // A negative source names the resource by its absolute value and asks for centring: -120
        // draws resource 120 centred. Bitmaps loaded here are deleted at the end.
        if (source < 0)
            centred = true;
        const intptr_t id = source < 0 ? -source : source;
        if (id > 0xFFFF)
            return;
        bitmap = w32::LoadBitmapA(w32::GetModuleHandleA(nullptr),
                                  w32::MAKEINTRESOURCEA(static_cast<int>(id)));
        owned = true;
        break;
    }
    case 2:
    case 19:
    case 216:
        // The handle stays the caller's and is not deleted. Kind 216 goes on as kind 16, the same
        // drawing but from a handle.
        bitmap = reinterpret_cast<w32::HBITMAP>(source);
        if (kind == 216)
            kind = 16;
        if (kind == 19)
            centred = true;
        break;
    default: return;
    }
    w32::BITMAP info;
    if (!bitmap || !w32::GetObjectA(bitmap, sizeof(info), &info)) {
        if (owned && bitmap)
            w32::DeleteObject(bitmap);
        return;
    }
    const int w = right - left, h = bottom - top;
    const int bw = info.bmWidth, bh = info.bmHeight;
    // Kind 3 gives up centring when the picture is larger than the rectangle, and shrinks it to
    // fit instead.
    if (kind == 3 && (bw > w || bh > h))
        centred = false;
    int dx = left, dy = top, dw = w, dh = h;
    if (centred) {
        // The spare space is split evenly: a picture 16 wide in a rectangle 20 wide starts at left
        // + 2. A larger picture gets a negative offset and sticks out on both sides.
        dx = left + (w - bw) / 2;
        dy = top + (h - bh) / 2;
        dw = bw;
        dh = bh;
    } else if (kind == 4) {
        // Its lower left corner at (left, top).
        dx = left;
        // With top = 100 and a picture 16 high, drawing starts at row 84 and ends just above row
        // 100.
        dy = top - bh;
        dw = bw;
        dh = bh;
    }
    w32::HDC mem = w32::CreateCompatibleDC(dc);
    w32::HGDIOBJ oldBitmap = w32::SelectObject(mem, bitmap);
    w32::HGDIOBJ oldBrush = w32::SelectObject(dc, w32::GetStockObject(w32::HOLLOW_BRUSH));
    const w32::COLORREF oldBk = w32::SetBkColor(dc, kPaletteWhite);
    const int oldMode = w32::SetBkMode(dc, w32::OPAQUE);
    // Rows and columns lost in shrinking are dropped, not blended. Picture and mask therefore
    // scale alike, and no mixed colours arise at the edge of the key area.
    const int oldStretch = w32::SetStretchBltMode(dc, w32::COLORONCOLOR);
    if (kind == 16 || kind == 18 || kind == 19) {
        const RGB8 black(0, 0, 0);
        // This goes through the module's colour, so black remains the last colour after the call.
        W2D_SetColor(&black);
        // Kind 16 takes the key from the picture's top left pixel. Kinds 18 and 19 use a fixed key
        // colour and leave out a border of two pixels in both source and destination.
        w32::COLORREF key = kind == 16 ? w32::GetPixel(mem, 0, 0) : w32::RGB(217, 217, 243);
        int sx = 0, sy = 0, sw = bw, sh = bh;
        if (kind != 16) {
            dx += 2;
            dy += 2;
            dw -= 4;
            dh -= 4;
            sx = sy = 2;
            sw -= 4;
            sh -= 4;
        }
        // The mask: key-coloured pixels white, others black.
        w32::HDC maskDC = w32::CreateCompatibleDC(dc);
        w32::HBITMAP mask = w32::CreateBitmap(bw, bh, 1, 1, nullptr);
        w32::HGDIOBJ oldMask = w32::SelectObject(maskDC, mask);
        // When a colour bitmap is copied to a monochrome one, GDI turns pixels of the source's
        // background colour white and the others black. Setting the key as background therefore
        // produces the mask.
        const w32::COLORREF oldSrcBk = w32::SetBkColor(mem, key);
        w32::BitBlt(maskDC, 0, 0, bw, bh, mem, 0, 0, w32::SRCCOPY);
        w32::SetBkColor(mem, oldSrcBk);
        if (sw > 0 && sh > 0) {
            const w32::COLORREF oldText = w32::SetTextColor(dc, w32::RGB(0, 0, 0));
            // A monochrome source is painted in the target's text and background colours. Black
            // and white are needed here so that the AND step either clears a pixel or keeps it.
            w32::SetBkColor(dc, w32::RGB(255, 255, 255));
            // XOR, AND and XOR again. Where the mask is white, the two XORs cancel and the target
            // stays as it was. Where it is black, the AND clears the pixel and the last XOR writes
            // the picture.
            w32::StretchBlt(dc, dx, dy, dw, dh, mem, sx, sy, sw, sh, w32::SRCINVERT);
            w32::StretchBlt(dc, dx, dy, dw, dh, maskDC, sx, sy, sw, sh, w32::SRCAND);
            w32::StretchBlt(dc, dx, dy, dw, dh, mem, sx, sy, sw, sh, w32::SRCINVERT);
            w32::SetTextColor(dc, oldText);
        }
        w32::SelectObject(maskDC, oldMask);
        w32::DeleteObject(mask);
        w32::DeleteDC(maskDC);
    } else if (Printing()) {
        // On paper the picture goes through its device-independent copy.
        w32::SelectObject(mem, oldBitmap);
        std::unique_ptr<PackedDib> dib = Win_BitmapToDIB(bitmap);
        PRN_PrintDIB(dc, dib.get(), w32::RECT{dx, dy, dx + dw, dy + dh});
        w32::SelectObject(mem, bitmap);
    } else {
        w32::StretchBlt(dc, dx, dy, dw, dh, mem, 0, 0, bw, bh,
                        kind == 4 ? w32::NOTSRCCOPY : w32::SRCCOPY);
    }
    w32::SetStretchBltMode(dc, oldStretch);
    w32::SetBkMode(dc, oldMode);
    w32::SetBkColor(dc, oldBk);
    w32::SelectObject(dc, oldBrush);
    w32::SelectObject(mem, oldBitmap);
    w32::DeleteDC(mem);
    if (owned)
        w32::DeleteObject(bitmap);
}

// ---- XOR feedback ----

void W2D_TrackRubberRect(int16_t anchorX, int16_t anchorY, int16_t* x, int16_t* y) {
    w32::HDC dc = gState.target;
    if (!dc)
        return;
    const int oldRop = w32::SetROP2(dc, w32::R2_NOTXORPEN);
    if (x)
        *x = anchorX;
    if (y)
        *y = anchorY;
    w32::HPEN xorPen = w32::CreatePen(w32::PS_DASH, 1, w32::PALETTERGB(0, 0, 0));
    w32::HGDIOBJ oldPen = w32::SelectObject(
        dc, xorPen ? static_cast<w32::HGDIOBJ>(xorPen) : w32::GetStockObject(w32::BLACK_PEN));
    w32::HGDIOBJ oldBrush = w32::SelectObject(dc, w32::GetStockObject(w32::HOLLOW_BRUSH));
    w32::RECT shown{anchorX, anchorY, anchorX, anchorY};
    auto draw = [&](const w32::RECT& r) {
        w32::MoveToEx(dc, r.left, r.top, nullptr);
        w32::LineTo(dc, r.right, r.top);
        w32::LineTo(dc, r.right, r.bottom);
        w32::LineTo(dc, r.left, r.bottom);
        w32::LineTo(dc, r.left, r.top);
    };
    // Nothing is visible yet for an empty rectangle, but each round starts by drawing the shown
    // one again, so the pairs of drawing and erasing must begin here.
    draw(shown);
    gState.xorPen = true;
    w32::HWND window = w32::WindowFromDC(dc);
    while (gWinInput.buttonState != kButtonNone) {
        w32::MSG m;
        const w32::BOOL got = w32::GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            // The quit message was taken from the queue by this loop, so it is posted again for
            // the outer one. An error simply ends the tracking.
            if (got == 0)
                w32::PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        w32::TranslateMessage(&m);
        w32::DispatchMessageA(&m);
        // Other messages are dispatched as usual but do not move the rectangle.
        if (m.message < w32::WM_MOUSEFIRST || m.message > w32::WM_MOUSELAST)
            continue;
        // The message carries screen coordinates, which are converted to the client area of the
        // window that owns the DC. If the DC has no window, the window of the message is used.
        w32::POINT p = m.pt;
        w32::ScreenToClient(window ? window : m.hwnd, &p);
        if (x)
            *x = static_cast<int16_t>(p.x);
        if (y)
            *y = static_cast<int16_t>(p.y);
        // Sorted, so the anchor may be any corner. With the anchor at (50, 50) and the mouse at
        // (30, 80) the rectangle is 30, 50, 50, 80.
        const w32::RECT next{std::min<int>(anchorX, p.x), std::min<int>(anchorY, p.y),
                             std::max<int>(anchorX, p.x), std::max<int>(anchorY, p.y)};
        if (!gState.xorPen) {
            // Something re-created the pen meanwhile.
            w32::SelectObject(dc, xorPen);
            w32::SetROP2(dc, w32::R2_NOTXORPEN);
            gState.xorPen = true;
        }
        // The first drawing erases the old rectangle and the second shows the new one. Both need
        // the same pen and raster mode, or traces would remain.
        draw(shown);
        draw(next);
        shown = next;
        // The release message ends the loop itself, after the final position has been taken over.
        if (m.message == w32::WM_LBUTTONUP || m.message == w32::WM_RBUTTONUP ||
            m.message == w32::WM_MBUTTONUP)
            gWinInput.buttonState = kButtonNone;
    }
    gState.xorPen = false;
    // Erases the last rectangle, so the target keeps no trace of the tracking.
    draw(shown);
    w32::SelectObject(dc, oldBrush);
    w32::SelectObject(dc, oldPen);
    if (xorPen)
        w32::DeleteObject(xorPen);
    w32::SetROP2(dc, oldRop);
}

void W2D_DeleteObject(w32::HGDIOBJ object) {
    if (object)
        w32::DeleteObject(object);
}

void W2D_NoOp(int16_t, int16_t) {}

// The colour as it was asked for, before any conversion for printing. The reference points into
// the live state and changes with the next colour call.
const RGB8& W2D_GetColor() { return gState.lastColour; }
int16_t W2D_GetPenWidth() { return static_cast<int16_t>(gState.penWidth); }
int16_t W2D_SavedColorCount() { return static_cast<int16_t>(gState.saved.size()); }

// Returns the whole state to its defaults, including target, current point and saved colours, and
// releases the patterns. The installed device stays in place.
void W2D_Reset() {
    if (gState.pen)
        w32::DeleteObject(gState.pen);
    gState = Win2DState();
    W2D_FreePatterns();
}

w32::RECT W2D_DragScreenOutline(w32::HWND capture, const w32::RECT& start, w32::POINT grab,
                                const std::function<void(w32::RECT&)>& snap) {
    if (!snap)
        return w32::DragOutlineOnScreen(capture, start, grab);
    // The drag takes a plain function and a context pointer, so the lambda captures nothing and
    // receives the snap function through the context. The cast removes const just to fit the
    // pointer type; the lambda restores it before the call.
    return w32::DragOutlineOnScreen(
        capture, start, grab,
        [](w32::RECT& r, void* context) {
            (*static_cast<const std::function<void(w32::RECT&)>*>(context))(r);
        },
        const_cast<std::function<void(w32::RECT&)>*>(&snap));
}

// Lets the user drag a frame of fixed size over the screen, and writes its final corner back to x
// and y.
void W2D_XorScreenFrame(int16_t context, int16_t* x, int16_t* y, int16_t width, int16_t height) {
    if (!x || !y)
        return;
    // Starts at the frame's corner, so that the grab offset is zero if the cursor position cannot
    // be read.
    w32::POINT cursor{*x, *y};
    w32::GetCursorPos(&cursor);
    const w32::RECT start{*x, *y, *x + width, *y + height};
    const w32::RECT end = W2D_DragScreenOutline(
        Win_FrameWindow(), start, w32::POINT{cursor.x - *x, cursor.y - *y},
        [context](w32::RECT& r) {
            int16_t left = static_cast<int16_t>(r.left), top = static_cast<int16_t>(r.top);
            PopUp_SnapDragFrame(context, &left, &top, static_cast<int16_t>(r.right - r.left),
                                static_cast<int16_t>(r.bottom - r.top));
            // The right and bottom edges move by the same distance as the corner, so the size is
            // kept. This has to happen before left and top are overwritten: with 103 to 203
            // snapped to 100, the right edge becomes 200.
            r.right += left - r.left;
            r.bottom += top - r.top;
            r.left = left;
            r.top = top;
        });
    gWinInput.buttonState = kButtonNone;
    *x = static_cast<int16_t>(end.left);
    *y = static_cast<int16_t>(end.top);
    SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
}

// Draws a small text by inverting the pixels under its glyphs and returns its width, or 0 if
// nothing was drawn. A second call with the same arguments erases it.
int16_t W2D_XorTextLabel(int16_t x, int16_t y, const char* text, int16_t bold) {
    if (!gState.target || GlDrawing() || !text || !*text)
        return 0;
    const int count = static_cast<int>(std::strlen(text));
    w32::HFONT font = w32::CreateFontA(-10, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, 0, 0, 0, 0, 0,
                                       "Arial");
    w32::HDC mem = w32::CreateCompatibleDC(gState.target);
    if (!font || !mem) {
        if (mem)
            w32::DeleteDC(mem);
        if (font)
            w32::DeleteObject(font);
        return 0;
    }
    w32::HGDIOBJ oldFont = w32::SelectObject(mem, font);
    w32::SIZE size{};
    w32::GetTextExtentPoint32A(mem, text, count, &size);
    w32::TEXTMETRICA metrics{};
    w32::GetTextMetricsA(mem, &metrics);
    int16_t width = 0;
    if (size.cx > 0 && size.cy > 0) {
        // The glyphs white on black, then XOR-ed onto the target: glyph pixels are inverted,
        // the rest is left as it is.
        w32::HBITMAP bitmap = w32::CreateCompatibleBitmap(gState.target, size.cx, size.cy);
        if (bitmap) {
            w32::HGDIOBJ oldBitmap = w32::SelectObject(mem, bitmap);
            w32::PatBlt(mem, 0, 0, size.cx, size.cy, w32::BLACKNESS);
            w32::SetBkMode(mem, w32::TRANSPARENT);
            w32::SetTextColor(mem, w32::RGB(255, 255, 255));
            w32::TextOutA(mem, 0, 0, text, count);
            // y is the baseline of the text, so the bitmap starts above it by the font's ascent.
            w32::BitBlt(gState.target, x, y - metrics.tmAscent, size.cx, size.cy, mem, 0, 0,
                        w32::SRCINVERT);
            w32::SelectObject(mem, oldBitmap);
            w32::DeleteObject(bitmap);
            width = static_cast<int16_t>(size.cx);
        }
    }
    w32::SelectObject(mem, oldFont);
    w32::DeleteDC(mem);
    w32::DeleteObject(font);
    return width;
}
