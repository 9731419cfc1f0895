// The work plane's glyph, its grid and the snap to the grid; drawing goes through the installed
// draw target into the current view.
#include <cmath>
#include <cstdint>

#include "document/draw_target.h"
#include "math/point_geometry.h"
#include "prefs/color_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Maps points to the nearest grid crossing of a work plane and draws that plane's grid and arrow
// glyph in the current view. UpdateGlyph brings the working frame up to date and then calls
// DrawGlyph, which draws the grid first and the glyph over it. The grid finds its directions with
// the same snap that SnapToGrid uses: GridPointAtPixel projects a pixel onto the plane and hands
// it to SnapToGridSpacing. Axes come from the working frame, the origin from the base frame. The
// dim flag is shared by all planes and read by AdjustColorByPlane.
bool gDimOffPlane = false;

// The glyph outline in plane units.
constexpr double kGlyph[CPClass::kGlyphPointCount][2] = {
    {-1, 1}, {4, 1},  {4, 1.5},    {8, 0}, {4, -1.5}, {4, -1}, {-1, -1},
    {-1, 4}, {-1.5, 4}, {0, 5}, {1.5, 4}, {1, 4},   {1, -1}};

// Major and minor steps at least this many pixels apart are drawn.
constexpr double kMajorPixels = 7.0;
constexpr double kMinorPixels = 6.0;

RGB8 Background() {
    if (gPrefsStore && gPrefsStore->ColorGroup())
        return *gPrefsStore->ColorGroup()->GetBackground();
    return RGB8(255, 255, 255);
}

void Line(const Pt3D& a, const Pt3D& b) {
    const Pt3D p[2] = {a, b};
    DrawOut().Polyline(2, p, nullptr, 2);
}

// The pixel length of a model vector in the current view.
double PixelLength(const Pt3D& v) {
    // Measured from the model origin, so the plane's own position plays no part. Both ends are
    // whole pixels, so a step shorter than a pixel can measure 0.
    int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    gCurrentView->ProjectToPixel16(Pt3D(0, 0, 0), &x0, &y0);
    gCurrentView->ProjectToPixel16(v, &x1, &y1);
    return std::hypot(static_cast<double>(x1 - x0), static_cast<double>(y1 - y0));
}

// The step count of a distance along an axis, rounded half away from the origin; 64 bits so a
// point far from the origin keeps its side.
int64_t StepCount(double a) {
    // Ties go outwards: 2.5 gives 3 and -2.5 gives -3, while 2.4 gives 2. Zero takes the second
    // branch and yields trunc(0.5) = 0.
    return a > 0.0 ? static_cast<int64_t>(std::trunc(a + 0.5))
                   : -static_cast<int64_t>(std::trunc(0.5 - a));
}

} // namespace

void CPClass::SetDimOffPlane(bool on) { gDimOffPlane = on; }

bool CPClass::GetDimOffPlane() { return gDimOffPlane; }

void CPClass::UpdateGlyph(int16_t draw) {
    // Must precede the drawing, which reads the work axes. A draw value other than 1 stops after
    // this step.
    UpdateWorkingFrame();
    if (draw == 1)
        DrawGlyph(1);
}

void CPClass::DrawGlyph(int16_t mode) {
    if (mode != 1 || !gCurrentView)
        return;
    const qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    if (grid && grid->IsGridShown())
        DrawGrid();
    if (!shown)
        return;
    if (gPrefsStore && gPrefsStore->ColorGroup())
        DrawOut().SetColor(*gPrefsStore->ColorGroup()->GetForeground());
    DrawOut().SetPen(1, 1, 1);
    // One glyph unit is 1/80 of the view's width, which keeps the size on screen at any zoom: a
    // view 80 units wide gives s = 1 and an X arrow tip 8 units from the origin.
    const double s = 0.0125 * (gCurrentView->viewMax.x - gCurrentView->viewMin.x);
    Pt3D outline[kGlyphPointCount];
    for (int i = 0; i < kGlyphPointCount; ++i)
        outline[i] = baseOrigin + workX * (kGlyph[i][0] * s) + workY * (kGlyph[i][1] * s);
    DrawOut().Polyline(kGlyphPointCount, outline, nullptr, 2);
    DrawOut().VectorArrow(baseOrigin, workNormal, 5.0 * s, 1);
}

int16_t CPClass::GridPointAtPixel(int16_t px, int16_t py, Pt3D* out, double dx, double dy) const {
    if (!out || !gCurrentView)
        return 0;
    const qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    // Only an exact 0 asks for the grid spacing. A negative value reaches SnapToGridSpacing, which
    // then leaves the projected point unsnapped, and the answer is still 1.
    if (dx == 0.0)
        dx = grid ? grid->GetGridDX() : 1.0;
    if (dy == 0.0)
        dy = grid ? grid->GetGridDY() : 1.0;
    Pt3D p, q;
    gCurrentView->PixelToModel(px, py, &p.x, &p.y, &p.z);
    ProjectToPlane(&p, &q);
    SnapToGridSpacing(dx, dy, &q.x, &q.y, &q.z);
    *out = q;
    return 1;
}

void CPClass::SnapToGrid(double* x, double* y, double* z) const {
    const qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    SnapToGridSpacing(grid ? grid->GetSnapDX() : 0.25, grid ? grid->GetSnapDY() : 0.25, x, y, z);
}

void CPClass::SnapToGridSpacing(double dx, double dy, double* x, double* y, double* z) const {
    // The negated comparisons refuse a NaN spacing as well as zero and negative ones; the point
    // then keeps its coordinates.
    if (!x || !y || !z || !(dx > 0.0) || !(dy > 0.0))
        return;
    const Pt3D input(*x, *y, *z);
    Pt3D q;
    ProjectToPlane(&input, &q);
    const Pt3D& o = baseOrigin;
    auto along = [&](const Pt3D& axis, double spacing) {
        Pt3D foot;
        const Pt3D end = o + axis;
        ProjectPointOnLine(&q, &o, &end, &foot);
        // A distance has no sign, so steps are counted on the positive side and the dot product
        // below restores the side. With spacing 0.25, a foot 0.6 behind the origin gives a = 2.4,
        // 2 steps and u = -0.5.
        const double a = Distance(foot, o) / spacing;
        double u = spacing * static_cast<double>(StepCount(a));
        if (Dot(q - o, axis) < 0.0)
            u = -u;
        return u;
    };
    const Pt3D xAxis = workX.GetNormalized(), yAxis = workY.GetNormalized();
    const double u = along(xAxis, dx), v = along(yAxis, dy);
    const Pt3D r = o + xAxis * u + yAxis * v;
    *x = r.x;
    *y = r.y;
    *z = r.z;
}

void CPClass::DrawGrid() {
    if (!gCurrentView)
        return;
    qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    if (!grid)
        return;
    const double gdx = grid->GetGridDX(), gdy = grid->GetGridDY();
    const double sdx = grid->GetSnapDX(), sdy = grid->GetSnapDY();
    const int32_t sizeX = grid->GetSizeX(), sizeY = grid->GetSizeY();
    const bool dots = grid->GetDisplayAsDots();
    const Pt3D& o = baseOrigin;

    // 1. The grid points under the corners of the pixel rectangle.
    const ViewClass& v = *gCurrentView;
    Pt3D c[4];
    GridPointAtPixel(v.sMinX, v.sMaxY, &c[0], gdx, gdy);
    GridPointAtPixel(v.sMaxX, v.sMaxY, &c[1], gdx, gdy);
    GridPointAtPixel(v.sMinX, v.sMinY, &c[2], gdx, gdy);
    GridPointAtPixel(v.sMaxX, v.sMinY, &c[3], gdx, gdy);
    // Corners that fall on one line, as when a close zoom snaps several to the same grid point,
    // give no usable extent along both axes. A rectangle reaching one cell each way from the grid
    // point at the view's centre then replaces them.
    bool collinear = false;
    for (int i = 0; i < 4 && !collinear; ++i)
        collinear = ArePointsCollinear(&c[i], &c[(i + 1) % 4], &c[(i + 2) % 4]) != 0;
    if (collinear) {
        Pt3D m;
        GridPointAtPixel(static_cast<int16_t>((v.sMinX + v.sMaxX) / 2),
                         static_cast<int16_t>((v.sMinY + v.sMaxY) / 2), &m, gdx, gdy);
        const Pt3D ex = workX * gdx, ey = workY * gdy;
        c[0] = m - ex + ey;
        c[1] = m + ex + ey;
        c[2] = m - ex - ey;
        c[3] = m + ex - ey;
    }
    // 2. The step directions: from the corner foot with the smallest parameter along each
    // working axis to the one with the largest.
    auto direction = [&](const Pt3D& axis) {
        const Pt3D end = o + axis;
        double lo = 0, hi = 0;
        Pt3D flo, fhi;
        for (int i = 0; i < 4; ++i) {
            Pt3D foot;
            const double t = ProjectPointOnLine(&c[i], &o, &end, &foot);
            if (i == 0 || t < lo) {
                lo = t;
                flo = foot;
            }
            if (i == 0 || t > hi) {
                hi = t;
                fhi = foot;
            }
        }
        // Both feet lie on the axis line, so their difference runs along the axis, and unit length
        // makes the steps below true spacings.
        Pt3D d = fhi - flo;
        d.SetLength(1.0);
        return d;
    };
    const Pt3D X = direction(workX), Y = direction(workY);
    // 3. Step vectors and minor counts.
    const Pt3D majorX = X * gdx, majorY = Y * gdy, minorX = X * sdx, minorY = Y * sdy;
    // Counts the minor lines strictly between two major ones: a grid spacing of 1 with a snap
    // spacing of 0.25 gives 4 - 1 = 3. A snap spacing above the grid spacing gives -1, and the
    // minor loops do not run.
    const int32_t mx = static_cast<int32_t>(std::trunc(gdx / sdx)) - 1;
    const int32_t my = static_cast<int32_t>(std::trunc(gdy / sdy)) - 1;
    // 4. Visibility.
    const bool majorVisible = PixelLength(majorX) >= kMajorPixels && PixelLength(majorY) >= kMajorPixels;
    const bool minorVisible = PixelLength(minorX) >= kMinorPixels && PixelLength(minorY) >= kMinorPixels;
    // 5. Colours.
    const RGB8 major = grid->GetGridColor();
    const RGB8 bg = Background();
    // A quarter of the grid colour over three quarters of the background: 0 over 255 gives 765 / 4
    // = 191. The sums are computed as int, so they cannot overflow a byte.
    const RGB8 minor(static_cast<uint8_t>((major.red + 3 * bg.red) / 4),
                     static_cast<uint8_t>((major.green + 3 * bg.green) / 4),
                     static_cast<uint8_t>((major.blue + 3 * bg.blue) / 4));
    const int16_t displayMode = DrawOut().DisplayMode();
    DrawOut().DepthNudge(0, displayMode);
    DrawOut().SetPen(1, 1, 1);

    // 6. Lines parallel to Y, stepping along X.
    const Pt3D spanX = X * (sizeX * gdx), spanY = Y * (sizeY * gdy);
    Pt3D S = o - spanY - spanX, E = o + spanY - spanX;
    // The two WidenExtent calls pass opposite corners of the grid, and they run even when the
    // lines are too fine to be drawn.
    grid->WidenExtent(o - spanX - spanY);
    if (majorVisible) {
        // Each pass draws one major line and the minors of the cell after it, so the closing major
        // line follows the loop. With sizeX 10 that is 20 passes and a 21st line.
        for (int32_t i = 0; i < 2 * sizeX; ++i) {
            DrawOut().SetColor(major);
            Line(S, E);
            DrawOut().SetColor(dots ? major : minor);
            for (int32_t j = 1; j <= mx && minorVisible; ++j) {
                // In dot mode each minor X position gets a row along Y: sizeY 10 and my 3 ask for
                // 2 * 10 * 4 = 80 points.
                const Pt3D s = S + minorX * j, e = E + minorX * j;
                if (!dots)
                    Line(s, e);
                else
                    DrawOut().PointRow(2 * sizeY * (my + 1), s, minorY);
            }
            S = S + majorX;
            E = E + majorX;
        }
        // The last minor pass may have left the minor colour set.
        DrawOut().SetColor(major);
        Line(S, E);
    }
    // 7. Lines parallel to X, stepping along Y.
    S = o - spanX - spanY;
    E = o + spanX - spanY;
    grid->WidenExtent(o + spanX + spanY);
    if (majorVisible) {
        for (int32_t i = 0; i <= 2 * sizeY; ++i) {
            DrawOut().SetColor(major);
            Line(S, E);
            DrawOut().SetColor(dots ? major : minor);
            // The last major line has no cell after it, hence no minors. Dot mode skips them too,
            // since the first pass has already laid its points in both directions.
            if (!dots && i < 2 * sizeY)
                for (int32_t j = 1; j <= my && minorVisible; ++j)
                    Line(S + minorY * j, E + minorY * j);
            S = S + majorY;
            E = E + majorY;
        }
    }
    DrawOut().DepthNudge(1, displayMode);
}

void CPClass::AdjustColorByPlane(EntData* entity, RGB8* colour) const {
    if (!gDimOffPlane || !entity || !colour)
        return;
    // Surfaces and other kinds of entity keep their colour, although LiesInPlane could also judge
    // a surface.
    if (entity->GetCategory() != ENT_CATEGORY_CURVE && !entity->IsType(8))
        return;
    if (LiesInPlane(entity) != 0)
        return;
    const RGB8 b = Background();
    auto dim = [](uint8_t bb, uint8_t c) {
        // The difference is taken as int and may be negative: a background of 255 and a colour of
        // 0 give 255 - 51 = 204.
        return static_cast<uint8_t>(std::trunc(bb + (c - bb) * 0.2));
    };
    *colour = RGB8(dim(b.red, colour->red), dim(b.green, colour->green), dim(b.blue, colour->blue));
}
