// Rib and lip solids rebuilt from their base solid and profile curves.
#include "solids/features/rib_lip_regen.h"

#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_rib_lip.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "solids/solid_regen.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/surface_kernel.h"

namespace {

// Rebuilds rib and lip solids on the body of a base solid. Both rebuilds gather the base and the
// profile curves from the solid's links and give up with 0 when either is lacking. The rib turns
// its curves into temporary wires, optionally extended to the base, while the lip covers its
// curves into one sheet. The solid's option values and dimensions are then translated into kernel
// parameters, and the resulting body is stored only after the kernel call succeeds, so a failed
// rebuild leaves the earlier body in place.
EntData* ParentOf(EntData* entity, uint8_t kind, int32_t n) {
    EntData* parent = nullptr;
    if (!LINK_GetPLink(entity->Links, kind, n, &parent))
        return nullptr;
    return parent;
}

// Wire bodies made for the call, freed on every path.
struct Wires {
    std::vector<BodyData*> bodies;
    ~Wires() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
    // A copy of the pointers as they are now; take it after the wires have been extended, because
    // extension replaces and frees entries.
    std::vector<const BodyData*> View() const {
        return std::vector<const BodyData*>(bodies.begin(), bodies.end());
    }
};

// The base (parent 1) and the profile curves (parents 2..) through the link; a rib whose last
// profile is a sketch takes the sketch's loops instead.
SolidClass* Gather(SolidClass* solid, uint8_t link, bool sketchLoops, qenList* curves) {
    EntData* base = ParentOf(solid, link, 1);
    // The first missing parent ends the list, so link order is curve order: parents 1, 2 and 3
    // give the base and a list of two curves.
    for (int32_t n = 2;; ++n) {
        EntData* p = ParentOf(solid, link, n);
        if (p == nullptr)
            break;
        curves->Append(p);
    }
    if (sketchLoops && curves->GetCount() > 0) {
        auto* last = static_cast<EntData*>(curves->GetItem(curves->GetCount() - 1));
        if (last->IsType(QEN_SOLID) && last->IsSubType(SOLID_KIND_SKETCH)) {
            // The loops replace the whole list, including curves linked before the sketch.
            curves->RemoveAll(0, 0);
            SketchProfile_Collect(static_cast<SolidClass*>(last), curves);
        }
    }
    // Checked last, so the list may already hold curves when null is returned; callers must test
    // the base as well as the count.
    if (base == nullptr || !base->IsType(QEN_SOLID))
        return nullptr;
    return static_cast<SolidClass*>(base);
}

void RegisterRows() {
    if (SolidRegen_GetHandler(SOLID_KIND_RIB) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_RIB, Regen_Rib);
    if (SolidRegen_GetHandler(SOLID_KIND_LIP) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_LIP, Regen_Lip);
}


}  // namespace

bool GEI_ExtendRibProfiles(SolidClass* base, std::vector<BodyData*>& wires) {
    if (base == nullptr || base->Body == nullptr)
        return false;
    bool all = true;
    // Iterates by reference so that the new wire lands in the caller's vector, which goes on
    // owning it. A wire that cannot be extended stays as it was and the rest are still tried; an
    // empty vector answers true.
    for (BodyData*& wire : wires) {
        BodyData* extended = nullptr;
        if (GEI_CurveFaceIntersections(wire, base->Body, &extended)) {
            // The old wire is freed only once its replacement exists, so the slot never holds a
            // freed body.
            GEI_DeleteAcisEntity(wire);
            wire = extended;
        } else {
            all = false;
        }
    }
    return all;
}

bool GEI_RibFeature(SolidClass* base, SolidClass* rib, qenList* curves, const Pt3D& direction) {
    if (base == nullptr || rib == nullptr || curves == nullptr || base->Body == nullptr)
        return false;
    KernelRibParams params;
    params.style = rib->S1;
    params.flip = rib->S2 != 0;
    params.thickness = rib->Dim[0];
    // Style 2 shifts the draft by one dimension: Dim = {4, 2, 5} means thicknesses 4 and 2 with a
    // draft of 5 degrees, while style 1 with Dim = {4, 5} means thickness 4, second 0 and a draft
    // of 5.
    params.second = rib->S1 == 2 ? rib->Dim[1] : 0.0;
    params.draftDegrees = rib->S1 == 2 ? rib->Dim[2] : rib->Dim[1];
    params.direction = direction;
    // Refused before any wire is made, so there is nothing to free on this path.
    if (!KernelRibThicknessUsable(params)) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "rib thickness"), rib, nullptr);
        return false;
    }
    Wires wires;
    for (int32_t i = 0; i < curves->GetCount(); ++i) {
        BodyData* wire = nullptr;
        // A curve that yields no wire is skipped without a report; the rib goes on with the
        // others.
        if (GEI_EntityToWire(static_cast<EntData*>(curves->GetItem(i)), &wire) == 1 && wire)
            wires.bodies.push_back(wire);
    }
    // A failed extension only shows the message. The rib is still attempted with whichever wires
    // were extended and the unextended rest.
    if (rib->S3 == 1 && !GEI_ExtendRibProfiles(base, wires.bodies)) {
        IStringRef text(RIB_TEXT_NOT_EXTENDED);
        AlertBox(kMessageBoxOk, text.Text(), "Error");
    }
    BodyData* out = nullptr;
    const KernelResult r = KernelRibFeature(base->Body, wires.View(), params, &out);
    if (!r.ok()) {
        if (r.code != KERR_NOT_FOUND)  // no profile edges: not reported
            GEI_ReportError(r, rib, nullptr);
        return false;
    }
    GEI_SetEntity(rib, out, 0);
    return true;
}

bool GEI_LipFeature(SolidClass* base, SolidClass* lip, qenList* curves, Pt3D* reference) {
    if (base == nullptr || lip == nullptr || curves == nullptr || reference == nullptr ||
        base->Body == nullptr)
        return false;
    // A linked marker with a point overrides the caller's reference and is also written to the
    // lip's point 0. This happens before the kernel runs, so the moved point remains even if the
    // lip then fails.
    if (EntData* marker = ParentOf(lip, LINK_ORIGIN_MARKER, 1)) {
        if (marker->GetNumPts() > 0) {
            marker->GetPts(reference, 0);
            lip->SetPts(0, *reference);
        }
    }
    BodyData* sheet = nullptr;
    if (GEI_CoverCurves(curves, &sheet) != 1 || sheet == nullptr)
        return false;
    BodyHolder heldSheet(sheet);
    KernelLipParams params;
    params.add = lip->S1 != 0;
    params.smooth = lip->S2 != 0;
    params.faceMode = lip->S3 != 0;
    params.xAxis = lip->XAxis;
    params.reference = *reference;
    // Record order is kept, which matters because the face mode works from the first record; null
    // records are passed over.
    for (int32_t i = 0; i < lip->GetParamCount(); ++i)
        if (const SolidParam* p = lip->GetParamAt(i))
            params.ids.push_back(p->paramId);
    BodyData* out = nullptr;
    const KernelResult r = KernelLipFeature(base->Body, sheet, params, &out);
    if (!r.ok()) {
        if (r.code != KERR_NOT_FOUND)  // no path: not reported
            GEI_ReportError(r, lip, nullptr);
        return false;
    }
    GEI_SetEntity(lip, out, 0);
    return true;
}

int16_t Regen_Rib(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_RIB)
        return -1;
    qenList curves;
    SolidClass* base = Gather(solid, LINK_SOLID_RIB, true, &curves);
    if (base == nullptr || curves.GetCount() == 0)
        return 0;
    return GEI_RibFeature(base, solid, &curves, solid->XAxis) ? 1 : 0;
}

int16_t Regen_Lip(SolidClass* solid) {
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_LIP)
        return -1;
    qenList curves;
    SolidClass* base = Gather(solid, LINK_SOLID_LIP, false, &curves);
    if (base == nullptr || curves.GetCount() == 0)
        return 0;
    // Without a definition point the default-constructed value is passed on, unless a linked
    // marker replaces it in GEI_LipFeature.
    Pt3D reference;
    if (solid->GetNumPts() > 0)
        solid->GetPts(&reference, 0);
    return GEI_LipFeature(base, solid, &curves, &reference) ? 1 : 0;
}

void RibLipRegen_EnsureRegistered() {
    RegisterRows();
}
