// Projection of curves onto faces and bodies, and imprints of tools of every kind on copies of
// entity bodies.
#include "surfaces/gei_projection.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/curve_class.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_extract.h"
#include "kernel/ops/body_imprint.h"
#include "kernel/queries/body_relations.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_imprints.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surface_kernel.h"

namespace {

// Each link kind is followed twice: from a curve up to its feature, then from that feature up to
// the feature's own parents. One number therefore serves both steps.
constexpr uint8_t kLinkProjectedCurve = 40;
constexpr uint8_t kLinkIntersectionCurve = 36;
constexpr uint8_t kLinkSectionCurve = 37;
// Largest sampled distance at which GEI_ImprintCurve still treats a curve as lying on the target.
// At a worst gap of 0.0004 the curve is imprinted as it is; at 0.002 it is projected first.
constexpr double kOnTargetGap = 0.001;

// The n-th (from 1) parent of the entity through the link kind.
EntData* ParentThrough(EntData* entity, uint8_t kind, int32_t n) {
    if (entity == nullptr)
        return nullptr;
    LinkRecord* record = nullptr;
    EntData* other = nullptr;
    // The last record found is handed back as the place to resume, so each pass moves one match
    // further. For n = 2 the first pass stops at the first match and the second pass goes on from
    // there; running out of matches gives null.
    for (int32_t i = 1; i <= n; ++i) {
        other = nullptr;
        record = LinkMgr::FindNextMatching(entity, record, 2, kind, &other);
        if (record == nullptr)
            return nullptr;
    }
    return other;
}

// Takes the imprinted body in place of *body on success; the made body is deleted otherwise.
KernelResult Take(const KernelResult& r, BodyData* made, BodyData** body) {
    // The old body is deleted only once its replacement exists, so after a failure *body is still
    // the body the caller passed in and another method can be tried on it.
    if (r.ok() && made != nullptr) {
        GEI_DeleteAcisEntity(*body);
        *body = made;
    } else {
        GEI_DeleteAcisEntity(made);
    }
    return r;
}

// On success *body points to a different body. Callers must read it again afterwards and drop
// pointers or KernelRefs into the old one.
KernelResult ImprintBody(const BodyData* tool, BodyData** body, double fuzzy) {
    BodyData* made = nullptr;
    const KernelResult r = KernelImprint(tool, *body, fuzzy, &made);
    return Take(r, made, body);
}

KernelResult ProjectWire(const BodyData* wire, BodyData** body, const Pt3D& d, double dist) {
    BodyData* made = nullptr;
    const KernelResult r = KernelProjectWire(wire, *body, d, dist, &made);
    return Take(r, made, body);
}

}  // namespace

int16_t GEI_ProjectCurveToFace(EntData* curve, EntData* target, int32_t faceId, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    if (curve == nullptr || target == nullptr || out == nullptr)
        return 0;
    BodyData* edgeWire = nullptr;
    // The curve's own edge is used when it has one. Otherwise a wire is built and its first edge
    // taken; the holder keeps that wire alive until the end, because the edge reference points
    // into it.
    KernelRef edge = GEI_GetEdge(curve);
    BodyHolder heldWire;
    if (edge.IsNull()) {
        if (!GEI_EntityToWire(curve, &edgeWire) || edgeWire == nullptr)
            return 0;
        heldWire.body = edgeWire;
        edge = KernelRef{edgeWire, KernelKind::Edge, 1};
    }
    BodyData* copy = nullptr;
    if (GEI_GetEntity(target) == nullptr ||
        !KernelCopyBody(GEI_GetEntity(target), &copy).ok() || copy == nullptr)
        return 0;
    BodyHolder heldCopy(copy);  // deleted on every path
    // A face id of -1 means the first face; another id must be found on the copy. The reference
    // for -1 is formed without looking at the body, so the face count in the next test is what
    // rejects a body without faces.
    const KernelRef face = faceId == -1 ? KernelRef{copy, KernelKind::Face, 1}
                                        : GEI_FindFace(copy, faceId, 0);
    if (face.IsNull() || KernelCount(copy, KernelKind::Face) == 0)
        return 0;
    BodyData* projected = nullptr;
    if (!KernelProjectEdgeToFaceSurface(edge, face, &projected).ok() || projected == nullptr)
        return 0;
    BodyHolder heldProjected(projected);
    EntData* made = nullptr;
    // Only the first edge of the projected body becomes a curve; further edges go away with the
    // holder. The new curve belongs to the caller.
    if (!GEI_EdgeToCurve(KernelRef{projected, KernelKind::Edge, 1}, nullptr, 6,
                         curve->Header.displayQuality, &made) ||
        made == nullptr)
        return 0;
    *out = made;
    return 1;
}

// Repeats the projection that the curve came from instead of using the curve itself. It climbs
// from the curve to its feature, takes the feature's first parent as the source, and projects the
// source's wire along the line between the feature's two points. A 0 means the curve has no such
// history or the step failed, and *body is then unchanged.
int16_t GEI_ImprintProjectedCurve(EntData* curve, BodyData** body) {
    EntData* feature = ParentThrough(curve, kLinkProjectedCurve, 1);
    if (feature == nullptr)
        return 0;
    EntData* source = ParentThrough(feature, kLinkProjectedCurve, 1);
    EntData* second = ParentThrough(feature, kLinkProjectedCurve, 2);
    // The second parent is needed only as proof that the feature is complete; the projection goes
    // onto *body.
    if (source == nullptr || second == nullptr || !feature->HasPts() ||
        !feature->IsValidPtIndex(1))
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(source, &wire) || wire == nullptr)
        return 0;
    BodyHolder held(wire);
    Pt3D p0, p1;
    feature->GetPts(&p0, 0);
    feature->GetPts(&p1, 1);
    Pt3D d = p1 - p0;
    // Written as a negated comparison so that a NaN length is refused along with a zero one,
    // before the division below.
    if (!(d.Length() > 1e-12))
        return 0;
    // Points (0,0,0) and (0,0,5) give the direction (0,0,1). The spacing of the points therefore
    // has no effect on the reach, which is kProjectFeatureDistance.
    d = d * (1.0 / d.Length());
    return ProjectWire(wire, body, d, kProjectFeatureDistance).ok() ? 1 : 0;
}

int16_t GEI_ImprintIntersectionBody(EntData* curve, EntData* target, BodyData** body) {
    EntData* feature = ParentThrough(curve, kLinkIntersectionCurve, 1);
    if (feature == nullptr)
        return 0;
    EntData* a = ParentThrough(feature, kLinkIntersectionCurve, 1);
    EntData* d = ParentThrough(feature, kLinkIntersectionCurve, 2);
    if (a == nullptr || d == nullptr)
        return 0;
    // The feature joins two bodies, and the tool is whichever of them is not the target. If the
    // target is neither, the answer is 0 and GEI_ImprintTool goes on to its next method.
    EntData* other = target == a ? d : target == d ? a : nullptr;
    if (other == nullptr || GEI_GetEntity(other) == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!KernelCopyBody(GEI_GetEntity(other), &copy).ok() || copy == nullptr)
        return 0;
    BodyHolder held(copy);
    return ImprintBody(copy, body, 0.0).ok() ? 1 : 0;
}

// Rebuilds the cutting plane of a section feature as a square sheet and imprints that, not the
// curve. The feature's first parent must be the plane and its second the sectioned entity, which
// must have a body.
int16_t GEI_ImprintSectionPlane(EntData* curve, BodyData** body) {
    EntData* feature = ParentThrough(curve, kLinkSectionCurve, 1);
    if (feature == nullptr)
        return 0;
    auto* plane = dynamic_cast<SurfClass*>(ParentThrough(feature, kLinkSectionCurve, 1));
    EntData* sectioned = ParentThrough(feature, kLinkSectionCurve, 2);
    if (plane == nullptr || sectioned == nullptr || GEI_GetEntity(sectioned) == nullptr)
        return 0;
    Pt3D centre;
    if (plane->HasPts() && plane->IsValidPtIndex(0))
        plane->GetPts(&centre, 0);
    Pt3D n = plane->PlaneNormal;
    if (!(n.Length() > 1e-12))
        return 0;
    n = n * (1.0 / n.Length());
    // A square of the plane centred on its point.
    Pt3D helper = std::fabs(n.x) < 0.9 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0);
    // Removing the part of the helper along n leaves u in the plane. The helper switches to the y
    // axis when n is close to x, since u would otherwise shrink towards zero before the division.
    // For n = (0,0,1) this gives u = (1,0,0) and v = n x u = (0,1,0).
    Pt3D u = helper - n * (helper.x * n.x + helper.y * n.y + helper.z * n.z);
    u = u * (1.0 / u.Length());
    const Pt3D v(n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x);
    const double h = 0.5 * kSectionPlaneSize;
    // The corners run round the square in order; swapping two neighbours would make the outline
    // cross itself.
    const Pt3D corners[4] = {centre - u * h - v * h, centre + u * h - v * h,
                             centre + u * h + v * h, centre - u * h + v * h};
    BodyData* face = nullptr;
    if (!KernelMakePolygonSheet(corners, 4, &face).ok() || face == nullptr)
        return 0;
    BodyHolder held(face);
    return ImprintBody(face, body, 0.0).ok() ? 1 : 0;
}

// Measures how far the curve lies from the target, then picks a method: imprint directly when it
// is on the target, else project it onto the first face and imprint that, else sweep its wire
// along the largest gap. A missing target, a tool that is no curve, or a curve near the target
// that gives no wire counts as success and leaves *body alone.
KernelResult GEI_ImprintCurve(EntData* curve, BodyData** body, EntData* target) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (target == nullptr || c == nullptr)
        return KernelResult::Success();
    double gap = 0.0;
    Pt3D gapVector;
    for (int32_t i = 0; i < 20; ++i) {
        // Dividing by 19 makes the 20 samples include both ends: i = 0 gives 0 and i = 19 gives 1.
        // Samples that cannot be evaluated or matched to the target do not count.
        Pt3D p, q;
        if (!c->Evaluate(1, i / 19.0, &p, nullptr))
            continue;
        double u = 0.0, v = 0.0;
        int32_t faceId = -1;
        if (!GEI_EntityClosestPoint(target, p, &q, &u, &v, &faceId))
            continue;
        const double g = (q - p).Length();
        // The vector is kept with its length because the last method uses it as a direction,
        // pointing from the curve towards the target.
        if (g > gap) {
            gap = g;
            gapVector = q - p;
        }
    }
    if (gap < kOnTargetGap) {
        BodyData* wire = nullptr;
        if (!GEI_EntityToWire(curve, &wire) || wire == nullptr)
            return KernelResult::Success();
        BodyHolder held(wire);
        return ImprintBody(wire, body, kCurveImprintFuzzy);
    }
    KernelResult last = KernelResult::Success();
    EntData* projected = nullptr;
    if (GEI_ProjectCurveToFace(curve, target, -1, &projected) && projected != nullptr) {
        BodyData* wire = nullptr;
        const bool made = GEI_EntityToWire(projected, &wire) && wire != nullptr;
        // The projected curve was never put in a document, so it is deleted here; from now on only
        // its wire is used.
        delete projected;
        if (made) {
            BodyHolder held(wire);
            last = ImprintBody(wire, body, kCurveImprintFuzzy);
            // A failed imprint has left *body as it was, so the next method starts from the same
            // body.
            if (last.ok())
                return last;
        }
    }
    if (gapVector.Length() > 0.0) {
        BodyData* wire = nullptr;
        if (GEI_EntityToWire(curve, &wire) && wire != nullptr) {
            BodyHolder held(wire);
            const Pt3D d = gapVector * (1.0 / gapVector.Length());
            // The wire is first moved back, away from the target, and then projected forward along
            // d, so that the projection starts behind the curve's own position.
            KernelTranslateBody(wire, d * -kCurveBackOff);
            return ProjectWire(wire, body, d, kCurveFallbackDistance);
        }
    }
    // Reached when the last method had no wire to work with. It hands on the failure of the
    // projected imprint, or success if that was never tried.
    return last;
}

KernelResult GEI_ImprintPlane(EntData* plane, BodyData** body, EntData* target) {
    double size = kImprintPlaneMinSize;
    if (target != nullptr) {
        Pt3D lo, hi;
        target->GetExtents(2, &lo, &hi);
        // The radius grows to the target's whole diagonal but never drops below the minimum. The
        // finite test keeps extents that are infinite or NaN from setting the size.
        const double diagonal = (hi - lo).Length();
        if (std::isfinite(diagonal) && diagonal >= kImprintPlaneMinSize)
            size = diagonal;
    }
    BodyData* disk = GEI_PlaneToDiskBody(plane, size);
    if (disk == nullptr)
        return KernelResult::Success();
    BodyHolder held(disk);
    return ImprintBody(disk, body, 0.0);
}

// Chooses the imprint by the tool's category. *body may be replaced by a new body on success.
// Tools that have nothing to imprint, or whose category is not handled, return success, so one of
// them in a list does not fail the run.
KernelResult GEI_ImprintTool(EntData* tool, BodyData** body, EntData* target) {
    if (tool == nullptr || body == nullptr || *body == nullptr)
        return KernelResult::Success();
    switch (tool->GetCategory()) {
    case ENT_CATEGORY_CURVE:
        // The order matters: a curve's history is tried before its shape, and the chain stops at
        // the first method that answers 1, so only one imprint is applied. A failure inside these
        // three is not reported; it only leads to the next method.
        if (GEI_ImprintProjectedCurve(tool, body) || GEI_ImprintIntersectionBody(tool, target, body) ||
            GEI_ImprintSectionPlane(tool, body))
            return KernelResult::Success();
        return GEI_ImprintCurve(tool, body, target);
    case 2:
        return GEI_ImprintPlane(tool, body, target);
    case 4:
    case 15: {
        // The tool's body is copied so that the imprint works on a body of its own, deleted on
        // return.
        BodyData* copy = nullptr;
        if (GEI_GetEntity(tool) == nullptr || !KernelCopyBody(GEI_GetEntity(tool), &copy).ok() ||
            copy == nullptr)
            return KernelResult::Success();
        BodyHolder held(copy);
        return ImprintBody(copy, body, 0.0);
    }
    default:
        return KernelResult::Success();
    }
}

int16_t GEI_ImprintAndSplitFaces(EntData* target, qenList* tools, qenList* out) {
    if (tools == nullptr || tools->GetCount() == 0 || target == nullptr ||
        GEI_GetEntity(target) == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!KernelCopyBody(GEI_GetEntity(target), &copy).ok() || copy == nullptr)
        return 0;
    BodyHolder held(copy);
    KernelResult last = KernelResult::Success();
    // The address of the holder's own field is passed, so when an imprint swaps the body the
    // holder owns the new one. With a separate pointer the holder would delete the old body a
    // second time.
    for (int32_t i = 0; i < tools->GetCount(); ++i)
        last = GEI_ImprintTool(static_cast<EntData*>(tools->GetItem(i)), &held.body, target);
    if (last.ok()) {
        std::vector<BodyData*> sheets;
        last = KernelExtractFaceSheets(held.body, sheets);
        // The sheets are handed over before the result is looked at, so each of them gets an owner
        // or is deleted even if the extraction answers with a failure.
        for (BodyData* sheet : sheets) {
            // A sheet of one face of a solid is made two-sided; a sheet's face already is.
            KernelSetDoubleSided(sheet, true);
            GEI_AssignIds(sheet, 0);
            if (out == nullptr || !out->Append(sheet))
                GEI_DeleteAcisEntity(sheet);
        }
    }
    if (!last.ok()) {
        GEI_ReportError(last, nullptr, nullptr);
        return 0;
    }
    return 1;
}

int16_t GEI_CurveOnBodyBySampling(EntData* curve, EntData* target, EntData** out) {
    if (out != nullptr)
        *out = nullptr;
    auto* c = dynamic_cast<CurveClass*>(curve);
    if (c == nullptr || target == nullptr || out == nullptr)
        return 0;
    // The closest points are collected in curve order, at steps of 1/49 with both ends included,
    // and a spline is built from them. Samples without a closest point are left out, and the shape
    // between samples is not checked against the target.
    std::vector<Pt3D> points;
    for (int32_t r = 0; r < 50; ++r) {
        Pt3D p, q;
        if (!c->Evaluate(1, r / 49.0, &p, nullptr))
            continue;
        double u = 0.0, v = 0.0;
        int32_t faceId = -1;
        if (GEI_EntityClosestPoint(target, p, &q, &u, &v, &faceId))
            points.push_back(q);
    }
    if (points.size() < 2)
        return 0;
    BSplClass* spline = nullptr;
    if (!SetBSplineFromPoints(points.data(), static_cast<int32_t>(points.size()), 1, &spline) ||
        spline == nullptr)
        return 0;
    *out = spline;
    return 1;
}

// With a direction, the curve is imprinted on a copy of the target and the new edges are returned
// as curves. Without one, a spline of sampled closest points is the answer, and the edge search is
// used only if that spline cannot be made.
int16_t GEI_ProjectEdgesOnBody(EntData* surface, EntData* curve, EntData* target, Pt3D direction,
                               qenList* out) {
    if (curve == nullptr || target == nullptr || GEI_GetEntity(target) == nullptr)
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_EntityToWire(curve, &wire) || wire == nullptr)
        return 0;
    BodyHolder heldWire(wire);
    auto* asurf = dynamic_cast<ASurfClass*>(surface);
    const int32_t faceId = asurf ? asurf->FaceId : -1;
    const double dim1 = asurf ? asurf->Dimension[0] : 0.0;
    // The parameter is cut to a whole number, so 3.9 still means mode 3. Infinity and NaN become 0
    // first, because converting them to an integer is undefined.
    const int16_t mode = std::isfinite(dim1) ? static_cast<int16_t>(dim1) : 0;
    BodyData* imprinted = nullptr;
    // A direction shorter than 1e-7 is taken as no direction at all.
    if (direction.Length() >= 1e-7) {
        imprinted = GEI_ImprintAlongDirection(target, curve, direction, faceId, mode);
    } else {
        EntData* sampled = nullptr;
        if (GEI_CurveOnBodyBySampling(curve, target, &sampled) && sampled != nullptr) {
            if (out == nullptr || !out->Append(sampled))
                delete sampled;
            return 1;
        }
        if (!KernelCopyBody(GEI_GetEntity(target), &imprinted).ok())
            imprinted = nullptr;
    }
    if (imprinted == nullptr)
        return 0;
    BodyHolder held(imprinted);
    // The chosen face of the target, for the mode that keeps only the edges inside it.
    BodyData* face = nullptr;
    BodyHolder heldFace;
    // If the face is not found, it stays null and the loop below skips every edge: the answer is
    // then 1 with nothing appended.
    if (mode == 3) {
        const KernelRef f = GEI_FindFace(GEI_GetEntity(target), faceId, 0);
        if (!f.IsNull() && KernelCopyEntity(f, &face).ok())
            heldFace.body = face;
    }
    const Matrix3D transform = KernelBodyTransform(imprinted);
    const int16_t quality = curve->Header.displayQuality;
    for (int32_t e = 1; e <= KernelCount(imprinted, KernelKind::Edge); ++e) {
        const KernelRef edge{imprinted, KernelKind::Edge, e};
        // New edges are recognised by having no id yet. Numbering the imprinted body before this
        // loop would hide them all.
        if (GEI_GetEntityId(edge) != -1)
            continue;  // edges of the body before the imprint
        if (mode == 3 &&
            (face == nullptr || !GEI_EdgeInEntity(edge, KernelRef{face, KernelKind::Face, 1}, 1)))
            continue;
        EntData* made = nullptr;
        if (GEI_EdgeToCurve(edge, &transform, 3, quality, &made) && made != nullptr)
            if (out == nullptr || !out->Append(made))
                delete made;
    }
    return 1;
}
