// Rebuilds of the rib and lip solids: the base solid and profile curves gathered from their
// links and carried to the kernel's rib and lip (kernel/ops/body_rib_lip.h).
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class SolidClass;
class qenList;

constexpr uint8_t SOLID_KIND_LIP = 206;
constexpr uint8_t SOLID_KIND_RIB = 227;
constexpr uint8_t LINK_SOLID_RIB = 110;
constexpr uint8_t LINK_SOLID_LIP = 111;
// The text shown (titled "Error") when a rib's profile could not be extended to its base.
constexpr uint32_t RIB_TEXT_NOT_EXTENDED = 5342;

// The rib: S1 the style (1 one side, 2 two thicknesses, 3 both sides), S2 the other side, S3 1
// extends the curves to the base first; dimension 0 the thickness, dimension 1 the second
// thickness (style 2) or the draft, dimension 2 the draft of style 2 (degrees); the direction
// is the solid's X axis. Failures are reported once; the solid keeps its body. 1 stored.
bool GEI_RibFeature(SolidClass* base, SolidClass* rib, qenList* curves, const Pt3D& direction);
// Each profile wire (temporaries owned by the caller, made from the linked curves, which are
// never changed) replaced in place by its extension to the base's body, in list order; true
// when every wire was extended.
bool GEI_ExtendRibProfiles(SolidClass* base, std::vector<BodyData*>& wires);
// The lip: S1 nonzero adds, 0 cuts; S2 follows smooth chains; S3 takes the first record's face
// boundary; the parameter records name the base's edges; the X axis is the side the profile's
// normal faces; *reference (the lip's point 0) the profile point put on the path start.
bool GEI_LipFeature(SolidClass* base, SolidClass* lip, qenList* curves, Pt3D* reference);

int16_t Regen_Rib(SolidClass* solid);  // 227
int16_t Regen_Lip(SolidClass* solid);  // 206

// Registers the two rebuilds (kept when another is registered).
void RibLipRegen_EnsureRegistered();
