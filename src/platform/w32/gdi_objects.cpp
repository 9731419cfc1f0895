// GDI objects and device contexts: creation, selection, deletion, DC state and clipping, the
// drawing targets behind DCs and the per-pixel raster operations.
#include "platform/plat/printer.h"
#include "platform/plat/host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"
#include "platform/w32/user.h"
#include "platform/w32/window_system.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace w32 {
namespace detail {

namespace {

// The one store behind the GDI functions here: the handle tables plus the stock objects, default
// bitmap and screen overlay, which are created on demand. A table entry is itself a GdiRef, so
// deleting a handle drops one reference, and a DC that still has the object selected keeps it
// alive.
struct GdiSystem {
    // Disjoint handle ranges: GetObjectType and SelectObject take either kind.
    static constexpr uint32_t kObjectSlots = 1u << 19;
    HandleTable<GdiRef, HGDIOBJ> objects{0, kObjectSlots};
    // Starts at the slot where the object table ends, so a handle from one table doesn't resolve
    // in the other. GetObjectType relies on this when it tries an unknown handle as a DC first.
    HandleTable<DC, HDC> dcs{kObjectSlots, HandleTable<DC, HDC>::kMaxSlots - kObjectSlots};
    GdiRef stock[20];
    GdiRef defaultBitmap;
    QImage screenOverlay;
};

// Allocated on first use and never deleted, so no destructor runs on it at exit. ResetGdi empties
// the contents but keeps the instance.
GdiSystem& G() {
    static GdiSystem* g = new GdiSystem();
    return *g;
}

HGDIOBJ AddObject(GdiRef obj) {
    // Taken before the move below, because obj is empty afterwards and the handle still has to be
    // written into the object.
    GdiObject* raw = obj.get();
    HGDIOBJ h = G().objects.Add(std::make_unique<GdiRef>(std::move(obj)));
    // When the table gives no handle, the object's own handle stays null, and callers pass the
    // null result on.
    if (h)
        raw->handle = h;
    return h;
}

// Entries are 0xRRGGBB, the image's channel order and not that of COLORREF, so ToArgb can use them
// without swapping red and blue.
const uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Reduces the style to its basic line pattern: bits outside PS_STYLE_MASK are dropped and styles
// past PS_INSIDEFRAME become solid. A negative width becomes 0.
GdiRef MakePen(int style, int width, COLORREF color) {
    auto p = std::make_shared<GdiObject>();
    p->type = OBJ_PEN;
    p->penStyle = style & PS_STYLE_MASK;
    if (p->penStyle > PS_INSIDEFRAME)
        p->penStyle = PS_SOLID;
    p->penWidth = std::max(0, width);
    p->penColor = color;
    return p;
}

GdiRef MakeBrush(UINT style, COLORREF color, int hatch) {
    auto b = std::make_shared<GdiObject>();
    b->type = OBJ_BRUSH;
    b->brushStyle = style;
    b->brushColor = color;
    b->hatch = hatch;
    return b;
}

GdiRef MakeFont(const LOGFONTA& lf) {
    auto f = std::make_shared<GdiObject>();
    f->type = OBJ_FONT;
    f->logFont = lf;
    // Guarantees a terminated face name even if the caller filled the whole array. StockLogFont
    // also counts on this, since its strncpy stops one byte short and may leave that byte
    // unwritten.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return f;
}

// Height follows the LOGFONT convention: negative asks for a character height, positive for a cell
// height including internal leading.
LOGFONTA StockLogFont(int height, LONG weight, const char* face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A size that isn't positive leaves the image null, as does a failed QImage allocation. Callers
// that need pixels therefore test image.isNull() before handing out a handle. Monochrome bitmaps
// also use 32-bit pixels; only the mono flag sets them apart.
GdiRef MakeBitmapObject(int width, int height, bool mono) {
    auto b = std::make_shared<GdiObject>();
    b->type = OBJ_BITMAP;
    b->mono = mono;
    if (width > 0 && height > 0) {
        b->image = QImage(width, height, QImage::Format_RGB32);
        b->image.fill(mono ? 0xFF000000u : 0xFF000000u);
    }
    return b;
}

// Creates a stock object on first request, then returns the same one until ResetGdi. An index
// outside 0 to 19, or one without a case below, gives null.
GdiRef StockRef(int index) {
    GdiSystem& g = G();
    if (index < 0 || index >= 20)
        return nullptr;
    if (g.stock[index])
        return g.stock[index];
    GdiRef obj;
    switch (index) {
    case WHITE_BRUSH: obj = MakeBrush(BS_SOLID, RGB(255, 255, 255), 0); break;
    case LTGRAY_BRUSH: obj = MakeBrush(BS_SOLID, RGB(192, 192, 192), 0); break;
    case GRAY_BRUSH: obj = MakeBrush(BS_SOLID, RGB(128, 128, 128), 0); break;
    case DKGRAY_BRUSH: obj = MakeBrush(BS_SOLID, RGB(64, 64, 64), 0); break;
    case BLACK_BRUSH: obj = MakeBrush(BS_SOLID, RGB(0, 0, 0), 0); break;
    case NULL_BRUSH: obj = MakeBrush(BS_NULL, 0, 0); break;
    case WHITE_PEN: obj = MakePen(PS_SOLID, 0, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = MakePen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = MakePen(PS_NULL, 0, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: obj = MakeFont(StockLogFont(-13, FW_NORMAL, "Courier New")); break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: obj = MakeFont(StockLogFont(-11, FW_NORMAL, "MS Sans Serif")); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: obj = MakeFont(StockLogFont(16, FW_BOLD, "MS Sans Serif")); break;
    default: return nullptr;
    }
    // Makes DeleteObject refuse the handle, as the object is shared by the DCs that start out with
    // it.
    obj->stock = true;
    AddObject(obj);
    g.stock[index] = obj;
    return obj;
}

// The 1 x 1 monochrome bitmap a new memory DC starts with. One instance serves all memory DCs, so
// SelectObject exempts it from the rule that a bitmap sits in one DC at a time.
GdiRef DefaultBitmap() {
    GdiSystem& g = G();
    if (!g.defaultBitmap) {
        g.defaultBitmap = MakeBitmapObject(1, 1, true);
        g.defaultBitmap->stock = true;
        AddObject(g.defaultBitmap);
    }
    return g.defaultBitmap;
}

// Resets a state to the defaults and selects the stock pen, brush and font. Each reference is
// stored with its handle, since GetCurrentObject and SelectObject answer with the handle. The
// bitmap stays null; CreateCompatibleDC adds one for memory DCs.
void InitDCState(DCState& s) {
    s = DCState();
    s.pen = StockRef(BLACK_PEN);
    s.penHandle = s.pen->handle;
    s.brush = StockRef(WHITE_BRUSH);
    s.brushHandle = s.brush->handle;
    s.font = StockRef(SYSTEM_FONT);
    s.fontHandle = s.font->handle;
}

// Registers the DC and writes its handle back into it. The raw pointer is taken first because
// ownership moves to the table.
HDC AddDC(std::unique_ptr<DC> dc) {
    DC* raw = dc.get();
    HDC h = G().dcs.Add(std::move(dc));
    if (h)
        raw->self = h;
    return h;
}

HDC MakeWindowDC(HWND hwnd, DC::Kind kind) {
    auto dc = std::make_unique<DC>();
    dc->kind = kind;
    dc->hwnd = hwnd;
    InitDCState(dc->state);
    return AddDC(std::move(dc));
}

// Null for an unknown handle and for an object of another type, so region functions need just this
// one check. The pointer leads into the stored object: writing through it changes the region
// behind the handle.
QRegion* RegionOf(HRGN rgn) {
    GdiObject* o = FindObject(rgn);
    return o && o->type == OBJ_REGION ? &o->region : nullptr;
}

int RegionKind(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Turns Win32 edges in either order into a QRect. Right and bottom are exclusive in Win32, so r -
// l is the width: (10, 0, 4, 5) swaps to 4..10 and gives x = 4, width 6, covering columns 4 to 9.
QRect RectOf(int l, int t, int r, int b) {
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

}  // namespace

DC* FindDC(HDC dc) { return G().dcs.Get(dc); }

HGDIOBJ AddGdiObject(GdiRef obj) { return AddObject(std::move(obj)); }

HDC CreateWindowDCInternal(HWND hwnd, bool client) {
    return MakeWindowDC(hwnd, client ? DC::WindowClient : DC::WindowWhole);
}

// Borrows the object without taking a share, so the pointer may dangle once the handle is deleted.
// Code that keeps the object, as SelectObject does, needs FindObjectRef.
GdiObject* FindObject(HGDIOBJ object) {
    GdiRef* r = G().objects.Get(object);
    return r ? r->get() : nullptr;
}

GdiRef FindObjectRef(HGDIOBJ object) {
    GdiRef* r = G().objects.Get(object);
    return r ? *r : nullptr;
}

// Makes the lasting client DC of a window. The own flag makes ReleaseDC and DeleteDC leave it in
// place, so a window's drawing state survives between GetDC calls until ReleaseWindowDCs or
// ResetGdi drops it.
HDC CreateOwnDC(HWND hwnd) {
    HDC h = MakeWindowDC(hwnd, DC::WindowClient);
    if (DC* dc = FindDC(h))
        dc->own = true;
    return h;
}

// Drops the window's DCs, including an own DC that ReleaseDC would keep. Handles still held by
// callers stop resolving, so later calls on them fail in FindDC.
void ReleaseWindowDCs(HWND hwnd) {
    GdiSystem& g = G();
    for (HDC h : g.dcs.Handles()) {
        DC* dc = g.dcs.Get(h);
        if (dc && dc->hwnd == hwnd && dc->kind != DC::Memory)
            g.dcs.Remove(h);
    }
}

void ResetGdi() {
    GdiSystem& g = G();
    g.dcs.Clear();
    g.objects.Clear();
    // The cached references must go together with the table. Otherwise StockRef would keep
    // returning objects whose handles no longer resolve.
    for (GdiRef& s : g.stock)
        s.reset();
    g.defaultBitmap.reset();
    g.screenOverlay = QImage();
}

// Sized from the host's screen on creation, at least 1 x 1, and kept at that size until ResetGdi.
// With create false it can be used to ask whether an overlay exists without making one.
QImage* ScreenOverlay(bool create) {
    GdiSystem& g = G();
    if (g.screenOverlay.isNull() && create) {
        const RECT s = plat::CurrentHost().ScreenRect();
        g.screenOverlay = QImage(std::max<int>(1, s.right - s.left),
                                 std::max<int>(1, s.bottom - s.top), QImage::Format_RGB32);
        g.screenOverlay.fill(0xFF000000u);
    }
    return g.screenOverlay.isNull() ? nullptr : &g.screenOverlay;
}

// Picks the image by DC kind, then builds the clip in window coordinates from the drawable area,
// the paint clip and the selected clip, and finally shifts everything into image coordinates.
// Logical (x, y) then lands on pixel (x + ox, y + oy). Target points into the bitmap, overlay or
// window surface, so it must not outlive them; callers resolve it anew for each operation.
bool ResolveTarget(DC& dc, Target& t) {
    t = Target();
    const DCState& s = dc.state;
    QRegion clip;
    int devX = 0, devY = 0;
    if (dc.kind == DC::Memory) {
        GdiObject* bmp = s.bitmap.get();
        if (!bmp || bmp->image.isNull())
            return false;
        t.image = &bmp->image;
        t.mono = bmp->mono;
        clip = QRegion(bmp->image.rect());
    } else if (dc.kind == DC::Screen) {
        t.image = ScreenOverlay(true);
        if (!t.image)
            return false;
        clip = QRegion(t.image->rect());
    } else {
        Window* w = FindWin(dc.hwnd);
        if (!w)
            return false;
        // Must come before the surface is examined, since its null check and surfaceAt depend on
        // the result.
        EnsureSurface(*w);
        if (w->surface.isNull())
            return false;
        t.image = &w->surface;
        t.window = dc.hwnd;
        t.imageAt = w->surfaceAt;
        // Window coordinates here; the image holds only what the window shows of itself,
        // and drawing elsewhere goes nowhere.
        QRect base(0, 0, std::max<int>(0, w->rect.right - w->rect.left),
                   std::max<int>(0, w->rect.bottom - w->rect.top));
        // A client DC's device origin is the client corner, while a whole-window DC keeps (0, 0)
        // at the window corner.
        if (dc.kind == DC::WindowClient) {
            const RECT c = ClientRectInWindow(*w);
            devX = c.left;
            devY = c.top;
            base = QRect(c.left, c.top, c.right - c.left, c.bottom - c.top);
        }
        // Limits drawing to the part of the window the image holds, so the later shift by imageAt
        // can't yield pixels outside it.
        clip = QRegion(base & SurfaceRect(*w));
    }
    // Both clips are in device coordinates and need the same shift as the client origin. The paint
    // clip is separate from the selected one, so removing the selection with SelectClipRgn doesn't
    // widen drawing beyond the area being painted.
    if (dc.inPaint)
        clip &= dc.paintClip.translated(devX, devY);
    if (s.hasClip)
        clip &= s.clip.translated(devX, devY);
    // Into the image's own coordinates.
    devX -= t.imageAt.x();
    devY -= t.imageAt.y();
    clip.translate(-t.imageAt.x(), -t.imageAt.y());
    // With the client corner at (4, 23), surfaceAt (0, 0) and viewport origin (10, 0), this gives
    // ox = 14 and oy = 23, so logical (5, 5) is pixel (19, 28).
    t.ox = devX + s.viewportOrg.x;
    t.oy = devY + s.viewportOrg.y;
    t.clip = clip;
    t.clipBounds = clip.boundingRect();
    // Lets Contains skip the slower region lookup when the bounding rectangle already is the whole
    // clip.
    t.singleRect = clip.rectCount() <= 1;
    // An empty clip counts as nothing to draw, although the target's fields have been filled in.
    return !clip.isEmpty();
}

void TouchTarget(const Target& t) { TouchTarget(t, t.clipBounds); }

// Clamps to the clip and reports the rest in the coordinates of whoever shows it. Drawing into a
// bitmap reports nothing, as it reaches the screen only when copied to another target.
void TouchTarget(const Target& t, const QRect& area) {
    const QRect r = area & t.clipBounds;
    if (r.isEmpty())
        return;
    if (t.window) {
        // Back from image to window coordinates: with imageAt (2, 3), pixel (10, 10) is window
        // position (12, 13).
        MarkDirtyRect(t.window, r.translated(t.imageAt));
    } else if (t.image && t.image == ScreenOverlay(false)) {
        // The overlay is in screen coordinates; each top-level window shows its part of it.
        for (HWND h : WS().topLevels)
            if (Window* w = FindWin(h))
                MarkDirtyRect(h, r.translated(-w->rect.left, -w->rect.top));
    }
}

// COLORREF keeps red in the low byte and the image keeps blue there, so 0x000080FF becomes
// 0xFFFF8000.
uint32_t ToArgb(COLORREF c, bool mono) {
    uint32_t rgb;
    // A high byte of 1 marks a palette index rather than a colour. Only its low four bits are
    // used, so 0x0100000C reads kVga[12] and gives 0xFF0000FF.
    if ((c >> 24) == 0x01) {
        rgb = kVga[c & 0x0F];
    } else {
        rgb = (static_cast<uint32_t>(GetRValue(c)) << 16) |
              (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    }
    if (mono) {
        const int sum = static_cast<int>((rgb >> 16) & 0xFF) + static_cast<int>((rgb >> 8) & 0xFF) +
                        static_cast<int>(rgb & 0xFF);
        // The threshold is an average channel value of 128: three channels of 128 sum to 384 and
        // give white, three of 127 sum to 381 and give black.
        rgb = sum >= 384 ? 0xFFFFFF : 0;
    }
    return 0xFF000000u | rgb;
}

// The common operations have direct cases; the rest are derived from the code itself, so all
// sixteen work.
uint32_t ApplyRop2(int rop, uint32_t p, uint32_t d) {
    uint32_t r;
    switch (rop) {
    case R2_COPYPEN: r = p; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOT: r = ~d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOP: r = d; break;
    default: {
        // The R2 codes run from 1 to 16, and code minus one is a truth table: bits 0 to 3 tell
        // whether the result is set for (pen, dst) = 00, 01, 10 and 11. Code 3 gives 2, which is
        // ~p & d.
        const uint32_t tt = static_cast<uint32_t>(rop - 1) & 0xF;
        r = 0;
        if (tt & 1) r |= ~p & ~d;
        if (tt & 2) r |= ~p & d;
        if (tt & 4) r |= p & ~d;
        if (tt & 8) r |= p & d;
        break;
    }
    }
    // The inversions above also flip the top byte, so it is cut off and set back to 0xFF, as RGB32
    // pixels require.
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

// Bits 16 to 23 of the code are a truth table over pattern, source and destination. The listed
// values are shortcuts; the default case works for any of the 256.
uint32_t ApplyRop3(DWORD rop, uint32_t P, uint32_t S, uint32_t D) {
    const uint32_t idx = (rop >> 16) & 0xFF;
    uint32_t r;
    switch (idx) {
    case 0xCC: r = S; break;
    case 0x88: r = S & D; break;
    case 0x66: r = S ^ D; break;
    case 0xEE: r = S | D; break;
    case 0x33: r = ~S; break;
    case 0x55: r = ~D; break;
    case 0xF0: r = P; break;
    case 0x5A: r = P ^ D; break;
    case 0x00: r = 0; break;
    case 0xFF: r = 0xFFFFFFFFu; break;
    case 0xAA: r = D; break;
    default:
        r = 0;
        for (uint32_t i = 0; i < 8; ++i) {
            if (!((idx >> i) & 1))
                continue;
            // Each set bit i adds one combination, with 4 standing for P, 2 for S and 1 for D. For
            // 0xB8 the bits 3, 4, 5 and 7 are set, which together amount to (P & ~S) | (S & D).
            r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
        }
        break;
    }
    return (r & 0xFFFFFFu) | 0xFF000000u;
}

namespace {
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xff, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};
}  // namespace

// Writes *out only when it returns true, so a caller must not read the colour after false.
bool BrushPixel(const DC& dc, const GdiObject* brush, const Target& t, int x, int y,
                uint32_t* out) {
    if (!brush)
        return false;
    switch (brush->brushStyle) {
    case BS_SOLID: *out = ToArgb(brush->brushColor, t.mono); return true;
    case BS_HATCHED: {
        // Subtracting the viewport origin from ox leaves the device origin, so patterns are
        // anchored to the device and brushOrg and don't move with SetViewportOrgEx. The & 7 also
        // wraps negative positions correctly: -1 becomes 7.
        const int px = (x - (t.ox - dc.state.viewportOrg.x) - dc.state.brushOrg.x) & 7;
        const int py = (y - (t.oy - dc.state.viewportOrg.y) - dc.state.brushOrg.y) & 7;
        const int h = std::clamp(brush->hatch, 0, 5);
        // Column 0 is the high bit of the row byte.
        if (kHatches[h][py] & (0x80 >> px)) {
            *out = ToArgb(brush->brushColor, t.mono);
            return true;
        }
        if (dc.state.bkMode == OPAQUE) {
            *out = ToArgb(dc.state.bkColor, t.mono);
            return true;
        }
        return false;
    }
    case BS_PATTERN: {
        if (brush->pattern.isNull())
            return false;
        const int px = (x - (t.ox - dc.state.viewportOrg.x) - dc.state.brushOrg.x) & 7;
        const int py = (y - (t.oy - dc.state.viewportOrg.y) - dc.state.brushOrg.y) & 7;
        const uint32_t v = reinterpret_cast<const uint32_t*>(brush->pattern.constScanLine(py))[px];
        // A monochrome pattern carries no colours of its own: its black pixels take the DC's text
        // colour and the others its background colour, both read at drawing time.
        if (brush->patternMono) {
            *out = (v & 0xFFFFFF) ? ToArgb(dc.state.bkColor, t.mono) : ToArgb(dc.state.textColor, t.mono);
        } else {
            *out = t.mono ? ToArgb(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF), true)
                          : (v | 0xFF000000u);
        }
        return true;
    }
    default: return false;
    }
}

// An empty area leaves the mask null. Set then ignores its calls and ApplyCoverage returns at
// once, but At must not be used on such a coverage.
Coverage MakeCoverage(const QRect& area) {
    Coverage c;
    c.area = area;
    if (!area.isEmpty()) {
        c.mask = QImage(area.size(), QImage::Format_Grayscale8);
        c.mask.fill(0);
    }
    return c;
}

// Second half of drawing a primitive: the shape has been collected in the mask, and here each
// covered pixel meets the raster operation once. With an XOR operation a pixel written twice would
// return to its old value.
void ApplyCoverage(DC& dc, Target& t, const Coverage& c, uint32_t penArgb, int rop,
                   const GdiObject* brush) {
    if (c.mask.isNull())
        return;
    // Keeps the raw row access below inside the image as well as the mask. The mask is indexed
    // from c.area, not from this smaller rectangle.
    const QRect area = c.area & t.clipBounds & t.image->rect();
    if (area.isEmpty())
        return;
    const uint32_t bk = ToArgb(dc.state.bkColor, t.mono);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uint8_t* m = c.mask.constScanLine(y - c.area.top());
        uint32_t* row = reinterpret_cast<uint32_t*>(t.image->scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const uint8_t v = m[x - c.area.left()];
            if (!v || !t.Contains(x, y))
                continue;
            uint32_t colour;
            if (v >= kCoverPen)
                colour = penArgb;
            else if (v == kCoverGap)
                colour = bk;
            else if (v == kCoverHole || !BrushPixel(dc, brush, t, x, y, &colour))
                continue;
            row[x] = ApplyRop2(rop, colour, row[x]);
        }
    }
    // Reports the clipped rectangle rather than the exact pixels, in one call after the loop.
    TouchTarget(t, area);
}

bool SystemColorBrush(HBRUSH brush, COLORREF* color) {
    const uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    // Small integers passed as brushes are colour indexes plus one: value 6 asks for
    // GetSysColor(5). Zero is a null brush, not a colour.
    if (v >= 1 && v <= 31) {
        *color = GetSysColor(static_cast<int>(v - 1));
        return true;
    }
    return false;
}

GdiObject* DCFont(DC& dc) {
    if (!dc.state.font)
        dc.state.font = StockRef(SYSTEM_FONT);
    GdiObject* f = dc.state.font.get();
    // The font is resolved once per object, so DCs sharing a font share the result. Stock fonts
    // can thus be created without touching Qt's font system.
    if (!f->fontResolved) {
        f->font = ResolveFont(f->logFont);
        f->fontResolved = true;
    }
    return f;
}

// Does nothing for an unknown window or a class without a background. The rectangle is in client
// coordinates, so dc has to be one whose origin is the client corner.
void FillWithClassBackground(HWND hwnd, HDC dc) {
    Window* w = FindWin(hwnd);
    if (!w || !w->cls->background)
        return;
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, w->cls->background);
}

}  // namespace detail

using namespace detail;

// ---- rectangles -------------------------------------------------------------------------------

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Negative amounts shrink and may turn the rectangle inside out: {0, 0, 10, 10} by -6 becomes {6,
// 6, 4, 4}, which IsRectEmpty reports as empty.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
// A null pointer counts as empty, and so does a rectangle with reversed edges.
BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// The result is built in a local first, so dst may be the same rectangle as a or b. Rectangles
// that merely touch don't intersect: {0, 0, 10, 10} and {10, 0, 20, 10} give left = right = 10,
// and dst is cleared.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT();
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
// Empty inputs are left out instead of stretching the bounds towards their coordinates. Two empty
// inputs give a zero rectangle and FALSE.
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT() : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    }
    return IsRectEmpty(dst) ? FALSE : TRUE;
}
// Compares raw coordinates, so two empty rectangles at different places are unequal. A null on
// either side, or on both, gives FALSE.
BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
// Left and top belong to the rectangle, right and bottom don't, so adjacent rectangles never share
// a point.
BOOL PtInRect(const RECT* r, POINT pt) {
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

// ---- device contexts ---------------------------------------------------------------------------

HDC GetDC(HWND hwnd) {
    // A null window asks for the screen: the DC draws into the overlay picture through
    // ResolveTarget.
    if (!hwnd) {
        auto dc = std::make_unique<DC>();
        dc->kind = DC::Screen;
        InitDCState(dc->state);
        return AddDC(std::move(dc));
    }
    Window* w = FindWin(hwnd);
    if (!w)
        return nullptr;
    // The own DC is returned with whatever state it was left in. The lookup guards against a
    // handle that has since been removed from the table. Other windows get a new DC with default
    // state on each call, to be given back with ReleaseDC.
    if (w->ownDC && FindDC(w->ownDC))
        return w->ownDC;
    return MakeWindowDC(hwnd, DC::WindowClient);
}

// Makes a new DC on each call, even for a window with an own DC, because that one covers just the
// client area.
HDC GetWindowDC(HWND hwnd) {
    if (!hwnd)
        return GetDC(nullptr);
    if (!FindWin(hwnd))
        return nullptr;
    return MakeWindowDC(hwnd, DC::WindowWhole);
}

// Memory DCs are refused here and go through DeleteDC. Releasing an own DC reports success but
// leaves it and its state in place.
int ReleaseDC(HWND, HDC dc) {
    DC* d = FindDC(dc);
    if (!d || d->kind == DC::Memory)
        return 0;
    if (d->own)
        return 1;
    G().dcs.Remove(dc);
    return 1;
}

// The reference DC is ignored. The new DC can draw right away, but into a single monochrome pixel
// until a bitmap is selected.
HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_unique<DC>();
    dc->kind = DC::Memory;
    InitDCState(dc->state);
    dc->state.bitmap = DefaultBitmap();
    dc->state.bitmapHandle = dc->state.bitmap->handle;
    return AddDC(std::move(dc));
}

BOOL DeleteDC(HDC dc) {
    DC* d = FindDC(dc);
    if (!d)
        return FALSE;
    if (d->own)
        return FALSE;
    // Frees the bitmap for selection into another DC; the bitmap itself lives on under its own
    // handle.
    if (d->state.bitmap && d->state.bitmap->selectedInto == dc)
        d->state.bitmap->selectedInto = nullptr;
    G().dcs.Remove(dc);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    DC* d = FindDC(dc);
    return d && d->kind != DC::Memory ? d->hwnd : nullptr;
}

// Copies the whole state, including shared references to the selected objects, and answers the
// depth, counted from 1, that RestoreDC accepts as an absolute level.
int SaveDC(HDC dc) {
    DC* d = FindDC(dc);
    if (!d)
        return 0;
    d->saved.push_back(d->state);
    return static_cast<int>(d->saved.size());
}

// A positive level is absolute, a negative one counts back from the latest save. With three saves,
// -1 gives 3 + -1 + 1 = 3, the newest, and 1 gives the oldest. The restored level and those above
// it are discarded.
BOOL RestoreDC(HDC dc, int level) {
    DC* d = FindDC(dc);
    if (!d || d->saved.empty())
        return FALSE;
    const int n = static_cast<int>(d->saved.size());
    const int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n)
        return FALSE;
    // Held so the bitmap outlives the assignment below. If its handle was already deleted, the
    // DC's state may have the last reference, and selectedInto is still read afterwards.
    GdiRef oldBitmap = d->state.bitmap;
    d->state = d->saved[static_cast<size_t>(target - 1)];
    d->saved.resize(static_cast<size_t>(target - 1));
    // The selection mark lives in the bitmap, not in the saved state, so it has to be moved by
    // hand.
    if (oldBitmap != d->state.bitmap) {
        if (oldBitmap && oldBitmap->selectedInto == dc)
            oldBitmap->selectedInto = nullptr;
        if (d->state.bitmap)
            d->state.bitmap->selectedInto = dc;
    }
    return TRUE;
}

// Swaps the object into the state and returns the handle it replaces, so callers can put the old
// one back. Null means failure and leaves the DC unchanged.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DC* d = FindDC(dc);
    GdiRef obj = FindObjectRef(object);
    if (!d || !obj)
        return nullptr;
    DCState& s = d->state;
    HGDIOBJ old = nullptr;
    switch (obj->type) {
    case OBJ_PEN:
        old = s.penHandle;
        s.pen = obj;
        s.penHandle = object;
        // A newly selected pen begins its dash pattern from the start.
        d->dashPos = 0;
        return old;
    case OBJ_BRUSH:
        old = s.brushHandle;
        s.brush = obj;
        s.brushHandle = object;
        return old;
    case OBJ_FONT:
        old = s.fontHandle;
        s.font = obj;
        s.fontHandle = object;
        return old;
    case OBJ_BITMAP:
        if (d->kind != DC::Memory)
            return nullptr;
        // A bitmap may be in one live DC at a time. A mark naming a DC that no longer exists
        // doesn't block, and the default bitmap may be in many.
        if (obj->selectedInto && obj->selectedInto != dc && FindDC(obj->selectedInto) &&
            obj != DefaultBitmap())
            return nullptr;
        old = s.bitmapHandle;
        if (s.bitmap && s.bitmap->selectedInto == dc)
            s.bitmap->selectedInto = nullptr;
        s.bitmap = obj;
        s.bitmapHandle = object;
        if (obj != DefaultBitmap())
            obj->selectedInto = dc;
        return old;
    case OBJ_REGION:
        // Regions are copied into the clip rather than held, so there is no previous handle to
        // return; the result is the region kind cast to a handle.
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(SelectClipRgn(dc, static_cast<HRGN>(object))));
    default: return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    DC* d = FindDC(dc);
    if (!d)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return d->state.penHandle;
    case OBJ_BRUSH: return d->state.brushHandle;
    case OBJ_FONT: return d->state.fontHandle;
    case OBJ_BITMAP: return d->state.bitmapHandle;
    default: return nullptr;
    }
}

HGDIOBJ GetStockObject(int index) {
    GdiRef r = StockRef(index);
    return r ? r->handle : nullptr;
}

// Removes the handle at once, even while the object is selected. DCs using it go on drawing
// through their own reference, but the handle no longer resolves.
BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FindObject(object);
    if (!o || o->stock)
        return FALSE;
    G().objects.Remove(object);
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, void* buffer) {
    GdiObject* o = FindObject(object);
    if (!o)
        return 0;
    // Shared size protocol: a null buffer asks for the size needed, a buffer that is too small
    // gets 0 and no partial data, and otherwise the whole structure is copied.
    auto copy = [&](const auto& value) -> int {
        const int n = static_cast<int>(sizeof(value));
        if (!buffer)
            return n;
        if (size < n)
            return 0;
        std::memcpy(buffer, &value, sizeof(value));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: {
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(o->penStyle);
        lp.lopnWidth.x = o->penWidth;
        lp.lopnColor = o->penColor;
        return copy(lp);
    }
    case OBJ_BRUSH: {
        LOGBRUSH lb;
        lb.lbStyle = o->brushStyle;
        lb.lbColor = o->brushColor;
        lb.lbHatch = static_cast<uintptr_t>(o->hatch);
        return copy(lb);
    }
    case OBJ_FONT: return copy(o->logFont);
    case OBJ_BITMAP: {
        BITMAP bm;
        bm.bmWidth = o->image.width();
        bm.bmHeight = o->image.height();
        bm.bmBitsPixel = o->mono ? 1 : 32;
        // Monochrome rows are reported as packed bits padded to 16, although the image stores 32
        // bits per pixel. A width of 17 gives (32 / 16) * 2 = 4 bytes, and 68 for a colour bitmap.
        bm.bmWidthBytes = o->mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        bm.bmPlanes = 1;
        return copy(bm);
    }
    default: return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object) {
    if (FindDC(reinterpret_cast<HDC>(object))) {
        DC* d = FindDC(reinterpret_cast<HDC>(object));
        return d->kind == DC::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    GdiObject* o = FindObject(object);
    return o ? o->type : 0;
}

namespace {
// Runs f on the DC, or answers fail when the handle is unknown. The type of fail fixes the return
// type, so what f returns is converted to it.
template <class T, class F>
T WithDC(HDC dc, T fail, F f) {
    DC* d = FindDC(dc);
    return d ? f(*d) : fail;
}
}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
    return WithDC(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.textColor, c); });
}
COLORREF GetTextColor(HDC dc) {
    return WithDC(dc, CLR_INVALID, [](DC& d) { return d.state.textColor; });
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return WithDC(dc, CLR_INVALID, [&](DC& d) { return std::exchange(d.state.bkColor, c); });
}
COLORREF GetBkColor(HDC dc) {
    return WithDC(dc, CLR_INVALID, [](DC& d) { return d.state.bkColor; });
}
// Rejects unknown modes before the DC is touched. Zero is not a valid mode, so it can stand for
// failure; the other mode setters follow the same scheme.
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return WithDC(dc, 0, [&](DC& d) { return std::exchange(d.state.bkMode, mode); });
}
int GetBkMode(HDC dc) {
    return WithDC(dc, 0, [](DC& d) { return d.state.bkMode; });
}
int SetROP2(HDC dc, int rop) {
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return WithDC(dc, 0, [&](DC& d) { return std::exchange(d.state.rop2, rop); });
}
int GetROP2(HDC dc) {
    return WithDC(dc, 0, [](DC& d) { return d.state.rop2; });
}
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return WithDC(dc, 0, [&](DC& d) { return std::exchange(d.state.stretchMode, mode); });
}
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return WithDC(dc, 0, [&](DC& d) { return std::exchange(d.state.polyFillMode, mode); });
}
// Failure is GDI_ERROR here because 0 is a valid alignment, TA_LEFT with TA_TOP.
UINT SetTextAlign(HDC dc, UINT align) {
    return WithDC(dc, GDI_ERROR, [&](DC& d) { return std::exchange(d.state.textAlign, align); });
}
UINT GetTextAlign(HDC dc) {
    return WithDC(dc, GDI_ERROR, [](DC& d) { return d.state.textAlign; });
}
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old) {
    return WithDC(dc, FALSE, [&](DC& d) {
        if (old)
            *old = d.state.brushOrg;
        d.state.brushOrg = POINT{x, y};
        return TRUE;
    });
}
// Shifts later drawing only: the selected clip is stored in device coordinates and stays where it
// is.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    return WithDC(dc, FALSE, [&](DC& d) {
        if (old)
            *old = d.state.viewportOrg;
        d.state.viewportOrg = POINT{x, y};
        return TRUE;
    });
}
BOOL GetViewportOrgEx(HDC dc, POINT* pt) {
    return WithDC(dc, FALSE, [&](DC& d) {
        if (!pt)
            return FALSE;
        *pt = d.state.viewportOrg;
        return TRUE;
    });
}
// The position is stored in logical coordinates, so a later change of the viewport origin moves
// where it lands on the device.
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    return WithDC(dc, FALSE, [&](DC& d) {
        if (old)
            *old = d.state.current;
        d.state.current = POINT{x, y};
        return TRUE;
    });
}
BOOL GetCurrentPositionEx(HDC dc, POINT* pt) {
    return WithDC(dc, FALSE, [&](DC& d) {
        if (!pt)
            return FALSE;
        *pt = d.state.current;
        return TRUE;
    });
}

// Takes the region in device coordinates, without adding the viewport origin as IntersectClipRect
// does. The region is copied, so changing or deleting it afterwards doesn't affect the DC.
int SelectClipRgn(HDC dc, HRGN rgn) {
    DC* d = FindDC(dc);
    if (!d)
        return RGN_ERROR;
    if (!rgn) {
        // A separate flag is needed because an empty clip means draw nothing, while no clip means
        // no restriction.
        d->state.hasClip = false;
        d->state.clip = QRegion();
        return SIMPLEREGION;
    }
    QRegion* r = RegionOf(rgn);
    if (!r)
        return RGN_ERROR;
    d->state.hasClip = true;
    d->state.clip = *r;
    return RegionKind(*r);
}

namespace {
QRegion CurrentClipOrAll(DC& d) {
    if (d.state.hasClip)
        return d.state.clip;
    // Stands for an unlimited clip. Left edge plus width gives 0x3FFFFFFF, so the edges stay
    // within int and leave room for the shifts in ResolveTarget.
    return QRegion(-0x3FFFFFFF, -0x3FFFFFFF, 0x7FFFFFFE, 0x7FFFFFFE);
}
}  // namespace

// Takes logical coordinates and stores device ones: with viewport origin (10, 5), the rectangle
// (0, 0, 20, 20) becomes (10, 5, 30, 25). The answer describes the selected clip alone, not its
// overlap with the surface.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DC* d = FindDC(dc);
    if (!d)
        return RGN_ERROR;
    const QRect r = RectOf(left + d->state.viewportOrg.x, top + d->state.viewportOrg.y,
                           right + d->state.viewportOrg.x, bottom + d->state.viewportOrg.y);
    d->state.clip = CurrentClipOrAll(*d) & QRegion(r);
    d->state.hasClip = true;
    return RegionKind(d->state.clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DC* d = FindDC(dc);
    if (!d)
        return RGN_ERROR;
    const QRect r = RectOf(left + d->state.viewportOrg.x, top + d->state.viewportOrg.y,
                           right + d->state.viewportOrg.x, bottom + d->state.viewportOrg.y);
    // Without an earlier clip this cuts a hole into the unlimited region, so the result is
    // normally complex.
    d->state.clip = CurrentClipOrAll(*d) - QRegion(r);
    d->state.hasClip = true;
    return RegionKind(d->state.clip);
}

// Unlike the clip setters, reports what can really be drawn, with surface bounds and paint clip
// included.
int GetClipBox(HDC dc, RECT* rect) {
    DC* d = FindDC(dc);
    if (!d || !rect)
        return RGN_ERROR;
    Target t;
    if (!ResolveTarget(*d, t)) {
        *rect = RECT();
        return NULLREGION;
    }
    // QRect's right() and bottom() are the last pixels inside, hence the + 1 below for exclusive
    // edges. With ox = 14, pixels 14 to 113 become logical 0 to 100.
    const QRect b = t.clipBounds;
    *rect = RECT{b.left() - t.ox, b.top() - t.oy, b.right() + 1 - t.ox, b.bottom() + 1 - t.oy};
    return RegionKind(t.clip);
}

int GetDeviceCaps(HDC dc, int index) {
    if (!FindDC(dc))
        return 0;
    // A printer DC answers for its paper.
    if (int value = 0; plat::PrinterDeviceCaps(dc, index, &value))
        return value;
    const RECT s = plat::CurrentHost().ScreenRect();
    const int dpi = plat::CurrentHost().Dpi();
    const int w = s.right - s.left, h = s.bottom - s.top;
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 mm per inch, in integers: 1920 pixels at 96 dpi give 1920 *
    // 254 / 960 = 508.
    case HORZSIZE: return w * 254 / (dpi * 10);
    case VERTSIZE: return h * 254 / (dpi * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DIBTODEV | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return dpi;
    default: return 0;
    }
}

// ---- pens, brushes, bitmaps, regions ------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
    return static_cast<HPEN>(AddObject(MakePen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp)
        return nullptr;
    return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(AddObject(MakeBrush(BS_SOLID, color, 0)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // The valid values are also the row indexes into kHatches.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return static_cast<HBRUSH>(AddObject(MakeBrush(BS_HATCHED, color, hatch)));
}

// Copies the pixels, so the bitmap may be changed or deleted afterwards. A bitmap larger than 8 x
// 8 contributes its top left corner, a smaller one repeats: with width 5, column 6 reads column 1.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    GdiObject* b = FindObject(bitmap);
    if (!b || b->type != OBJ_BITMAP || b->image.isNull())
        return nullptr;
    GdiRef brush = MakeBrush(BS_PATTERN, 0, 0);
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            reinterpret_cast<uint32_t*>(pattern.scanLine(y))[x] =
                reinterpret_cast<const uint32_t*>(
                    b->image.constScanLine(y % b->image.height()))[x % b->image.width()];
    brush->pattern = pattern;
    brush->patternMono = b->mono;
    return static_cast<HBRUSH>(AddObject(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb)
        return nullptr;
    // The meaning of lbHatch depends on the style: a hatch index for BS_HATCHED, a bitmap handle
    // for BS_PATTERN.
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // This is the shared stock handle, so DeleteObject on it answers FALSE.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
    }
}

// Converts packed rows, top row first, to RGB32. Without bits the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || planes != 1)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return nullptr;
    GdiRef b = MakeBitmapObject(width, height, bitsPerPixel == 1);
    if (b->image.isNull())
        return nullptr;
    if (bits) {
        const uint8_t* src = static_cast<const uint8_t*>(bits);
        if (bitsPerPixel == 1) {
            // Rows are padded to 16 bits: 17 pixels take ((17 + 15) / 16) * 2 = 4 bytes.
            const int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(b->image.scanLine(y));
                const uint8_t* s = src + static_cast<size_t>(y) * stride;
                for (int x = 0; x < width; ++x)
                    row[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
            }
        } else {
            const int bpp = static_cast<int>(bitsPerPixel / 8);
            // The same padding in bytes: three 24-bit pixels are 9 bytes, rounded up to 10. Rows
            // of 32-bit pixels are already even.
            const int stride = ((width * bpp + 1) / 2) * 2;
            for (int y = 0; y < height; ++y) {
                uint32_t* row = reinterpret_cast<uint32_t*>(b->image.scanLine(y));
                // Widened before multiplying, because at the size limits the offset reaches about
                // 32767 * 131072, which doesn't fit an int.
                const uint8_t* s = src + static_cast<size_t>(y) * stride;
                for (int x = 0; x < width; ++x) {
                    const uint8_t* p = s + x * bpp;
                    // Source bytes are in blue, green, red order. The fourth byte of 32-bit input
                    // is ignored and alpha is forced to 0xFF.
                    row[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                }
            }
        }
    }
    return static_cast<HBITMAP>(AddObject(b));
}

namespace {
std::string& BitmapFolder() {
    static std::string folder;
    return folder;
}

// Derives the folder from the running program's location: /opt/app/bin/prog gives
// /opt/app/bin/../bitmaps. If the link can't be read, it falls back to a folder relative to the
// working directory.
std::string DefaultBitmapFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0)
        return "bitmaps";
    // readlink doesn't terminate the buffer, so the length has to come from n.
    std::string exe(buf, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/../bitmaps";
}
}  // namespace

// Setting an empty folder returns to the default one.
void SetBitmapFolder(const std::string& folder) { BitmapFolder() = folder; }

std::string GetBitmapFolder() { return BitmapFolder().empty() ? DefaultBitmapFolder() : BitmapFolder(); }

// Numbered resources are files in the bitmap folder: id 101 loads 101.bmp. String names are
// refused, as are pictures over 4096 pixels on either side.
HBITMAP LoadBitmapA(HINSTANCE, const char* name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<unsigned>(reinterpret_cast<uintptr_t>(name));
    const std::string folder = BitmapFolder().empty() ? DefaultBitmapFolder() : BitmapFolder();
    QImage picture(QString::fromStdString(folder + "/" + std::to_string(id) + ".bmp"), "BMP");
    if (picture.isNull() || picture.width() > 4096 || picture.height() > 4096)
        return nullptr;
    // Read before the conversion below, which makes the depth 32 for any picture.
    const bool mono = picture.depth() == 1;
    GdiRef b = MakeBitmapObject(picture.width(), picture.height(), mono);
    if (b->image.isNull())
        return nullptr;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        auto* dst = reinterpret_cast<uint32_t*>(b->image.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const uint32_t p = src[x] | 0xFF000000u;
            // Keeps the rule that monochrome bitmaps hold just black and white: whatever the
            // file's palette says, a colour other than black becomes white.
            dst[x] = mono ? ((p & 0x00FFFFFFu) ? 0xFFFFFFFFu : 0xFF000000u) : p;
        }
    }
    return static_cast<HBITMAP>(AddObject(b));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DC* d = FindDC(dc);
    if (!d || width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return nullptr;
    // A memory DC passes on the format of its selected bitmap. One fresh from CreateCompatibleDC
    // holds the monochrome default, so asking with it yields a monochrome bitmap; window and
    // screen DCs give colour.
    const bool mono = d->kind == DC::Memory && d->state.bitmap && d->state.bitmap->mono;
    GdiRef b = MakeBitmapObject(width, height, mono);
    if (b->image.isNull())
        return nullptr;
    return static_cast<HBITMAP>(AddObject(b));
}

namespace {
HRGN AddRegion(const QRegion& r) {
    auto o = std::make_shared<GdiObject>();
    o->type = OBJ_REGION;
    o->region = r;
    return static_cast<HRGN>(AddObject(o));
}
}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return AddRegion(QRegion(RectOf(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return AddRegion(QRegion(RectOf(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 0)
        return nullptr;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    // Fewer than three points enclose nothing, which still gives a valid handle to an empty
    // region.
    return AddRegion(count >= 3 ? QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill)
                                : QRegion());
}

// The destination must be an existing region and may also be one of the sources, since the result
// is computed before it is assigned. An unknown mode leaves it unchanged.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    QRegion* d = RegionOf(dst);
    QRegion* ra = RegionOf(a);
    if (!d || !ra)
        return RGN_ERROR;
    // Handled before b is looked up, as copying needs only one source and b may be null.
    if (mode == RGN_COPY) {
        *d = *ra;
        return RegionKind(*d);
    }
    QRegion* rb = RegionOf(b);
    if (!rb)
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND: *d = *ra & *rb; break;
    case RGN_OR: *d = *ra | *rb; break;
    case RGN_XOR: *d = *ra ^ *rb; break;
    case RGN_DIFF: *d = *ra - *rb; break;
    default: return RGN_ERROR;
    }
    return RegionKind(*d);
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    QRegion* r = RegionOf(rgn);
    if (!r)
        return RGN_ERROR;
    r->translate(dx, dy);
    return RegionKind(*r);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    QRegion* r = RegionOf(rgn);
    return r && r->contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN rgn, RECT* rect) {
    QRegion* r = RegionOf(rgn);
    if (!r || !rect)
        return RGN_ERROR;
    // As in GetClipBox, the inclusive edges need + 1. An empty region is answered with a zero
    // rectangle.
    const QRect b = r->boundingRect();
    *rect = r->isEmpty() ? RECT() : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionKind(*r);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    QRegion* ra = RegionOf(a);
    QRegion* rb = RegionOf(b);
    return ra && rb && *ra == *rb ? TRUE : FALSE;
}

// Replaces the contents behind an existing handle, with edges accepted in either order. DCs that
// selected the region earlier keep their own copy.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    QRegion* r = RegionOf(rgn);
    if (!r)
        return FALSE;
    *r = QRegion(RectOf(left, top, right, bottom));
    return TRUE;
}

}  // namespace w32
