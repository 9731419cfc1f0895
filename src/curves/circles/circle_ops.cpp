// Circle curve operations answered from the circle's own geometry: nearest point, tangent points,
// splitting, offsetting, trimming, reversing and projecting onto a plane.
#include <cmath>
#include <new>

#include "base/numeric_helpers.h"
#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "kernel/curves/kernel_wires.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

// v set to length r (a vector of no length first becomes (0, 0, 1)).
Pt3D WithLength(Pt3D v, double r) { return v.SetLength(r); }

} // namespace

// ---- nearest point and tangent points ---------------------------------------------------------

int16_t CircleClass::ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tangent,
                                  double* t) {
    // Targets for outputs the caller passes as null, so the code below can write all three without
    // testing them.
    Pt3D localNearest, localTangent;
    double localT = 0.0;
    nearest = nearest ? nearest : &localNearest;
    tangent = tangent ? tangent : &localTangent;
    t = t ? t : &localT;

    // The pick is dropped onto the circle's plane first, so its height off the plane has no
    // influence. With centre (0,0,0), Normal (0,0,1) and Radius 5, a pick at (6,8,2) has its foot
    // at (6,8,0), nearest becomes (3,4,0) and the tangent (-0.8,0.6,0).
    Pt3D foot;
    ProjectPointToPlane(&foot, &pick, &Normal, &Center);
    Pt3D radial = Pt3DSubtract(&foot, &Center);
    // A pick over the centre has no direction of its own: the rim point on the X axis, which
    // lies on the circle (a fixed (0,0,1) would not).
    if (radial.Length() < MATH_ZERO_GUARD)
        radial = XAxis;
    const Pt3D v = WithLength(radial, Radius);
    *nearest = Center + v;
    *tangent = Cross(Normal, v);
    tangent->Normalize();
    // An arc without sweep has no parameter: nearest and tangent are already filled, t keeps the
    // caller's value.
    if (std::fabs(Angle) < 1e-6)
        return 0;
    // A full circle, or any mode but 0, accepts the rim point even where the arc does not reach.
    if (Angle > 359.999 || mode != 0) {
        const Pt3D ref = Center + XAxis;
        const double theta = AngleAroundAxis(&ref, &Center, nearest, &Normal);
        const double w = std::fabs(Angle - StartAngle);
        *t = w <= 0.00001 ? 0.0 : (theta - StartAngle) / w;
        // Outside mode 0 an arc's t may leave 0..1: with StartAngle 30, EndAngle 90 and theta 120
        // it is 1.5, half a sweep past the end.
        if (std::fabs(Angle - 360.0) > MATH_ANGLE_TOL && mode != 0 && EndAngle != StartAngle)
            *t = (theta - StartAngle) / (EndAngle - StartAngle);
        return 1;
    }
    if (IsPointOnArc(*nearest, t, 0))
        return 1;
    // Off the arc: the nearer end, the end point on a tie.
    const Pt3D s = GetStartPoint(), e = GetEndPoint();
    const double ds = Pt3DDistance(&foot, &s), de = Pt3DDistance(&foot, &e);
    if (de <= ds) {
        *nearest = e;
        *tangent = Cross(Pt3DSubtract(&e, &Center), Normal);
        *t = 1.0;
    } else {
        *nearest = s;
        *tangent = Cross(Pt3DSubtract(&s, &Center), Normal);
        *t = 0.0;
    }
    // Zero here means the pick lies off the arc, not that nothing was found: the outputs hold the
    // chosen end.
    return 0;
}

// Works on the full circle first, then drops what the arc does not cover, and only then applies
// capacity. With room for one point, the second candidate is therefore still returned when the
// first is off the arc.
int16_t CircleClass::TangentPointsFrom(Pt3D from, Pt3D* points, int16_t* count,
                                       int16_t capacity) {
    int16_t localCount = 0;
    count = count ? count : &localCount;
    *count = 0;
    Pt3D found[2];
    if (!points || capacity < 1 || !CircleTangentPoints(&Normal, &Center, Radius, from, found))
        return 0;
    int16_t n = 2;
    if (std::fabs(Angle - 360.0) > MATH_ANGLE_TOL) {
        // An arc keeps the points that lie on it.
        for (int16_t i = 0; i < n;) {
            Pt3D on;
            // Mode 0 moves a point off the arc to one of its ends, so a shift above 0.01 shows
            // that the arc misses it. A tangent point within 0.01 of an end is kept.
            ClosestPoint(0, found[i], &on, nullptr, nullptr);
            if (Pt3DDistance(&on, &found[i]) > 0.01) {
                for (int16_t k = i + 1; k < n; ++k)
                    found[k - 1] = found[k];
                // The next candidate has moved into slot i, so i must not advance.
                --n;
            } else {
                ++i;
            }
        }
    }
    n = n < capacity ? n : capacity;
    for (int16_t i = 0; i < n; ++i)
        points[i] = found[i];
    *count = n;
    return n;
}

// ---- splitting --------------------------------------------------------------------------------

void CircleClass::SplitAt(int32_t /*ignored*/, double t, Pt3D /*at*/) {
    // Cleared before t is checked, so a rejected t or a piece that could not be made leaves null
    // here and not the result of an earlier split.
    gSplitPiece1 = nullptr;
    gSplitPiece2 = nullptr;
    // Written as a negation so that a NaN is rejected too.
    if (!(t >= 0.0 && t <= 1.0))
        return;
    Pt3D first[3], second[3];
    if (std::fabs(Angle - 360.0) <= MATH_ANGLE_TOL) {
        // A full circle is cut at t and at the point opposite. For t = 0.4 the parameters are 0.4,
        // 0.65, 0.9 and 0.15 (1.15 wrapped): one half runs 0.4, 0.65, 0.9, the other 0.9, 0.15,
        // 0.4.
        Pt3D q[4];
        for (int i = 0; i < 4; ++i) {
            double f = t + 0.25 * i;
            if (f > 1.0)
                f -= 1.0;
            Evaluate(1, f, &q[i], nullptr);
        }
        first[0] = q[0], first[1] = q[1], first[2] = q[2];
        second[0] = q[2], second[1] = q[3], second[2] = q[0];
    } else {
        // Start, middle and end of each piece, with the cut shared by both: t = 0.4 gives 0, 0.2,
        // 0.4, 0.7, 1.
        const double f[5] = {0.0, t / 2.0, t, (t + 1.0) / 2.0, 1.0};
        Pt3D q[5];
        for (int i = 0; i < 5; ++i)
            Evaluate(1, f[i], &q[i], nullptr);
        first[0] = q[0], first[1] = q[1], first[2] = q[2];
        second[0] = q[2], second[1] = q[3], second[2] = q[4];
    }
    CurveClass** slots[2] = {&gSplitPiece1, &gSplitPiece2};
    const Pt3D* pieces[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        CircleClass* piece = MakeCircleByMethod(pieces[i], 2, nullptr, nullptr);
        if (!piece)
            continue;
        if (DocEntities())
            DocEntities()->Add(piece);
        piece->Header.lineStyle = Header.lineStyle;
        *slots[i] = piece;
    }
}

// Points are used in the order given, without sorting, so for an arc they must run from its start
// to its end. A full circle uses just the first two, and a single point yields no piece. This
// circle itself is not changed.
void CircleClass::SplitAtPoints(const Pt3D* points, int32_t count, qenList* out) {
    if (count < 1 || !points || !out)
        return;
    const auto piece = [&](const Pt3D& a, const Pt3D& b) {
        // Drops the empty piece that a repeated point, or a point on the arc's start, would give.
        if (Pt3DDistance(&a, &b) <= 0.0001)
            return;
        const Matrix3D identity;
        auto* copy = static_cast<CircleClass*>(CloneTransformed(&identity));
        if (!copy)
            return;
        // Subtype 6 is defined by centre, start and end, in that order. Normal comes from the
        // clone and fixes which way round the piece runs.
        copy->SetSubType(6);
        copy->SetDeleted(0);
        const Pt3D pts[3] = {Center, a, b};
        copy->AssignPts(pts, 3);
        copy->Changed();
        // A piece the list refuses still belongs to this function and is deleted here.
        if (!out->Append(copy))
            delete copy;
    };
    if (Angle <= 359.999) {
        Pt3D s, e;
        Evaluate(1, 0.0, &s, nullptr);
        Evaluate(1, 1.0, &e, nullptr);
        Pt3D prev = s;
        for (int32_t i = 0; i < count; ++i) {
            piece(prev, points[i]);
            prev = points[i];
        }
        if (!Pt3DIsEqual(&points[count - 1], &e))
            piece(points[count - 1], e);
    } else if (count >= 2) {
        // Both pieces turn the same way about Normal, so swapping the ends gives the rest of the
        // circle.
        piece(points[0], points[1]);
        piece(points[1], points[0]);
    }
}

// ---- offsetting -------------------------------------------------------------------------------

void CircleClass::ApplyRadius(double r) {
    // Radius and the definition points must agree before Changed runs, so each subtype's rim
    // points are moved out or in along their own directions.
    Radius = r;
    const Pt3D c = Center;
    const int n = Pts ? NumDefPts : 0;
    const auto s = [r](const Pt3D& v) { return Pt3DScaleToLength(&v, r); };
    switch (Header.subtype) {
    // Pts[0] is the centre and stays: with it at the origin, Pts[1] at (3,4,0) and r = 10, Pts[1]
    // becomes (6,8,0).
    case 2:
        if (n > 1)
            Pts[1] = Pts[0] + WithLength(Pt3DSubtract(&Pts[1], &Pts[0]), r);
        break;
    case 3: case 4: case 8:
        for (int i = 0; i < 3 && i < n; ++i)
            Pts[i] = c + WithLength(Pt3DSubtract(&Pts[i], &c), r);
        break;
    case 5: case 9:
        if (n > 1)
            Pts[1] = c + WithLength(Pt3DSubtract(&Pts[1], &c), r);
        break;
    case 6:
        if (n > 2) {
            const Pt3D p1 = Pts[1], p2 = Pts[2], p0 = Pts[0];
            Pts[1] = c + s(Pt3DSubtract(&p1, &p0));
            Pts[2] = c + s(Pt3DSubtract(&p2, &p0));
        }
        break;
    // The two points are the ends of a diameter, rebuilt on both sides of the centre.
    case 7:
        if (n > 1) {
            const Pt3D u = WithLength(Pt3DSubtract(&Pts[1], &Pts[0]), r);
            Pts[0] = Pt3DSubtract(&c, &u);
            Pts[1] = c + u;
        }
        break;
    case 10:
        if (n > 2) {
            // Read before Pts[0] moves, so the handle keeps its length and direction at the new
            // start.
            const Pt3D handle = Pt3DSubtract(&Pts[1], &Pts[0]);
            Pts[0] = c + s(Pt3DSubtract(&Pts[0], &c));
            Pts[1] = Pts[0] + handle;
            Pts[2] = c + s(Pt3DSubtract(&Pts[2], &c));
        }
        break;
    default:
        break;
    }
    Changed();
}

// The side of the curve the pick is on decides the sign. With Radius 5 and d = 2, a pick outside
// gives 7 and one inside gives 3; a pick exactly on the curve counts as outside.
void CircleClass::OffsetByDistance(const Pt3D& pick, double d) {
    Pt3D q;
    ClosestPoint(0, pick, &q, nullptr, nullptr);
    const Pt3D out = Pt3DSubtract(&pick, &q), radial = Pt3DSubtract(&q, &Center);
    ApplyRadius(Dot(out, radial) >= 0.0 ? Radius + d : std::fabs(Radius - d));
}

// Returns a new circle that is not added to the document, so the caller owns it. Mode 1 takes the
// radius from the pick, mode 3 offsets by distance, and other modes return a copy of the same
// size.
CurveClass* CircleClass::Offset(int16_t mode, double /*unused*/, double distance,
                                Pt3D /*normal*/, Pt3D pick) {
    const Matrix3D identity;
    auto* copy = static_cast<CircleClass*>(CloneTransformed(&identity));
    if (!copy)
        return nullptr;
    copy->Header.lineStyle = gEntityDefaults.pen;
    copy->Header.displayFlags = gEntityDefaults.curveDisplayFlag;
    copy->Header.layer = DocLayers() ? static_cast<int16_t>(DocLayers()->GetCurrentLayer()) : 0;
    if (mode == 1)
        copy->ApplyRadius(Pt3DDistance(&Center, &pick));
    else if (mode == 3)
        copy->OffsetByDistance(pick, distance);
    // Offsetting Radius 5 inwards by 5 leaves nothing to draw; the negated test also catches a NaN
    // radius.
    if (!(copy->Radius >= 1e-7)) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// ---- trimming and reversing -------------------------------------------------------------------

int16_t CircleClass::TrimEnd(Pt3D at, int16_t end) {
    // End 1 moves the start and end 2 the end, each to the rim point in the direction of at. Other
    // values move no point, yet Changed still runs.
    const Pt3D toAt = Pt3DSubtract(&at, &Center);
    const Pt3D s = Center + Pt3DScaleToLength(&toAt, Radius);
    const uint8_t k = Header.subtype;
    const int n = Pts ? NumDefPts : 0;
    // Measured before any point moves, because the subtype 10 step below restores this length.
    const double handle = n > 1 ? Pt3DDistance(&Pts[0], &Pts[1]) : 0.0;
    if (n > 2 && (end == 1 || end == 2)) {
        switch (k) {
        case 4: case 8: case 10:
            Pts[end == 1 ? 0 : 2] = s;
            break;
        case 5:
            if (end == 1)
                Pts[1] = s;  // the sweep stays: the arc turns with its start
            break;
        case 6:
            if (end == 1)
                Pts[1] = s;
            else
                Pts[2] = at;  // regeneration pulls it onto the circle
            break;
        case 9:
            Pts[end == 1 ? 1 : 2] = s;
            break;
        default:
            break;
        }
    } else if (n == 2 && k == 5 && end == 1) {
        Pts[1] = s;
    }
    if (k == 10 && n > 2 && (end == 1 || end == 2)) {
        // The handle must stay tangent at the start. With Normal (0,0,1), the centre at the
        // origin, Pts[0] at (0,5,0) and a handle of 2, Pts[1] becomes (-2,5,0).
        const Pt3D along = Cross(Normal, Pt3DSubtract(&Pts[0], &Center));
        Pts[1] = Pts[0] + Pt3DScaleToLength(&along, handle);
    }
    Changed();
    return 1;
}

// Mode 1 only draws the direction, mode 0 reverses the curve, and other modes do nothing.
void CircleClass::Reverse(int16_t mode) {
    if (mode == 1) {
        ShowDirection();
        return;
    }
    if (mode != 0)
        return;
    Pt3D end, tangent;
    // Taken before the points and Normal change, while parameter 1 still means the old end.
    Evaluate(2, 1.0, &end, &tangent);
    const int n = Pts ? NumDefPts : 0;
    switch (Header.subtype) {
    case 1: case 2:
        Normal.Negate();
        break;
    case 3: case 4: case 8:
        if (n > 2) {
            const Pt3D p0 = Pts[0];
            Pts[0] = Pts[2];
            Pts[2] = p0;
        }
        break;
    case 5:
        // The old end becomes the start and the flipped Normal sends the sweep back over the same
        // arc; without the flip it would run on past the old end.
        if (n > 1) {
            Pts[1] = end;
            Normal.Negate();
        }
        break;
    case 6: case 9:
        if (n > 2) {
            // The old start must be saved as the new end before Pts[1] is overwritten.
            Pts[2] = Pts[1];
            Pts[1] = end;
            Normal.Negate();
        }
        break;
    case 10:
        if (n > 2) {
            const double h = Pt3DDistance(&Pts[0], &Pts[1]);
            Pts[2] = Pts[0];
            Pts[0] = end;
            // The tangent still follows the old direction, so subtracting it places the handle
            // ahead of the new start in the reversed one.
            const Pt3D back = Pt3DScaleToLength(&tangent, h);
            Pts[1] = Pt3DSubtract(&Pts[0], &back);
            Normal.Negate();
        }
        break;
    default:
        break;
    }
    Changed();
}

void CircleClass::ShowDirection() {
    DrawOut().SetPen(1, 1, 1);
    const double width =
        gCurrentView ? std::fabs(gCurrentView->viewMax.x - gCurrentView->viewMin.x) : 0.0;
    // Arrows scale with the view: a view 200 wide gives ten of length 8 along the curve and one of
    // 12 for Normal.
    const double length = 0.04 * width;
    for (int i = 0; i <= 9; ++i) {
        Pt3D p, tan;
        if (Evaluate(2, i / 9.0, &p, &tan))
            DrawOut().VectorArrow(p, tan, length, 0);
    }
    const Pt3D start = GetStartPoint();
    DrawOut().VectorArrow(start, Normal, 1.5 * length, 0);
}

// ---- projection -------------------------------------------------------------------------------

CurveClass* CircleClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) {
    Pt3D m = Normal;
    if (!GetEntityNormal(this, &m))
        m = Normal;
    m.Normalize();
    Pt3D unitN = planeNormal;
    if (!unitN.Normalize())
        return nullptr;
    // Cosine between the two normals, which selects the method: near 1 or -1 the planes are
    // parallel and the result stays a circle, near 0 the circle is seen edge-on.
    const double k = Dot(m, unitN);
    if (std::fabs(k) > 0.999999) {
        const Matrix3D identity;
        auto* copy = static_cast<CircleClass*>(CloneTransformed(&identity));
        if (!copy)
            return nullptr;
        for (int32_t i = 0; i < copy->NumDefPts; ++i)
            ProjectPointToPlane(&copy->Pts[i], &copy->Pts[i], &unitN, &planePoint);
        copy->Normal = SnapDirectionToAxis(copy->Normal);
        copy->XAxis = SnapDirectionToAxis(copy->XAxis);
        copy->Changed();
        return copy;
    }
    // An edge-on arc also goes this way, since its shadow need not span the whole diameter.
    if (std::fabs(k) >= 1e-7 || Angle <= 359.9999999) {
        // Through the kernel; the sampled projection when the kernel makes nothing.
        EntData* made = nullptr;
        if (GEI_ProjectCurveToPlane(this, planePoint, unitN, flag, &made) && made) {
            if (auto* curve = dynamic_cast<CurveClass*>(made))
                return curve;
            // A result that is not a curve is freed before the sampled projection is tried.
            delete made;
        }
        CurveClass* sampled = nullptr;
        return ProjectCurveSampled(this, planePoint, unitN, &sampled) ? sampled : nullptr;
    }
    // A full circle seen edge-on: the line across it.
    Pt3D w = Cross(m, unitN);
    // w lies in the circle's plane and parallel to the target plane, so it spans the diameter seen
    // at full length. For m (0,0,1), unitN (1,0,0), Radius 5 at the origin and the plane x = 3,
    // the line runs from (3,-5,0) to (3,5,0).
    w = Pt3DScaleToLength(&w, Radius);
    Pt3D ends[2] = {Pt3DSubtract(&Center, &w), (Center + w)};
    for (Pt3D& p : ends)
        ProjectPointToPlane(&p, &p, &unitN, &planePoint);
    auto* line = new (std::nothrow) LineClass();
    if (!line)
        return nullptr;
    line->AssignPts(ends, 2);
    // The point count shows whether AssignPts succeeded; a line without both ends is not returned.
    if (line->NumDefPts != 2) {
        delete line;
        return nullptr;
    }
    line->Changed();
    return line;
}
