// The circle entity: construction, evaluation over its sweep, nearest point and the display
// polyline.
#include "curves/circle_class.h"

#include <cmath>
#include <vector>

#include <algorithm>
#include "math/point_geometry.h"

namespace {
// Builds a circle or arc from centre, radius and plane, and evaluates it by angle. Both
// constructors end in Setup, which fixes the frame and samples the display polyline through
// PointAt. Evaluate and ClosestPoint use the same PointAt, so the drawn, evaluated and nearest
// points share one angle convention: degrees about Normal, counted from XAxis.
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

CircleClass::CircleClass(const Pt3D& c, double r, const Pt3D& n) {
    Setup(c, r, n, nullptr);
}

CircleClass::CircleClass(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis,
                         double startAngle, double endAngle) {
    StartAngle = startAngle;
    EndAngle = endAngle;
    Angle = endAngle - startAngle;
    // An arc from 350 to 10 gives -340 and becomes a sweep of 20; equal angles give a full 360.
    if (Angle <= 0.0)
        Angle += 360.0;
    // The angles must be set before this call, because Setup samples the curve from them.
    Setup(c, r, n, &xAxis);
}

void CircleClass::Setup(const Pt3D& c, double r, const Pt3D& n, const Pt3D* xAxis) {
    SetType(QEN_CIRCLE);
    SetSubType(xAxis ? 9 : 2);
    Center = c;
    Radius = r;
    Normal = n;
    Normal.Normalize();
    if (xAxis) {
        XAxis = *xAxis;
    } else {
        XAxis = PerpendicularVector(Normal.x, Normal.y, Normal.z);
    }
    // Keep the X axis in the plane and of unit length.
    const double along = XAxis.x * Normal.x + XAxis.y * Normal.y + XAxis.z * Normal.z;
    XAxis.Set(XAxis.x - along * Normal.x, XAxis.y - along * Normal.y, XAxis.z - along * Normal.z);
    XAxis.Normalize();
    const Pt3D defs[2] = {Center, PointAt(StartAngle)};
    AssignPts(defs, 2);
    // A sweep of 360 takes 72 steps and 73 points; one of 7 would round up to 2. The minimum of 2
    // keeps a middle point on short arcs.
    const int steps = std::max(2, static_cast<int>(std::ceil(Angle / 5.0)));
    std::vector<Pt3D> display(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        display[static_cast<size_t>(i)] = PointAt(StartAngle + Angle * i / steps);
    AssignDPts(display.data(), 1, steps + 1);
}

Pt3D CircleClass::PointAt(double degrees) const {
    Pt3D y = Normal;
    // Normal cross XAxis gives the in-plane Y axis, so with normal +Z and X axis +X, 90 degrees
    // lies on +Y.
    y.CrossWith(XAxis);
    const double a = degrees * kDegToRad;
    const double cs = std::cos(a) * Radius, sn = std::sin(a) * Radius;
    return Pt3D(Center.x + cs * XAxis.x + sn * y.x, Center.y + cs * XAxis.y + sn * y.y,
                Center.z + cs * XAxis.z + sn * y.z);
}

Pt3D* CircleClass::GetCenter(Pt3D* out) const {
    if (out)
        *out = Center;
    return out;
}

int16_t CircleClass::Evaluate(int16_t /*mode*/, double t, Pt3D* position, Pt3D* tangent) {
    // With a start of 30 and a sweep of 90, t = 0.5 gives 75 degrees. t is not clamped, so values
    // outside 0 to 1 run past the ends.
    const double a = StartAngle + Angle * t;
    if (position)
        *position = PointAt(a);
    if (tangent) {
        const Pt3D p = PointAt(a);
        Pt3D radial = Pt3DSubtract(&p, &Center);
        *tangent = Normal;
        tangent->CrossWith(radial);
        tangent->Normalize();
    }
    return 1;
}

int16_t CircleClass::ClosestPoint(int16_t /*mode*/, Pt3D p, Pt3D* out, Pt3D* second,
                                  double* param) {
    Pt3D foot;
    ProjectPointToPlane(&foot, &p, &Normal, &Center);
    Pt3D radial = Pt3DSubtract(&foot, &Center);
    // From a point on the axis the whole rim is equally far, so the X axis direction is chosen.
    if (radial.Length() == 0.0)
        radial = XAxis;
    Pt3D rim = Pt3DScaleToLength(&radial, Radius);
    rim.Add(Center);
    double t = 0.0;
    // Sweeps above 359 count as closed: there are no ends to snap to.
    if (Angle <= 359.0) {
        Pt3D start = PointAt(StartAngle);
        double turn = AngleAroundAxis(&start, &Center, &rim, &Normal);
        // A turn beyond the sweep lies in the gap: with a sweep of 90, a turn of 200 snaps to the
        // nearer end, and t becomes 0 or 1.
        if (turn > Angle) {
            const Pt3D s = PointAt(StartAngle), e = PointAt(StartAngle + Angle);
            const bool nearStart = Pt3DGetDistance(&s, &p, nullptr) <= Pt3DGetDistance(&e, &p, nullptr);
            rim = nearStart ? s : e;
            turn = nearStart ? 0.0 : Angle;
        }
        t = turn / Angle;
    } else {
        Pt3D start = PointAt(StartAngle);
        t = AngleAroundAxis(&start, &Center, &rim, &Normal) / 360.0;
    }
    if (out)
        *out = rim;
    if (second)
        *second = rim;
    if (param)
        *param = t;
    return 1;
}
