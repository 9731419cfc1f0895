// The blend and chamfer features on solids: the rebuild of each blend kind from the solid's
// blank (parent 1 of LINK_SOLID_FILLET), its per-edge records and its values, the gathering of
// a blend's edges, and the registration of the blend kinds in the regeneration table. The
// body-level work is the kernel's (kernel/ops/body_blend.h).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/kernel_types.h"

class SolidClass;

// The language text of the report for a blend variant this program cannot build.
constexpr uint32_t BLEND_TEXT_UNAVAILABLE = 5700;
// Edges continue a tangent chain when their tangents are parallel within this (radians).
constexpr double kBlendChainAngle = 1e-4;

// ---- the rebuilds of the blend kinds (each 1 stored, 0 failed and reported) --------------
// Every rebuild works on copies of the blank and stores the result only on success; a failed
// build is tried once more on a new copy of the blank that was healed first, and one report
// closes a failure. Variants without a kernel operation are reported as unavailable.
// Kinds 175, 176, 177, 211.
int16_t GEI_BlendFeature(SolidClass* solid);
// Kind 235.
int16_t GEI_EdgeBlendFeature(SolidClass* solid);
// Kind 221.
int16_t GEI_BlendEdgesById(SolidClass* solid);
// Kind 222.
int16_t GEI_RoundEdges(SolidClass* solid);
// Kind 210.
int16_t GEI_RoundEdgeChains(SolidClass* solid);
// Kind 236.
int16_t GEI_SetbackBlend(SolidClass* solid);

// One edge of a blend as its records name it.
struct BlendEdgeEntry {
    KernelRef edge;          // the edge of the body
    int32_t recordId = -1;   // the param id of the record that named it
    double value0 = 0.0;     // value 0, times the scale of the body transform
    double value1 = 0.0;     // value 1 as stored
    int32_t faceA = -1;      // the ids of the faces of the record
    int32_t faceB = -1;
    int16_t chain = 0;       // the record's chain flag
};

// The edges of a blend on the body: for each record in order, the edge with the record's id,
// else the edge the faces of ints 2 and 3 share, and with the chain flag every edge of its
// tangent chain; for kind 211 with S1 set the record names a face and each of its edges is
// taken. An edge is listed once (the first record that names it). Answers how many edges the
// list holds; records that name nothing on the body add none.
int16_t GEI_BlendEdgeList(SolidClass* solid, BodyData* body, std::vector<BlendEdgeEntry>* edges);

// ---- the blend operations on one body ----------------------------------------------------
// Each turns the solid's records and values into what the kernel builds on the body; a value
// that is not finite or not above 0, or a list without an edge, refuses the blend
// (plan.refusal holds why) before the kernel is called.
struct BlendPlan {
    KernelBlendForm form = KernelBlendForm::Round;
    std::vector<KernelBlendEdge> edges;
    KernelResult refusal;  // a failure when the blend cannot be built from these values
};
// Kinds 175 and 176 with S2 0: per edge a distance on face A and an angle (degrees), or two
// distances, the first on face A.
BlendPlan GEI_ConstChamfers(SolidClass* solid, BodyData* body);
// A radius per edge (value 0).
BlendPlan GEI_ConstRounds(SolidClass* solid, BodyData* body);
// One radius on every listed edge.
BlendPlan GEI_ConstRadiusChains(SolidClass* solid, BodyData* body, double radius);
// Per edge a start and an end radius (values 0 and 1); start and end as the edge queries give
// them.
BlendPlan GEI_TwoEndsRound(SolidClass* solid, BodyData* body);
// Dimension 0 at each listed edge's start running to dimension 1 at its end.
BlendPlan GEI_VariableRoundChains(SolidClass* solid, BodyData* body);
// The numbered records 1, 2, ...: edge id (int 0), radius (value 0) and position along the
// edge 0..1 (value 1); each edge's radius runs through its records' points.
BlendPlan GEI_CurveDrivenRound(SolidClass* solid, BodyData* body);

// Registers the blend kinds' rebuilds (kept when something else is registered already).
void BlendRegen_EnsureRegistered();
