// Path sweeps and pipes of solids over the kernel's sweeps along path wires.
#include "solids/sweep_regen.h"

#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "document/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/body_cover.h"
#include "kernel/body_path_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// The subtype of a light that carries a path of its own.
constexpr int16_t kPathLightSubtype = 5;

// The parents of the solid through the link kind in link order, a group giving its own
// members (one level) in its place.
void PathParents(SolidClass* solid, uint8_t kind, qenList* out) {
    // Link numbers start at 1, and the first number without a parent ends the walk. The list
    // receives the entities themselves, which it does not own.
    for (int32_t n = 1;; ++n) {
        EntData* parent = nullptr;
        if (!LINK_GetPLink(solid->Links, kind, n, &parent) || parent == nullptr)
            break;
        if (parent->IsType(0) == QEN_GROUP)
            GroupClass::CollectMembers(static_cast<GroupClass*>(parent), out, 0, nullptr);
        else
            out->Append(parent);
    }
}

void RegisterRows() {
    // An existing handler wins, so calling this repeatedly changes nothing.
    if (SolidRegen_GetHandler(SOLID_KIND_PIPE) == nullptr)
        SolidRegen_RegisterHandler(SOLID_KIND_PIPE, Regen_Pipe);
}

// The initialiser runs during static initialisation, which puts the row in place without a call
// from elsewhere.
const bool kSweepRowsRegistered = [] {
    RegisterRows();
    return true;
}();

}  // namespace

bool GEI_PathWireOfCurves(qenList* path, BodyData** out) {
    if (out == nullptr)
        return false;
    *out = nullptr;
    if (path == nullptr)
        return false;
    std::vector<BodyData*> wires;
    // Frees the single wires on every return, the successful one included, since the joined wire
    // in *out is a body of its own. It is declared after the vector and is therefore destroyed
    // before it, while the list still exists.
    struct Owned {
        std::vector<BodyData*>& list;
        ~Owned() {
            for (BodyData* b : list)
                GEI_DeleteAcisEntity(b);
        }
    } owned{wires};
    for (int32_t i = 0; i < path->GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(path->GetItem(i));
        if (curve == nullptr)
            continue;
        if (curve->IsType(QEN_LIGHT) && curve->IsSubType(kPathLightSubtype)) {
            MSGLOG_Write("A light's path is not taken into a pipe's path yet; it is skipped.");
            continue;
        }
        KernelRef edge;
        BodyData* wire = nullptr;
        // The single edge is tried first. The wire of the whole curve is the second choice, for
        // curves one edge cannot carry.
        if (GEI_MakeCurveEntity(curve, &edge, &wire) == 1 && wire != nullptr) {
            wires.push_back(wire);
            continue;
        }
        // A failed attempt may have left a body behind. It is deleted and the pointer cleared
        // before the second attempt uses it again.
        GEI_DeleteAcisEntity(wire);
        wire = nullptr;
        if (curve->GetCategory() == 1 && curve->GetNumPts() > 2 &&
            GEI_EntityToWire(curve, &wire) == 1 && wire != nullptr)
            wires.push_back(wire);
        else
            GEI_DeleteAcisEntity(wire);
    }
    if (wires.empty())
        return false;
    const std::vector<const BodyData*> parts(wires.begin(), wires.end());
    return KernelUniteWires(parts, out).ok() && *out != nullptr;
}

int16_t GEI_MakePipe(qenList* path, SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    BodyData* wire = nullptr;
    if (!GEI_PathWireOfCurves(path, &wire))
        return 0;
    BodyHolder heldWire(wire);
    BodyData* body = nullptr;
    bool boreMissing = false;
    // With dimension 1 at 10 and dimension 2 at 8 the pipe has a wall of 2; with dimension 2 at 0
    // it is a full rod.
    const KernelResult r = KernelMakePipe(wire, FeatureDimension(solid, 1),
                                          FeatureDimension(solid, 2), &body, &boreMissing);
    // Returning before GEI_SetEntity is what keeps the solid's previous body in place.
    if (!r.ok()) {
        GEI_ReportError(r, solid, nullptr);
        return 0;
    }
    // The sweep itself succeeded here, so the report does not stop the unbored body from being
    // stored, and the answer is still 1.
    if (boreMissing)
        GEI_ReportError(KernelResult::Failure(KERR_MAKE_SHAPE, "the pipe's bore"), solid,
                        nullptr);
    GEI_SetEntity(solid, body, 0);
    return 1;
}

int16_t Regen_Pipe(SolidClass* solid) {
    // A null solid also answers -1, the chain's sign for a kind that is not handled here.
    if (solid == nullptr || solid->GetKind() != SOLID_KIND_PIPE)
        return -1;
    qenList path;
    // A pipe without path links leaves the list empty. GEI_PathWireOfCurves then has nothing to
    // chain, and the rebuild answers 0 with the old body kept.
    PathParents(solid, LINK_SOLID_PIPE_PATH, &path);
    return GEI_MakePipe(&path, solid);
}

void SweepRegen_EnsureRegistered() {
    (void)kSweepRowsRegistered;
    // Runs the registration again at call time, which brings the row back after
    // SolidRegen_ResetHandlers has emptied the table.
    RegisterRows();
}
