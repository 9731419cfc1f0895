// Hole and boss tools on bodies: the drill tool of a hole at one placement (a blind cone or
// cylinder, or a core swept through the body or up to a face, with its counterbore or
// countersink), and the boss put on a body (a drafted cylinder swept down to the placement face,
// united with the body and filleted at its foot). The features on solids, which read the values
// from the hole or boss solid, walk its positions and store the result, are in
// solids/features/hole_regen.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// Hole kinds.
inline constexpr int16_t kHolePlain = 212;
inline constexpr int16_t kHoleCounterbored = 213;
inline constexpr int16_t kHoleCountersunk = 214;
// Hole types.
inline constexpr int16_t kHoleBlind = 0;
inline constexpr int16_t kHoleThroughAll = 1;
inline constexpr int16_t kHoleUpToNext = 2;
inline constexpr int16_t kHoleUpToFace = 3;

// The most face hits the depth ray of a hole records.
inline constexpr int32_t kHoleRayHits = 40;
// The radius of the depth ray.
inline constexpr double kHoleRayRadius = 1e-5;
// A placement face is square to the tool when the cosine between its normal and the tool's
// direction exceeds this.
inline constexpr double kSquarePlacementCos = 0.9999;
// A boss edge that is a circle centred this close to the boss's top centre is its top rim.
inline constexpr double kBossRimTol = 0.00001;
// An edge of a united boss whose middle lies this close to an edge of the base was there before.
inline constexpr double kBossOldEdgeTol = 1e-6;

// Where a hole or boss sits and which way it points.
struct HolePlacement {
    int32_t faceId = -1;       // the face of the base the position lies on
    double u = 0.0, v = 0.0;   // its surface parameters there
    int16_t directionMode = 0; // 0: the face normal; other: the stored direction
    Pt3D storedDirection{0.0, 0.0, 1.0};
};

// A hole's values (lengths in model units, angles in degrees).
struct HoleToolParams {
    int16_t kind = kHolePlain;
    int16_t holeType = kHoleBlind;
    HolePlacement placement;
    int32_t targetFaceId = 0;  // the face to drill up to (hole type 3)
    double radius = 0.0;
    double depth = 0.0;        // blind depth; written by the ray for the other types
    double taper = 0.0;        // the hole narrows with depth
    double counterRadius = 0.0;
    double counterValue = 0.0; // counterbore depth (213) or countersink angle (214)
    bool depthWritten = false; // set when the ray wrote the depth
};

// A boss's values (lengths in model units, angles in degrees).
struct BossToolParams {
    HolePlacement placement;
    double radius = 0.0;
    double height = 0.0;
    double fillet = 0.0;  // the round at the foot; 0 none
    double draft = 0.0;   // the boss widens towards its foot
};

// How a hole core was made, so that it can be made again longer at its placement end.
struct HoleCore {
    BodyData* tool = nullptr;   // owned by the caller
    Pt3D location;              // the placement point on the base face
    Pt3D direction;             // the tool direction (out of the base)
    double depth = 0.0;         // the depth handed back
    int16_t form = 0;           // 0 cone or cylinder, 1 cover swept straight, 2 swept to a face
    double topRadius = 0.0;     // at the location
    double bottomRadius = 0.0;  // form 0
    double length = 0.0;        // the length of the cone or of the sweep path
    double draft = 0.0;         // form 2: the draft angle (radians, negative narrows)
    int32_t targetFace = 0;     // form 2: the face of the base (1-based kernel order)
};

// What the hole tools did, for tests and benchmarks: depth rays cast and tools lengthened at
// their placement.
struct HoleToolStats {
    int32_t rayCasts = 0;
    int32_t extensions = 0;
};
HoleToolStats& GEI_HoleToolStats();

// The radius at the bottom of a tapered blind hole: r - tan(a degrees) d when that is at least
// 1e-8, else r; r when a is 0.
double GEI_TaperedBottomRadius(double radius, double depth, double taper);
// The tool direction: the face normal in mode 0, else the stored direction turned to the
// normal's side. Unit length; the zero vector when there is none.
Pt3D GEI_HoleDirection(const HolePlacement& placement, const Pt3D& normal);
// Whether the placement face is a plane square to the direction.
bool GEI_IsSquarePlacement(BodyData* base, int32_t faceId, const Pt3D& normal,
                           const Pt3D& direction);

// The depth and the face to stop at of a hole of type 1 to 3, by a ray from the location into
// the base: through all the last face met (a depth below 0.0001 becomes 10, tripled without
// taper), up to next the first face met, up to a face the face with the target id. The depth
// is the distance to the last face met. No target face: targetFace 0.
struct HoleRayDepth {
    double depth = 0.0;
    int32_t targetFace = 0;
    bool store = false;  // the hole type writes the depth back
};
HoleRayDepth GEI_HoleDepthByRay(const HoleToolParams& hole, const Pt3D& location,
                                const Pt3D& direction, BodyData* base);

// A copy of the closed planar profile swept from the location against the direction, up to the
// surface of the base's face (1-based kernel order) with the draft (radians, negative narrows):
// the sweep path is the length, or three times it without draft.
KernelResult GEI_SweepProfileToFace(const Pt3D& location, const Pt3D& direction, double length,
                                    double draft, int32_t targetFace, BodyData* base,
                                    const BodyData* profile, BodyData** out);

// The core of the hole (no counterbore or countersink) into core->tool; params->depth and
// depthWritten are set when the ray gave the depth. A failure when no core could be made.
KernelResult GEI_MakeHoleCore(BodyData* base, HoleToolParams* params, HoleCore* core);
// Makes the core again with its placement end moved out along its direction by the distance
// (the same cone or sweep, longer); core->tool is replaced on success.
KernelResult GEI_ExtendToolAtPlacement(BodyData* base, HoleCore* core, double distance);
// Unites the counterbore cylinder or countersink cone at the location into the tool.
KernelResult GEI_AddCounterTool(BodyData* tool, const HoleToolParams& params,
                                const Pt3D& direction, const Pt3D& location);

// The hole's tool at its placement on the base: the core, made longer by twice its depth at a
// placement that is not square, with the counter tool. The tool's ids are filled from the body
// the feature holds (held; fresh ids without one). *tool is a new body on success.
KernelResult GEI_BuildHoleTool(BodyData* base, HoleToolParams* params, BodyData* held,
                               BodyData** tool);

// The new edges of the united body (those whose middle lies on no edge of the body before the
// union) that the foot fillet takes: not the top rim (a circle centred at the top centre) and
// not a seam.
std::vector<KernelRef> GEI_FilterBossEdges(BodyData* united, const BodyData* before,
                                           const Pt3D& topCentre);
// Rounds the new edges at the foot of the boss with the radius; nothing for a radius not above
// 0. *body is replaced by the rounded body on success.
KernelResult GEI_FilletBossEdges(BodyData** body, double radius, const Pt3D& topCentre,
                                 const BodyData* before);
// The base with the boss at its placement: the boss swept down to the placement face (a plain
// cylinder from just inside the face when the base has no such face), its ids filled from held,
// united without them with a copy of the base and filleted at its foot: the united body keeps
// the base's ids and what is new has none. *boss (the boss alone) and *united are new bodies
// on success.
KernelResult GEI_BuildBossTool(const BodyData* base, const BossToolParams& params,
                               BodyData* held, BodyData** boss, BodyData** united);

// Fills the ids of body from held by place where it has none (fresh ids without held), then
// makes repeated ids unique: what storing a body in a feature does to its ids.
void GEI_FillIdsFrom(BodyData* held, BodyData* body);
