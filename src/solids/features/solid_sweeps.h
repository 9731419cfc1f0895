// The extrusion, add-on, cutout and revolution features of solids on entities: profiles
// covered into faces, swept through the kernel (kernel/ops/body_sweep.h) and stored in the solid;
// failures are reported against the solid. 1 stored, 0 not.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;
class qenList;

// The extrusion dispatcher: option 1 set to 1 is the extrusion step (GEI_SweepToBody with the
// profile of the solid's links); a body profile is extruded by its face; a curve profile's
// covered face along its normal. 0 without a profile.
int16_t GEI_SweepFeature(EntData* profile, EntData* target, SolidClass* solid);
// The extrusion step of an extrusion solid. The profile is a copy of the surface's body, else
// of the body of the solid's first LINK_SOLID_EXTRUDE_VEC parent, its ids removed. Dimension 1
// is the distance, 2 the draft (degrees), 5 to 7 the direction; option 2 selects along the
// direction (2), up to the body of the second LINK_SOLID_EXTRUDE_VEC parent (3), both sides
// (4, half the distance each way), else by the distance along the profile's normal. A
// non-planar single face is swept rigid (no draft). false without a profile (not reported) or
// on a kernel failure (reported; the solid keeps its body).
bool GEI_SweepToBody(SolidClass* solid, EntData* surface);
// A copy of the body of the first entity of the list; null for an empty list or a failed copy.
BodyData* GEI_CopyFirstBody(SolidClass* solid, qenList* entities);
int16_t GEI_ExtrudeCurveProfile(SolidClass* solid, EntData* profile);
int16_t GEI_ExtrudeBodyProfile(SolidClass* solid, EntData* profile, EntData* target);
// The face sweep of a body profile (face: a sheet body of the profile face); the outcome, the
// swept body in *out.
KernelResult GEI_SweepFaceAlongVector(SolidClass* solid, BodyData* face, EntData* target,
                                      const Pt3D& vector, BodyData** out);
int16_t GEI_RevolveProfile(EntData* profile, const double axisDir[3], const double axisPoint[3],
                           SolidClass* solid);
int16_t GEI_ExtrudeProfile(EntData* blank, EntData* profile, SolidClass* solid);
int16_t GEI_ExtrudeCut(EntData* blank, EntData* profile, SolidClass* solid);
// Moves the wire back along the direction by dimension 1 of the solid; 1 always.
int16_t GEI_ShiftProfileBack(BodyData* wire, const Pt3D& direction, SolidClass* solid);
