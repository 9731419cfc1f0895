// Vertex, display-point and segment hit tests against a pick box.
#include "document/hit_tests.h"

#include <algorithm>
#include <cmath>

#include "document/active_view.h"
#include "document/ent_data.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"

namespace {

// Tests an entity's defining points, display points and segments against a pick box and gathers
// what it finds in a SelHit. Point tests project each point and compare it with the box in view
// coordinates, while segment tests convert both segment and box to pixels and clip there. Hits go
// through HitList_Add, which records model coordinates, not projected ones. Without a filter, or
// with one that does not ask for multiple hits, a test stops at its first hit.
bool MultiHit(const SelFilter* filter) { return filter && filter->multiHit; }

// A record with no capacity yet still counts as having room for one hit, so that HitList_Add gets
// the chance to grow it.
bool HasRoom(const SelHit* hit) { return hit->indexCount < std::max(hit->indexCapacity, 1); }

Pt3D Lerp(const Pt3D& a, const Pt3D& b, double t) {
    return Pt3D(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

// One segment of model points: on a hit the point at the parameter goes into the record.
bool TestSegment(EntData* entity, const Pt3D& a, const Pt3D& b, const double* box, SelHit* hit) {
    double t = 0.0;
    if (!HitTest_SegmentInBox(a, b, box, &t))
        return false;
    // The index -1 marks a hit on a segment rather than on a numbered point.
    const Pt3D at = Lerp(a, b, t);
    return HitList_Add(hit, entity, -1, &at, nullptr, 2) != 0;
}

// The display points as one polyline (step 1) or as separate segments (step 2).
bool TestDisplayRun(EntData* entity, const DPt3D* pts, int32_t n, int32_t step,
                    const SelFilter* filter, const double* box, SelHit* hit) {
    if (!pts || n < 2)
        return false;
    bool any = false;
    // With step 2 an unpaired last point is ignored: 5 points give the segments 0-1 and 2-3.
    for (int32_t i = 0; i + 1 < n && HasRoom(hit); i += step) {
        if (!TestSegment(entity, Pt3D(&pts[i]), Pt3D(&pts[i + 1]), box, hit))
            continue;
        any = true;
        if (!MultiHit(filter))
            break;
    }
    return any;
}

// A count stored in a float x of a multi-part list, -1 when it is no usable count.
int32_t StoredCount(float x, int32_t most) {
    // NaN, infinities and counts beyond the points available are refused before the cast, whose
    // result would be undefined for values an int32_t cannot hold. A fraction is cut off: 3.7
    // becomes 3.
    if (!std::isfinite(x) || x < 0.0f || x > static_cast<float>(most))
        return -1;
    return static_cast<int32_t>(x);
}

} // namespace

int16_t HitList_Add(SelHit* hit, EntData* entity, int32_t index, const Pt3D* point,
                    const double* pickData, int16_t kind) {
    if (!hit)
        return 0;
    // Grows while one slot is still free: with capacity 16 the list grows at count 15, asking for
    // 60. An empty record asks for kFirstCapacity.
    if (hit->indexCount > hit->indexCapacity - 2 &&
        !SelHit_GrowIndices(hit, std::max(SelHit::kFirstCapacity, 4 * hit->indexCount)))
        return 0;
    // Entity, kind and pick data are single values for the whole record, so each added hit
    // replaces those of the one before.
    hit->entity = entity;
    // Points share their position with the indices; past kMaxPoints only the index is kept.
    if (hit->indexCount < SelHit::kMaxPoints && point)
        hit->points[hit->indexCount] = *point;
    hit->kind = static_cast<uint8_t>(kind);
    hit->pickData[0] = pickData ? pickData[0] : 0.0;
    hit->pickData[1] = pickData ? pickData[1] : 0.0;
    hit->indices[hit->indexCount++] = index;
    return 1;
}

bool HitTest_InBox(const Pt3D& v, const double* box) {
    // The box is least x, least y, greatest x, greatest y. A point on its border is outside, and a
    // box with swapped corners contains nothing.
    return v.x > box[0] && v.x < box[2] && v.y > box[1] && v.y < box[3];
}

int16_t HitList_PointsInBox(EntData* entity, const SelFilter* filter, const double* pickBox,
                            SelHit* hit) {
    if (!entity || !entity->Pts || entity->NumDefPts <= 0 || !pickBox || !hit)
        return 0;
    bool any = false;
    for (int32_t i = 0; i < entity->NumDefPts; ++i) {
        // A copy is projected in place, leaving the entity's own point unchanged for the record.
        Pt3D v = entity->Pts[i];
        Doc_ActiveView().DrawProjectPoints(1, &v);
        if (!HitTest_InBox(v, pickBox) || !HasRoom(hit))
            continue;
        if (!HitList_Add(hit, entity, i, &entity->Pts[i], nullptr, 1))
            break;
        any = true;
        if (!MultiHit(filter))
            break;
    }
    return any ? 1 : 0;
}

int16_t HitTest_Normals(EntData* entity, const SelFilter* filter, const double* pickBox,
                        SelHit* hit) {
    if (!entity || !entity->DPts || entity->NumDPts <= 0 || !pickBox || !hit)
        return 0;
    // A mesh's display points are reported with kind 1, like the defining points in
    // HitList_PointsInBox; other entities' with kind 2.
    const int16_t kind = entity->IsType(QEN_MESH) ? 1 : 2;
    bool any = false;
    for (int32_t i = 0; i < entity->NumDPts; ++i) {
        const Pt3D model(&entity->DPts[i]);
        Pt3D v = model;
        Doc_ActiveView().DrawProjectPoints(1, &v);
        if (!HitTest_InBox(v, pickBox) || !HasRoom(hit))
            continue;
        if (!HitList_Add(hit, entity, i, &model, nullptr, kind))
            break;
        any = true;
        if (!MultiHit(filter))
            break;
    }
    return any ? 1 : 0;
}

bool HitTest_SegmentInBox(const Pt3D& a, const Pt3D& b, const double* box, double* param) {
    if (param)
        *param = 0.0;
    if (!box)
        return false;
    const ActiveView& view = Doc_ActiveView();
    double ax = 0, ay = 0, bx = 0, by = 0;
    view.WorldToPixelF(a, &ax, &ay);
    view.WorldToPixelF(b, &bx, &by);
    double c1x = 0, c1y = 0, c2x = 0, c2y = 0;
    view.ViewToPixelF(box[0], box[1], &c1x, &c1y);
    view.ViewToPixelF(box[2], box[3], &c2x, &c2y);
    // The conversion to pixels may turn an axis round, so the box sides are sorted again.
    const double left = std::min(c1x, c2x), right = std::max(c1x, c2x);
    const double top = std::min(c1y, c2y), bottom = std::max(c1y, c2y);
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
        return false;
    // Clips the pixel segment against the box (Liang-Barsky).
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - left, right - ax, ay - top, bottom - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it misses if it lies beyond the side, otherwise
        // the side sets no limit. A segment of zero length takes this path for all four sides.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // Negative p means the segment enters across this side and raises t0; positive p means it
        // leaves and lowers t1. Touching the border counts as a hit.
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double length = std::hypot(dx, dy);
    // The answer is the middle of the part inside the box. For a pixel segment from x 0 to 10 and
    // a box from 4 to 8, t0 = 0.4 and t1 = 0.8, giving 0.6.
    if (param)
        *param = length > 0.0 ? (t0 + t1) / 2.0 : 0.0;
    return true;
}

int16_t HitTest_Segments(EntData* entity, const SelFilter* filter, const double* pickBox,
                         SelHit* hit) {
    if (!entity || !entity->Pts || !pickBox || !hit)
        return 0;
    // Lines of subtype 2 hold separate segments as point pairs; all others are tested as one
    // connected run.
    const int32_t step = entity->IsType(QEN_LINE) && entity->IsSubType(2) ? 2 : 1;
    bool any = false;
    for (int32_t i = 0; i + 1 < entity->NumDefPts && HasRoom(hit); i += step) {
        if (!TestSegment(entity, entity->Pts[i], entity->Pts[i + 1], pickBox, hit))
            continue;
        any = true;
        if (!MultiHit(filter))
            break;
    }
    return any ? 1 : 0;
}

int16_t HitTest_PolyParts(EntData* entity, const SelFilter* filter, const double* pickBox,
                          SelHit* hit) {
    if (!entity || !entity->DPts || entity->NumDPts < 1 || !pickBox || !hit)
        return 0;
    const DPt3D* pts = entity->DPts;
    const int32_t n = entity->NumDPts;
    // In mode 5 the x of the first point is the number of parts, and each part starts with a point
    // whose x is its point count. For 2 parts of 3 and 2 points the headers sit at 1 and 5, and
    // the list has 8 points.
    if (entity->DPtsMode == 5) {
        const int32_t parts = StoredCount(pts[0].x, n);
        if (parts < 0)
            return 0;
        int32_t at = 1;
        for (int32_t k = 0; k < parts && at < n; ++k) {
            const int32_t count = StoredCount(pts[at].x, n - at - 1);
            if (count < 0)
                return 0;
            // The first part with a hit ends the search, even when multiple hits are wanted; those
            // are gathered within that one part.
            if (TestDisplayRun(entity, pts + at + 1, count, 1, filter, pickBox, hit))
                return 1;
            at += count + 1;
        }
        return 0;
    }
    const int32_t step = entity->DPtsMode == 6 ? 2 : 1;
    return TestDisplayRun(entity, pts, n, step, filter, pickBox, hit) ? 1 : 0;
}
