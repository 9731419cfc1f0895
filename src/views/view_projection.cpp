// The view's mapping between model space, view space and window pixels, and the operations
// that set the view window.
#include "views/view_class.h"

#include <algorithm>
#include <cmath>

#include "document/doc_extents.h"
#include "views/saved_view_record.h"
#include "views/view_env.h"

namespace {

// A pixel value as 16 bits: not a number is 0, the rest clamped to PIXEL_MIN..PIXEL_MAX and
// truncated towards zero.
int16_t ToPixel16(double v) {
    // Both comparisons below are false for NaN, so without this test it would reach the cast.
    if (std::isnan(v))
        return 0;
    if (v > PIXEL_MAX)
        return PIXEL_MAX;
    if (v < PIXEL_MIN)
        return PIXEL_MIN;
    return static_cast<int16_t>(v);
}

// A second, symmetric limit for coordinates handed to drawing; ProjectToPixel16 does not apply it.
int16_t ClampDraw(int16_t v) {
    const int16_t limit = View_Env().OffScreen() ? PIXEL_DRAW_OFFSCREEN : PIXEL_DRAW_SCREEN;
    return std::clamp<int16_t>(v, static_cast<int16_t>(-limit), limit);
}

}  // namespace

// Works in place: the view matrix first, then in perspective a division that draws x and y towards
// or away from the window's middle. z stays the undivided depth, which UnprojectPoint needs to
// reverse the step. A missing array or n < 1 changes nothing.
int32_t ViewClass::ProjectPoints(int32_t n, Pt3D* points, int16_t /*flag*/) const {
    if (!points || n < 1)
        return n;
    Matrix3D::TransformPoints(n, points, &viewMatrix);
    if (!IsPerspective())
        return n;
    const double cx = (viewMin.x + viewMax.x) / 2;
    const double cy = (viewMin.y + viewMax.y) / 2;
    const double d = GetPerspectiveDistance();
    for (int32_t i = 0; i < n; ++i) {
        Pt3D& p = points[i];
        // The eye stands at depth d, so dz is negative in front of it. Points level with the eye
        // or behind it keep their parallel x and y, because the division would blow up or mirror
        // them. With cx = 0 and d = 100, x = 10 at z = 50 becomes -1000 / -50 = 20.
        const double dz = p.z - d;
        if (dz < -0.001) {
            p.x = (cx * p.z - d * p.x) / dz;
            p.y = (cy * p.z - d * p.y) / dz;
        }
    }
    return n;
}

// Solves the division in ProjectPoints for the old x and y before the inverse matrix is applied.
// With cx = 0 and d = 100, x = 20 at z = 50 gives 50 * 20 / 100 = 10 again. It holds for points in
// front of the eye, and the window must be the same as when they were projected.
Pt3D ViewClass::UnprojectPoint(const Pt3D& v) const {
    Pt3D p = v;
    if (IsPerspective()) {
        const double cx = (viewMin.x + viewMax.x) / 2;
        const double cy = (viewMin.y + viewMax.y) / 2;
        const double d = GetPerspectiveDistance();
        const double z = v.z;
        p.x = (cx * z - (z - d) * v.x) / d;
        p.y = (cy * z - (z - d) * v.y) / d;
    }
    return Matrix3D::TransformPoint(&viewInverse, &p);
}

// The point comes by value, so projecting it does not touch the caller's copy. Both outputs are
// written unconditionally and must not be null.
void ViewClass::ProjectToPixel16(Pt3D point, int16_t* px, int16_t* py) const {
    ProjectPoints(1, &point, 0);
    *px = ToPixel16(sMinX + ((point.x - viewMin.x) * xScale + 0.5));
    *py = ToPixel16(sMaxY - ((point.y - viewMin.y) * yScale + 0.5));
}

void ViewClass::WorldToScreen(double x, double y, double z, int16_t* px, int16_t* py) const {
    ProjectToPixel16(Pt3D(x, y, z), px, py);
}

// Neither rounds nor clamps, unlike the 16-bit variants.
void ViewClass::WorldToPixelF(double x, double y, double z, double* px, double* py) const {
    Pt3D p(x, y, z);
    ProjectPoints(1, &p, 0);
    ViewToPixelF(p.x, p.y, p.z, px, py);
}

// Takes coordinates already in the view, so there is no projection here. Pixel rows count
// downwards, hence the subtraction from sMaxY. With sMinX = 0, viewMin.x = -10 and xScale = 20, x
// = 2.53 gives 251.1 and so pixel 251.
void ViewClass::ViewToPixel(double x, double y, double /*z*/, int16_t* px, int16_t* py) const {
    if (px)
        *px = ClampDraw(ToPixel16(sMinX + ((x - viewMin.x) * xScale + 0.5)));
    if (py)
        *py = ClampDraw(ToPixel16(sMaxY - ((y - viewMin.y) * yScale + 0.5)));
}

void ViewClass::ViewToPixelF(double x, double y, double /*z*/, double* px, double* py) const {
    *px = sMinX + (x - viewMin.x) * xScale;
    *py = sMaxY - (y - viewMin.y) * yScale;
}

// The exact reverse of ViewToPixelF, placed at depth 0. Both scales must be non-zero.
void ViewClass::PixelToViewF(double px, double py, double* x, double* y, double* z) const {
    *x = (px - sMinX) / xScale + viewMin.x;
    *y = (sMaxY - py) / yScale + viewMin.y;
    *z = 0.0;
}

void ViewClass::PixelToView(int16_t px, int16_t py, double* x, double* y, double* z) const {
    PixelToViewF(px, py, x, y, z);
}

void ViewClass::PixelToModelF(double px, double py, double* x, double* y, double* z) const {
    Pt3D v;
    PixelToViewF(px, py, &v.x, &v.y, &v.z);
    const Pt3D m = UnprojectPoint(v);  // at depth 0 the perspective keeps x and y
    if (x)
        *x = m.x;
    if (y)
        *y = m.y;
    if (z)
        *z = m.z;
}

void ViewClass::PixelToModel(int16_t px, int16_t py, double* x, double* y, double* z) const {
    PixelToModelF(px, py, x, y, z);
}

// Applies the inverse matrix alone; unlike UnprojectPoint it does not undo the perspective.
void ViewClass::ViewToWorld(double x, double y, double z, double* ox, double* oy,
                            double* oz) const {
    Pt3D p(x, y, z);
    Matrix3D::TransformPoints(1, &p, &viewInverse);
    *ox = p.x;
    *oy = p.y;
    *oz = p.z;
}

// Sets one scale for both axes so that the whole box fits the pixel rectangle, then widens the
// window about the box's middle to the rectangle's proportions.
void ViewClass::SetViewWindow(double x1, double y1, double z1, double x2, double y2, double z2) {
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (z1 > z2)
        std::swap(z1, z2);
    const double pw = sMaxX - sMinX;
    const double ph = sMaxY - sMinY;
    const double w = x2 - x1;
    const double h = y2 - y1;
    // Only a box tiny in both directions is refused; for a flat one the longer side sets the
    // scale.
    if (std::fabs(w) < 0.0001 && std::fabs(h) < 0.0001)
        return;
    // Keeps the aspect from dividing by zero and the scales above zero.
    if (pw < 2 || ph < 2)
        return;
    // Not a number anywhere would poison the mapping for good: refuse it like an empty box.
    if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const double aspect = ph / pw;
    // For 800 by 400 pixels and a 10 by 10 box, 10 * 0.5 < 10, so the height decides: the scale is
    // 40 and the window becomes 20 by 10.
    if (std::fabs(w) * aspect < std::fabs(h)) {
        yScale = ph / h;
        xScale = yScale;
    } else {
        xScale = pw / w;
        yScale = xScale;
    }
    const double hw = pw / xScale / 2;
    const double hh = ph / xScale / 2;
    const double ccx = (x1 + x2) / 2;
    const double ccy = (y1 + y2) / 2;
    // Stands after the refusals, so a refused box leaves no entry in the history, and before the
    // window's x and y change below.
    PushHistory();
    viewMin.x = ccx - hw;
    viewMax.x = viewMin.x + 2 * hw;
    viewMin.y = ccy - hh;
    viewMax.y = viewMin.y + 2 * hh;
    windowMinZ = z1;
    windowMaxZ = z2;
    // A refit keeps the region first asked for. Otherwise each resize would store the widened
    // region and the window would drift.
    if (!refitting) {
        const double asked[4] = {x1, y1, x2, y2};
        std::copy(asked, asked + 4, askedRegion);
        askedKnown = true;
    }
    // Recorded during refits as well, since RefitToWindow compares these values exactly to see
    // whether the window has been set by other means.
    const double gave[4] = {viewMin.x, viewMin.y, viewMax.x, viewMax.y};
    std::copy(gave, gave + 4, askedGave);
    if (viewKind == 0)
        SetExtentsStale(1);
}

void ViewClass::FitWindowToBox(double x1, double y1, double z1, double x2, double y2, double z2,
                               int16_t margins) {
    if (margins) {
        x1 -= 0.2 * std::fabs(x2 - x1);
        y1 -= 0.2 * std::fabs(y2 - y1);
        x2 += 0.2 * std::fabs(x2 - x1);
        y2 += 0.2 * std::fabs(y2 - y1);
    }
    // Set before the projection below, because ProjectPoints takes the perspective's middle from
    // the window.
    viewMin.x = x1;
    viewMin.y = y1;
    viewMax.x = x2;
    viewMax.y = y2;
    // The eye and its mirror image beyond the reference point give the depth range: an eye at z =
    // 50 over a reference at 0 gives 50 and -50.
    Pt3D depthPts[2] = {eyePt, refPt + (refPt - eyePt)};
    ProjectPoints(2, depthPts, 0);
    viewMin.z = depthPts[0].z;
    viewMax.z = depthPts[1].z;
    SetViewWindow(x1, y1, z1, x2, y2, z2);
}

void ViewClass::RefitToWindow() {
    int16_t width = 400, height = 400;
    View_Env().CurrentWindowSize(&width, &height);
    // Comes first, since SetViewWindow derives the scale from the pixel rectangle.
    SetPixelRect(0, 0, width, height);
    // The region last asked, while nothing has set the window since; else the window shown.
    const bool unchanged = askedKnown && viewMin.x == askedGave[0] && viewMin.y == askedGave[1] &&
                           viewMax.x == askedGave[2] && viewMax.y == askedGave[3];
    if (!unchanged) {
        FitWindowToBox(viewMin.x, viewMin.y, viewMin.z, viewMax.x, viewMax.y, viewMax.z, 0);
        return;
    }
    // Set only around this call, so that later calls record their region again.
    refitting = true;
    FitWindowToBox(askedRegion[0], askedRegion[1], viewMin.z, askedRegion[2], askedRegion[3],
                   viewMax.z, 0);
    refitting = false;
}

void View_RefitSavedViews() {
    for (auto& v : gSavedViews)
        if (v && v->Header.typeCode == QEN_VIEW)
            v->RefitToWindow();
}

double View_GetGlyphSize() {
    if (!gCurrentView)
        return 0.0;
    const double w = gCurrentView->viewMax.x - gCurrentView->viewMin.x;
    const double h = gCurrentView->viewMax.y - gCurrentView->viewMin.y;
    // A fifth of the window's shorter side: 6 for a window of 50 by 30.
    return 0.2 * std::min(w, h);
}
