// Circle display and picking: the display polyline turned about the normal without the kernel,
// the extents, the two picking tests, drawing with its EPS arc shortcut, and quadrant snap points.
#include <cmath>

#include "base/numeric_helpers.h"
#include "curves/circles/circle_class.h"
#include "document/draw_target.h"
#include "document/ent_data_draw.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"
#include "views/view_geometry.h"
#include "views/view_mapping.h"

namespace {

// Two doubles worked on side by side, each lane by the arithmetic a single double gets.
typedef double Lanes __attribute__((vector_size(16)));
typedef float FloatPair __attribute__((vector_size(8)));

} // namespace

int16_t CircleClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    const int32_t n = GetDisplaySegments();
    if (n <= 0 || Radius < 0.0)
        return 0;
    AssignDPts(nullptr, 1, n);
    if (!DPts || NumDPts != n)
        return 0;
    DPts[0].SetFromPt3D(GetStartPoint());
    if (n > 1) {
        Matrix3D turn;
        MakeAxisRotation(&Center, Normal, Angle / (n - 1), &turn);
        // Each point is the one before turned, as TransformDPt3D turns it (widened, turned in
        // doubles in the same order, narrowed), with the matrix's entries and the point before
        // held in locals; x and y are turned side by side, each lane summing as the single
        // coordinate does.
        const auto& m = turn.m;
        const Lanes cx = {m[0][0], m[0][1]}, cy = {m[1][0], m[1][1]}, cz = {m[2][0], m[2][1]},
                    ct = {m[3][0], m[3][1]};
        const double m02 = m[0][2], m12 = m[1][2], m22 = m[2][2], m32 = m[3][2];
        const FloatPair first = {DPts[0].x, DPts[0].y};
        Lanes xy = __builtin_convertvector(first, Lanes);
        double z = DPts[0].z;
        DPt3D* at = DPts;
        for (int32_t i = 1; i < n; ++i) {
            const Lanes xs = {xy[0], xy[0]}, ys = {xy[1], xy[1]}, zs = {z, z};
            const Lanes turned = xs * cx + ys * cy + zs * cz + ct;
            const float tz = static_cast<float>(xy[0] * m02 + xy[1] * m12 + z * m22 + m32);
            const FloatPair narrowed = __builtin_convertvector(turned, FloatPair);
            at[i].Set(narrowed[0], narrowed[1], tz);
            xy = __builtin_convertvector(narrowed, Lanes);
            z = tz;
        }
        if (std::fabs(Angle - 360.0) <= MATH_ANGLE_TOL)
            DPts[n - 1] = DPts[0];
    }
    return 1;
}

void CircleClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    const int16_t flags = mode == BOUNDS_IN_VIEW ? BOUNDS_IN_VIEW : 0;
    if (DPts && NumDPts > 0) {
        if (flags == 0) {
            // DPt3DArrayBounds's widening, point by point, without a call a point: the bounds
            // are held in locals while the points go by (x and y side by side), each taken as
            // the comparison takes it (the kept one unless the point is strictly beyond it).
            Lanes lo = {min->x, min->y}, hi = {max->x, max->y};
            double z0 = min->z, z1 = max->z;
            const DPt3D* p = DPts;
            for (int32_t i = 0; i < NumDPts; ++i) {
                const Lanes xy = {static_cast<double>(p[i].x), static_cast<double>(p[i].y)};
                const double z = p[i].z;
                lo = xy < lo ? xy : lo;
                hi = xy > hi ? xy : hi;
                z0 = z < z0 ? z : z0;
                z1 = z > z1 ? z : z1;
            }
            const double x0 = lo[0], y0 = lo[1], x1 = hi[0], y1 = hi[1];
            min->Set(x0, y0, z0);
            max->Set(x1, y1, z1);
        } else {
            DPt3DArrayBounds(DPts, NumDPts, 0, flags, min, max);
        }
        if ((Header.displayFlags & 0x01) && Pts)
            Pt3DArrayBounds(Pts, NumDefPts, 0, flags, min, max);
        return;
    }
    // No display points: the definition points, and for a full circle its four extreme points
    // in the frame of the normal.
    Pt3D extra[4];
    int32_t nExtra = 0;
    if (std::fabs(Angle - 360.0) <= MATH_ANGLE_TOL) {
        Pt3D x, y;
        MakeFrameFromNormal(Normal, &x, &y);
        const Pt3D xs = Pt3DScaleToLength(&x, Radius), ys = Pt3DScaleToLength(&y, Radius);
        extra[0].Set(Center.x + xs.x, Center.y + xs.y, Center.z + xs.z);
        extra[1].Set(Center.x - xs.x, Center.y - xs.y, Center.z - xs.z);
        extra[2].Set(Center.x + ys.x, Center.y + ys.y, Center.z + ys.z);
        extra[3].Set(Center.x - ys.x, Center.y - ys.y, Center.z - ys.z);
        nExtra = 4;
    }
    if (Pts && NumDefPts > 0)
        Pt3DArrayBounds(Pts, NumDefPts, 0, flags, min, max);
    if (nExtra > 0)
        Pt3DArrayBounds(extra, nExtra, 0, flags, min, max);
}

int16_t CircleClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const int16_t result = EntData::HitTest(filter, pickBox, hit);
    // The centre of a centre-and-point circle is not part of the curve: a hit on it alone
    // counts only while the definition points are shown.
    if (result && !(Header.displayFlags & 0x01) && hit &&
        (Header.subtype == 2 || Header.subtype == 9) && hit->kind == 1 &&
        hit->IndexCount() > 0 && hit->indices[0] == 0) {
        hit->ClearIndices();
        return 0;
    }
    return result;
}

int16_t CircleClass::InScreenBox(int16_t x, int16_t y, int16_t size) {
    const int16_t result = EntData::InScreenBox(x, y, size);
    if (result != 0 || std::fabs(Angle - 360.0) <= MATH_ANGLE_TOL)
        return result;
    // An arc is also found at its centre.
    Pt3D c = Center;
    ViewDraw_ProjectPoints(1, &c);
    int16_t sx = 0, sy = 0;
    ViewDraw_ViewToPixel(c.x, c.y, &sx, &sy);
    const int32_t h = size / 2;
    return std::abs(sx - x) < h && std::abs(sy - y) < h ? 1 : 0;
}

namespace {

bool ArrowAllowsArc(bool shown, uint8_t style) { return !shown || style == 4; }

} // namespace

void CircleClass::DrawGeometry(int16_t mode) {
    if (!DPts || NumDPts <= 0)
        Tessellate(0, 0, 0);
    if (!DPts || NumDPts <= 0)
        return;
    const dsLineFont& pen = Header.lineStyle;
    bool arc = DrawOut().EpsOutput() && StartAngle == 0.0 && EndAngle == 360.0 &&
               Header.drawingViewId == 0 && gCurrentView && pen.GetPattern() == 0 &&
               ArrowAllowsArc(pen.GetArrowStartFlag(), pen.GetArrowStart()) &&
               ArrowAllowsArc(pen.GetArrowEndFlag(), pen.GetArrowEnd());
    if (arc) {
        const Pt3D& v = gCurrentView->ViewDirection();
        arc = std::fabs(Normal.x * v.x + Normal.y * v.y + Normal.z * v.z) >= 0.999;
    }
    if (arc && Angle < 359.9999) {
        EntData* child = nullptr;
        if (LinkMgr::GetChild(Links, 23, 1, &child))
            arc = false;
    }
    const int16_t arcMode = (mode == 1 && IsHighlighted(255)) ? 10 : mode;
    if (arc) {
        // A target without whole arcs answers false: the circle is drawn as its polyline.
        SetEntityColor(this, arcMode, nullptr);
        arc = DrawOut().Arc(Center, Radius, StartAngle, EndAngle);
    }
    if (!arc) {
        EntData::DrawGeometry(mode);
        DrawCombAndArrows();
        return;
    }
    mode = arcMode;
    if (Header.displayFlags & 0x01)
        DrawPointMarks(2, mode);
    if ((mode == 10 || mode == -10 || IsHighlighted(255)) && Select_MarksSwitch() == 0)
        DrawOut().SelectionMarks(this, mode);
    if (NumRefs > 0)
        DrawReferenceMarks(this, mode);
    DrawCombAndArrows();
    if (TrimArrowMode() != 0)
        DrawTrimArrows();
}

void CircleClass::DrawCombAndArrows() {
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(0);
    if (Header.displayFlags & 0x04)
        DrawDirection(0);
}

void CircleClass::GetQuadrantPoints(Pt3D* out, int16_t* count) const {
    if (count)
        *count = 0;
    if (!out || !count)
        return;
    Pt3D x, y;
    MakeFrameFromNormal(Normal, &x, &y);
    const Pt3D xs = Pt3DScaleToLength(&x, Radius), ys = Pt3DScaleToLength(&y, Radius);
    const Pt3D q[4] = {Pt3D(Center.x + xs.x, Center.y + xs.y, Center.z + xs.z),
                       Pt3D(Center.x + ys.x, Center.y + ys.y, Center.z + ys.z),
                       Pt3D(Center.x - xs.x, Center.y - xs.y, Center.z - xs.z),
                       Pt3D(Center.x - ys.x, Center.y - ys.y, Center.z - ys.z)};
    double a1 = 0.0, a2 = 360.0;
    if (std::fabs(Angle) < 359.99) {
        const Pt3D ref(Center.x + x.x, Center.y + x.y, Center.z + x.z);
        const Pt3D s = GetStartPoint(), e = GetEndPoint();
        a1 = AngleAroundAxis(&ref, &Center, &s, &Normal);
        a2 = AngleAroundAxis(&ref, &Center, &e, &Normal);
        // Angles a rounding step below a full turn are 0.
        if (a1 > 360.0 - MATH_ANGLE_TOL)
            a1 = 0.0;
        if (a2 > 360.0 - MATH_ANGLE_TOL)
            a2 = 0.0;
        if (a2 < a1)
            a2 += 360.0;
    }
    if (std::fabs(a1) <= MATH_ANGLE_TOL && std::fabs(a2 - 360.0) <= MATH_ANGLE_TOL) {
        for (int i = 0; i < 4; ++i)
            out[i] = q[i];
        *count = 4;
        return;
    }
    int16_t n = 0;
    for (int i = 0; i <= 4; ++i) {
        const double a = 90.0 * i;
        if (a >= a1 - MATH_ANGLE_TOL && a <= a2 + MATH_ANGLE_TOL)
            out[n++] = q[i % 4];
    }
    *count = n;
}
