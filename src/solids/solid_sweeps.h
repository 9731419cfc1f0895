// The extrusion, add-on, cutout and revolution features of solids on entities: profiles
// covered into faces, swept through the kernel (kernel/body_sweep.h) and stored in the solid;
// failures are reported against the solid. 1 stored, 0 not.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;

int16_t GEI_SweepFeature(EntData* profile, EntData* target, SolidClass* solid);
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
