// Curve-curve intersection for circle construction: circle-line and circle-circle from the
// circles' own geometry, line segments pairwise, other pairs through the kernel.
#include "curves/circles/circle_curve_intersect.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/circles/circle_construct.h"
#include "curves/curve_kernel.h"
#include "math/dpt3d.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"

namespace {

bool IsLine(EntData* c) { return c->IsType(QEN_LINE) && c->GetNumPts() >= 2 && c->Pts; }
bool IsPolygon(EntData* c) { return c->IsType(QEN_POLYGON) != 0; }

// Every segment of a against every segment of b, gathered in an owned list; at most 49 points
// go to out (nothing is written past them).
constexpr int32_t kSegmentHitsReported = 49;

// The points whose consecutive pairs are an entity's segments: a line's definition points, a
// polygon's display points (its vertices, closed, before it was displayed). Empty for others.
std::vector<Pt3D> SegmentPoints(EntData* e) {
    std::vector<Pt3D> pts;
    if (e->IsType(QEN_LINE)) {
        if (e->Pts != nullptr && e->GetNumPts() >= 2)
            pts.assign(e->Pts, e->Pts + e->GetNumPts());
    } else if (e->IsType(QEN_POLYGON)) {
        if (e->DPts != nullptr && e->NumDPts >= 2) {
            for (int32_t i = 0; i < e->NumDPts; ++i)
                pts.push_back(Pt3D(e->DPts[i].x, e->DPts[i].y, e->DPts[i].z));
        } else if (e->Pts != nullptr && e->GetNumPts() >= 2) {
            pts.assign(e->Pts, e->Pts + e->GetNumPts());
            pts.push_back(pts.front());
        }
    }
    return pts;
}

int32_t IntersectSegments(EntData* a, EntData* b, Pt3D* out) {
    const std::vector<Pt3D> pa = SegmentPoints(a), pb = SegmentPoints(b);
    std::vector<Pt3D> hits;
    for (size_t i = 0; i + 1 < pa.size(); ++i) {
        for (size_t k = 0; k + 1 < pb.size(); ++k) {
            const Pt3D four[4] = {pa[i], pa[i + 1], pb[k], pb[k + 1]};
            Pt3D hit;
            if (Seg3DIntersect(four, &hit, nullptr, 0, 0))
                hits.push_back(hit);
        }
    }
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(hits.size()), kSegmentHitsReported);
    std::copy(hits.begin(), hits.begin() + count, out);
    return count;
}

// Circle a (made full for the call when asked) against circle b.
int32_t CircleWithCircle(CircleClass* a, CircleClass* b, bool fullA, Pt3D* out) {
    const uint8_t subtype = a->Header.subtype;
    if (fullA)
        a->SetSubType(1);
    int16_t n = 0;
    Pt3D two[2];
    const int16_t r = IntersectCircleCircle(a, b, &n, two);
    a->SetSubType(subtype);
    if (r == -1) {
        int16_t found = static_cast<int16_t>(kCurveIntersectCapacity);
        GEI_IntersectCurves(a, b, 0, out, &found);
        return found;
    }
    for (int16_t i = 0; i < n; ++i)
        out[i] = two[i];
    return n;
}

int32_t KernelIntersect(EntData* a, EntData* b, Pt3D* out) {
    int16_t found = static_cast<int16_t>(kCurveIntersectCapacity);
    GEI_IntersectCurves(a, b, 0, out, &found);
    return found;
}

// One circle against a curve that is neither a circle nor a line: the circle's full circle; a
// line against any other curve: the line made longer than the other curve's box at both ends.
int32_t IntersectExtendedOther(CurveClass* a, CurveClass* b, Pt3D* out) {
    auto* circle = dynamic_cast<CircleClass*>(a);
    CurveClass* other = b;
    if (!circle) {
        circle = dynamic_cast<CircleClass*>(b);
        other = a;
    }
    if (circle) {
        const Matrix3D identity;
        std::unique_ptr<EntData> copy(circle->CloneTransformed(&identity));
        auto* full = static_cast<CircleClass*>(copy.get());
        if (!full)
            return 0;
        full->SetSubType(1);
        full->StoreStartAngle(0.0);
        full->StoreEndAngle(360.0);
        full->Angle = 360.0;
        full->AssignPts(&full->Center, 1);
        full->Changed();
        int32_t n = 0;
        IntersectCurveCurve(full, other, 0, out, &n);
        return n;
    }
    CurveClass* line = IsLine(a) && a->GetNumPts() == 2 ? a : (IsLine(b) && b->GetNumPts() == 2 ? b : nullptr);
    other = line == a ? b : a;
    if (!line)
        return 0;
    if (!other->Extents) {
        other->Tessellate(0, 0, 0);
        other->UpdateExtents(17);
    }
    if (!other->Extents)
        return 0;
    const Pt3D& lo = other->Extents->modelMin;
    const Pt3D& hi = other->Extents->modelMax;
    const double reach = 1.5 * Pt3DDistance(&lo, &hi);
    const Pt3D p0 = line->Pts[0], p1 = line->Pts[1];
    Pt3D dir = Pt3DSubtract(&p1, &p0);
    if (!dir.Normalize() || !std::isfinite(reach))
        return 0;
    line->Pts[0].Set(p0.x - dir.x * reach, p0.y - dir.y * reach, p0.z - dir.z * reach);
    line->Pts[1].Set(p1.x + dir.x * reach, p1.y + dir.y * reach, p1.z + dir.z * reach);
    line->Changed();
    const int32_t n = KernelIntersect(line, other, out);
    line->Pts[0] = p0;
    line->Pts[1] = p1;
    line->Changed();
    return n;
}

} // namespace

void IntersectCurveCurve(EntData* a, EntData* b, int16_t extend, Pt3D* out, int32_t* count) {
    if (count)
        *count = 0;
    if (!a || !b || !out || !count)
        return;
    auto* ca = dynamic_cast<CircleClass*>(a);
    auto* cb = dynamic_cast<CircleClass*>(b);
    const bool segmentsA = IsLine(a) || IsPolygon(a), segmentsB = IsLine(b) || IsPolygon(b);
    int32_t n = 0;
    if ((ca && IsLine(b)) || (cb && IsLine(a))) {
        CircleClass* circle = ca ? ca : cb;
        EntData* line = ca ? b : a;
        int16_t k = 0;
        Pt3D two[2];
        const Pt3D seg[2] = {line->Pts[0], line->Pts[line->GetNumPts() - 1]};
        IntersectCircleSegment(circle, seg, extend, &k, two);
        for (int16_t i = 0; i < k; ++i)
            out[n++] = two[i];
    } else if (ca && cb) {
        n = CircleWithCircle(ca, cb, extend != 0, out);
        if (n == 0 && extend) {
            // Both as full circles.
            const uint8_t subtype = cb->Header.subtype;
            cb->SetSubType(1);
            n = CircleWithCircle(ca, cb, true, out);
            cb->SetSubType(subtype);
        }
    } else if (segmentsA && segmentsB) {
        n = IntersectSegments(a, b, out);
        if (n == 0 && extend && IsLine(a) && IsLine(b) && a->GetNumPts() == 2 &&
            b->GetNumPts() == 2) {
            const Pt3D four[4] = {a->Pts[0], a->Pts[1], b->Pts[0], b->Pts[1]};
            Pt3D hit;
            if (Seg3DIntersect(four, &hit, nullptr, 0, 1))
                out[n++] = hit;
        }
    } else if (!IsPolygon(a) && !IsPolygon(b)) {
        // A polygon with a curve other than a line meets nothing.
        auto* curveA = dynamic_cast<CurveClass*>(a);
        auto* curveB = dynamic_cast<CurveClass*>(b);
        if (curveA && curveB) {
            n = KernelIntersect(a, b, out);
            if (n == 0 && extend)
                n = IntersectExtendedOther(curveA, curveB, out);
        }
    }
    *count = n;
}

void IntersectCurveCurve(EntData* a, EntData* b, int16_t extend, Pt3D* out, int32_t capacity,
                         int32_t* count) {
    if (count)
        *count = 0;
    if (!out || !count || capacity <= 0)
        return;
    Pt3D all[kCurveIntersectCapacity];
    int32_t n = 0;
    IntersectCurveCurve(a, b, extend, all, &n);
    n = std::clamp<int32_t>(n, 0, std::min(capacity, kCurveIntersectCapacity));
    std::copy(all, all + n, out);
    *count = n;
}
