// View overlays: the page frame, the triad, the model axis and the sun glyph, each built in
// model coordinates and drawn with the ordinary polyline drawing so that they appear in device
// and OpenGL drawing alike; their letters; and the depth nudge of highlighted entities.
#include "display/views/view_overlays.h"

#include <cmath>
#include <vector>

#include "base/named_color_table.h"
#include "display/gl/render_entity.h"
#include "display/render_options.h"
#include "renderdata/sun_settings.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw.h"
#include "display/views/view_draw_marks.h"
#include "document/ent_data.h"
#include "drafting/page_setup_record.h"
#include "drafting/printer_info.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// The pattern table's solid slot: every pixel in the drawing colour.
constexpr int16_t kSolidPattern = 1;

bool OffScreen() { return gAppContext && gAppContext->printing != 0; }
// Tells whether an OpenGL frame is open. ThinPen tests a different flag, glDrawing, so the two
// must not be swapped.
bool FrameOpen() { return gAppContext && gAppContext->glFrameOpen != 0; }

RGB8 Foreground() {
    if (gPrefsStore && gPrefsStore->ColorGroup())
        return *gPrefsStore->ColorGroup()->GetForeground();
    return RGB8(0, 0, 0);
}
RGB8 Background() {
    if (gPrefsStore && gPrefsStore->ColorGroup())
        return *gPrefsStore->ColorGroup()->GetBackground();
    return RGB8(255, 255, 255);
}
// Without the colour table the nine basic colours stand in, and a slot outside 0 to 8 gives black.
// The axes then come out as X red (2), Y blue (3) and Z green (4).
RGB8 Slot(int32_t slot) {
    static const RGB8 kBasic[9] = {RGB8(0, 0, 0),     RGB8(255, 255, 255), RGB8(255, 0, 0),
                                   RGB8(0, 0, 255),   RGB8(0, 255, 0),     RGB8(0, 255, 255),
                                   RGB8(128, 128, 128), RGB8(255, 0, 255), RGB8(255, 255, 0)};
    if (gNamedColorTable)
        return gNamedColorTable->GetColor(slot);
    return slot >= 0 && slot < 9 ? kBasic[slot] : RGB8(0, 0, 0);
}
void SetColour(const RGB8& c) { W2D_SetColor(&c); }

void Line(const Pt3D& a, const Pt3D& b) {
    Pt3D p[2] = {a, b};
    ViewDrawPolyline(2, p, nullptr, 2);
}

// The user clip planes switched off around an overlay drawn inside an OpenGL frame.
class ClipPlanesOff {
public:
    // Records which of the six planes were on before switching them off, so that the destructor
    // turns on only those and leaves the others as they were.
    ClipPlanesOff() {
        if (!FrameOpen())
            return;
        for (int16_t i = 0; i < 6; ++i) {
            enabled_[i] = SYS_IsClipPlaneEnabled(i);
            if (enabled_[i])
                SYS_DisableClipPlane(i);
        }
    }
    ~ClipPlanesOff() {
        for (int16_t i = 0; i < 6; ++i)
            if (enabled_[i])
                SYS_EnableClipPlane(i);
    }

private:
    // Starts all false; outside an open frame the constructor leaves it so, and the destructor
    // then does nothing.
    bool enabled_[6] = {};
};

// A thin solid line: OpenGL width 1 without depth test, or a solid one-pixel device pen.
void ThinPen() {
    // In OpenGL drawing the depth test is still off when this returns. DrawTriad switches it on
    // again at its end.
    if (gAppContext && gAppContext->glDrawing) {
        SYS_SetLineWidth(1);
        SYS_SetDepthTest(0);
    } else {
        W2D_SetPen(1, 1, 1);
    }
}

struct Stroke {
    std::vector<std::pair<double, double>> points;
};

// Offsets are window pixels from the anchor, y growing downwards, so a letter keeps its size at
// any zoom. Each point is taken back to model coordinates because the polyline drawing expects
// them.
void DrawLetter(ViewClass* view, int16_t x, int16_t y, std::initializer_list<Stroke> strokes) {
    if (!view)
        return;
    // Only the anchor is tested: a letter anchored outside the view's pixel rectangle is left out
    // whole, while one just inside may reach over the edge.
    if (x < view->sMinX || x > view->sMaxX || y < view->sMinY || y > view->sMaxY)
        return;
    for (const Stroke& s : strokes) {
        std::vector<Pt3D> p;
        for (const auto& [dx, dy] : s.points) {
            Pt3D m;
            // Half pixels are truncated towards zero.
            view->PixelToModel(static_cast<int16_t>(x + std::trunc(dx)),
                               static_cast<int16_t>(y + std::trunc(dy)), &m.x, &m.y, &m.z);
            p.push_back(m);
        }
        ViewDrawPolyline(static_cast<int32_t>(p.size()), p.data(), nullptr, 2);
    }
}

// Projects the axis end to a pixel and uses it as the letter's anchor. A character without a case
// here draws nothing.
void LetterAt(ViewClass* view, char letter, const Pt3D& end) {
    int16_t x = 0, y = 0;
    view->ProjectToPixel16(end, &x, &y);
    switch (letter) {
    case 'X': View_DrawLetterX(view, x, y); break;
    case 'Y': View_DrawLetterY(view, x, y); break;
    case 'Z': View_DrawLetterZ(view, x, y); break;
    case 'N': View_DrawLetterN(view, x, y); break;
    case 'E': View_DrawLetterE(view, x, y); break;
    case 'S': View_DrawLetterS(view, x, y); break;
    case 'W': View_DrawLetterW(view, x, y); break;
    default: break;
    }
}

// Makes the view the current view for the overlay's drawing and restores the previous one.
class CurrentViewScope {
public:
    // The drawing functions work on gCurrentView, so the swap must last as long as the drawing:
    // hold this in a named local, since a temporary would restore the old view at once.
    explicit CurrentViewScope(ViewClass* view) : previous_(gCurrentView) { gCurrentView = view; }
    ~CurrentViewScope() { gCurrentView = previous_; }

private:
    ViewClass* previous_;
};

} // namespace

// ---- letters -------------------------------------------------------------------------------------

void View_DrawLetterX(ViewClass* v, int16_t x, int16_t y) {
    DrawLetter(v, x, y, {{{{1, 0}, {5, -6}}}, {{{5, 0}, {1, -6}}}});
}
void View_DrawLetterY(ViewClass* v, int16_t x, int16_t y) {
    DrawLetter(v, x, y,
               {{{{1, -2}, {1, -6}}}, {{{4, -2}, {4, -6}}}, {{{2, -1}, {4, -1}}},
                {{{2, 0}, {2, 2}}}, {{{0, 2}, {2, 2}}}});
}
void View_DrawLetterZ(ViewClass* v, int16_t x, int16_t y) {
    DrawLetter(v, x, y, {{{{5, 0}, {1, 0}, {5, -5}, {1, -5}}}});
}
void View_DrawLetterN(ViewClass* v, int16_t x, int16_t y) {
    DrawLetter(v, x, y, {{{{9, -10}, {9, 0}, {1, -10}, {1, 0}}}});
}
void View_DrawLetterE(ViewClass* v, int16_t x, int16_t y) {
    // The middle bar is drawn out to 9 and back to 0, which lets a single polyline make the whole
    // letter.
    DrawLetter(v, x, y, {{{{9, -10}, {0, -10}, {0, -5}, {9, -5}, {0, -5}, {0, 0}, {9, 0}}}});
}
void View_DrawLetterW(ViewClass* v, int16_t x, int16_t y) {
    DrawLetter(v, x, y, {{{{9, -10}, {7, 0}, {5, -10}, {3, 0}, {1, -10}}}});
}
void View_DrawLetterS(ViewClass* v, int16_t x, int16_t y) {
    // The half-pixel offsets lose their fraction in DrawLetter: -7.5 becomes -7 and -2.5 becomes
    // -2, so at y = 100 those points lie on rows 93 and 98.
    DrawLetter(v, x, y, {{{{9, -7.5}, {5, -10}, {1, -7.5}, {9, -2.5}, {5, 0}, {1, -2.5}}}});
}

// ---- page frame ------------------------------------------------------------------------------------

void ViewClass::DrawPageFrame(int16_t mode) {
    // The frame is for window drawing only, in views of kind 0 and with a page setup present.
    if (!gAppContext || OffScreen() || !gCurrentPageSetup || viewKind != 0)
        return;
    CurrentViewScope scope(this);
    const WindowPageSetup& setup = *gCurrentPageSetup;
    SetColour(RGB8(200, 200, 200));
    const double ox = setup.origin.x, oy = setup.origin.y;
    double W = 0.0, H = 0.0;
    setup.GetPageSize(&W, &H, setup.GetScale());
    // Takes two opposite corners in view coordinates and converts them at depth 0 to world points.
    // The fifth point repeats the first to close the outline.
    auto rectangle = [&](double x0, double y0, double x1, double y1) {
        Pt3D p[5];
        const double xs[5] = {x0, x1, x1, x0, x0};
        const double ys[5] = {y0, y0, y1, y1, y0};
        for (int i = 0; i < 5; ++i)
            ViewToWorld(xs[i], ys[i], 0.0, &p[i]);
        ViewDrawPolyline(5, p, nullptr, 2);
    };
    // A scale of zero or less is replaced by 1 for the page counts and margins.
    const double scale = setup.GetScale() > 0.0 ? setup.GetScale() : 1.0;
    // PrintLayout_PageCounts fills the count and size along y before those along x, hence ny, nx
    // and ph, pw. With nx = 2 and ny = 3 six cells are drawn, the last from (ox + pw, oy + 2ph) to
    // (ox + 2pw, oy + 3ph). 100 x 100 pages are still drawn cell by cell, 101 x 100 are not.
    int16_t nx = 0, ny = 0;
    double pw = 0.0, ph = 0.0;
    // The page counts of the sheet on paper; a page's size comes back at the drawing scale. A
    // sheet of more pages than a window can tell apart shows its outline only (a typed size of
    // miles would otherwise draw a thousand million cells).
    constexpr int32_t kMostPageCells = 10000;
    if (PrintLayout_PageCounts(&ny, &nx, &ph, &pw, setup.GetSheetWidth(true),
                               setup.GetSheetHeight(true), setup.overlap, scale) &&
        static_cast<int32_t>(nx) * ny <= kMostPageCells)
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                rectangle(ox + i * pw, oy + j * ph, ox + (i + 1) * pw, oy + (j + 1) * ph);
    // Modes 2 and -2 keep the light grey of the cells for the rest; other modes darken it. The
    // outline comes after the cells so that it lies over their edges.
    if (mode != 2 && mode != -2)
        SetColour(RGB8(100, 100, 100));
    Pt3D origin;
    ViewToWorld(ox, oy, 0.0, &origin);
    ViewDrawPointSymbol(&origin, mode);
    rectangle(ox, oy, ox + W, oy + H);
    // The margins enlarge the page outline: m2 and m3 move its low x and low y sides outwards, m4
    // and m1 its high x and high y sides.
    double m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    if (PrintLayout_PageMargins(&m1, &m2, &m3, &m4, scale))
        rectangle(ox - m2, oy - m3, ox + W + m4, oy + H + m1);
}

// ---- triad -------------------------------------------------------------------------------------------

double ViewClass::GetTriadPoints(int16_t x, int16_t y, Pt3D* out) const {
    // A coordinate of -1 asks for the default place, 45 or 70.
    const double px = x == -1 ? 45 : x, py = y == -1 ? 70 : y;
    Pt3D o, a, b;
    PixelToModelF(px, py, &o.x, &o.y, &o.z);
    PixelToModelF(0, 0, &a.x, &a.y, &a.z);
    PixelToModelF(px - 5, 0, &b.x, &b.y, &b.z);
    // The axis length is the model distance spanned by px - 5 pixels along the top row: 40 pixels
    // for the default 45, but 100 for an x of 105. It is returned even when no points are wanted.
    const double L = Distance(a, b);
    if (out) {
        out[0] = o;
        out[1] = o + Pt3D(L, 0, 0);
        out[2] = o + Pt3D(0, L, 0);
        out[3] = o + Pt3D(0, 0, L);
    }
    return L;
}

namespace {

constexpr int kTriadX = 45, kTriadY = 70;

// The default triad's origin in the active window: (45, 70), or as far right of the palettes
// that stand over that corner (the Tools and Solids palettes open there) as the default lies
// right of the window's edge. Its axes, 40 pixels, reach right and up of the origin with their
// letters.
w32::POINT TriadOrigin() {
    // Only x changes; the row stays at 70. With a palette over the corner whose right edge is at
    // 200, the origin moves to 245.
    w32::POINT o{kTriadX, kTriadY};
    if (!gAppContext || gAppContext->activeWindow < 0)
        return o;
    const std::vector<w32::RECT> over =
        Win_PalettesOverClient(Win_GetAppWindow(gAppContext->activeWindow));
    // After a move the whole list is tested again, since the new place may lie under a palette
    // already passed over. A move puts the box wholly right of the palette that caused it, so no
    // palette causes two moves, and one pass more than there are palettes is enough to end with a
    // clear place.
    for (size_t pass = 0; pass <= over.size(); ++pass) {
        // The room taken by axes and letters around the origin: 37 to 97 across and 18 to 78 down
        // at the default place. Touching edges do not count as overlap.
        const w32::RECT glyph{o.x - 8, o.y - 52, o.x + 52, o.y + 8};
        bool moved = false;
        for (const w32::RECT& r : over)
            if (r.left < glyph.right && glyph.left < r.right && r.top < glyph.bottom &&
                glyph.top < r.bottom) {
                o.x = r.right + kTriadX;
                moved = true;
                break;
            }
        if (!moved)
            break;
    }
    return o;
}

}  // namespace

// Mode 1 draws in the axis colours; other modes draw the same lines in the background colour,
// which wipes out a triad drawn before at the same place.
void ViewClass::DrawTriad(int16_t mode, int16_t x, int16_t y) {
    if (OffScreen())
        return;
    CurrentViewScope scope(this);
    // The triad consists of model points, so an enabled clip plane could otherwise cut parts of it
    // away in an OpenGL frame.
    ClipPlanesOff clip;
    Pt3D p[4];
    // The default place follows the palettes over the window's corner; the axes keep their 40
    // pixels and the origin's dot goes with them.
    const bool placed = x == -1 && y == -1;
    const w32::POINT origin = placed ? TriadOrigin() : w32::POINT{kTriadX, kTriadY};
    double L = 0;
    if (placed && (origin.x != kTriadX || origin.y != kTriadY)) {
        // The length is measured at the default place and only the origin is moved. Asking
        // GetTriadPoints for the moved x would stretch the axes: at 245 they would be 240 pixels
        // long instead of 40.
        L = GetTriadPoints(-1, -1, nullptr);
        PixelToModelF(origin.x, origin.y, &p[0].x, &p[0].y, &p[0].z);
        p[1] = p[0] + Pt3D(L, 0, 0);
        p[2] = p[0] + Pt3D(0, L, 0);
        p[3] = p[0] + Pt3D(0, 0, L);
    } else {
        L = GetTriadPoints(x, y, p);
    }
    if (mode != 1)
        SetColour(Background());
    ThinPen();
    // The axis field is an index into p, where 0 is the origin and 1 to 3 are the ends of X, Y and
    // Z.
    const struct {
        int axis;
        int32_t slot;
        char letter;
    } axes[3] = {{3, 4, 'Z'}, {1, 2, 'X'}, {2, 3, 'Y'}};
    for (const auto& a : axes) {
        if (mode == 1)
            SetColour(Slot(a.slot));
        Line(p[0], p[a.axis]);
        LetterAt(this, a.letter, p[a.axis]);
    }
    // A triangle lying in the work plane, with its corner at the triad's origin. Its legs are 0.75
    // L along the plane's x axis and 0.5 L along y, so 30 and 20 pixels at the default size seen
    // face on, and the longer leg tells x from y. Normalizing keeps the length of the plane's axes
    // out of it.
    if (gWorkPlane) {
        Pt3D wx, wy;
        gWorkPlane->GetXAxis(&wx);
        gWorkPlane->GetYAxis(&wy);
        const Pt3D A = p[0] + wx.GetNormalized() * (0.75 * L);
        const Pt3D B = p[0] + wy.GetNormalized() * (L / 2);
        if (mode == 1)
            SetColour(Foreground());
        Pt3D tri[4] = {p[0], A, B, p[0]};
        ViewDrawPolyline(4, tri, nullptr, 2);
    }
    const auto dot = [&origin](int16_t kind) {
        W2D_FillEllipse(kind, static_cast<int16_t>(origin.x - 3), static_cast<int16_t>(origin.y - 3),
                        static_cast<int16_t>(origin.x + 3), static_cast<int16_t>(origin.y + 3), 0);
    };
    const int16_t drawingMode = gRenderOptions ? gRenderOptions->DrawingMode : 1;
    // Drawing modes other than 1 and 12 get the origin's dot in slot 6, and slot 0 is left as the
    // colour afterwards. In modes 1 and 12 the dot is drawn only when no OpenGL frame is open.
    // Missing render options count as mode 1.
    if (drawingMode != 1 && drawingMode != 12) {
        SetColour(Slot(6));
        dot(2);
        SetColour(Slot(0));
    } else if (!FrameOpen()) {
        if (mode == 1)
            SetColour(Foreground());
        dot(5);
    }
    // Undoes what ThinPen switched off; without it, later drawing in the frame would ignore depth.
    // The test is simply turned on, not set back to a remembered state.
    if (gAppContext && gAppContext->glDrawing)
        SYS_SetDepthTest(1);
}

// ---- axis --------------------------------------------------------------------------------------------

void ViewClass::DrawAxis(int16_t mode) {
    if (OffScreen())
        return;
    CurrentViewScope scope(this);
    ClipPlanesOff clip;
    // ZBufCurves is shared with all other drawing, so it is kept here and put back only after the
    // closing SetDrawMode call; both SetDrawMode calls run with it at 1.
    const uint8_t zbuf = gRenderOptions ? gRenderOptions->ZBufCurves : 1;
    if (gRenderOptions)
        gRenderOptions->ZBufCurves = 1;
    SetDrawMode(0, 3, nullptr, 1);
    // In mode 1 the loop below replaces this with a colour for each axis. In other modes it stays,
    // so lines and letters are drawn in the background colour.
    SetColour(mode == 1 ? Foreground() : Background());
    ThinPen();
    // Unlike the triad's, this length is a model size and the lines start at the model's origin,
    // so the axis moves and scales with the model.
    const double L = View_GetGlyphSize();
    const Pt3D o(0, 0, 0);
    const struct {
        Pt3D end;
        int32_t slot;
        char letter;
    } axes[3] = {{Pt3D(0, 0, L), 4, 'Z'}, {Pt3D(L, 0, 0), 2, 'X'}, {Pt3D(0, L, 0), 3, 'Y'}};
    for (const auto& a : axes) {
        if (mode == 1)
            SetColour(Slot(a.slot));
        Line(o, a.end);
        LetterAt(this, a.letter, a.end);
    }
    SetDrawMode(1, 3, nullptr, 1);
    if (gRenderOptions)
        gRenderOptions->ZBufCurves = zbuf;
}

// ---- sun glyph -----------------------------------------------------------------------------------

double ViewClass::GetSunGlyphPoints(int16_t x, int16_t y, Pt3D* out) const {
    const double px = x == -1 ? 45 : x;
    // The default place is 70 pixels above the view's lowest row: for an sMaxY of 799, row 729.
    // The current view's extent is preferred to this view's own when there is one.
    const double py = y == -1 ? (gCurrentView ? gCurrentView->sMaxY : sMaxY) - 70 : y;
    Pt3D q, a, b;
    PixelToModelF(px, py, &q.x, &q.y, &q.z);
    PixelToModelF(0, 0, &a.x, &a.y, &a.z);
    PixelToModelF(px - 10, 0, &b.x, &b.y, &b.z);
    // Spans px - 10 pixels, so 35 at the default place.
    const double L = Distance(a, b);
    if (!out)
        return L;
    const SunSettings* sun = RENU_GetModelSunSettings(0);
    Pt3D N = sun ? sun->north : Pt3D(0, 1, 0);
    Pt3D U = sun ? sun->up : Pt3D(0, 0, 1);
    // The order of the product decides the side on which east lies: north (0, 1, 0) and up (0, 0,
    // 1) give (1, 0, 0). Swapped, E and W would change places.
    Pt3D E = N.Cross(U);
    N.Normalize();
    U.Normalize();
    E.Normalize();
    const double q4 = 0.25 * L;
    // The centre, then a four-pointed star: even entries 2 to 8 are the tips N, E, S and W at
    // distance L, odd ones the inner corners a quarter of L along both directions. With L = 40,
    // north along y and east along x, entry 1 is (-10, 10), entry 2 (0, 40) and entry 3 (10, 10)
    // from the centre.
    out[0] = q;
    out[1] = q + N * q4 - E * q4;
    out[2] = q + N * L;
    out[3] = q + N * q4 + E * q4;
    out[4] = q + E * L;
    out[5] = q - N * q4 + E * q4;
    out[6] = q - N * L;
    out[7] = q - N * q4 - E * q4;
    out[8] = q - E * L;
    // Repeats the first inner corner so that the west quarter can use entries 7, 8 and 9 like the
    // others.
    out[9] = out[1];
    return L;
}

void ViewClass::DrawSunGlyph(int16_t mode, int16_t x, int16_t y) {
    if (OffScreen())
        return;
    CurrentViewScope scope(this);
    Pt3D p[10];
    GetSunGlyphPoints(x, y, p);
    if (mode != 1)
        SetColour(Background());
    ThinPen();
    // Each quarter is the centre, an inner corner, a tip and the next inner corner. The tip index
    // also places the letter.
    const struct {
        int a, b, c, d;
        int32_t slot;
        char letter;
        int tip;
    } quarters[4] = {{0, 1, 2, 3, 3, 'N', 2},
                     {0, 3, 4, 5, 0, 'E', 4},
                     {0, 5, 6, 7, 2, 'S', 6},
                     {0, 7, 8, 9, 0, 'W', 8}};
    for (const auto& q : quarters) {
        SetColour(Slot(q.slot));
        int16_t xs[4], ys[4];
        const int idx[4] = {q.a, q.b, q.c, q.d};
        // The filled polygon takes window pixels, not model points. The projection goes through
        // gCurrentView, which the scope above has set to this view.
        for (int i = 0; i < 4; ++i)
            gCurrentView->ProjectToPixel16(p[idx[i]], &xs[i], &ys[i]);
        W2D_FillPolygon(kSolidPattern, 4, xs, ys, 1);
        LetterAt(this, q.letter, p[q.tip]);
    }
}

// ---- highlight nudge ------------------------------------------------------------------------------

void RENDER_NudgeHighlighted(EntData* entity, int16_t kind) {
    // Null entities and those not highlighted are left alone, as are the types 4, 15 and 3,
    // highlighted or not.
    if (!entity || entity->IsHighlighted(255) == 0)
        return;
    if (entity->IsType(4) || entity->IsType(15) || entity->IsType(3))
        return;
    const int16_t mode = gRenderOptions ? gRenderOptions->DrawingMode : 1;
    // The kind is passed on unchanged, in the argument where DrawAxis gives 0 before its lines and
    // 1 after them.
    SetDrawMode(kind, mode, entity, 1);
}
