// The selection set, its counting and redraw bracket, and the vertex and segment hit tests.
#include "document/select_set.h"

#include <algorithm>
#include <cmath>

#include "document/active_view.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/document.h"

// Tracks which entities are picked and tests an entity's points and segments against a pick box.
// Selecting or deselecting an entity changes the item list and its highlight together, while the
// counting walks the document's own entities and never reads that list. The two box tests project
// copies of the points through the active view, compare them with the box, and pass each hit to
// one shared routine that appends it to the caller's record. The bracket depth is a counter kept
// apart from the set.
SelectSet* gSelect = nullptr;

namespace {
int32_t gBracketDepth = 0;
} // namespace

// Repeats until the list no longer finds the entity, so duplicate entries go too; a null entity
// ends the loop at once.
void SelectSet::RemoveEntity(EntData* entity, int16_t /*all*/) {
    while (entity && items.Remove(entity)) {
    }
}

void SelectSet::DeselectEntity(EntData* entity, int16_t /*a*/, int16_t /*b*/, int16_t /*c*/) {
    if (!entity)
        return;
    RemoveEntity(entity, 1);
    entity->SetHighlighted(0);
}

void SelectSet::SelectEntity(EntData* entity) {
    if (!entity)
        return;
    // The search keeps an entity from being listed twice; the highlight is set again either way.
    if (!items.Find(entity))
        items.Append(entity);
    entity->SetHighlighted(1);
}

int32_t Select_Count(int16_t all) {
    int32_t count = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Entities that are not displayable do not count, even when highlighted.
        if (!e || !e->IsDisplayable())
            continue;
        if (e->IsHighlighted(255) || e->NumRefs > 0) {
            ++count;
            if (!all)
                return 1;
        }
    }
    return count;
}

void Select_RedrawBracket(int16_t step) {
    if (step == 1)
        ++gBracketDepth;
    else if (step == 2)
        gBracketDepth = gBracketDepth > 0 ? gBracketDepth - 1 : 0;
    else if (step == 3)
        gBracketDepth = 0;
}

int32_t Select_BracketDepth() { return gBracketDepth; }

// ---- hit tests ----------------------------------------------------------------------------------

int16_t HitList_Add(SelHit* hit, EntData* entity, int32_t index, const Pt3D* point,
                    const double* pickData, int16_t kind) {
    if (!hit)
        return 0;
    hit->entity = entity;
    // Taken before the index is appended, so it is the place of the new hit. Only places 0 to 9
    // have a point: a twelfth hit (place 11) still adds its index but stores no point.
    const int32_t at = hit->IndexCount();
    if (at < SelHit::kMaxPoints && point)
        hit->points[at] = *point;
    hit->kind = kind;
    hit->pickData[0] = pickData ? pickData[0] : 0.0;
    hit->pickData[1] = pickData ? pickData[1] : 0.0;
    hit->indices.push_back(index);
    return 1;
}

namespace {

// A point exactly on the border is outside, whereas the segment test below accepts touching.
bool StrictlyInside(const Pt3D& p, const double* box) {
    return p.x > box[0] && p.x < box[2] && p.y > box[1] && p.y < box[3];
}

// The part of the view-space segment a-b inside the box (Liang-Barsky); the parameter of the
// middle of that part.
bool SegmentInBox(const Pt3D& a, const Pt3D& b, const double* box, double* param) {
    // From a (0,0) to b (10,0) with box 2,-1,4,1: the left edge raises t0 to 0.2, the right edge
    // lowers t1 to 0.4, and the middle is 0.3.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box[0], box[2] - a.x, a.y - box[1], box[3] - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so dividing is impossible: it either lies wholly
        // beyond the edge or the edge does not limit it. A zero-length segment inside the box
        // passes all four edges this way and gets 0.5.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    if (param)
        *param = (t0 + t1) / 2.0;
    return true;
}

// Tests segments of display points (pairs when pairs is set, else one polyline).
bool TestSegments(EntData* entity, const DPt3D* pts, int32_t n, bool pairs, SelFilter* filter,
                  const double* box, SelHit* hit) {
    if (!pts || n < 2)
        return false;
    bool any = false;
    // Six points make segments 0-1, 2-3 and 4-5 as pairs, but five joined segments as a polyline.
    const int32_t step = pairs ? 2 : 1;
    for (int32_t i = 0; i + 1 < n; i += step) {
        Pt3D a(&pts[i]), b(&pts[i + 1]);
        Pt3D va = a, vb = b;
        Doc_ActiveView().DrawProjectPoints(1, &va);
        Doc_ActiveView().DrawProjectPoints(1, &vb);
        double t = 0.0;
        if (!SegmentInBox(va, vb, box, &t))
            continue;
        // The parameter found in the view is applied to the unprojected ends, so the stored point
        // is in the coordinates of the display points. Index -1 records that no vertex was hit.
        const Pt3D at(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        HitList_Add(hit, entity, -1, &at, nullptr, 2);
        any = true;
        if (!filter || !filter->multiHit)
            break;
    }
    return any;
}

} // namespace

int16_t HitList_PointsInBox(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!entity || !entity->Pts || !pickBox || !hit)
        return 0;
    bool any = false;
    for (int32_t i = 0; i < entity->NumDefPts; ++i) {
        Pt3D v = entity->Pts[i];
        Doc_ActiveView().DrawProjectPoints(1, &v);
        if (!StrictlyInside(v, pickBox))
            continue;
        // Stores the defining point itself, not its projected copy, with its number as the index.
        HitList_Add(hit, entity, i, &entity->Pts[i], nullptr, 1);
        any = true;
        if (!filter || !filter->multiHit)
            break;
    }
    return any ? 1 : 0;
}

int16_t HitTest_PolyParts(EntData* entity, SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!entity || !entity->DPts || entity->NumDPts < 1 || !pickBox || !hit)
        return 0;
    const DPt3D* pts = entity->DPts;
    const int32_t n = entity->NumDPts;
    if (entity->DPtsMode == 5) {
        // Parts: the first point's x holds the number of parts; each part is a point whose x
        // holds its point count, followed by the points.
        const int32_t parts = static_cast<int32_t>(pts[0].x);
        // With x values 2, 3, three points, 2, two points (n = 8), the first count is at 1 and its
        // points start at 2; the next count is at 1 + 3 + 1 = 5.
        int32_t at = 1;
        for (int32_t k = 0; k < parts && at < n; ++k) {
            const int32_t count = static_cast<int32_t>(pts[at].x);
            // A count that is negative or runs past the array ends the walk before any point
            // beyond it is read.
            if (count < 0 || count > n - at - 1)
                break;
            if (TestSegments(entity, pts + at + 1, count, false, filter, pickBox, hit))
                return 1;
            at += count + 1;
        }
        return 0;
    }
    return TestSegments(entity, pts, n, entity->DPtsMode == 6, filter, pickBox, hit) ? 1 : 0;
}
