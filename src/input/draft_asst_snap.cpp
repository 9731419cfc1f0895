// The snap points of entities: each entity keeps the points the cursor can snap to in a cache
// of groups (a header record: x the count, y the snap kind; then the points), computed from the
// entity's definition the first time a tracking step or the selection marks ask for them, and
// dropped whenever the entity changes.
#include "input/draft_asst.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/memory.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"

namespace {
// Set when a group could not be appended during a build: the build then leaves the cache empty.
bool gAppendFailed = false;
// The most points one generator gathers before it appends them as a group.
constexpr int32_t kScratchCapacity = 4096;
// Polygons with more display vertices than this keep no snap points.
constexpr int32_t kMaxPolygonVertices = 74;

// Builders that test this bit read it while building, so a change of the bit shows in the snap
// points once the cache is dropped or rebuilt.
bool PointsShown(const EntData* e) { return (e->Header.displayFlags & 1) != 0; }

// Gathers the points of one group and appends them.
class Group {
public:
    Group(SnapPointCache* cache, int16_t kind) : cache_(cache), kind_(kind) {}
    // The group reaches the cache here at the latest, so the end of a scope decides where it
    // stands among the others. That order matters: when two groups hold the same point and both
    // kinds are on, the tracking step keeps the kind of the earlier one.
    ~Group() { Flush(); }
    // A copy would append the same points again from its own destructor.
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    void Add(const Pt3D& p) {
        // Points past the capacity are dropped without a sign to the caller.
        if (static_cast<int32_t>(points_.size()) < kScratchCapacity)
            points_.push_back(p);
    }
    // Both bounds are inclusive and clamped to the points the entity has, so callers may pass
    // ranges that turn out empty. With two points, the range 1 to n - 2 is 1 to 0 and adds
    // nothing.
    void AddDefinition(EntData* e, int32_t first, int32_t last) {
        for (int32_t i = std::max(first, 0); i <= last && i < e->GetNumPts(); ++i) {
            Pt3D p;
            Add(*e->GetPts(&p, i));
        }
    }
    // Works once: after an explicit call the destructor does nothing. An empty group still writes
    // its header, with a count of 0.
    void Flush() {
        if (flushed_)
            return;
        flushed_ = true;
        // An empty vector may give a null data pointer, which SnapCacheGroup takes as a lookup
        // instead of an append. A real address keeps this an append of zero points.
        static const Pt3D none;
        int32_t n = static_cast<int32_t>(points_.size());
        DraftAsst::SnapCacheGroup(cache_, kind_, n > 0 ? points_.data() : &none, &n);
    }

private:
    // Borrowed from the entity, so it has to stay allocated until the group has been flushed.
    SnapPointCache* cache_;
    int16_t kind_;
    std::vector<Pt3D> points_;
    bool flushed_ = false;
};

// For points already in an array. Unlike Group, it writes no header when there is nothing to add.
void AddGroup(SnapPointCache* cache, int16_t kind, const Pt3D* points, int32_t n) {
    int32_t count = std::min(n, kScratchCapacity);
    if (count > 0)
        DraftAsst::SnapCacheGroup(cache, kind, points, &count);
}

void AddDefinitionGroup(SnapPointCache* cache, int16_t kind, EntData* e, int32_t first,
                        int32_t last) {
    Group g(cache, kind);
    g.AddDefinition(e, first, last);
}

// Appends the points at whole multiples of fraction times the curve's length, without the two
// ends. With fraction 0.25 and length 8 the step is 2, giving points at 2, 4 and 6. A fraction of
// zero or less turns these points off.
void AddPercentPoints(SnapPointCache* cache, EntData* entity, double fraction) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (fraction <= 0.0 || !curve)
        return;
    const double length = curve->GetLength(0.0, 1.0);
    // Written as a negated comparison so that a NaN length is turned away as well as a tiny one.
    if (!(length > 0.0001))
        return;
    Group g(cache, SNAP_PERCENT);
    const double step = fraction * length;
    for (int32_t i = 1; i < kScratchCapacity; ++i) {
        // Multiplied afresh each time, so rounding errors do not add up along the curve.
        const double at = step * i;
        // The margin scales with the length. It stops a last multiple that rounding left just
        // short of the end from being added as a second end point.
        if (!(at < length - 1e-9 * length))
            break;
        Pt3D p, tan;
        double t = 0.0;
        curve->PointAtLength(at, &p, &tan, &t);
        g.Add(p);
    }
}

// Takes the ends from the curve itself, at parameters 0 and 1, for types whose definition points
// need not lie at the ends.
void AddEnds(SnapPointCache* cache, EntData* entity) {
    auto* curve = dynamic_cast<CurveClass*>(entity);
    if (!curve)
        return;
    Pt3D ends[2];
    curve->Evaluate(0, 0.0, &ends[0], nullptr);
    curve->Evaluate(0, 1.0, &ends[1], nullptr);
    AddGroup(cache, SNAP_END, ends, 2);
}

// Read at build time, so caches that already exist keep the spacing they were built with.
double Fraction() { return PREFS_DraftAsstSettings().percentFraction; }

// Subtypes 3 and 6 get neither midpoints nor percent points, and subtype 2 gets percent points but
// no midpoints. A plain line through (0,0), (4,0) and (4,2) gets midpoints (2,0) and (4,1) and
// three ends.
void BuildLine(SnapPointCache* c, EntData* e) {
    const int32_t n = e->GetNumPts();
    const uint8_t sub = e->Header.subtype;
    if (sub != 3 && sub != 6) {
        if (sub != 2) {
            // Midpoints go in before percent points, so with a fraction of 0.5 a single segment's
            // middle, when both come out equal, is reported as a midpoint.
            Group mid(c, SNAP_MIDPOINT);
            for (int32_t i = 0; i + 1 < n; ++i) {
                Pt3D a, b;
                e->GetPts(&a, i);
                e->GetPts(&b, i + 1);
                mid.Add((a + b) * 0.5);
            }
        }
        AddPercentPoints(c, e, Fraction());
    }
    // Subtype 6 offers its first point alone as an end.
    AddDefinitionGroup(c, SNAP_END, e, 0, sub == 6 ? 0 : n - 1);
}

void BuildCircle(SnapPointCache* c, EntData* e) {
    auto* circle = dynamic_cast<CircleClass*>(e);
    if (!circle)
        return;
    Pt3D centre;
    circle->GetCenter(&centre);
    // The tracking step looks this group up by its kind to collect the centre of a circle the
    // cursor met, so a circle needs it even when centre snapping is off.
    AddGroup(c, SNAP_CENTRE, &centre, 1);
    // An angle within a millionth of a degree of 360 counts as a full circle, which has no ends to
    // offer.
    if (std::fabs(circle->GetAngle() - 360.0) > 1e-6) {
        Pt3D ends[2];
        circle->GetStartEndPoints(&ends[0], &ends[1]);
        AddGroup(c, SNAP_END, ends, 2);
    }
    Pt3D quadrants[5];
    int16_t count = 0;
    circle->GetQuadrantPoints(quadrants, &count);
    AddGroup(c, SNAP_QUADRANT, quadrants, count);
    AddPercentPoints(c, e, Fraction());
    // Which definition points count as vertices depends on the subtype. The indexes need no check
    // here, since AddDefinition skips those the entity does not have.
    switch (e->Header.subtype) {
    case 2:
    case 8:
    case 10: AddDefinitionGroup(c, SNAP_VERTEX, e, 1, 1); break;
    case 3: AddDefinitionGroup(c, SNAP_VERTEX, e, 0, 2); break;
    case 7: AddDefinitionGroup(c, SNAP_VERTEX, e, 0, 1); break;
    default: break;
    }
}

void BuildEllipse(SnapPointCache* c, EntData* e) {
    auto* ellipse = dynamic_cast<EllipseClass*>(e);
    if (!ellipse)
        return;
    const Pt3D centre = ellipse->GetCenter();
    AddGroup(c, SNAP_CENTRE, &centre, 1);
    // Ends are added when the angles span less than a full turn and the class does not report a
    // full ellipse either.
    if (std::fabs(ellipse->GetEndAngle() - ellipse->GetStartAngle()) < 360.0 &&
        !ellipse->IsFullEllipse())
        AddEnds(c, e);
    Pt3D axes[8];
    int16_t count = 0;
    ellipse->GetSnapPoints(axes, &count);
    // The clamp keeps the read inside the array whatever count comes back.
    AddGroup(c, SNAP_VERTEX, axes, std::min<int16_t>(count, 8));
    AddPercentPoints(c, e, Fraction());
    if (PointsShown(e))
        AddDefinitionGroup(c, SNAP_VERTEX, e, 0, e->GetNumPts() - 1);
}

// Works on the display vertices first, then adds the definition points for subtypes other than 5.
// No edge is assumed from the last vertex back to the first: a square that repeats its first
// vertex has five, giving four midpoints and five ends.
void BuildPolygon(SnapPointCache* c, EntData* e) {
    const int32_t nd = e->NumDPts;
    // The polygon keeps its empty cache in this case, so later tracking steps find one and do not
    // try the build again.
    if (nd < 1 || nd > kMaxPolygonVertices || !e->DPts)
        return;
    {
        Group mid(c, SNAP_MIDPOINT);
        for (int32_t i = 0; i + 1 < nd; ++i)
            mid.Add((Pt3D(&e->DPts[i]) + Pt3D(&e->DPts[i + 1])) * 0.5);
    }
    {
        Group ends(c, SNAP_END);
        for (int32_t i = 0; i < nd; ++i)
            ends.Add(Pt3D(&e->DPts[i]));
    }
    // This makes a second group of the same kind. A lookup by kind returns the first one, while
    // the tracking step walks through both.
    if (e->Header.subtype != 5)
        AddDefinitionGroup(c, SNAP_END, e, 0, e->GetNumPts() - 1);
}

void BuildBSpline(SnapPointCache* c, EntData* e) {
    const int32_t n = e->GetNumPts();
    if (n <= 3)
        return;
    const bool shown = PointsShown(e);
    switch (e->Header.subtype) {
    // The last two points stand apart from the curve's run. With n = 7 the ends are points 0 and
    // 4, the vertices 1 to 3, and points 6 and 5 are added when points are shown.
    case 1: {
        Group ends(c, SNAP_END);
        ends.AddDefinition(e, 0, 0);
        ends.AddDefinition(e, n - 3, n - 3);
        // Without this call the ends would be appended at the closing brace, behind the vertex
        // groups, and would lose their kind to a vertex at the same place.
        ends.Flush();
        AddDefinitionGroup(c, SNAP_VERTEX, e, 1, n - 4);
        if (shown) {
            Group g(c, SNAP_VERTEX);
            g.AddDefinition(e, n - 1, n - 1);
            g.AddDefinition(e, n - 2, n - 2);
        }
        break;
    }
    case 3: {
        Group ends(c, SNAP_END);
        ends.AddDefinition(e, 0, 0);
        ends.AddDefinition(e, n - 1, n - 1);
        ends.Flush();
        if (shown)
            AddDefinitionGroup(c, SNAP_VERTEX, e, 1, n - 2);
        break;
    }
    case 4:
        // The first half of the points are ends and the rest vertices. With n = 8 that is 0 to 3
        // and 4 to 7; with n = 7 it is 0 to 2 and 3 to 6.
        AddDefinitionGroup(c, SNAP_END, e, 0, n / 2 - 1);
        if (shown)
            AddDefinitionGroup(c, SNAP_VERTEX, e, n / 2, n - 1);
        break;
    // Other subtypes leave here, so they get no percent points either.
    default: return;
    }
    AddPercentPoints(c, e, Fraction());
}

// The curves of a solid's body edges carry their own snap points (ends, midpoints, centres),
// which the tracking step reads through the solid.
void BuildMembers(EntData* owner) {
    // Also called for QEN_ASURFACE entities; one that is not a SolidClass simply has no members to
    // build.
    auto* solid = dynamic_cast<SolidClass*>(owner);
    if (!solid)
        return;
    qenList& curves = solid->EdgeCurves;
    for (int32_t i = 0; i < curves.GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(curves.GetItem(i)))
            DraftAsst::BuildSnapPoints(curve);
}

// A group's members are left out of the document-wide rebuild: the group rebuilds them.
void BuildGroupMembers(EntData* group) {
    qenList members;
    GroupClass::CollectMembers(dynamic_cast<GroupClass*>(group), &members, 0, nullptr);
    for (int32_t i = 0; i < members.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(members.GetItem(i));
        // Skipping the group itself keeps its build from starting over inside itself. Members with
        // consumed 0 are reached by the document-wide rebuild, and BuildSnapPointsOf turns away
        // states other than 0 and 2, so in effect this builds the members in state 2.
        if (member && member != group && member->Header.consumed != 0)
            DraftAsst::BuildSnapPoints(member);
    }
}

void BuildText(SnapPointCache* c, EntData* e) {
    Pt3D outline[5];
    auto* text = dynamic_cast<TextClass*>(e);
    if (!text || !text->ComputeLayout(outline))
        return;
    // Four edges need five outline points: the last midpoint lies between outline[3] and
    // outline[4]. The fifth point is not offered as an end.
    Pt3D mids[4];
    for (int i = 0; i < 4; ++i)
        mids[i] = (outline[i] + outline[i + 1]) * 0.5;
    AddGroup(c, SNAP_MIDPOINT, mids, 4);
    AddGroup(c, SNAP_END, outline, 4);
}

void BuildMesh(SnapPointCache* c, EntData* e) {
    auto* mesh = dynamic_cast<MeshClass*>(e);
    if (!mesh || !mesh->Vertices || mesh->VertexCount <= 0)
        return;
    Group g(c, SNAP_VERTEX);
    // Larger meshes offer their first 4095 vertices.
    const int32_t n = std::min(mesh->VertexCount, kScratchCapacity - 1);
    for (int32_t i = 0; i < n; ++i)
        g.Add(Pt3D(mesh->Vertices[i].x, mesh->Vertices[i].y, mesh->Vertices[i].z));
}
}  // namespace

// With reset set, replaces the cache by an empty one for a builder to fill; without it, returns
// the cache and builds it first if there is none. Null comes back for a null entity, a failed
// allocation or an entity that BuildSnapPointsOf does not handle. A reset frees the old records,
// so pointers into them must not be kept.
SnapPointCache* DraftAsst::GetSnapCache(EntData* entity, int16_t reset) {
    if (!entity)
        return nullptr;
    if (reset) {
        DraftAsst_FreeSnapCache(entity->SnapCache);
        entity->SnapCache = static_cast<SnapPointCache*>(MemAlloc(sizeof(SnapPointCache)));
        if (entity->SnapCache) {
            // The memory comes raw from MemAlloc, with no constructor run. The first append relies
            // on a zero count and null records.
            entity->SnapCache->count = 0;
            entity->SnapCache->records = nullptr;
        }
        return entity->SnapCache;
    }
    // The build calls back into this method with reset set, which returns above, so the two do not
    // loop. The test is for a missing cache, not an empty one: an entity without snap points is
    // built once.
    if (!entity->SnapCache)
        BuildSnapPoints(entity);
    return entity->SnapCache;
}

// Does two jobs. With points it appends a group; with null points it finds the first group of the
// kind and reports its size through count. Both return the address of the group's first point,
// which holds until the next append, as growing may move the block.
Pt3D* DraftAsst::SnapCacheGroup(SnapPointCache* cache, int16_t kind, const Pt3D* points,
                                int32_t* count) {
    if (!cache)
        return nullptr;
    if (points) {
        const int32_t n = count ? std::max(*count, 0) : 0;
        // One record more than the points, for the header. A group of two and then a group of one
        // take five records, with headers at 0 and 3.
        const size_t records = static_cast<size_t>(cache->count) + n + 1;
        // The result goes into its own variable because a failed reallocation leaves the old block
        // allocated, and it still has to be freed.
        auto* grown =
            static_cast<Pt3D*>(MemRealloc(cache->records, records * sizeof(Pt3D)));
        if (!grown) {
            // A cache that cannot grow is dropped whole: never a partial one.
            MemFree(cache->records);
            cache->records = nullptr;
            cache->count = 0;
            // Later groups of the same build would start again from null records and could
            // succeed. The flag tells BuildSnapPoints to throw those away too.
            gAppendFailed = true;
            return nullptr;
        }
        cache->records = grown;
        Pt3D* header = grown + cache->count;
        *header = Pt3D(static_cast<double>(n), static_cast<double>(kind), 0.0);
        std::copy_n(points, n, header + 1);
        cache->count += n + 1;
        return header + 1;
    }
    // Steps from header to header, n + 1 records at a time. A wrong count in one header would make
    // the walk read points as headers.
    for (int32_t i = 0; i < cache->count;) {
        const int32_t n = static_cast<int32_t>(cache->records[i].x);
        if (static_cast<int16_t>(cache->records[i].y) == kind) {
            if (count)
                *count = n;
            return cache->records + i + 1;
        }
        i += n + 1;
    }
    return nullptr;
}

void DraftAsst::BuildSnapPoints(EntData* entity) {
    // Groups and solids build their members' caches inside their own build; a damaged file
    // may nest groups in a ring, which the depth limit cuts.
    static int32_t depth = 0;
    constexpr int32_t kMaxDepth = 32;
    if (!entity || depth >= kMaxDepth)
        return;
    // The flag is shared by nested builds, so each one saves it, starts clean and puts it back. A
    // member that runs out of memory empties its own cache, and a failure the owner already had is
    // not forgotten.
    const bool outerFailed = gAppendFailed;
    gAppendFailed = false;
    ++depth;
    BuildSnapPointsOf(entity);
    --depth;
    // The empty cache stays with the entity, so the failed build is not repeated at the next
    // tracking step.
    if (gAppendFailed && entity->SnapCache) {
        MemFree(entity->SnapCache->records);
        entity->SnapCache->records = nullptr;
        entity->SnapCache->count = 0;
    }
    gAppendFailed = outerFailed;
}

// Chooses the snap points by entity type. Each handled type resets its cache before adding
// anything, so a rebuild does not append to old groups.
void DraftAsst::BuildSnapPointsOf(EntData* entity) {
    // Entities in other states are left as they are, including any cache they already have.
    const uint8_t groupState = entity->Header.consumed;
    if (groupState != 0 && groupState != 2)
        return;
    const int32_t type = entity->IsType(0);
    const int32_t n = entity->GetNumPts();
    // Guards the cases that read definition points. Polygons, circles, ellipses and meshes take
    // their points from elsewhere and do not test it.
    const bool hasPoints = entity->HasPts() && n > 0;
    switch (type) {
    case QEN_SURFACE:
    case QEN_POINT:
    case QEN_PICTURE:
    case QEN_DRAWINGVIEW:
    case QEN_HATCH: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        // A surface of subtype 73 offers its first definition point alone.
        const bool first = type == QEN_SURFACE && entity->Header.subtype == 73;
        AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, first ? 0 : n - 1);
        return;
    }
    case QEN_SOLID: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        BuildMembers(entity);
        if (c && hasPoints && SolidClass::IsPrimitiveKind(entity->Header.subtype))
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        return;
    }
    case QEN_POLYGON: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c)
            BuildPolygon(c, entity);
        return;
    }
    case QEN_LINE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c && hasPoints)
            BuildLine(c, entity);
        return;
    }
    case QEN_CIRCLE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c)
            BuildCircle(c, entity);
        return;
    }
    case QEN_CONIC: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        // Shown definition points all count as ends; otherwise the two ends are evaluated from the
        // curve.
        if (PointsShown(entity))
            AddDefinitionGroup(c, SNAP_END, entity, 0, n - 1);
        else
            AddEnds(c, entity);
        AddPercentPoints(c, entity, Fraction());
        return;
    }
    case QEN_SPLINE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        {
            // The scope closes before the next group, so the ends come first. With n = 5 they are
            // points 0 and 4, and points 1 to 3 become vertices.
            Group ends(c, SNAP_END);
            ends.AddDefinition(entity, 0, 0);
            ends.AddDefinition(entity, n - 1, n - 1);
        }
        AddDefinitionGroup(c, SNAP_VERTEX, entity, 1, n - 2);
        AddPercentPoints(c, entity, Fraction());
        return;
    }
    case QEN_ELLIPSE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c)
            BuildEllipse(c, entity);
        return;
    }
    case QEN_ASURFACE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        BuildMembers(entity);
        if (c && hasPoints && PointsShown(entity))
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, std::min(n, kScratchCapacity - 1) - 1);
        return;
    }
    case QEN_ACURVE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c)
            return;
        const uint8_t sub = entity->Header.subtype;
        // The last two points of subtype 2 are offered when points are shown. With n = 6 and
        // points hidden the range is 0 to 3; with n = 2 it is empty.
        if (sub == 2 && hasPoints)
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, PointsShown(entity) ? n - 1 : n - 3);
        else if (sub == 20 && PointsShown(entity) && hasPoints)
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        else if (sub != 2 && sub != 20)
            AddEnds(c, entity);
        AddPercentPoints(c, entity, Fraction());
        return;
    }
    case QEN_BSPLINE: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c && hasPoints)
            BuildBSpline(c, entity);
        return;
    }
    case QEN_MESH: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c)
            BuildMesh(c, entity);
        return;
    }
    case QEN_TEXT: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c && hasPoints)
            BuildText(c, entity);
        return;
    }
    case QEN_GROUP: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        BuildGroupMembers(entity);
        if (c && hasPoints && PointsShown(entity))
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        return;
    }
    case QEN_SYMBOL: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (c && hasPoints && PointsShown(entity))
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        return;
    }
    case QEN_LIGHT: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        // Subtype 5 offers all its points and subtype 6 none. The others offer point 0 as a vertex
        // and, when points are shown, point 1 as a centre.
        if (entity->Header.subtype == 5) {
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        } else if (entity->Header.subtype != 6) {
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, 0);
            if (PointsShown(entity))
                AddDefinitionGroup(c, SNAP_CENTRE, entity, 1, 1);
        }
        return;
    }
    case QEN_DIMENSION: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        if (entity->Header.subtype == 82) {
            // A centre mark: its centre and the ends of its mark lines, from its display points
            // (made first when it has none yet).
            if (!entity->DPts || entity->NumDPts <= 12)
                if (auto* mark = dynamic_cast<DimenClass*>(entity))
                    CenterMark::ComputeMarkLines(*mark);
            // Tested again because the call above may not have produced enough points. Index 12 is
            // the highest one read below, so at least 13 are needed.
            if (entity->DPts && entity->NumDPts > 12) {
                const Pt3D centre(&entity->DPts[0]);
                AddGroup(c, SNAP_CENTRE, &centre, 1);
                Pt3D ends[4];
                for (int i = 0; i < 4; ++i)
                    ends[i] = Pt3D(&entity->DPts[9 + i]);
                AddGroup(c, SNAP_END, ends, 4);
            }
        } else {
            AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, n - 1);
        }
        return;
    }
    case QEN_DECAL: {
        SnapPointCache* c = GetSnapCache(entity, 1);
        if (!c || !hasPoints)
            return;
        AddDefinitionGroup(c, SNAP_VERTEX, entity, 0, 0);
        if (PointsShown(entity))
            AddDefinitionGroup(c, SNAP_CENTRE, entity, 1, 1);
        return;
    }
    // No cache is made for other types, so GetSnapCache returns null for them unless one was
    // already there.
    default: return;
    }
}

void DraftAsst::DropSnapPoints(EntData* entity) {
    // Members are dropped with their owner, as they are built with it; the depth limit cuts a
    // ring of groups in a damaged file.
    static int32_t depth = 0;
    constexpr int32_t kMaxDepth = 32;
    if (!entity || depth >= kMaxDepth)
        return;
    DraftAsst_FreeSnapCache(entity->SnapCache);
    // Cleared so that the next request builds the points anew instead of using freed memory.
    entity->SnapCache = nullptr;
    ++depth;
    if (auto* solid = dynamic_cast<SolidClass*>(entity)) {
        qenList& curves = solid->EdgeCurves;
        for (int32_t i = 0; i < curves.GetCount(); ++i)
            DropSnapPoints(static_cast<EntData*>(curves.GetItem(i)));
    } else if (entity->IsType(QEN_GROUP)) {
        qenList members;
        GroupClass::CollectMembers(dynamic_cast<GroupClass*>(entity), &members, 0, nullptr);
        for (int32_t i = 0; i < members.GetCount(); ++i) {
            auto* member = static_cast<EntData*>(members.GetItem(i));
            // Unlike the build, this does not look at the member's consumed state, so caches of
            // members in any state are dropped.
            if (member && member != entity)
                DropSnapPoints(member);
        }
    }
    --depth;
}

// Covers deleted and consumed entities too. Nothing is computed here; the points come back when
// they are next asked for.
void DraftAsst::DropAllSnapPoints() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        DropSnapPoints(n->GetEnt());
}

void DraftAsst::RebuildAllSnapPoints() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Consumed entities are skipped because their owner's build reaches them.
        if (e && e->Header.deleted == 0 && e->Header.consumed == 0)
            BuildSnapPoints(e);
    }
}

// Offers the entity's ends and vertices to the inference step, building the cache first when there
// is none. Midpoints, centres and the other kinds are passed over.
void DraftAsst::AddInferencePointsOf(EntData* entity) {
    SnapPointCache* cache = GetSnapCache(entity, 0);
    if (!cache)
        return;
    for (int32_t i = 0; i < cache->count;) {
        const int32_t n = static_cast<int32_t>(cache->records[i].x);
        const auto kind = static_cast<int16_t>(cache->records[i].y);
        if (kind == SNAP_END || kind == SNAP_VERTEX)
            for (int32_t k = 0; k < n && i + 1 + k < cache->count; ++k)
                AddInferencePoint(cache->records[i + 1 + k]);
        i += n + 1;
    }
}

// Drops the caches and computes nothing: each entity's points are rebuilt on the next request,
// with the settings in force then.
void DraftAsst_RebuildSnapPoints() { DraftAsst::DropAllSnapPoints(); }
