// The depth-sorted facet list of vector output.
#include "display/gl/facet_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "math/pt3d.h"
#include "model/mesh_arrays.h"
#include "views/view_class.h"

// Turns an entity into small flat triangles in view coordinates, sorted by depth for drawing in
// order. FacetList_Build empties the list, picks a colour and walks the entity, going down into
// groups; each face is projected, cut into pieces and stored if it lies in the view window. The
// pieces are kept small because each is sorted by a single mean depth. All functions share this
// one list and read gCurrentView, so a new build discards the previous result, and without a view
// nothing is stored.
FacetList gFacetList;

namespace {

constexpr uint8_t kGroupLink = 34;
constexpr double kTiny = 1e-6;
// Longest side a stored triangle may have, as a share of the view's width: a view 200 wide allows
// sides of 10.
constexpr double kSplitShare = 0.05;

// Expects projected points. The two view corners may come in either order, points on the border
// count as inside, and without a view no point does.
bool InViewWindow(const Pt3D& p) {
    const ViewClass* v = gCurrentView;
    if (!v)
        return false;
    const double x1 = std::min(v->viewMin.x, v->viewMax.x), x2 = std::max(v->viewMin.x, v->viewMax.x);
    const double y1 = std::min(v->viewMin.y, v->viewMax.y), y2 = std::max(v->viewMin.y, v->viewMax.y);
    return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
}

// Carries the arguments through the untyped context of the link walk and brings a failure back, as
// the walk's own result isn't used.
struct GroupVisit {
    RGB8 colour;
    int16_t mode = 0;
    int16_t result = 1;
};

// Deleted members are passed over as if they had been added; only a failed member sets the result
// to 0.
int16_t AddMember(EntData* member, void* context) {
    auto* visit = static_cast<GroupVisit*>(context);
    if (member && !member->IsDeleted(255) &&
        !FacetList_AddEntity(member, visit->colour, visit->mode)) {
        visit->result = 0;
        return 0;
    }
    return 1;
}

}  // namespace

void FacetList_Free() {
    MemFree(gFacetList.items);
    gFacetList.items = nullptr;
    gFacetList.count = 0;
    gFacetList.capacity = 0;
}

// The old list is freed first, so a failure leaves an empty list, not the former one. A capacity
// of 0 or less becomes 1.
bool FacetList_Allocate(int32_t capacity) {
    FacetList_Free();
    capacity = std::max<int32_t>(capacity, 1);
    auto* items = static_cast<FacetItem*>(MemAlloc(sizeof(FacetItem) * size_t(capacity)));
    if (!items)
        return false;
    gFacetList.items = items;
    gFacetList.capacity = capacity;
    return true;
}

int16_t FacetList_Build(EntData* entity, int32_t capacity, FacetItem** items, int32_t* count) {
    // The outputs are cleared before anything can fail. The array handed out at the end still
    // belongs to gFacetList: the next build, FacetList_Free or a growing store makes the pointer
    // stale.
    if (items)
        *items = nullptr;
    if (count)
        *count = 0;
    if (!FacetList_Allocate(capacity))
        return 0;
    RGB8 colour;
    if (entity)
        entity->GetEffectivePen(&colour);
    // Only pure black and pure white are replaced by mid grey; a colour such as 1, 0, 0 stays as
    // it is.
    const bool black = colour.red == 0 && colour.green == 0 && colour.blue == 0;
    const bool white = colour.red == 255 && colour.green == 255 && colour.blue == 255;
    if (black || white)
        colour = RGB8(128, 128, 128);
    if (!FacetList_AddEntity(entity, colour, 5)) {
        FacetList_Free();
        return 0;
    }
    FacetList_SortByDepth();
    if (items)
        *items = gFacetList.items;
    if (count)
        *count = gFacetList.count;
    return 1;
}

// Answers 0 only when memory ran out. An entity without facets, or none at all, counts as done.
int16_t FacetList_AddEntity(EntData* entity, const RGB8& colour, int16_t mode) {
    if (!entity)
        return 1;
    const int32_t type = entity->IsType(0);
    if (type == QEN_GROUP) {
        // Members are drawn in the colour given for the group, not their own, and a member that is
        // a group comes back through here.
        GroupVisit visit{colour, mode, 1};
        LinkMgr::ForEachParent(entity, kGroupLink, AddMember, &visit);
        return visit.result;
    }
    MeshFace* facets = nullptr;
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* vs = nullptr;
    DPt3D* ns = nullptr;
    GetMeshArrays(entity, &facets, &nv, &nf, &nn, &vs, &ns, 2);
    if (!facets || !vs || nf <= 0)
        return 1;
    const ViewClass* view = gCurrentView;
    const Pt3D looking = view ? -view->ViewDirection() : Pt3D(0, 0, -1);
    // FacetList_Store copies this flag into each item, so it must be set before the entity's first
    // face. Mode 5, which FacetList_Build passes, leaves it 0.
    gFacetList.outline = (type == QEN_MESH && (mode == 4 || mode == 6)) ? 1 : 0;
    for (int32_t i = 0; i < nf; ++i) {
        const MeshFace& f = facets[i];
        const int corners = f.CornerCount();
        Pt3D p[4], n[4];
        bool ok = true;
        for (int k = 0; k < corners; ++k) {
            // A corner index outside the vertex array drops this face alone; the remaining faces
            // are still added.
            if (f.vertex[k] < 0 || f.vertex[k] >= nv) {
                ok = false;
                break;
            }
            p[k].SetFromDPt3D(vs[f.vertex[k]]);
            if (ns && f.normal[k] >= 0 && f.normal[k] < nn)
                n[k].SetFromDPt3D(ns[f.normal[k]]);
        }
        if (!ok)
            continue;
        // Only solids lose the faces turned away, and only if all three normals tested point away,
        // so faces on the silhouette stay.
        if (type == QEN_SOLID && n[0].Dot(looking) > 0 && n[1].Dot(looking) > 0 &&
            n[2].Dot(looking) > 0)
            continue;  // faces away
        const int16_t added = corners == 4 ? FacetList_AddQuad(p, n, colour)
                                           : FacetList_AddTriangle(p, n, colour);
        if (!added)
            return 0;
    }
    return 1;
}

int16_t FacetList_AddTriangle(const Pt3D* corners, const Pt3D* /*normals*/, const RGB8& colour) {
    return FacetList_SubdivideTriangle(corners, nullptr, colour, true);
}

int16_t FacetList_AddQuad(const Pt3D* c, const Pt3D* n, const RGB8& colour) {
    // Cut along the diagonal from corner 0 to corner 2. Both halves run round in the quad's
    // direction, so their computed normals point to the same side.
    const Pt3D a[3] = {c[0], c[1], c[2]}, b[3] = {c[2], c[3], c[0]};
    if (!FacetList_AddTriangle(a, n, colour))
        return 0;
    return FacetList_AddTriangle(b, n, colour);
}

int16_t FacetList_SubdivideTriangle(const Pt3D* corners, const Pt3D* normalIn, const RGB8& colour,
                                    bool first) {
    const ViewClass* v = gCurrentView;
    if (!v || !corners)
        return 1;
    Pt3D c[3] = {corners[0], corners[1], corners[2]};
    Pt3D normal = normalIn ? *normalIn : Pt3D(0, 0, 0);
    // Only the outermost call gets model coordinates. The normal is taken before ProjectPoints
    // overwrites the corners, and the recursive calls receive it along with points already
    // projected.
    if (first) {
        NormalOfThreePoints(&normal, &c[0], &c[1], &c[2]);
        v->ProjectPoints(3, c, 0);
        if (!InViewWindow(c[0]) && !InViewWindow(c[1]) && !InViewWindow(c[2]))
            return 1;
    }
    const double sides[3] = {(c[1] - c[0]).Length(), (c[2] - c[1]).Length(),
                             (c[0] - c[2]).Length()};
    // Slivers and collapsed triangles, such as faces seen edge-on, are left out without counting
    // as an error.
    if (TriangleArea(c) < kTiny || sides[0] < kTiny || sides[1] < kTiny || sides[2] < kTiny)
        return 1;
    // A side of exactly a power-of-two multiple of the limit stops at the limit: midpoints
    // may come out a rounding error longer.
    const double limit = kSplitShare * (v->viewMax.x - v->viewMin.x) * (1.0 + 1e-9);
    // With a limit of 5, a triangle with sides of 12 is cut to 6 and then to 3: two rounds, 16
    // pieces.
    if (sides[0] <= limit && sides[1] <= limit && sides[2] <= limit)
        return FacetList_Store(c, normal, colour);
    const Pt3D m01 = (c[0] + c[1]) * 0.5, m12 = (c[1] + c[2]) * 0.5, m20 = (c[2] + c[0]) * 0.5;
    // Three corner pieces and the middle one, each with sides half as long. The midpoints carry
    // their own depth, so the pieces sort separately.
    const Pt3D parts[4][3] = {{c[0], m01, m20}, {m01, c[1], m12}, {m12, c[2], m20},
                              {m01, m12, m20}};
    for (const auto& part : parts)
        if (!FacetList_SubdivideTriangle(part, &normal, colour, false))
            return 0;
    return 1;
}

int16_t FacetList_Store(const Pt3D* c, const Pt3D& normal, const RGB8& colour) {
    // A piece that crosses the window's border is dropped whole, not clipped; the split limit
    // keeps the gap this leaves small.
    if (!InViewWindow(c[0]) || !InViewWindow(c[1]) || !InViewWindow(c[2]))
        return 1;
    if (gFacetList.count >= gFacetList.capacity) {
        // Capacity doubles, from 0 to 1, 2, 4 and so on. The old array is freed only after the
        // copy, so running out of memory leaves the list intact.
        const int32_t grown = std::max<int32_t>(1, gFacetList.capacity * 2);
        auto* items = static_cast<FacetItem*>(MemAlloc(sizeof(FacetItem) * size_t(grown)));
        if (!items)
            return 0;
        if (gFacetList.items && gFacetList.count > 0)
            std::memcpy(items, gFacetList.items, sizeof(FacetItem) * size_t(gFacetList.count));
        MemFree(gFacetList.items);
        gFacetList.items = items;
        gFacetList.capacity = grown;
    }
    FacetItem& it = gFacetList.items[gFacetList.count++];
    it = FacetItem{};
    it.x0 = c[0].x;
    it.y0 = c[0].y;
    it.x1 = c[1].x;
    it.y1 = c[1].y;
    it.x2 = c[2].x;
    it.y2 = c[2].y;
    it.depth = (c[0].z + c[1].z + c[2].z) / 3.0;
    it.normal[0] = static_cast<float>(normal.x);
    it.normal[1] = static_cast<float>(normal.y);
    it.normal[2] = static_cast<float>(normal.z);
    it.colour = colour;
    it.outline = gFacetList.outline;
    return 1;
}

void FacetList_SortByDepth() {
    if (!gFacetList.items || gFacetList.count < 2)
        return;
    FacetItem* b = gFacetList.items;
    FacetItem* e = b + gFacetList.count;
    // Ascending depth, the smallest first. The heap sort works in place without further memory,
    // but items of equal depth end up in no set order.
    auto nearer = [](const FacetItem& a, const FacetItem& c) { return a.depth < c.depth; };
    std::make_heap(b, e, nearer);
    std::sort_heap(b, e, nearer);
}
