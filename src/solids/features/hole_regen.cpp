// Hole and boss features: the rebuild of their kinds from the target and the positioning
// entities, and the per-position operations on working bodies.
#include "solids/features/hole_regen.h"

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "solids/features/hole_class.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

HoleFeatureOperation gSubtract = nullptr;
HoleFeatureOperation gUnite = nullptr;

HolePlacement PlacementOf(SolidClass* s) {
    HolePlacement p;
    p.faceId = FeatureFaceId(s);
    p.u = FeatureDimension(s, 6);
    p.v = FeatureDimension(s, 7);
    p.directionMode = FeatureOption(s, 1);
    p.storedDirection = s->ExtraPt[0];
    return p;
}

// Places the feature at the point of the body closest to the position: the face id and
// surface parameters go to the feature. False when no face of the body is near.
bool PlaceOn(BodyData* body, SolidClass* feature, const Pt3D& position) {
    Pt3D point;
    double u = 0.0, v = 0.0;
    int32_t faceId = -1;
    if (!GEI_ClosestPointOnFaces(body, position, &point, &u, &v, &faceId))
        return false;
    feature->RefId1 = faceId;
    SetFeatureDimension(feature, 6, u);
    SetFeatureDimension(feature, 7, v);
    return true;
}

// One report per failed rebuild, naming the feature.
void ReportPosition(SolidClass* feature, const KernelResult& r) {
    GEI_ReportError(r, feature, nullptr);
}

// The per-position loop of both features. The current base starts as a copy of the target's
// body; at each position the feature is placed on it, the tool is built and the Boolean runs
// on the base in place. The feature's body changes once, at the end.
int16_t RunPositions(EntData* target, SolidClass* feature, const std::vector<EntData*>& positions,
                     bool boss) {
    if (feature == nullptr)
        return 0;
    BodyData* targetBody = GEI_GetEntity(target);
    if (targetBody == nullptr) {
        ReportPosition(feature, KernelResult::Failure(KERR_NO_BODY));
        return 0;
    }
    BodyData* copy = nullptr;
    KernelResult r = KernelCopyBody(targetBody, &copy);
    if (!r.ok()) {
        ReportPosition(feature, r);
        return 0;
    }
    BodyHolder current(copy);
    BodyHolder tool;
    // The tools take their ids from the body the feature holds. The faces and edges the
    // positions make take theirs from it too, by place, when the feature takes the result at
    // the end: a rebuild of the same feature gives them the same ids again.
    BodyData* held = feature->Body;
    for (EntData* position : positions) {
        if (!PlaceOn(current.body, feature, HoleRegen_ReferencePoint(position))) {
            ReportPosition(feature, KernelResult::Failure(KERR_NOT_FOUND, "position"));
            return 0;
        }
        BodyData* made = nullptr;
        if (boss) {
            BodyData* united = nullptr;
            r = GEI_BuildBossTool(current.body, HoleRegen_BossParams(feature), held, &made,
                                  &united);
            if (!r.ok()) {
                ReportPosition(feature, r);
                return 0;
            }
            // The boss's builder united it with a copy of the base: that union is the
            // position's result.
            GEI_DeleteAcisEntity(tool.body);
            tool.body = made;
            GEI_DeleteAcisEntity(current.body);
            current.body = united;
            continue;
        }
        HoleToolParams params = HoleRegen_HoleParams(feature);
        r = GEI_BuildHoleTool(current.body, &params, held, &made);
        if (params.depthWritten)
            SetFeatureDimension(feature, 2, params.depth);
        if (!r.ok() || made == nullptr) {
            ReportPosition(feature, r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r);
            return 0;
        }
        GEI_DeleteAcisEntity(tool.body);
        tool.body = made;
        // The tool cuts without ids of its own: the result keeps the base's ids, and what is
        // new stays without until the feature takes the result.
        BodyData* cutter = nullptr;
        r = KernelCopyBody(made, &cutter);
        if (!r.ok()) {
            ReportPosition(feature, r);
            return 0;
        }
        BodyHolder cut(cutter);
        if (KernelCollectIds(current.body, 1, nullptr, 0) > 0)
            GEI_RemoveIdAttribs(cutter);
        r = KernelBooleanInto(1, current.body, cutter, 0.0);
        if (!r.ok()) {
            ReportPosition(feature, r);
            return 0;
        }
    }
    GEI_SetEntity(feature, current.Release(), 0);
    return 1;
}

int16_t GatherAndRun(SolidClass* solid, uint8_t linkType, HoleFeatureOperation op) {
    if (solid == nullptr)
        return 0;
    EntData* target = nullptr;
    if (!LINK_GetPLink(solid->Links, linkType, 1, &target))
        target = nullptr;
    qenList linked;
    LinkMgr::CollectLinked(&linked, solid, 2, LINK_HOLE_POSITION);
    std::vector<EntData*> positions;
    positions.reserve(static_cast<size_t>(linked.GetCount()));
    for (int32_t i = 0; i < linked.GetCount(); ++i)
        positions.push_back(static_cast<EntData*>(linked.GetItem(i)));
    if (target == nullptr)
        return 0;
    std::vector<Pt3D> points;
    points.reserve(positions.size());
    for (EntData* position : positions) {
        Pt3D point;
        double u = 0.0, v = 0.0;
        int32_t faceId = -1;
        const Pt3D ref = HoleRegen_ReferencePoint(position);
        if (!GEI_EntityClosestPoint(target, ref, &point, &u, &v, &faceId))
            point = ref;
        points.push_back(point);
        solid->RefId1 = faceId;
        SetFeatureDimension(solid, 6, u);
        SetFeatureDimension(solid, 7, v);
    }
    if (!points.empty()) {
        solid->AssignPts(points.data(), static_cast<int32_t>(points.size()));
        solid->PostRebuildFixup();
    }
    return op(target, solid, positions);
}

void RegisterRows() {
    for (int32_t kind : {212, 213, 214})
        if (SolidRegen_GetHandler(kind) == nullptr)
            SolidRegen_RegisterHandler(kind, Regen_Hole);
    if (SolidRegen_GetHandler(215) == nullptr)
        SolidRegen_RegisterHandler(215, Regen_Boss);
}


}  // namespace

Pt3D HoleRegen_ReferencePoint(EntData* entity) {
    Pt3D point;
    if (entity == nullptr)
        return point;
    if (entity->IsType(QEN_CIRCLE))
        if (auto* circle = dynamic_cast<CircleClass*>(entity)) {
            circle->GetCenter(&point);
            return point;
        }
    if (entity->HasPts() && entity->IsValidPtIndex(0))
        entity->GetPts(&point, 0);
    return point;
}

HoleToolParams HoleRegen_HoleParams(SolidClass* hole) {
    HoleToolParams p;
    if (hole == nullptr)
        return p;
    p.kind = hole->GetKind();
    p.holeType = FeatureOption(hole, 4);
    p.placement = PlacementOf(hole);
    p.targetFaceId = hole->RefId2;
    p.radius = FeatureDimension(hole, 1);
    p.depth = FeatureDimension(hole, 2);
    p.taper = FeatureDimension(hole, 3);
    p.counterRadius = FeatureDimension(hole, 4);
    p.counterValue = FeatureDimension(hole, 5);
    return p;
}

BossToolParams HoleRegen_BossParams(SolidClass* boss) {
    BossToolParams p;
    if (boss == nullptr)
        return p;
    p.placement = PlacementOf(boss);
    p.radius = FeatureDimension(boss, 1);
    p.height = FeatureDimension(boss, 2);
    p.fillet = FeatureDimension(boss, 3);
    p.draft = FeatureDimension(boss, 4);
    return p;
}

int16_t GEI_CounterboreSubtract(EntData* target, SolidClass* hole,
                                const std::vector<EntData*>& positions) {
    return RunPositions(target, hole, positions, false);
}

int16_t GEI_CounterboreUnite(EntData* target, SolidClass* boss,
                             const std::vector<EntData*>& positions) {
    return RunPositions(target, boss, positions, true);
}

int16_t Regen_Hole(SolidClass* solid) {
    return GatherAndRun(solid, LINK_SOLID_HOLE, gSubtract ? gSubtract : GEI_CounterboreSubtract);
}

int16_t Regen_Boss(SolidClass* solid) {
    return GatherAndRun(solid, LINK_SOLID_BOSS, gUnite ? gUnite : GEI_CounterboreUnite);
}

void HoleRegen_SetOperations(HoleFeatureOperation subtract, HoleFeatureOperation unite) {
    gSubtract = subtract;
    gUnite = unite;
}

void HoleRegen_EnsureRegistered() {
    RegisterRows();
}
