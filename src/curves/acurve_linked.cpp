// Curves that follow body edges and space curves: making them, the tracking step that puts a
// fresh child curve in the old one's place, and finding a lost edge id again.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "base/qen_list.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_slices.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/history_result_solid.h"
#include "model/kernel_report.h"

namespace {

// Follows body edges and space curves through the link records between a parent, a curve and its
// child curve. Two makers set up a subtype 1 curve that remembers a body edge by PId. The tracking
// step later rebuilds the child from the parent links, by edge id for subtype 1 and by sectioning
// two swept sources otherwise, and swaps it in for the old one. Relocation repairs PId when the
// parent no longer has that id, so it belongs before a tracking step that depends on the id.
bool IsBodyEntity(EntData* e) {
    return e != nullptr && (e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE));
}

// The n-th child (1 the first) of the entity through a link of the kind; null when none.
EntData* NthChild(EntData* entity, uint8_t kind, int32_t n) {
    int32_t seen = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_CHILD || r->kind != kind)
            continue;
        if (++seen == n)
            return r->other;
    }
    return nullptr;
}

// The space curve of the two sources for the tracking step: each direction scaled to twice the
// diagonal of the sources' joint box, swept from a copy of its source moved back by half of
// that, so that the two sheets cover wherever the curves' views overlap.
EntData* SpaceCurveOf(ACurveClass* curve, EntData* first, EntData* second) {
    // The box starts inside out so that the first real extent replaces both corners and the second
    // source can only widen it.
    Pt3D lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    if (!GEI_EnsureEntity(first) && !GEI_GetEntity(first))
        return nullptr;
    if (!GEI_EnsureEntity(second) && !GEI_GetEntity(second))
        return nullptr;
    GEI_GetBoundingBox(first, 0, &lo, &hi);
    GEI_GetBoundingBox(second, 0, &lo, &hi);
    const double diagonal = (hi - lo).Length();
    // The negated test also turns away NaN, and isfinite turns away a length that overflowed, as
    // squaring the -2e300 sides of an unfilled box would.
    if (!(diagonal > 1e-9) || !std::isfinite(diagonal))
        return nullptr;
    const Pt3D d1(curve->R1, curve->R2, curve->R3);
    const Pt3D d2(curve->R4, curve->R5, curve->R6);
    if (!(d1.Length() > 1e-12) || !(d2.Length() > 1e-12))
        return nullptr;
    const Pt3D v1 = Pt3DScaleToLength(d1, 2.0 * diagonal);
    const Pt3D v2 = Pt3DScaleToLength(d2, 2.0 * diagonal);
    Matrix3D back1, back2;
    // With a diagonal of 10 the sweep is 20 long and starts 10 behind the source, so the sheet
    // reaches 10 to either side of it.
    back1.Translate(-v1.x / 2.0, -v1.y / 2.0, -v1.z / 2.0);
    back2.Translate(-v2.x / 2.0, -v2.y / 2.0, -v2.z / 2.0);
    EntData* moved1 = first->CloneTransformed(&back1);
    EntData* moved2 = second->CloneTransformed(&back2);
    EntData* made = nullptr;
    if (moved1 && moved2)
        GEI_SectionCurves(moved1, moved2, v1, v2, 0.01, &made);
    // The shifted copies belong to this function and go whether or not a curve came out; deleting
    // a null one does nothing.
    delete moved1;
    delete moved2;
    return made;
}

} // namespace

// Turns both entities into wire bodies, lets the kernel section the sheets swept along the two
// vectors, and converts the result to a curve. A return of 1 means that *out holds a curve.
int16_t GEI_SectionCurves(EntData* first, EntData* second, const Pt3D& firstVector,
                          const Pt3D& secondVector, double tolerance, EntData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    if (!GEI_EntityToWire(first, &a) || !GEI_EntityToWire(second, &b)) {
        // The first wire may already exist when the second conversion fails, so this path releases
        // both.
        GEI_DeleteAcisEntity(a);
        GEI_DeleteAcisEntity(b);
        return 0;
    }
    BodyData* section = nullptr;
    const KernelResult r = KernelSectionCurves(a, b, firstVector, secondVector, tolerance, &section);
    // The wires are released before the result is tested, so success and failure share the same
    // cleanup.
    GEI_DeleteAcisEntity(a);
    GEI_DeleteAcisEntity(b);
    if (!r.ok())
        return 0;  // sheets that do not meet give no curve, without a message
    // Edge 1 alone becomes the curve; a section with further edges loses them here.
    const int16_t made = GEI_EdgeToCurve(KernelRef{section, KernelKind::Edge, 1}, nullptr, 3,
                                         first ? first->Header.displayQuality : 2, out);
    GEI_DeleteAcisEntity(section);
    return made && *out ? 1 : 0;
}

ACurveClass* MakeLinkedACurve(EntData* body, int32_t edgeId) {
    if (!IsBodyEntity(body))
        return nullptr;
    // A solid is tracked through its history result and a surface directly. The curve is not put
    // into the document list here, so that is left to the caller.
    EntData* parent = body->IsType(QEN_SOLID) ? GetHistoryResultSolid(body, 1) : body;
    if (parent == nullptr)
        return nullptr;
    auto* curve = new (std::nothrow) ACurveClass();
    if (curve == nullptr)
        return nullptr;
    curve->SetSubType(1);
    curve->Header.systemMade = 1;
    LinkMgr::AddLink(parent, curve, LINK_EDGE_SURF, 0, 1);
    curve->PId = edgeId;
    curve->Changed();
    return curve;
}

// Builds the chain body, hidden tracker, visible curve. The tracker holds the edge id, and the
// returned curve is the child that ACurve_TrackingStep later replaces.
EntData* MakeCurveFromBodyEdge(EntData* body, ACurveClass** tracking, int32_t edgeId) {
    if (tracking)
        *tracking = nullptr;
    if (!IsBodyEntity(body) || DocEntities() == nullptr)
        return nullptr;
    EntData* curve = nullptr;
    // The curve is made before the document is touched, so an edge id that gives nothing leaves no
    // tracker behind.
    if (!GEI_EdgeByIdToCurve(body, edgeId, &curve) || curve == nullptr)
        return nullptr;
    auto* tracker = new (std::nothrow) ACurveClass();
    if (tracker == nullptr) {
        delete curve;  // nothing would own it
        return nullptr;
    }
    tracker->SetSubType(1);
    tracker->Header.systemMade = 1;
    tracker->Header.shown = 0;
    tracker->PId = edgeId;
    tracker->S4 = 1;
    DocEntities()->Add(tracker);
    DocEntities()->Add(curve);
    // Both links use the kind that the tracking step looks for: the body is the tracker's first
    // parent and the curve its first child.
    LinkMgr::AddLink(body, tracker, LINK_EDGE_SURF, 0, 1);
    LinkMgr::AddLink(tracker, curve, LINK_EDGE_SURF, 0, 1);
    if (tracking)
        *tracking = tracker;
    return curve;
}

// Returns 1 once a new child is in place. Each return of 0 comes before the links change, so the
// old child stays as it was.
int16_t ACurve_TrackingStep(ACurveClass* curve) {
    if (curve == nullptr)
        return 0;
    // Subtype 1 needs one parent and PId; any other subtype needs two parents and the directions
    // stored in R1 to R6.
    const bool edge = curve->Header.subtype == 1;
    const uint8_t kind = edge ? LINK_EDGE_SURF : LINK_SPACE_SPLINE;
    EntData* first = nullptr;
    EntData* second = nullptr;
    if (!LINK_GetPLink(curve->Links, kind, 1, &first) || first == nullptr)
        return 0;
    if (!edge && (!LINK_GetPLink(curve->Links, kind, 2, &second) || second == nullptr))
        return 0;
    EntData* oldChild = NthChild(curve, kind, 1);
    if (oldChild == nullptr)
        return 0;
    EntData* made = nullptr;
    if (edge) {
        if (!GEI_EdgeByIdToCurve(first, curve->PId, &made))
            made = nullptr;
    } else {
        made = SpaceCurveOf(curve, first, second);
    }
    if (made == nullptr)
        return 0;
    if (DocEntities())
        DocEntities()->Add(made);
    // The links move to the new curve first, so the change sent out below starts from the entity
    // that now holds them. The old child is only flagged as deleted, not freed.
    LinkMgr::ReplaceLinkedEntity(oldChild, made);
    if (edge)
        EntData::CopyAttributes(oldChild, made);
    oldChild->Header.deleted = 1;
    oldChild->SetDirty(0);
    made->SetDirty(0);
    LinkMgr::PropagateChange(0, made);
    curve->SetDirty(0);
    if (made->IsDisplayable())
        made->Draw(5);
    return 1;
}

void ACurveClass::RelocateEdgeId() {
    if (Header.subtype != 1)
        return;
    EntData* parent = nullptr;
    if (!LINK_GetPLink(Links, LINK_EDGE_SURF, 1, &parent) || parent == nullptr)
        return;
    qenList ids(static_cast<int32_t>(sizeof(int32_t)), 16);
    GEI_GetEntityIds(parent, 2, &ids);
    // An id still present among the parent's edges ends the search, so a valid PId is never
    // rematched by shape.
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        if (const void* item = ids.GetItem(i))
            if (*static_cast<const int32_t*>(item) == PId)
                return;
    // The id is gone: the edge that looks like the curve's own edge takes its place.
    BodyData* own = KernelCurve;
    if (own == nullptr || KernelCount(own, KernelKind::Edge) < 1)
        return;
    int16_t type = 0;
    Pt3D start, end, startTan, endTan;
    double length = 0.0;
    if (!GEI_GetEdgeInfo(this, -1, &type, &start, &end, &startTan, &endTan, &length, nullptr))
        return;
    // The comparison uses the curve's last known shape: type, ends, end tangents and length. A
    // result of 0 means no match, and PId then keeps its old value.
    const int32_t match = GEI_MatchEdge(parent, type, start, end, startTan, endTan, length);
    if (match != 0)
        PId = match;
}
