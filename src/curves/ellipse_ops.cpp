// Ellipse curve operations answered from the ellipse's own geometry: nearest point, splitting,
// reversing, projection, tangent points, snap points, extents, picking and drawing.
#include <cmath>
#include <new>

#include "base/numeric_helpers.h"
#include "base/qen_list.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/ellipse_class.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_class.h"
#include "views/view_geometry.h"


// ---- nearest point ------------------------------------------------------------------------------

int16_t EllipseClass::ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tangent,
                                   double* t) {
    Pt3D localNearest, localTangent;
    double localT = 0.0;
    // Outputs the caller does not want are sent to locals, so the code below can write all three
    // without testing.
    nearest = nearest ? nearest : &localNearest;
    tangent = tangent ? tangent : &localTangent;
    t = t ? t : &localT;
    if (!GEI_ClosestPointOnEdge(this, pick, nearest, tangent, t))
        return 0;
    const double w = Geometry.EndAngle - Geometry.StartAngle;
    // The kernel's answer stands for a whole ellipse, for an arc of practically no span and for a
    // mode other than 0.
    if (std::fabs(w) < 1e-6 || std::fabs(w) > 359.999 || mode != 0)
        return 1;
    // An arc: the kernel answers the nearest point of the arc itself; whether the pick's
    // nearest point of the whole ellipse lies beyond the arc decides the answer. That point is
    // found by parameter angle: a coarse sweep, then a narrowing search.
    const Pt3D n = GetNormal();
    // The sweep measures from the pick's foot in the ellipse's plane; the choice between the two
    // ends further down uses the pick itself.
    Pt3D onPlane;
    ProjectPointToPlane(&onPlane, &pick, &n, &Geometry.Center);
    const auto dist = [&](double deg) {
        const Pt3D q = PointAtAngle(deg);
        return Pt3DDistance(q, onPlane);
    };
    // The distance to an ellipse can have two local minima, so a narrowing search alone could
    // settle in the wrong one. One-degree steps over the whole turn pick the valley first.
    double best = 0.0, bestD = dist(0.0);
    for (int i = 1; i < 360; ++i) {
        const double d = dist(i);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // The bracket may reach -1 or 360, which PointAtAngle accepts. Each round keeps two thirds of
    // it, so after 80 rounds the 2 degrees have shrunk to the limit of double precision.
    double lo = best - 1.0, hi = best + 1.0;
    for (int i = 0; i < 80; ++i) {
        const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
        if (dist(m1) < dist(m2))
            hi = m2;
        else
            lo = m1;
    }
    const Pt3D onEllipse = PointAtAngle(0.5 * (lo + hi));
    Pt3D s, e, ts, te;
    Evaluate(2, 0.0, &s, &ts);
    Evaluate(2, 1.0, &e, &te);
    // Both angles are measured from the arc's start about the normal, so b is the arc's extent and
    // a the place of the found point. For a quarter circle b is 90: a = 45 lies on the arc, a =
    // 200 beyond it. A value just under 360 is the start itself, off by rounding.
    const double a = AngleAroundAxis(&s, &Geometry.Center, &onEllipse, &n);
    const double b = AngleAroundAxis(&s, &Geometry.Center, &e, &n);
    if (a <= b + 1e-9 || a >= 360.0 - 1e-9)
        return 1;
    // Beyond the arc: the nearer end (the end point on a tie).
    if (Pt3DDistance(pick, e) <= Pt3DDistance(pick, s)) {
        *nearest = e;
        *tangent = te.GetNormalized();
        *t = 1.0;
    } else {
        *nearest = s;
        *tangent = ts.GetNormalized();
        *t = 0.0;
    }
    // The outputs are filled here although the result is 0, unlike the early return where the edge
    // gave no answer. A caller that looks only at the result cannot tell the two apart.
    return 0;
}

// ---- splitting ----------------------------------------------------------------------------------

void EllipseClass::SplitAt(int32_t /*reserved*/, double t, Pt3D /*at*/) {
    // The pieces are returned through these two globals. Clearing them first means that an early
    // return leaves null rather than the pieces of an earlier split.
    gSplitPiece1 = nullptr;
    gSplitPiece2 = nullptr;
    // The negated form rejects NaN as well as values outside 0 to 1.
    if (!(t >= 0.0 && t <= 1.0))
        return;
    Pt3D p;
    if (!Evaluate(1, t, &p, nullptr))
        return;
    // The pieces store parameter angles, so the polar angle serves only as the fallback for an
    // ellipse with a radius of no length.
    const double s = ParamAngleOfPoint(p, AngleOfPoint(p));
    // The pieces run from the start to p and from p to the end; the start and end are taken
    // as points so that an ellipse drawn from its parallelogram splits where its edge runs.
    Pt3D first, last;
    Evaluate(1, 0.0, &first, nullptr);
    Evaluate(1, 1.0, &last, nullptr);
    const double a0 = ParamAngleOfPoint(first, AngleOfPoint(first));
    double a1 = ParamAngleOfPoint(last, AngleOfPoint(last));
    const bool full = IsFullEllipse() || Header.subtype == 2 || Header.subtype == 4;
    // On a closed curve the last point is the first, so both pieces share one seam. With a0 = 0
    // and s = 90 they run from 0 to 90 and from 90 to 360, the loop below adding the turn.
    if (full)
        a1 = a0;
    const double angles[2][2] = {{a0, s}, {s, a1}};
    CurveClass** slots[2] = {&gSplitPiece1, &gSplitPiece2};
    for (int i = 0; i < 2; ++i) {
        const Matrix3D identity;
        auto* piece = static_cast<EllipseClass*>(CloneTransformed(&identity));
        if (!piece)
            continue;
        // A clone of an ellipse without points has no geometry of its own yet.
        piece->Geometry = Geometry;
        // The piece becomes subtype 5 with the centre as its one point. Under the old subtype,
        // Changed could derive the radii again from the cloned definition points.
        piece->SetSubType(5);
        piece->AssignPts(&Geometry.Center, 1);
        piece->Geometry.StartAngle = angles[i][0];
        double end = angles[i][1];
        // An arc across the zero direction needs an end above its start: 300 to 30 is stored as
        // 300 to 390.
        while (end <= piece->Geometry.StartAngle + 1e-9)
            end += 360.0;
        piece->Geometry.EndAngle = end;
        // Changed comes after both angles are set, since the edge is built from them.
        piece->Changed();
        if (DocEntities())
            DocEntities()->Add(piece);
        piece->Header.lineStyle = Header.lineStyle;
        *slots[i] = piece;
    }
}

EllipseClass* EllipseClass::MakeArcPiece(const Pt3D& a, const Pt3D& b) {
    if (Pt3DDistance(a, b) <= 0.0001)
        return nullptr;
    const Matrix3D identity;
    auto* piece = static_cast<EllipseClass*>(CloneTransformed(&identity));
    if (!piece)
        return nullptr;
    piece->Geometry = Geometry;
    piece->SetSubType(5);
    // The clone took over this ellipse's header, so a deleted mark there must not pass to the
    // piece.
    piece->SetDeleted(0);
    piece->AssignPts(&Geometry.Center, 1);
    // Parameter angles, as the edge is built from them (polar angles would move the ends).
    piece->Geometry.StartAngle = ParamAngleOfPoint(a, AngleOfPoint(a));
    double end = ParamAngleOfPoint(b, AngleOfPoint(b));
    while (end <= piece->Geometry.StartAngle + 1e-9)
        end += 360.0;
    piece->Geometry.EndAngle = end;
    piece->Changed();
    // Unlike the pieces of SplitAt, this one is not entered in the document's list; the caller has
    // to keep or delete it.
    return piece;
}

void EllipseClass::SplitAtPoints(const Pt3D* points, int32_t count, qenList* out) {
    if (count < 1 || !points || !out)
        return;
    // A null piece, from a cut too close to an end or a failed clone, is skipped. A piece the list
    // does not take is deleted here, as nothing else holds it.
    const auto add = [out](EllipseClass* piece) {
        if (piece && !out->Append(piece))
            delete piece;
    };
    // An open arc is cut from its start through the points to its end, so two points must come in
    // order along the arc; otherwise a piece would run round the ellipse to reach its end. Points
    // after the second are not used.
    if (!IsFullEllipse() && Header.subtype != 2 && Header.subtype != 4) {
        Pt3D s, e;
        Evaluate(1, 0.0, &s, nullptr);
        Evaluate(1, 1.0, &e, nullptr);
        if (count == 1) {
            add(MakeArcPiece(s, points[0]));
            add(MakeArcPiece(points[0], e));
        } else {
            add(MakeArcPiece(s, points[0]));
            add(MakeArcPiece(points[0], points[1]));
            add(MakeArcPiece(points[1], e));
        }
    } else if (count >= 2) {
        // A closed curve needs two cuts to fall apart, so a single point yields nothing. Cuts at
        // 30 and 120 give the pieces 30 to 120 and 120 to 390.
        add(MakeArcPiece(points[0], points[1]));
        add(MakeArcPiece(points[1], points[0]));
    }
}

int16_t EllipseClass::TrimEnd(Pt3D /*at*/, int16_t /*end*/) { return 0; }

// ---- reversing ------------------------------------------------------------------------------------

void EllipseClass::Reverse(int16_t mode) {
    if (mode == 1) {
        ShowDirection();
        return;
    }
    if (mode != 0)
        return;
    const int n = Pts ? NumDefPts : 0;
    if (Header.subtype == 2 && n > 2) {
        // Changed derives the axes of a parallelogram subtype from its points, so negating YAxis
        // would be undone there. Mirroring P2 in P1 turns v into -v, which flips the normal and
        // keeps the ellipse.
        Pts[2] = Pts[1] - (Pts[2] - Pts[1]);
    } else if (Header.subtype == 4 && n > 2) {
        // The same parallelogram walked the other way round keeps its centre.
        const Pt3D p0 = Pts[0];
        Pts[0] = Pts[2];
        Pts[2] = p0;
    } else {
        Geometry.YAxis.Negate();
    }
    const double start = Geometry.StartAngle, end = Geometry.EndAngle;
    // With the normal turned, old angle t lies at 360 - t, and the old end becomes the new start:
    // 30 to 120 turns into 240 to 330.
    Geometry.StartAngle = 360.0 - end;
    Geometry.EndAngle = 360.0 - start;
    // The edge follows the new direction at once.
    Changed();
}

void EllipseClass::ShowDirection() {
    DrawOut().SetPen(1, 1, 1);
    const double width =
        gCurrentView ? std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x) : 0.0;
    // The arrows take 4 percent of the view's width, so they look equally long at each zoom;
    // without a current view the length is 0.
    const double length = 0.04 * width;
    Pt3D first;
    // Ten arrows, at t = 0, 1/9 and so on up to 1; the start point is kept for the arrow along the
    // normal.
    for (int i = 0; i <= 9; ++i) {
        Pt3D p, tan;
        if (Evaluate(2, i / 9.0, &p, &tan)) {
            if (i == 0)
                first = p;
            DrawOut().VectorArrow(p, tan, length, 0);
        }
    }
    DrawOut().VectorArrow(first, GetNormal().GetNormalized(), length, 0);
}

// ---- projection and tangent points ----------------------------------------------------------------

CurveClass* EllipseClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t /*flag*/) {
    Pt3D n = GetNormal();
    // On failure the normal is computed afresh, in case the call has already changed n.
    if (!GetEntityNormal(this, &n))
        n = GetNormal();
    n.Normalize();
    Pt3D unitN = planeNormal;
    if (!unitN.Normalize())
        return nullptr;
    // Planes less than about 0.08 degrees apart count as parallel, facing either way. The
    // projection is then a plain shift, so the result can stay an ellipse instead of becoming a
    // general curve.
    if (std::fabs(n.Dot(unitN)) > 0.999999) {
        const Matrix3D identity;
        auto* copy = static_cast<EllipseClass*>(CloneTransformed(&identity));
        if (!copy)
            return nullptr;
        for (int32_t i = 0; i < copy->NumDefPts; ++i)
            ProjectPointToPlane(&copy->Pts[i], &copy->Pts[i], &unitN, &planePoint);
        if (copy->Header.subtype == 5 && copy->NumDefPts > 0)
            copy->Geometry.Center = copy->Pts[0];
        else
            ProjectPointToPlane(&copy->Geometry.Center, &copy->Geometry.Center, &unitN,
                                &planePoint);
        // The clone built its edge before its points were moved, so it has to be regenerated in
        // the new plane.
        copy->Changed();
        return copy;
    }
    // Through the kernel; the sampled projection when the kernel makes nothing.
    EntData* made = nullptr;
    if (GEI_ProjectCurveToPlane(this, planePoint, unitN, 0, &made) && made) {
        if (auto* curve = dynamic_cast<CurveClass*>(made))
            return curve;
        // A result that is not a curve is of no use to the caller and is deleted before the
        // sampled projection is tried.
        delete made;
    }
    CurveClass* sampled = nullptr;
    return ProjectCurveSampled(this, planePoint, unitN, &sampled) ? sampled : nullptr;
}

int16_t EllipseClass::TangentPointsFrom(Pt3D from, Pt3D* points, int16_t* count,
                                        int16_t capacity) {
    int16_t local = 0;
    count = count ? count : &local;
    *count = 0;
    Pt3D normal;
    GetGeometry(nullptr, &normal, nullptr, nullptr, nullptr);
    return GEI_TangentLinePointCurve(this, from, normal, points, count, capacity);
}

void EllipseClass::GetSnapPoints(Pt3D* points, int16_t* count) {
    if (count)
        *count = 0;
    if (!points || !count)
        return;
    const Pt3D x = Pt3DScaleToLength(&Geometry.XAxis, Geometry.MajorRadius);
    const Pt3D y = Pt3DScaleToLength(&Geometry.YAxis, Geometry.MinorRadius);
    const Pt3D& c = Geometry.Center;
    const Pt3D ends[4] = {c + x, c + y, c - x, c - y};
    // On an arc an axis end can lie off the curve, so it is pulled to the nearest point. The
    // result of ClosestPoint is ignored because 0 can also mean a valid arc end; the axis end is
    // stored first as the fallback. The caller must provide room for four points.
    for (int i = 0; i < 4; ++i) {
        points[i] = ends[i];
        ClosestPoint(0, ends[i], &points[i], nullptr, nullptr);
    }
    *count = 4;
}

// ---- display and picking ----------------------------------------------------------------------

void EllipseClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    const int16_t flags = mode == BOUNDS_IN_VIEW ? BOUNDS_IN_VIEW : 0;
    // The display points follow the curve itself, so they come before the definition points, which
    // may lie well outside it. With neither present, min and max stay as they were passed in.
    if (DPts && NumDPts > 0) {
        DPt3DArrayBounds(DPts, NumDPts, 0, flags, min, max);
        if ((Header.displayFlags & 0x01) && Pts && NumDefPts > 0)
            Pt3DArrayBounds(Pts, NumDefPts, 0, flags, min, max);
        return;
    }
    if (Pts && NumDefPts > 0)
        Pt3DArrayBounds(Pts, NumDefPts, 0, flags, min, max);
}

int16_t EllipseClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const int16_t result = EntData::HitTest(filter, pickBox, hit);
    if (!result || Header.displayFlags != 0 || !hit || hit->kind != 1)
        return result;
    // Definition points that are not on the curve count only while they are shown.
    const int32_t most = (Header.subtype == 1 || Header.subtype == 6) ? 1 : 2;
    // Subtypes 1 and 6 refuse a hit with one index, the others one with up to two. Two hit points
    // therefore still select a subtype 1 ellipse but not a subtype 4 one. The indices are cleared
    // so that the refused hit leaves none behind.
    if (hit->IndexCount() >= 1 && hit->IndexCount() <= most) {
        hit->ClearIndices();
        return 0;
    }
    return result;
}

void EllipseClass::DrawGeometry(int16_t mode) {
    EntData::DrawGeometry(mode);
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(mode);
    if (Header.displayFlags & 0x04)
        DrawDirection(mode);
    if (TrimArrowMode() != 0)
        DrawTrimArrows();
}
