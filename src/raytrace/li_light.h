// The renderer's light calls: soft shadows of a light, and the emission sets (tables of
// intensity over direction) of goniometric lights.
//
// Light shaders (class 8) share the arguments "intensity", "colour", "location", "to",
// "fall off", "shadows", "shadow type", "shadow resolution", "shadow softness", "shadow
// quality", "shadow tolerance" and "scattering"; "ambient" has the first two only. The light
// reaching a point at distance d (model units, inches) is colour x intensity x the fall-off:
//   1 none 1;  2 linear clamped min(1, 1/d);  3 quadratic clamped min(1, 1/d^2);
//   4 linear 1/d;  5 quadratic 1/d^2   (at d = 0 every code gives 1).
// "spot": "cone angle" is the full angle of the cone and "cone delta angle" the band inside
// its edge over which the light fades out (a smooth step); "beam distribution" b multiplies by
// cos^b of the angle to the axis (0: an even beam). "projector": a spot of square section of
// full angle "angle" around "to", "up" its vertical, painting the image of "file name" (white
// when the file cannot be read). "goniometric": a point light whose emission set ("data")
// scales it by the direction from "location" (vertical angle from the axis towards "to").
// "line goniometric" ("primitive" a polyline, "goniometric shader" its table) and "area
// goniometric" ("area shader" an "area" light of a mesh "primitive", "goniometric shader")
// and "area" are sampled over their geometry: 16 strata, or "shadow quality" when more, a
// random point in each; their "fall off" is their own, or when that is 1 their sub-shaders'. "scattering" and "shadow resolution" are kept and not used.
// Shadows ("shadows" on, and the receiving primitive a receiver, the occluders casters):
// "shadow type" 2 casts one ray towards the light, 1 "shadow quality" rays (1 to 64) spread
// over a disk across the light's direction of angular radius "shadow softness" / 100 radians.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// Marks that the light's soft shadow is wanted (kLiBadHandle for a stale handle, kLiWrongType
// for a shader of another class or an ambient light). Shadows are traced at render time; the
// mark is what LiLightDestroyShadow clears.
LiStatus LiLightCreateShadow(LiHandle light);
// Lets the light's shadow go; harmless when it has none (kLiBadHandle for a stale handle).
LiStatus LiLightDestroyShadow(LiHandle light);
// Whether the light's shadow was created.
int32_t LiLightHasShadow(LiHandle light);

// An emission set: horizontalCount angles (degrees, rising, 0 to 360) by verticalCount
// angles (degrees, rising, 0 to 180) and horizontalCount x verticalCount intensities, all the
// vertical ones of the first horizontal angle first. Directions between the angles are
// interpolated bilinearly. 0 when a count is below 1, an angle list is not rising, or an
// intensity is negative or not finite.
LiHandle LiEmissionSetCreate(int32_t horizontalCount, const float* horizontal,
                             int32_t verticalCount, const float* vertical,
                             const float* intensities);
LiStatus LiEmissionSetDestroy(LiHandle set);

}  // namespace rt
