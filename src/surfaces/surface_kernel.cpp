// The surfaces' kernel sheets: closed curves covered into one planar sheet (an outer boundary
// with holes) or capped, with their failures reported, the disk of a plane entity, and copying one
// entity's body into another. The geometry is the kernel's (kernel/ops/body_cover.h).
#include "surfaces/surface_kernel.h"

#include <vector>

#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "entities/surf_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cap.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/curves/law_fit.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// The text id of the report of a boundary that cannot be covered.
constexpr uint32_t kCoverFailedText = 5269;

}  // namespace

// Each curve becomes its own temporary wire, and the union of these is a new body that the caller
// must delete. Entities that give no wire are passed over without a message, so a caller that
// needs every one has to test them beforehand, as GEI_CapCurvesToSurface does.
BodyData* GEI_UniteCurveWires(qenList* curves, int16_t order) {
    if (curves == nullptr || curves->GetCount() < 1)
        return nullptr;
    const int32_t n = curves->GetCount();
    std::vector<const BodyData*> wires;
    std::vector<BodyData*> owned;
    for (int32_t k = 0; k < n; ++k) {
        // Order 1 rotates the list by one place: three curves are taken as 1, 2, 0. With a single
        // curve both orders are the same.
        const int32_t index = order == 1 ? (k + 1) % n : k;
        BodyData* wire = nullptr;
        if (GEI_EntityToWire(static_cast<EntData*>(curves->GetItem(index)), &wire) && wire) {
            wires.push_back(wire);
            owned.push_back(wire);
        }
    }
    BodyData* united = nullptr;
    KernelResult r = KernelResult::Failure(KERR_NO_BODY);
    if (!wires.empty())
        r = KernelUniteWires(wires, &united);
    // The temporary wires are deleted before the result is looked at, so the failing exits below
    // leave none behind.
    for (BodyData* w : owned)
        GEI_DeleteAcisEntity(w);
    // Returns silently before r is tested, so the initial KERR_NO_BODY is not reported when no
    // curve converted.
    if (wires.empty())
        return nullptr;
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return nullptr;
    }
    return united;
}

// The area of the sheet decides whether a cover counts, as the kernel can report success for a
// degenerate one. A kernel failure in either attempt ends the call at once; only a too small or
// negative area leads to the second order.
int16_t GEI_CoverCurves(qenList* curves, BodyData** out) {
    if (out == nullptr)
        return 0;
    *out = nullptr;
    BodyData* wire = GEI_UniteCurveWires(curves, 0);
    if (wire == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    KernelResult r = KernelCoverWires(wire, &sheet);
    GEI_DeleteAcisEntity(wire);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double area = KernelSheetArea(sheet);
    if (area >= kMinCoverArea) {
        *out = sheet;
        return 1;
    }
    // The rejected sheet is deleted and the pointer cleared, because the second cover writes to
    // the same variable.
    GEI_DeleteAcisEntity(sheet);
    sheet = nullptr;
    // The other order: the first curve last.
    BodyData* wire2 = GEI_UniteCurveWires(curves, 1);
    if (wire2 == nullptr)
        return 0;
    r = KernelCoverWires(wire2, &sheet);
    GEI_DeleteAcisEntity(wire2);
    if (!r.ok()) {
        GEI_ReportError(r, nullptr, nullptr);
        return 0;
    }
    const double area2 = KernelSheetArea(sheet);
    if (area2 > kMinCoverArea) {
        *out = sheet;
        return 1;
    }
    // Reached only when both orders gave a sheet without enough area. The curves are highlighted
    // to show the user which boundary is meant.
    for (int32_t i = 0; i < curves->GetCount(); ++i)
        if (auto* curve = static_cast<EntData*>(curves->GetItem(i)))
            curve->SetHighlighted(1);
    const char* text = gIString != nullptr ? gIString->GetString(kCoverFailedText) : "";
    GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "degenerate cover"), nullptr, text);
    // The string is released only after the report has used its text; releasing it earlier could
    // leave the report with a stale pointer.
    if (gIString != nullptr)
        gIString->ReleaseString(kCoverFailedText);
    // A negative area is reported a second time, as a failure of the property calculation, on top
    // of the degenerate cover.
    if (area2 < 0.0)
        GEI_ReportError(KernelResult::Failure(KERR_PROPERTIES), nullptr, nullptr);
    GEI_DeleteAcisEntity(sheet);
    return 0;
}

int16_t GEI_CoverCurvesToSurface(qenList* curves, ASurfClass* surface) {
    if (surface == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    if (!GEI_CoverCurves(curves, &sheet))
        return 0;
    // The sheet passes to the surface here, so it is not deleted in this function.
    GEI_SetEntity(surface, sheet, 0);
    return 1;
}

// The parents are converted twice: once singly as a test, then together by GEI_UniteCurveWires,
// which would silently drop one without a wire.
int16_t GEI_CapCurvesToSurface(qenList* curves, ASurfClass* surface, const double magnitudes[2]) {
    if (surface == nullptr || curves == nullptr || curves->GetCount() < 1)
        return 0;
    // Every parent is part of the boundary (curves, profiles, the edges of bodies): one that gives
    // no wire leaves it open.
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(curves->GetItem(i));
        BodyData* wire = nullptr;
        if (entity == nullptr || !GEI_EntityToWire(entity, &wire) || wire == nullptr) {
            GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT,
                                                  "a part of the cap's boundary has no edges"),
                            surface, nullptr);
            return 0;
        }
        // The wire only proved that the parent has edges; the union below makes its own.
        GEI_DeleteAcisEntity(wire);
    }
    BodyData* wires = GEI_UniteCurveWires(curves, 0);
    if (wires == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    const KernelResult r = KernelCapLoops(wires, magnitudes, &sheet);
    GEI_DeleteAcisEntity(wires);
    if (!r.ok()) {
        GEI_ReportError(r, surface, nullptr);
        return 0;
    }
    GEI_SetEntity(surface, sheet, 0);
    return 1;
}

// The disk is centred on the entity's first point and faces along its PlaneNormal. Without a valid
// first point the centre keeps the default value of Pt3D. A kernel failure gives null without a
// message.
BodyData* GEI_PlaneToDiskBody(EntData* plane, double radius) {
    auto* surf = dynamic_cast<SurfClass*>(plane);
    if (surf == nullptr || !plane->IsType(QEN_SURFACE) || !plane->IsSubType(kSurfPlaneSubtype))
        return nullptr;
    Pt3D origin;
    if (plane->HasPts() && plane->IsValidPtIndex(0))
        plane->GetPts(&origin, 0);
    BodyData* disk = nullptr;
    if (!KernelMakePlanarDisk(origin, surf->PlaneNormal, radius, &disk).ok())
        return nullptr;
    return disk;
}

int16_t GEI_CopyBodyInto(EntData* source, EntData* target) {
    if (target == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(source, &copy))
        return 0;
    GEI_SetEntity(target, copy, 0);
    return 1;
}

// Unlike GEI_CoverCurves, this collects single edges instead of uniting the wires first. Entities
// that give no wire are skipped, and the cover is tried with whatever edges remain.
int32_t GEI_CoverPlanarCurves(qenList* curves, EntData* target) {
    std::vector<BodyData*> wires;
    std::vector<KernelRef> edges;
    const int32_t n = curves ? curves->GetCount() : 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* entity = static_cast<EntData*>(curves->GetItem(i));
        if (entity == nullptr)
            continue;
        BodyData* wire = nullptr;
        const bool made = entity->GetCategory() == ENT_CATEGORY_CURVE
                              ? GEI_MakeCurveEntity(entity, nullptr, &wire) != 0
                              : GEI_EntityToWire(entity, &wire) != 0;
        if (!made || wire == nullptr)
            continue;
        wires.push_back(wire);
        // Kernel indices start at 1. Each reference points into its wire body, so the wires must
        // stay alive until GEI_CoverPlanarEdges has returned.
        for (int32_t e = 1; e <= KernelCount(wire, KernelKind::Edge); ++e)
            edges.push_back(KernelRef{wire, KernelKind::Edge, e});
    }
    BodyData* sheet = nullptr;
    const bool covered = GEI_CoverPlanarEdges(edges, &sheet);
    for (BodyData* w : wires)
        GEI_DeleteAcisEntity(w);
    if (!covered) {
        GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "the curves do not bound a plane"),
                        target, nullptr);
        return 0;
    }
    Pt3D p, d;
    // The point and direction are not used; the call only tests that the first face has a surface.
    // It comes before the target is written, so the previous body survives a refusal.
    if (KernelFaceGeometry(KernelFaceAt(sheet, 1), &p, &d) == KFACE_NONE) {
        GEI_DeleteAcisEntity(sheet);
        GEI_ReportError(KernelResult::Failure(KERR_NO_FACES), target, nullptr);
        return 0;
    }
    GEI_SetEntity(target, sheet, 0);
    if (GEI_GetEntity(target) != sheet) {  // the target has no body slot
        GEI_DeleteAcisEntity(sheet);
        return 0;
    }
    // Counts the edges of the stored sheet, which need not equal the number of edges collected
    // from the curves.
    return KernelCount(sheet, KernelKind::Edge);
}

// Both bodies are only looked at where they are stored: no copy is made and nothing is deleted.
// With a null code the answer just tells whether both entities hold a body.
bool GEI_EdgeFacesRelation(EntData* outline, EntData* region, int16_t* code) {
    BodyData* a = GEI_GetEntity(outline);
    BodyData* b = GEI_GetEntity(region);
    if (a == nullptr || b == nullptr)
        return false;
    if (code)
        *code = KernelEdgeFacesRelation(a, b);
    return true;
}

BodyData* GEI_BodyForBoolean(EntData* entity) {
    if (entity == nullptr)
        return nullptr;
    if (entity->IsType(QEN_POLYGON)) {
        BodyData* wire = nullptr;
        return GEI_EntityToWire(entity, &wire) ? wire : nullptr;
    }
    if (!entity->IsType(QEN_ASURFACE))
        return nullptr;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(entity, &copy))
        return nullptr;
    // Double-sidedness is kept for the whole body: a body with a curved face goes single-sided.
    if (KernelIsDoubleSided(copy))
        for (int32_t f = 1; f <= KernelCount(copy, KernelKind::Face); ++f)
            if (KernelFaceGeometry(KernelFaceAt(copy, f), nullptr, nullptr) != KFACE_PLANE) {
                KernelSetDoubleSided(copy, false);
                break;
            }
    return copy;
}

// The operation works on copies, so a and b keep their bodies. The result is built in the first
// copy, which makes the order of a and b matter for a subtraction.
int16_t GEI_BooleanEntities(EntData* a, EntData* b, int16_t operation, EntData* target) {
    if (a == nullptr || b == nullptr)
        return 0;
    // One solid is enough to switch both operands to plain copies; GEI_BodyForBoolean is then used
    // for neither.
    const bool solids = a->IsType(QEN_SOLID) || b->IsType(QEN_SOLID);
    BodyHolder blank, tool;
    if (solids) {
        // The return values are not needed: a copy that fails to appear is caught by the null test
        // below.
        GEI_CopyBody(a, &blank.body);
        GEI_CopyBody(b, &tool.body);
    } else {
        blank.body = GEI_BodyForBoolean(a);
        tool.body = GEI_BodyForBoolean(b);
    }
    if (blank.body == nullptr || tool.body == nullptr)
        return 0;
    KernelResult r = KernelBooleanInto(operation, blank.body, tool.body, 0.0);
    // Only united sheets are merged. The merge overwrites r, so its failure is reported and ends
    // the call like a failed Boolean.
    if (r.ok() && !solids && operation == static_cast<int16_t>(KernelBooleanOp::Unite))
        r = KernelMergeSameDomain(blank.body);
    if (!r.ok()) {
        GEI_ReportError(r, target != nullptr ? target : a, nullptr);
        return 0;
    }
    // The target is tested only after the operation, so a kernel failure is reported even without
    // one. An intersection that leaves no face ends here without a message.
    if (target == nullptr || KernelCount(blank.body, KernelKind::Face) < 1)
        return 0;
    // Release takes the body out of its holder, so that the end of the scope does not delete what
    // the target now stores.
    BodyData* result = blank.Release();
    GEI_SetEntity(target, result, 0);
    // Reading the body back shows whether the target took it. If not, nothing else owns it and it
    // is deleted here.
    if (GEI_GetEntity(target) != result) {
        GEI_DeleteAcisEntity(result);
        return 0;
    }
    return 1;
}

// The sheet is made first and then wrapped in a new entity. *out is cleared at the start, so a
// caller passing a valid pointer finds null there after a failure.
int16_t GEI_LawSurface(const char* expression, double u0, double u1, double v0, double v1,
                       EntData** out) {
    if (out)
        *out = nullptr;
    if (expression == nullptr || out == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    if (!KernelLawSheet(expression, u0, u1, v0, v1, &sheet).ok())
        return 0;
    ASurfClass* surface = nullptr;
    // When wrapping fails, the sheet still belongs to this function and is deleted; after success
    // it is left to the new surface.
    if (!GEI_BodyToSurface(sheet, &surface)) {
        GEI_DeleteAcisEntity(sheet);
        return 0;
    }
    *out = surface;
    return 1;
}
