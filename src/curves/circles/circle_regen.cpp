// Circle regeneration: the geometry derived from the definition points by subtype, the kernel
// edge rebuilt, and the free circle geometry it uses (three-point circles, sweeps, point rings).
#include <cmath>

#include "base/numeric_helpers.h"
#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/curve_kernel.h"
#include "curves/curve_utils.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"

namespace {

// The axis depends on the normal alone, not on a definition point, so an arc measured against it
// usually starts at a nonzero angle.
Pt3D FrameX(const Pt3D& n) {
    Pt3D x;
    MakeFrameFromNormal(n, &x, nullptr);
    return x;
}

// Compared axis by axis, not by distance: points 9e-7 apart on each of the three axes count as
// equal although they lie about 1.6e-6 apart.
bool Differs(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) >= 1e-6 || std::fabs(a.y - b.y) >= 1e-6 ||
           std::fabs(a.z - b.z) >= 1e-6;
}

} // namespace

int16_t CircleClass::Changed() {
    // Parents come first because updating them may move the definition points that the subtype
    // cases read.
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    // A null point array counts as zero points, so the count test in each case also guards the
    // array. A case with too few points keeps the old geometry and still goes on to the rebuild.
    const int n = Pts ? NumDefPts : 0;
    // Reads Center, XAxis and Normal at the moment of the call, so a case has to assign those
    // three before it asks for an angle. Zero degrees is the direction of XAxis.
    const auto ang = [this](const Pt3D& q) {
        const Pt3D ref(Center.x + XAxis.x, Center.y + XAxis.y, Center.z + XAxis.z);
        return AngleAroundAxis(&ref, &Center, &q, &Normal);
    };
    switch (Header.subtype) {
    case 1:
        if (n > 0)
            Center = Pts[0];
        break;
    case 2:
        if (n > 1) {
            const double d = Pt3DDistance(&Pts[0], &Pts[1]);
            // Coincident points give no radius; the circle then keeps its former centre and size.
            if (d > 1e-7) {
                Angle = 360.0;
                Radius = d;
                Center = Pts[0];
            }
        }
        break;
    case 3:
        if (n > 2) {
            Pt3D c, nn;
            double r = 0.0;
            if (CircleFrom3Points(Pts, &c, &r, &nn)) {
                Angle = 360.0;
                Radius = r;
                Center = c;
                Normal = nn;
            }
        }
        break;
    case 4: case 8:
        if (n > 2) {
            Pt3D c, nn;
            double r = 0.0;
            if (CircleFrom3Points(Pts, &c, &r, &nn)) {
                Angle = ArcSweepThrough3Points(Pts[0], Pts[1], Pts[2], c);
                Radius = r;
                Center = c;
                Normal = nn;
                // The axis follows the new normal and comes before both angles, which are measured
                // from it about that normal.
                XAxis = FrameX(Normal);
                StartAngle = ang(Pts[0]);
                EndAngle = ang(Pts[2]);
            }
        }
        break;
    case 5:
        if (n > 1) {
            Radius = Pt3DDistance(&Pts[0], &Pts[1]);
            Center = Pts[0];
            // The X axis points at the second point, so the arc starts at zero and ends at its
            // stored sweep. Angle and Normal are inputs here, not derived.
            XAxis = Pt3DSubtract(&Pts[1], &Pts[0]);
            XAxis.Normalize();
            StartAngle = 0.0;
            EndAngle = Angle;
        }
        break;
    case 6: case 9:
        if (n > 2) {
            Radius = Pt3DDistance(&Pts[0], &Pts[1]);
            Center = Pts[0];
            XAxis = FrameX(Normal);
            const Pt3D toEnd = Pt3DSubtract(&Pts[2], &Pts[0]);
            if (toEnd.Length() < 1e-7) {
                // An end direction of no length gives no end: the angles stay as they were.
                break;
            }
            // The third point gives only a direction, and the stored point is moved onto the
            // circle. With centre (0,0,0), radius 5 and a third point (0,8,0), it becomes (0,5,0).
            if (Differs(Pts[2], Pts[1])) {
                const Pt3D onCircle = Pt3DScaleToLength(&toEnd, Radius);
                Pts[2].Set(Pts[0].x + onCircle.x, Pts[0].y + onCircle.y, Pts[0].z + onCircle.z);
            }
            // Tested again because the move can bring the points together: with radius 5, second
            // point (5,0,0) and third (9,0,0), the third lands on (5,0,0) and the result is a full
            // circle.
            if (Differs(Pts[2], Pts[1])) {
                Angle = AngleAroundAxis(&Pts[1], &Pts[0], &Pts[2], &Normal);
                StartAngle = ang(Pts[1]);
                EndAngle = ang(Pts[2]);
                // Keeps the end above the start when the arc crosses zero: start 350, sweep 30 and
                // a measured end of 20 give an end of 380.
                if (EndAngle < StartAngle)
                    EndAngle = StartAngle + Angle;
            } else {
                StartAngle = 0.0;
                Angle = 360.0;
                EndAngle = 360.0;
            }
        }
        break;
    case 7:
        if (n > 1) {
            // The two points are the ends of a diameter, so the centre is halfway and the radius
            // is half their distance.
            Pt3DLerp(0.5, &Pts[0], &Pts[1], &Center);
            Radius = Pt3DDistance(&Center, &Pts[0]);
        }
        break;
    case 10:
        if (n > 2) {
            // The second point serves only as the start tangent's direction and need not lie on
            // the arc. If no tangent centre is found, the former centre stays and the radius is
            // measured from it.
            const Pt3D t = Pt3DSubtract(&Pts[1], &Pts[0]);
            Pt3D c = Center;
            if (!TangentArcCenter(Pts[0], Pts[2], t, &c))
                c = Center;
            Radius = Pt3DDistance(&c, &Pts[0]);
            Center = c;
            XAxis = FrameX(Normal);
            StartAngle = ang(Pts[0]);
            EndAngle = ang(Pts[2]);
            Angle = AngleAroundAxis(&Pts[0], &c, &Pts[2], &Normal);
        }
        break;
    default:
        break;
    }
    ReleasePrimitive();
    if (!GEI_RefreshChangedCurve(this)) {
        // A failed rebuild leaves a zero radius. Subtype 1 takes no radius from its points, so
        // there it must be set again before the next regeneration.
        Radius = 0.0;
        return 0;
    }
    return 1;
}

int16_t CircleFrom3Points(const Pt3D points[3], Pt3D* centre, double* radius, Pt3D* normal) {
    if (!points)
        return 0;
    // The order of the factors makes the arc run counterclockwise about the normal from the first
    // point through the second to the third: (1,0,0), (0,1,0), (-1,0,0) give +Z.
    Pt3D a = Pt3DSubtract(&points[2], &points[1]);
    const Pt3D b = Pt3DSubtract(&points[0], &points[1]);
    a.CrossWith(b);
    const double len = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // The length is twice the triangle's area, so collinear or coincident points stop here before
    // the division. Written as a negation, the test also rejects NaN. The outputs are untouched on
    // failure.
    if (!(len > 1e-14))
        return 0;
    const Pt3D n(a.x / len, a.y / len, a.z / len);
    Pt3D c;
    double r = 0.0;
    if (!CircleThrough3Points(n, points[0], points[1], points[2], &c, &r))
        return 0;
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
    if (normal)
        *normal = n;
    return 1;
}

// The result is unsigned, 0 to 180 degrees, and cannot tell which way round the arc runs;
// ArcSweepThrough3Points settles that.
double AngleBetweenDirections(const Pt3D& q0, const Pt3D& q1, const Pt3D& centre) {
    Pt3D u = Pt3DSubtract(&q0, &centre), v = Pt3DSubtract(&q1, &centre);
    u.Normalize();
    v.Normalize();
    return SafeAcos(u.x * v.x + u.y * v.y + u.z * v.z) * MATH_RAD_TO_DEG;
}

double ArcSweepThrough3Points(const Pt3D& q0, const Pt3D& q1, const Pt3D& q2, const Pt3D& centre) {
    const double s = AngleBetweenDirections(q0, q2, centre);
    const double parts = AngleBetweenDirections(q0, q1, centre) + AngleBetweenDirections(q1, q2, centre);
    // The two parts add up to the direct angle only when the middle point lies on the short way
    // round. Points at 0, 100 and 200 degrees give s = 160 but parts = 200, so the sweep is 360 -
    // 160 = 200.
    return std::fabs(parts - s) < 0.0001 ? s : 360.0 - s;
}

int16_t CircleClass::IsPointOnArc(const Pt3D& p, double* t, int16_t checkRadius) const {
    if (checkRadius && std::fabs(Pt3DDistance(&p, &Center) - Radius) > 0.00001)
        return 0;
    const uint8_t k = Header.subtype;
    // Whole circles accept the point without writing t, so a caller must not read it back for
    // them.
    if (k == 1 || k == 2 || k == 3 || k == 7 || std::fabs(Angle) > 359.9999)
        return 1;
    const Pt3D s = GetStartPoint(), e = GetEndPoint();
    double local = 0.0;
    double* out = t ? t : &local;
    // The ends are matched by position first, which gives exactly 0 and 1 without angle rounding.
    if (Pt3DIsEqual(&p, &s)) {
        *out = 0.0;
        return 1;
    }
    if (Pt3DIsEqual(&p, &e)) {
        *out = 1.0;
        return 1;
    }
    // For a point within the arc the angles from the start and to the end add up to the sweep: on
    // a 90 degree arc, a point at 30 gives 30 + 60 and t = 1/3. t is written even when the answer
    // is 0.
    const double a1 = AngleAroundAxis(&s, &Center, &p, &Normal);
    const double a2 = AngleAroundAxis(&p, &Center, &e, &Normal);
    *out = Angle != 0.0 ? std::fabs(a1 / Angle) : 0.0;
    return std::fabs(std::fabs(a1 + a2) - Angle) < 0.00001 ? 1 : 0;
}

void CirclePoints(const Pt3D& c, double r, const Pt3D& n, int32_t count, Pt3D* out) {
    // A count of 1 also returns before the division by count - 1 below.
    if (!out || count < 1)
        return;
    Pt3D dir = n;
    Pt3D tilt(1, 2, 3);
    tilt.Normalize();
    dir.CrossWith(tilt);
    const Pt3D v = Pt3DScaleToLength(&dir, r);
    out[0].Set(c.x + v.x, c.y + v.y, c.z + v.z);
    if (count < 2)
        return;
    Matrix3D turn;
    // The last point repeats the first to close the ring: a count of 5 gives 90 degree steps and
    // four distinct points. Each point is turned from the one before, so the ring closes within
    // rounding.
    MakeAxisRotation(&c, n, 360.0 / (count - 1), &turn);
    for (int32_t i = 1; i < count; ++i)
        out[i] = TransformPoint(&out[i - 1], &turn);
}

void CircleClass::PointsAlongArc(const Pt3D& c, const Pt3D& s, int32_t count, double sweep,
                                 const Pt3D& n, Pt3D* out) {
    if (!out || count < 1)
        return;
    out[0] = s;
    if (count < 2)
        return;
    Matrix3D turn;
    // Both ends are included: a sweep of 90 with a count of 4 gives 30 degree steps. The centre
    // and normal are the arguments, not this circle's own fields.
    MakeAxisRotation(&c, n, sweep / (count - 1), &turn);
    for (int32_t i = 1; i < count; ++i)
        out[i] = TransformPoint(&out[i - 1], &turn);
}
