// Nearest points on entities in the view plane and the circle tangent to three curves.
#include "curves/curve_nearest_points.h"

#include <cmath>

#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "document/ent_data.h"
#include "math/point_geometry.h"
#include "views/view_class.h"

namespace {

constexpr double kStartBest = 1e12;

// Takes points into the current view (when there is one) with the depth set to 0.
void ToViewPlane(int32_t n, Pt3D* points) {
    if (gCurrentView)
        gCurrentView->ProjectPoints(n, points, 0);
    for (int32_t i = 0; i < n; ++i)
        points[i].z = 0.0;
}

// The segment step shared by the searches: 1 when the segment gave a nearer model point. A
// segment whose ends meet in the view plane gives no model point and is skipped.
bool SegmentStep(const Pt3D& a, const Pt3D& b, const Pt3D* q, double* best, Pt3D* out,
                 double* foundDistance) {
    Pt3D v[2] = {a, b};
    ToViewPlane(2, v);
    const double length = Pt3DGetDistance(&v[0], &v[1], nullptr);
    if (!(length > 0.0))
        return false;
    Pt3D foot;
    const double t = ProjectPointOnLine(q, &v[0], &v[1], &foot);
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    const double d = Pt3DGetDistance(&foot, q, nullptr);
    if (!(d < *best))
        return false;
    *best = d;
    Pt3DLerp(Pt3DGetDistance(&foot, &v[0], nullptr) / length, &a, &b, out);
    if (foundDistance)
        *foundDistance = d;
    return true;
}

}  // namespace

int16_t NearestPointOnEntity(EntData* entity, Pt3D p, Pt3D* out) {
    if (!out)
        return 0;
    out->Set(0, 0, 0);
    if (!entity)
        return 0;
    Pt3D q = p;
    ToViewPlane(1, &q);
    switch (entity->IsType(0)) {
    case QEN_POINT:
        entity->GetPts(out, 0);
        return 1;
    case QEN_LINE:
        return NearestPointOnLineEntity(entity, &q, out);
    case QEN_CIRCLE:
        return NearestPointOnCircleEntity(entity, &q, out);
    case QEN_SOLID:
    case QEN_ASURFACE:
        return NearestPointOnWireframe(entity, &q, out);
    default: {
        double best = kStartBest;
        return NearestPointOnPolyline(&best, &q, entity->DPts, entity->NumDPts, out);
    }
    }
}

int16_t NearestPointOnLineEntity(EntData* line, const Pt3D* q, Pt3D* out) {
    if (!line || !q || !out)
        return 0;
    const int32_t step = line->IsSubType(2) ? 2 : 1;
    const int32_t n = line->GetNumPts();
    double best = kStartBest;
    bool found = false;
    for (int32_t i = 0; i < n - 1; i += step) {
        Pt3D a, b;
        line->GetPts(&a, i);
        line->GetPts(&b, i + 1);
        double d = kStartBest;
        if (SegmentStep(a, b, q, &best, out, &d)) {
            found = true;
            if (d < 0.0001)
                return 1;
        }
    }
    return found ? 1 : 0;
}

int16_t NearestPointOnCircleEntity(EntData* circle, const Pt3D* q, Pt3D* out) {
    if (!circle || !q || !out || !circle->DPts)
        return 0;
    double best = kStartBest;
    bool found = false;
    for (int32_t i = 0; i + 1 < circle->NumDPts; ++i) {
        const Pt3D a(&circle->DPts[i]), b(&circle->DPts[i + 1]);
        if (SegmentStep(a, b, q, &best, out, nullptr))
            found = true;
    }
    auto* c = dynamic_cast<CircleClass*>(circle);
    if (found && c) {
        Pt3D centre;
        c->GetCenter(&centre);
        Pt3D radial = Pt3DSubtract(out, &centre);
        radial.SetLength(c->GetRadius());
        *out = Pt3D(centre.x + radial.x, centre.y + radial.y, centre.z + radial.z);
    }
    return found ? 1 : 0;
}

int16_t NearestPointOnPolyline(double* best, const Pt3D* q, const DPt3D* points, int32_t n,
                               Pt3D* out) {
    if (!best || !q || !points || !out)
        return 0;
    bool found = false;
    for (int32_t i = 0; i + 1 < n; ++i) {
        if (SegmentStep(Pt3D(&points[i]), Pt3D(&points[i + 1]), q, best, out, nullptr))
            found = true;
    }
    return found ? 1 : 0;
}

int16_t NearestPointOnWireframe(EntData* entity, const Pt3D* q, Pt3D* out) {
    if (!entity || !q || !out || !entity->DPts || entity->NumDPts < 1)
        return 0;
    const DPt3D* d = entity->DPts;
    const int64_t total = entity->NumDPts;
    const double listCount = d[0].x;
    if (!(listCount >= 1.0))
        return 0;
    const int64_t lists = static_cast<int64_t>(std::fmin(listCount, double(total)));
    double best = kStartBest;
    bool found = false;
    int64_t at = 1;
    for (int64_t l = 0; l < lists && at < total; ++l) {
        const double count = d[at].x;
        // A count that is negative, not a number or runs past the array ends the list.
        if (!(count >= 0.0) || count > double(total - at - 1))
            break;
        const int32_t n = static_cast<int32_t>(count);
        if (n != 0 && NearestPointOnPolyline(&best, q, &d[at + 1], n, out))
            found = true;
        at += 1 + n;
    }
    return found ? 1 : 0;
}

Pt3D TangentPointOnCurve(EntData* curve, const Pt3D* previous, const Pt3D* centre) {
    Pt3D r;
    auto* asCurve = dynamic_cast<CurveClass*>(curve);
    if (!asCurve || !centre)
        return r;
    asCurve->ClosestPoint(1, *centre, &r, nullptr, nullptr);
    auto* circle = dynamic_cast<CircleClass*>(curve);
    if (circle && previous) {
        if (circle->GetAngle() > 359.0) {
            Pt3D m;
            circle->GetCenter(&m);
            Pt3D u = Pt3DSubtract(&r, &m);
            u.Normalize();
            const double radius = circle->GetRadius();
            const Pt3D s(m.x - radius * u.x, m.y - radius * u.y, m.z - radius * u.z);
            if (Pt3DGetDistance(&s, previous, nullptr) < Pt3DGetDistance(&r, previous, nullptr))
                r = s;
        }
    }
    return r;
}

int16_t CircleTangentToThreeCurves(EntData* const curves[3], Pt3D points[3], Pt3D* centre,
                                   Pt3D tangentPoints[3]) {
    if (!curves || !points || !centre || !tangentPoints)
        return 0;
    double best = 10000.0;
    for (int i = 0; i < 3; ++i)
        if (!curves[i])
            return 0;
    const bool allLines = curves[0]->IsType(QEN_LINE) && curves[1]->IsType(QEN_LINE) &&
                          curves[2]->IsType(QEN_LINE);
    const double tolerance = allLines ? 1e-7 : 1e-6;
    Pt3D n = Pt3DSubtract(&points[0], &points[1]);
    n.CrossWith(Pt3DSubtract(&points[2], &points[1]));
    if (!(n.Length() > 1e-7))
        return 0;
    n.Normalize();
    Pt3D c;
    double radius = 0.0;
    if (!CircleThrough3Points(n, points[0], points[1], points[2], &c, &radius))
        return 0;
    Pt3D prev = c;
    for (int pass = 0; pass < 50; ++pass) {
        for (int i = 0; i < 3; ++i) {
            points[i] = TangentPointOnCurve(curves[i], &points[i], &c);
            // Points that fall onto one line keep the last centre.
            CircleThrough3Points(n, points[0], points[1], points[2], &c, &radius);
        }
        const double step = Pt3DGetDistance(&c, &prev, nullptr);
        if (step < best) {
            best = step;
            *centre = c;
            for (int i = 0; i < 3; ++i)
                tangentPoints[i] = points[i];
            if (step < tolerance)
                return 1;
        }
        prev = c;
    }
    return best < 1e-5 ? 1 : 0;
}
