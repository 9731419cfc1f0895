// Internal GDI state: objects, device contexts, drawing targets and the pixel operations the
// drawing code shares. Only the platform layer's own sources include this header.
#pragma once

#include "platform/w32/handle_table.h"
#include "platform/w32/types.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

namespace w32::detail {

struct GdiObject {
    DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION
    bool stock = false;
    HGDIOBJ handle = nullptr;

    // Pen.
    int penStyle = PS_SOLID;
    int penWidth = 0;
    COLORREF penColor = 0;
    // Brush.
    UINT brushStyle = BS_SOLID;
    COLORREF brushColor = 0;
    int hatch = 0;
    QImage pattern;  // 8 x 8 RGB32
    bool patternMono = false;
    // Font.
    LOGFONTA logFont;
    QFont font;  // resolved on first use (needs the GUI application)
    bool fontResolved = false;
    // Bitmap.
    QImage image;  // RGB32; monochrome bitmaps hold only black and white
    bool mono = false;
    HDC selectedInto = nullptr;
    // Region.
    QRegion region;
};
using GdiRef = std::shared_ptr<GdiObject>;

struct DCState {
    GdiRef pen, brush, font, bitmap;
    HGDIOBJ penHandle = nullptr, brushHandle = nullptr, fontHandle = nullptr,
            bitmapHandle = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_TOP | TA_LEFT;
    POINT current;
    POINT brushOrg;
    POINT viewportOrg;
    bool hasClip = false;
    QRegion clip;  // device coordinates
};

struct DC {
    enum Kind { WindowClient, WindowWhole, Memory, Screen };
    Kind kind = Memory;
    HWND hwnd = nullptr;
    bool own = false;  // the DC of a CS_OWNDC window
    HDC self = nullptr;
    DCState state;
    std::vector<DCState> saved;
    bool inPaint = false;
    QRegion paintClip;  // device coordinates while painting
    int dashPos = 0;    // position in the pen's dash pattern
};

DC* FindDC(HDC dc);
GdiObject* FindObject(HGDIOBJ object);
GdiRef FindObjectRef(HGDIOBJ object);

// Where a DC draws: the image, the offset from logical to image coordinates and the clip in
// image coordinates. False when there is nothing to draw into.
struct Target {
    QImage* image = nullptr;
    int ox = 0;
    int oy = 0;
    QRegion clip;
    QRect clipBounds;
    bool singleRect = true;
    bool mono = false;
    HWND window = nullptr;
    QPoint imageAt;  // a window's: where the image's first pixel lies in the window
    bool Contains(int x, int y) const {
        if (singleRect)
            return clipBounds.contains(x, y);
        return clipBounds.contains(x, y) && clip.contains(QPoint(x, y));
    }
};
bool ResolveTarget(DC& dc, Target& t);
// Marks the surface behind a target as changed (for the screen and snapshots).
void TouchTarget(const Target& t);
// The same for what was drawn within `area` (image coordinates) only.
void TouchTarget(const Target& t, const QRect& area);

// 0xFFRRGGBB of a colour reference (palette-relative flags dropped); on monochrome targets
// the nearest of black and white.
uint32_t ToArgb(COLORREF c, bool mono);
// The binary raster operation on 24 colour bits; alpha stays 0xFF.
uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dst);
// The ternary raster operation on 24 colour bits.
uint32_t ApplyRop3(DWORD rop, uint32_t pat, uint32_t src, uint32_t dst);
// The brush colour at image position (x, y), or false for a transparent hatch gap / null brush.
bool BrushPixel(const DC& dc, const GdiObject* brush, const Target& t, int x, int y,
                uint32_t* out);

// A coverage mask over a rectangle of the image: 0 nothing, 1 brush, 2 left alone (a
// transparent pen gap, which also keeps the brush out), 3 pen gap in the background colour,
// 4 pen. A higher value wins; the mask is applied once, so each pixel of a primitive is
// written once.
constexpr uint8_t kCoverBrush = 1;
constexpr uint8_t kCoverHole = 2;
constexpr uint8_t kCoverGap = 3;
constexpr uint8_t kCoverPen = 4;
struct Coverage {
    QRect area;    // in image coordinates
    QImage mask;   // Grayscale8, area-sized
    uint8_t At(int x, int y) const {
        return mask.constScanLine(y - area.top())[x - area.left()];
    }
    void Set(int x, int y, uint8_t v) {
        if (!area.contains(x, y))
            return;
        uint8_t& p = mask.scanLine(y - area.top())[x - area.left()];
        if (v > p)
            p = v;
    }
};
Coverage MakeCoverage(const QRect& area);
// Writes the covered pixels (pen colour, background colour or brush) through the raster
// operation `rop`.
void ApplyCoverage(DC& dc, Target& t, const Coverage& c, uint32_t penArgb, int rop,
                   const GdiObject* brush);

// The system-colour brush value (COLOR_xxx + 1) as a colour, or false.
bool SystemColorBrush(HBRUSH brush, COLORREF* color);
// The font object a DC uses (never null).
GdiObject* DCFont(DC& dc);
// Resolves the Qt font of a LOGFONTA (face mapping, height rule).
QFont ResolveFont(const LOGFONTA& lf);
// Text in the program's encoding (UTF-8, else Latin-1) as a QString.
QString TextToQString(const char* text, int count);

}  // namespace w32::detail

namespace w32::detail {
// Puts an object into the one GDI object table and answers its handle.
HGDIOBJ AddGdiObject(GdiRef obj);
// A fresh DC for the client area (or the whole window) of a window.
HDC CreateWindowDCInternal(HWND hwnd, bool client);
// The screen overlay picture (created on demand) or null.
QImage* ScreenOverlay(bool create);
}  // namespace w32::detail
