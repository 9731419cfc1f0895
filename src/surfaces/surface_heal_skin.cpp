// Surfaces healed into one body, and the draft surface.
#include "surfaces/surface_heal_skin.h"

#include <cmath>
#include <memory>
#include <vector>

#include "base/log.h"
#include "base/qen_list.h"
#include "curves/curve_draft.h"
#include "curves/curve_kernel.h"
#include "document/ent_data.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_skins.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "model/body_draw.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

// Bodies made for one call, deleted at its end.
struct Owned {
    // Whatever is in the list when the scope ends is deleted, so a body handed on must be taken
    // out first. An Owned must not be copied, as both copies would delete the same bodies.
    std::vector<BodyData*> bodies;
    ~Owned() {
        for (BodyData* b : bodies)
            GEI_DeleteAcisEntity(b);
    }
};

// The conversion mode of an edge made a curve: spline edges stay kernel curves, with the
// body's transform.
constexpr int16_t kEdgeCurveMode = 4;

}  // namespace

// All or nothing on the input side: the first entity without a copy ends the call before any
// healing, and the target is touched only once a healed body exists.
int16_t GEI_HealSurfaces(qenList* surfaces, ASurfClass* target) {
    if (surfaces == nullptr || target == nullptr || surfaces->GetCount() == 0)
        return 0;
    Owned copies;
    for (int32_t i = 0; i < surfaces->GetCount(); ++i) {
        BodyData* copy = nullptr;
        if (!GEI_CopyBody(static_cast<EntData*>(surfaces->GetItem(i)), &copy) || copy == nullptr)
            return 0;
        copies.bodies.push_back(copy);
    }
    HealOptions options;
    options.simplify = target->JoinMode;
    options.secondFlag = 0;
    options.stitchTolerance = target->JoinTolerance;
    options.geometryBuildTolerance = target->JoinTolerance2;
    // Converting a non-finite double to an integer is undefined, so such a setting becomes 0. A
    // fraction is cut off: 1.9 gives 1.
    options.makeTolerant =
        std::isfinite(target->JoinSetting3) ? static_cast<int16_t>(target->JoinSetting3) : 0;
    options.splitFailingBodies = 0;
    options.checkResult = 1;
    Owned healed;
    const int16_t code = GEI_HealBodies(copies.bodies, &healed.bodies, options);
    if (code == 0 || healed.bodies.empty())
        return 0;
    // Code -2 still comes with a body, so it is logged and the call carries on to store it.
    if (code == -2)
        LOGGER_Error("GEI_HealSurfaces: the healed body failed the entity check", __FILE__,
                     __LINE__);
    BodyData* body = healed.bodies.front();
    // Only the first healed body is stored. Taking it out of the list keeps the destructor from
    // deleting the target's new body; further bodies stay in the list and are deleted.
    healed.bodies.erase(healed.bodies.begin());
    const int16_t closed = GEI_IsClosedBody(body, 0);
    GEI_SetEntity(target, body, 0);
    return closed ? 2 : 1;
}

// Works in four steps: find or make the boundary curve, draft a second curve from it, turn both
// into wires, and skin a sheet between them. The target is written only after the last step
// succeeds.
int16_t GEI_SkinCheckedWires(EntData* source, EntData* boundary, int32_t edgeId,
                             double firstValue, double secondValue, double thirdValue,
                             EntData* target) {
    if (source == nullptr || target == nullptr)
        return 0;
    BodyData* copy = nullptr;
    if (!GEI_CopyBody(source, &copy) || copy == nullptr)
        return 0;
    Owned bodies;
    bodies.bodies.push_back(copy);
    // Holds the boundary only when it is made here from an edge; a boundary passed in stays the
    // caller's and is not deleted.
    std::unique_ptr<EntData> madeBoundary;
    EntData* edgeCurve = boundary;
    if (edgeCurve == nullptr) {
        // The edge is looked up in the copy, so the reference depends on that copy, which must
        // live until the curve is made.
        const KernelRef edge = GEI_FindEdge(copy, edgeId, 0);
        if (edge.IsNull())
            return 0;
        const Matrix3D transform = KernelBodyTransform(copy);
        EntData* made = nullptr;
        if (!GEI_EdgeToCurve(edge, &transform, kEdgeCurveMode, source->Header.displayQuality,
                             &made) ||
            made == nullptr)
            return 0;
        madeBoundary.reset(made);
        edgeCurve = made;
    }
    // Values outside the int16_t range or not finite become side 0; others lose their fraction.
    // 2.7 gives 2, -1.5 gives -1 and 40000 gives 0.
    const int16_t side =
        std::isfinite(thirdValue) && std::fabs(thirdValue) < 32768.0 ? static_cast<int16_t>(thirdValue) : 0;
    EntData* draft = nullptr;
    // The two values go in swapped: the length (secondValue) comes before the angle (firstValue).
    if (!DraftCurveFromCurve(source, edgeCurve, secondValue, firstValue, side, &draft) ||
        draft == nullptr)
        return 0;
    std::unique_ptr<EntData> heldDraft(draft);
    BodyData* first = nullptr;
    BodyData* second = nullptr;
    const bool wired = GEI_EntityToWire(edgeCurve, &first) && GEI_EntityToWire(draft, &second);
    // Both wires are put in the list before success is tested, so the first is still deleted when
    // the second cannot be made.
    bodies.bodies.push_back(first);
    bodies.bodies.push_back(second);
    if (!wired || first == nullptr || second == nullptr)
        return 0;
    if (!GEI_CheckEntity(second))
        return 0;
    // Only the drafted wire is tested for crossing itself; the boundary's wire goes to the
    // skinning without this test.
    KernelResult r = KernelCheckWireSelfIntersection(second);
    if (!r.ok()) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    BodyData* sheet = nullptr;
    r = KernelSkinTwoWires(first, second, &sheet);
    if (!r.ok() || sheet == nullptr) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    // The sheet was never put in the list of temporaries, so it outlives this call in the target.
    GEI_SetEntity(target, sheet, 0);
    return 1;
}
