// The tracking step: the cursor pixel becomes the point a tool uses, snapped to the nearest
// candidate within the aperture in a fixed order: cached snap points, curves, the origin and
// the trail, the intersection of the two curves hit, alignment lines, the grid and faces. In a
// view that draws solids opaque, snap points and curve points hidden behind a face are passed
// over.
#include "input/draft_asst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "curves/circles/circle_curve_intersect.h"
#include "curves/curve_class.h"
#include "curves/curve_nearest_points.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "input/draft_asst_internal.h"
#include "model/gei_queries.h"
#include "prefs/prefs_store.h"
#include "shell/event_pump.h"
#include "solids/solid_class.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {
// Start of the best squared pixel distance of a step (smaller while a button is down).
constexpr int32_t kStartBest = 620000;
constexpr int32_t kStartBestForced = 520000;

int16_t gLastX = -1, gLastY = -1;
DraftAsstKeyState gKeyState = nullptr;
DraftAsstRayPick gRayPick = nullptr;

// The per-kind results of one step.
struct StepResults {
    int16_t code[kSnapKindCount] = {};
    Pt3D point[kSnapKindCount];
    bool Any() const {
        return std::any_of(std::begin(code), std::end(code), [](int16_t c) { return c != 0; });
    }
    void Set(int16_t kind, const Pt3D& p) {
        if (kind >= 0 && kind < kSnapKindCount) {
            code[kind] = kind;
            point[kind] = p;
        }
    }
};
StepResults gStep;

SCData& D() { return *gSCData; }
// The settings block the preferences own.
const DraftAsstSettings& S() { return PREFS_DraftAsstSettings(); }
bool Effective(int16_t kind) { return gSCData->effectiveSnap[kind] != 0; }

// Squared pixel distance of a model point from the cursor; false outside the aperture.
bool PixelDistance(int16_t x, int16_t y, const Pt3D& p, int32_t* d) {
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
    const int32_t dx = px - x, dy = py - y;
    const int32_t ap = S().aperture;
    if (std::abs(dx) >= ap || std::abs(dy) >= ap)
        return false;
    *d = dx * dx + dy * dy;
    return true;
}

// Hit bookkeeping: mode 1 the first hit (the old first moves to second), 2 the second only.
void SetHit(int16_t mode, EntData* entity, bool withTarget) {
    SCData& d = D();
    if (mode == 1) {
        if (d.hitEntity[0] && d.hitEntity[0] != entity)
            d.hitEntity[1] = d.hitEntity[0];
        d.hitEntity[0] = entity;
        if (withTarget) {
            if (d.hitTarget[0] && d.hitTarget[0] != entity)
                d.hitTarget[1] = d.hitTarget[0];
            d.hitTarget[0] = entity;
        }
    } else {
        d.hitEntity[1] = entity;
        if (withTarget)
            d.hitTarget[1] = entity;
    }
}

bool LayerVisible(EntData* e) {
    return !DocLayers() || DocLayers()->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

bool InEditedDrawingView(EntData* e) {
    const EntData* view = gDocument ? gDocument->activeDrawingView : nullptr;
    return e->Header.drawingViewId == (view ? view->GetId() : 0);
}

bool PassesEntityFilter(EntData* e) {
    const bool marked = e->Header.highlight != 0 || e->Refs != nullptr;
    switch (D().entityFilter) {
    case 1: return !marked;
    case 2: return marked;
    default: return true;
    }
}

// Whether an entity takes part in the searches of a step at the cursor.
bool IsCandidate(EntData* e, int16_t x, int16_t y) {
    const FlagData& h = e->Header;
    if (h.deleted != 0 || h.locked != 0 || h.shown == 0 || (h.consumed != 0 && h.consumed != 2))
        return false;
    if (!PassesEntityFilter(e) || !DraftAsst::PassesPlaneFilter(e) || !LayerVisible(e) ||
        !InEditedDrawingView(e))
        return false;
    return e->InScreenBox(x, y, static_cast<int16_t>(2 * S().aperture)) != 0;
}

bool IsCurveOrPolygon(EntData* e) {
    return e && (e->GetCategory() == ENT_CATEGORY_CURVE || e->IsType(QEN_POLYGON));
}

// The closest point of a curve, or of a polygon's outline, to a point.
bool ClosestPointOn(EntData* e, const Pt3D& to, Pt3D* out) {
    if (auto* curve = dynamic_cast<CurveClass*>(e)) {
        double t = 0.0;
        Pt3D tan;
        curve->ClosestPoint(0, to, out, &tan, &t);
        return true;
    }
    if (e->GetCategory() == ENT_CATEGORY_CURVE)
        return NearestPointOnEntity(e, to, out) != 0;  // a curve of display points only
    return DraftAsst_ClosestPointOnPolygon(e, to, out, nullptr);
}

// The cursor point on a curve: the perpendicular foot or tangent point from the previous
// point when one lies under the cursor, else the curve's closest point (kind 3).
int16_t RefineCurvePoint(EntData* e, const Pt3D& point, int16_t x, int16_t y) {
    SCData& d = D();
    int32_t dist = 0;
    if (d.previousValid && Effective(SNAP_TANGENT)) {
        Pt3D foot;
        if (ClosestPointOn(e, d.previousPoint, &foot) && PixelDistance(x, y, foot, &dist)) {
            d.feedback.point = foot;
            return SNAP_PERPENDICULAR;
        }
        if (auto* curve = dynamic_cast<CurveClass*>(e)) {
            Pt3D tangents[10];
            int16_t count = 0;
            curve->TangentPointsFrom(d.previousPoint, tangents, &count, 10);
            for (int16_t i = 0; i < std::min<int16_t>(count, 10); ++i)
                if (PixelDistance(x, y, tangents[i], &dist)) {
                    d.feedback.point = tangents[i];
                    return SNAP_TANGENT;
                }
        }
    }
    Pt3D closest;
    if (!ClosestPointOn(e, point, &closest))
        return 0;
    d.feedback.point = closest;
    return SNAP_ON_CURVE;
}

bool IsSolidOrSurface(EntData* e) { return e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE); }

// Whether the display mode draws solids and surfaces opaque, so that what lies behind their
// faces is not on the screen (every mode but wireframe and hidden lines shown dimmed).
bool SolidsHideWhatLiesBehind() {
    const int16_t mode = DrawOut().DisplayMode();
    return mode != 1 && mode != 8;
}

// Whether a point lies behind a face of a shown solid or surface, seen from the eye: in a view
// that draws solids opaque the user cannot see it, and a snap to it would land somewhere else
// than where the user clicked. A point on a visible face or edge is met by the line of sight
// where it lies and counts as seen.
bool HiddenBehindAFace(const Pt3D& p) {
    if (!gCurrentView || !SolidsHideWhatLiesBehind())
        return false;
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
    // Depths within a couple of pixels (and the ray pick's tolerance) count as the same.
    Pt3D a, b;
    gCurrentView->PixelToView(0, 0, &a.x, &a.y, &a.z);
    gCurrentView->PixelToView(2, 0, &b.x, &b.y, &b.z);
    const double tolerance = std::max(0.002, std::fabs(b.x - a.x));
    const bool perspective = gCurrentView->IsPerspective() &&
                             (gCurrentView->eyePt - gCurrentView->refPt).LengthSq() > 1e-18;
    const Pt3D towards = gCurrentView->ViewDirection();  // towards the viewer
    DraftAsstRayPick pick = gRayPick ? gRayPick : GEI_RayPick;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !IsSolidOrSurface(e))
            continue;
        const FlagData& h = e->Header;
        if (h.deleted != 0 || h.shown == 0 || h.consumed != 0 || !LayerVisible(e) ||
            !InEditedDrawingView(e) || !e->InScreenBox(px, py, 1))
            continue;
        if (auto* solid = dynamic_cast<SolidClass*>(e);
            solid && solid->GetKind() == SOLID_KIND_SKETCH)
            continue;  // a sketch shows only its curves
        if (!e->Extents)
            continue;  // nothing drawn yet
        const Pt3D& lo = e->Extents->modelMin;
        const Pt3D& hi = e->Extents->modelMax;
        if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z))
            continue;
        // From in front of all of the body to the point.
        const double reach = (hi - lo).Length() + (p - (lo + hi) * 0.5).Length() + 1.0;
        Pt3D start = p + towards * reach, along = -towards;
        if (perspective) {
            start = gCurrentView->eyePt;
            along = p - start;
        }
        const double distance = along.Length();
        if (!(distance > 0.0))
            continue;
        along = along * (1.0 / distance);
        const double dir[3] = {along.x, along.y, along.z};
        const double origin[3] = {start.x, start.y, start.z};
        Pt3D hit, normal;
        double u = 0.0, v = 0.0;
        int32_t id = -1;
        if (!pick(e, 1, dir, origin, 0.0, &hit, &normal, &u, &v, &id))
            continue;
        const double toPoint = perspective ? distance : reach;
        if ((hit - start).Dot(along) < toPoint - tolerance)
            return true;
    }
    return false;
}

// The best cached point of an entity within the aperture; 1 when it became the cursor point.
int16_t BestCachedPoint(int16_t x, int16_t y, EntData* e, int32_t* best) {
    SnapPointCache* cache = DraftAsst::GetSnapCache(e, 0);
    if (!cache || !cache->records)
        return 0;
    SCData& d = D();
    bool have = false;
    Pt3D candidate;
    int16_t candidateKind = 0;
    Pt3D planeOrigin, planeNormal(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetOrigin(&planeOrigin);
        gWorkPlane->GetNormal(&planeNormal);
    }
    for (int32_t i = 0; i < cache->count;) {
        const int32_t n = static_cast<int32_t>(cache->records[i].x);
        const auto kind = static_cast<int16_t>(cache->records[i].y);
        if (n < 0 || i + 1 + n > cache->count)
            break;
        if (DraftAsst::IsValidSnapKind(kind) && Effective(kind)) {
            for (int32_t k = 0; k < n; ++k) {
                const Pt3D& p = cache->records[i + 1 + k];
                if (d.inPlaneOnly && std::fabs((p - planeOrigin).Dot(planeNormal)) > 0.0001)
                    continue;
                int32_t dist = 0;
                if (!PixelDistance(x, y, p, &dist) || dist > *best + 2 || HiddenBehindAFace(p))
                    continue;
                if (!have || !DraftAsst::IsNearerToEye(candidate, p)) {
                    candidate = p;
                    candidateKind = kind;
                    have = true;
                }
                if (dist <= *best)
                    *best = dist;
            }
        }
        i += n + 1;
    }
    if (!have || !DraftAsst::IsNearerToEye(candidate, d.feedback.point))
        return 0;
    d.feedback.point = candidate;
    d.feedback.kind = candidateKind;
    DraftAsst::AddInferencePoint(candidate);
    gStep.Set(candidateKind, candidate);
    return 1;
}

// The member curves of a solid (its body edges) under the cursor that the plane filter admits.
template <typename Visit>
void ForEachMemberUnderCursor(EntData* owner, int16_t x, int16_t y, Visit visit) {
    auto* solid = dynamic_cast<SolidClass*>(owner);
    if (!solid)
        return;
    qenList& curves = solid->EdgeCurves;
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* member = static_cast<EntData*>(curves.GetItem(i));
        if (member && DraftAsst::PassesPlaneFilter(member) &&
            member->InScreenBox(x, y, static_cast<int16_t>(2 * S().aperture)))
            visit(member);
    }
}

// The best cached point of an entity, or of a solid's members when its own cache yields
// none; the entity that yielded it (null when none did).
EntData* SearchEntitySnapPoints(int16_t x, int16_t y, EntData* e, int32_t* best) {
    if (BestCachedPoint(x, y, e, best))
        return e;
    EntData* found = nullptr;
    ForEachMemberUnderCursor(e, x, y, [&](EntData* member) {
        if (BestCachedPoint(x, y, member, best))
            found = member;
    });
    return found;
}

int16_t SnapToCachedPoints(int16_t x, int16_t y, int32_t* best) {
    SCData& d = D();
    const Pt3D saved = d.feedback.point;
    d.feedback.point.x = -1000000000.0;  // far away: any candidate is nearer to the eye
    bool found = false;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !IsCandidate(e, x, y))
            continue;
        EntData* source = SearchEntitySnapPoints(x, y, e, best);
        if (!source)
            continue;
        found = true;
        if (!d.hitEntity[0])
            d.hitEntity[0] = e;
        else if (!d.hitEntity[1])
            d.hitEntity[1] = e;
        // A point of a solid's own cache names no curve; one of its edge curves does.
        if (!IsSolidOrSurface(source)) {
            if (!d.hitTarget[0])
                d.hitTarget[0] = source;
            else if (!d.hitTarget[1])
                d.hitTarget[1] = source;
        }
    }
    if (!found)
        d.feedback.point = saved;
    return found ? 1 : 0;
}

int16_t SnapToCurve(int16_t x, int16_t y, EntData* e, int32_t* best);

// A solid's edge curves stand for the solid: the solid, not the edge, is the hit entity.
int16_t SnapToMemberCurves(int16_t x, int16_t y, EntData* owner, int32_t* best) {
    int16_t result = 0;
    SCData& d = D();
    ForEachMemberUnderCursor(owner, x, y, [&](EntData* member) {
        if (const int16_t kind = SnapToCurve(x, y, member, best)) {
            result = kind;
            for (EntData*& hit : d.hitEntity)
                if (hit == member)
                    hit = owner;
        }
    });
    return result;
}

int16_t SnapToCurve(int16_t x, int16_t y, EntData* e, int32_t* best) {
    if (IsSolidOrSurface(e))
        return SnapToMemberCurves(x, y, e, best);
    if (e->GetCategory() != ENT_CATEGORY_CURVE)
        return 0;
    SCData& d = D();
    Pt3D nearest;
    if (!NearestPointOnEntity(e, d.feedback.point, &nearest))
        return 0;
    int32_t dist = 0;
    if (!PixelDistance(x, y, nearest, &dist) || HiddenBehindAFace(nearest))
        return 0;
    if (dist > *best + 2) {
        SetHit(2, e, true);
        return 0;
    }
    *best = dist;
    gStep.code[SNAP_ON_CURVE] = SNAP_ON_CURVE;
    if (!Effective(SNAP_ON_CURVE)) {
        SetHit(1, e, true);
        return SNAP_ON_CURVE;
    }
    const Pt3D savedPoint = d.feedback.point;
    const int16_t savedKind = d.feedback.kind;
    d.feedback.kind = RefineCurvePoint(e, nearest, x, y);
    if (d.feedback.kind != 0 &&
        (DraftAsst::IsNearerToEye(d.feedback.point, savedPoint) || savedKind == 0) &&
        (d.feedback.kind == SNAP_ON_CURVE || !HiddenBehindAFace(d.feedback.point))) {
        gStep.point[SNAP_ON_CURVE] = d.feedback.point;
        SetHit(1, e, true);
        return d.feedback.kind;
    }
    d.feedback.point = savedPoint;
    d.feedback.kind = savedKind;
    return 0;
}

int16_t SnapToPolygon(int16_t x, int16_t y, EntData* e) {
    if (!e->IsType(QEN_POLYGON))
        return 0;
    SCData& d = D();
    Pt3D nearest;
    if (!NearestPointOnEntity(e, d.feedback.point, &nearest))
        return 0;
    int32_t dist = 0;
    if (!PixelDistance(x, y, nearest, &dist))
        return 0;
    gStep.code[SNAP_ON_CURVE] = SNAP_ON_CURVE;
    SetHit(1, e, false);
    if (!Effective(SNAP_ON_CURVE))
        return SNAP_ON_CURVE;
    d.feedback.kind = RefineCurvePoint(e, nearest, x, y);
    gStep.point[SNAP_ON_CURVE] = d.feedback.point;
    return d.feedback.kind;
}

int16_t SnapToCurves(int16_t x, int16_t y, int32_t* best) {
    if (!Effective(SNAP_ON_CURVE) && !Effective(SNAP_INTERSECTION))
        return 0;
    int16_t result = 0;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || !IsCandidate(e, x, y))
            continue;
        int16_t kind = SnapToCurve(x, y, e, best);
        if (!kind)
            kind = SnapToPolygon(x, y, e);
        if (kind)
            result = kind;
    }
    return result;
}

// The centre of the circle the cursor met, for the centre marks.
void CollectCentre() {
    SCData& d = D();
    EntData* e = d.hitTarget[0];
    if (!e && d.hitEntity[0] && d.hitEntity[0]->GetCategory() == ENT_CATEGORY_CURVE)
        e = d.hitEntity[0];
    if (e && e->IsType(QEN_CIRCLE)) {
        Pt3D centre;
        if (Pt3D* c = DraftAsst::SnapCacheGroup(DraftAsst::GetSnapCache(e, 0), SNAP_CENTRE,
                                                 nullptr, nullptr))
            centre = *c;
        else
            return;
        DraftAsst::AddCentre(centre);
    }
}

int16_t TakeOrigin(int16_t x, int16_t y, const Pt3D& origin, int32_t* best) {
    int32_t dist = 0;
    if (!PixelDistance(x, y, origin, &dist) || dist >= *best)
        return 0;
    *best = dist;
    gStep.Set(SNAP_ORIGIN, origin);
    DraftAsst::AddInferencePoint(origin);
    D().feedback.point = origin;
    D().feedback.kind = SNAP_ORIGIN;
    return 1;
}

void SnapToOriginOrTrail(int16_t x, int16_t y, int32_t* best) {
    if (gPrefsStore && gPrefsStore->GeneralGroup()->AxisShown() && TakeOrigin(x, y, Pt3D(0, 0, 0), best))
        return;
    if (gWorkPlane && gWorkPlane->IsShown()) {
        Pt3D origin;
        gWorkPlane->GetOrigin(&origin);
        if (TakeOrigin(x, y, origin, best))
            return;
    }
    SCData& d = D();
    for (int32_t i = 0; i < d.trailCount; ++i) {
        int32_t dist = 0;
        if (PixelDistance(x, y, d.trail[i], &dist) && dist < *best) {
            *best = dist;
            gStep.Set(SNAP_TRAIL, d.trail[i]);
            d.feedback.point = d.trail[i];
            d.feedback.kind = SNAP_TRAIL;
            return;
        }
    }
}

void SnapToIntersection(int16_t x, int16_t y, int32_t* best) {
    SCData& d = D();
    EntData* a = d.hitTarget[0];
    EntData* b = d.hitTarget[1];
    if (!a || !b || a == b || !IsCurveOrPolygon(a) || !IsCurveOrPolygon(b))
        return;
    if ((a->IsType(QEN_LINE) && a->IsSubType(2)) || (b->IsType(QEN_LINE) && b->IsSubType(2)))
        return;
    Pt3D points[kCurveIntersectCapacity];
    int32_t count = 0;
    IntersectCurveCurve(a, b, 0, points, &count);
    for (int32_t i = 0; i < std::min<int32_t>(count, kCurveIntersectCapacity); ++i) {
        int32_t dist = 0;
        if (!PixelDistance(x, y, points[i], &dist))
            continue;
        if (dist < *best || d.feedback.kind == SNAP_ON_CURVE) {
            *best = dist;
            d.feedback.point = points[i];
            d.feedback.kind = SNAP_INTERSECTION;
            gStep.Set(SNAP_INTERSECTION, points[i]);
            return;
        }
    }
}

void SnapToGrid(bool found, int16_t x, int16_t y, int32_t best) {
    if (!gWorkPlane)
        return;
    SCData& d = D();
    Pt3D p;
    gCurrentView->PixelToModel(x, y, &p.x, &p.y, &p.z);
    Pt3D onPlane;
    gWorkPlane->ProjectToPlane(&p, &onPlane);
    gWorkPlane->SnapToGrid(&onPlane.x, &onPlane.y, &onPlane.z);
    int16_t px = 0, py = 0;
    gCurrentView->WorldToScreen(onPlane.x, onPlane.y, onPlane.z, &px, &py);
    const int32_t dx = px - x, dy = py - y;
    const int32_t dist = dx * dx + dy * dy;
    const int32_t ap = S().aperture;
    if (dist > ap * ap)
        return;
    // A point found on an entity keeps the cursor unless the grid point is nearer: at the same
    // distance it is the point the user aims at (in an iso view a raised vertex whose height is
    // a multiple of the grid step covers a grid point behind it exactly).
    if (found && d.feedback.kind != SNAP_INFERENCE && dist >= best)
        return;
    d.feedback.point = onPlane;
    d.feedback.kind = SNAP_GRID;
    d.lines.count = 0;
}

// The face of a solid or surface under the cursor.
int16_t PickFace(int16_t x, int16_t y, EntData* e) {
    if (!IsSolidOrSurface(e))
        return 0;
    SCData& d = D();
    const int16_t half = S().aperture / 2;
    Pt3D lo, hi;
    gCurrentView->PixelToView(static_cast<int16_t>(x - half), static_cast<int16_t>(y - half),
                              &lo.x, &lo.y, &lo.z);
    gCurrentView->PixelToView(static_cast<int16_t>(x + half), static_cast<int16_t>(y + half),
                              &hi.x, &hi.y, &hi.z);
    const double radius = std::hypot(hi.x - lo.x, hi.y - lo.y);
    Pt3D direction = gCurrentView->eyePt - gCurrentView->refPt;
    double eyeDistance = direction.Length();
    if (eyeDistance < 1e-9) {
        direction = gCurrentView->ViewDirection();
        eyeDistance = 1000.0;
    }
    direction.Normalize();
    const Pt3D start = d.feedback.point + direction * eyeDistance;
    const Pt3D along = -direction;
    const double dir[3] = {along.x, along.y, along.z};
    const double origin[3] = {start.x, start.y, start.z};
    Pt3D hit, normal;
    double u = 0.0, v = 0.0;
    int32_t id = -1;
    DraftAsstRayPick pick = gRayPick ? gRayPick : GEI_RayPick;
    if (!pick(e, 1, dir, origin, radius, &hit, &normal, &u, &v, &id))
        return 0;
    d.face.point = hit;
    d.face.second = normal;
    d.face.faceId = id;
    d.face.u = u;
    d.face.v = v;
    d.face.faceHandles[0] = reinterpret_cast<intptr_t>(e);
    d.face.faceHandles[1] = id;
    SetHit(1, e, false);
    return SNAP_FACE;
}

// The face under the cursor when it lies in front of what the step found; 1 when taken.
int16_t SnapToFaces(int16_t x, int16_t y) {
    SCData& d = D();
    bool hit = false;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n && !hit; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && IsCandidate(e, x, y) && PickFace(x, y, e))
            hit = true;
    }
    if (!hit)
        return 0;
    auto take = [&](bool withPoint) {
        d.feedback.faceHandles[0] = d.face.faceHandles[0];
        d.feedback.faceHandles[1] = d.face.faceHandles[1];
        d.feedback.second = d.face.second;
        d.feedback.faceId = d.face.faceId;
        d.feedback.u = d.face.u;
        d.feedback.v = d.face.v;
        if (withPoint)
            d.feedback.point = d.face.point;
    };
    if (d.feedback.kind == 0) {
        take(true);
        return 1;
    }
    const Pt3D towards = gCurrentView->ViewDirection();
    const double facePos = (d.face.point - d.feedback.point).Dot(towards);
    if (std::fabs(facePos) < 0.001) {
        take(false);
        return 1;
    }
    if (facePos < 0.0)
        return 0;  // the face lies behind what was found
    take(true);
    d.lines.count = 0;
    return 1;
}

void ProjectToWorkPlane() {
    SCData& d = D();
    if (!gWorkPlane || d.feedback.kind == 0 || d.feedback.kind == SNAP_GRID)
        return;
    Pt3D origin, normal;
    gWorkPlane->GetOrigin(&origin);
    gWorkPlane->GetNormal(&normal);
    if (!normal.Normalize())
        return;
    d.feedback.point = d.feedback.point - normal * (d.feedback.point - origin).Dot(normal);
}
}  // namespace

void DraftAsst_SetKeyState(DraftAsstKeyState source) { gKeyState = source; }
void DraftAsst_SetRayPick(DraftAsstRayPick pick) { gRayPick = pick; }
int16_t DraftAsst_KeyDown(int virtualKey) {
    return gKeyState ? gKeyState(virtualKey) : Win_IsKeyDown(virtualKey);
}

void DraftAsst::ForgetLastCursor() { gLastX = gLastY = -1; }

bool DraftAsst::LastCursorPixel(int16_t* x, int16_t* y) {
    Create();
    const DraftFeedback& f = D().feedback;
    if (f.rawX < 0 || f.rawY < 0)
        return false;
    if (x)
        *x = f.rawX;
    if (y)
        *y = f.rawY;
    return true;
}

bool DraftAsst::PixelPoint(int16_t x, int16_t y, Pt3D* out) {
    if (!gCurrentView || !out)
        return false;
    Pt3D model;
    gCurrentView->PixelToModel(x, y, &model.x, &model.y, &model.z);
    if (gWorkPlane) {
        Pt3D onPlane;
        gWorkPlane->ProjectToPlane(&model, &onPlane);
        model = onPlane;
    }
    *out = model;
    return true;
}

bool DraftAsst::IsNearerToEye(const Pt3D& a, const Pt3D& b) {
    if (!gCurrentView)
        return true;
    Pt3D eye = gCurrentView->eyePt;
    if (!gCurrentView->IsPerspective() || (eye - gCurrentView->refPt).LengthSq() < 1e-18)
        eye = gCurrentView->refPt + gCurrentView->ViewDirection() * 1e7;
    return (a - eye).LengthSq() <= (b - eye).LengthSq();
}

bool DraftAsst::IsWithinAperture(int16_t x, int16_t y, const Pt3D& point) {
    int32_t d = 0;
    return gSCData && gCurrentView && PixelDistance(x, y, point, &d);
}

bool DraftAsst::PassesPlaneFilter(EntData* entity) {
    if (!gSCData || !gSCData->inPlaneOnly || !entity)
        return true;
    if (IsSolidOrSurface(entity))
        return true;
    return gWorkPlane && gWorkPlane->LiesInPlane(entity) != 0;
}

void DraftAsst::Track(int16_t x, int16_t y, int16_t forced, uint8_t code) {
    Create();
    if (!gCurrentView || !DocEntities())
        return;
    SCData& d = D();
    int32_t best = kStartBest;
    if (forced)
        best = kStartBestForced;
    else if (x == gLastX && y == gLastY && code == kTrackUnlessMoved)
        return;
    x = static_cast<int16_t>(std::abs(x));
    d.feedback.kind = 0;
    PixelPoint(x, y, &d.feedback.point);
    d.feedback.rawX = x;
    d.feedback.rawY = y;
    d.hitEntity[0] = d.hitEntity[1] = nullptr;
    d.hitTarget[0] = d.hitTarget[1] = nullptr;
    if (!d.trackingAllowed || !d.assistantOn)
        return;
    UpdateAllExtents(0);
    gLastX = x;
    gLastY = y;
    d.lines.count = 0;
    gStep = StepResults();

    int16_t found = SnapToCachedPoints(x, y, &best);
    if (!found)
        found = SnapToCurves(x, y, &best);
    if (found)
        CollectCentre();
    if (Effective(SNAP_TRAIL))
        SnapToOriginOrTrail(x, y, &best);
    bool any = gStep.Any();
    if (any && Effective(SNAP_INTERSECTION) && d.feedback.kind == SNAP_ON_CURVE)
        SnapToIntersection(x, y, &best);
    if (!any && Infer(x, y, &best))
        any = true;
    if (d.userSnap[SNAP_GRID])
        SnapToGrid(any, x, y, best);
    d.feedback.onFace = 0;
    if (Effective(SNAP_FACE))
        d.feedback.onFace = SnapToFaces(x, y);
    if (d.planeProjection)
        ProjectToWorkPlane();
    gCurrentView->WorldToScreen(d.feedback.point.x, d.feedback.point.y, d.feedback.point.z,
                                &d.feedback.snapX, &d.feedback.snapY);
    ShowFeedback(0);
    ShowFeedback(1);
    if (d.feedback.onFace)
        d.feedback.kind = SNAP_FACE;
}
