// Hole and boss features on solids: the rebuild of kinds 212-214 (holes) and 215 (bosses)
// from the target solid and the positioning entities linked to the feature, and the operations
// that drill every hole or put every boss on the target, one position after the other. The
// body-level tools are the kernel's (kernel/ops/body_holes.h).
//
// Fields of the feature (dimension numbers from 1 as model/feature_fields.h counts them):
//   hole: dimension 1 radius, 2 depth (written back by through-all and up-to holes), 3 taper
//         angle, 4 counterbore or countersink radius, 5 counterbore depth or countersink angle;
//         option 4 (S4) the hole type; reference id 2 the face to drill up to (type 3).
//   boss: dimension 1 radius, 2 height, 3 foot fillet radius, 4 draft angle.
//   both: option 1 (S1) the direction mode (0 the face normal, else extra point 0 turned to
//         the normal's side); reference id 1 and dimensions 6 and 7 the face and surface
//         parameters of the position last placed (written by the rebuild).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/ops/body_holes.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;

// The point an entity positions a hole or boss by: a point entity's point, a circle's centre,
// point 0 of any other entity with points, else the origin.
Pt3D HoleRegen_ReferencePoint(EntData* entity);

// The hole's or boss's values as the kernel tools take them.
HoleToolParams HoleRegen_HoleParams(SolidClass* hole);
BossToolParams HoleRegen_BossParams(SolidClass* boss);

// Drills the hole at every position, in list order, each on the body holding the earlier ones;
// the feature's body is replaced once, at the end, and only on success. 1 when every position
// was drilled; 0 at the first failure (reported once, naming the hole), the feature keeping
// the body it had. Without positions the feature takes a copy of the target's body.
int16_t GEI_CounterboreSubtract(EntData* target, SolidClass* hole,
                                const std::vector<EntData*>& positions);
// The same for bosses, united with the target.
int16_t GEI_CounterboreUnite(EntData* target, SolidClass* boss,
                             const std::vector<EntData*>& positions);

// The rebuilds of kinds 212-214 and 215: the target is parent 1 of LINK_SOLID_HOLE
// (LINK_SOLID_BOSS); the positioning entities are the parents through LINK_HOLE_POSITION, in
// link order. The definition points become the closest points of the target to the positions
// (kept when there is none); reference id 1 and dimensions 6 and 7 those of the last. 0 without
// a target, before any kernel call.
int16_t Regen_Hole(SolidClass* solid);
int16_t Regen_Boss(SolidClass* solid);

// A seam for tests: the operations the rebuilds call (null restores the real ones).
using HoleFeatureOperation = int16_t (*)(EntData* target, SolidClass* feature,
                                         const std::vector<EntData*>& positions);
void HoleRegen_SetOperations(HoleFeatureOperation subtract, HoleFeatureOperation unite);

// Registers the hole and boss kinds' rebuilds (kept when something else is registered).
void HoleRegen_EnsureRegistered();
