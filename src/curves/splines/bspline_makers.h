// The two B-spline makers of the curve utilities: a B-spline of a kind through or on a row of
// points (new, or an existing one refitted in place), and a curve's definition points refitted
// as a new B-spline.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class BSplClass;
class EntData;

// Subtype 4: *spline (a new subtype-4 B-spline when null) takes the points as points with
// handles fitted through them and is regenerated; 1 when there is a B-spline.
// Subtype 1: the count points are the through points. Subtypes 2 and 3: the array is the
// definition of a through-point B-spline, and all but its last two points (the slope points)
// are taken.
// With *spline given, its slopes are set up again, it takes the points and is regenerated: 1.
// Without, a new B-spline is made and regenerated; when that fails it is deleted, *spline
// stays null and the result is 0. The caller owns a new B-spline (not in the document).
int16_t SetBSplineFromPoints(const Pt3D* points, int32_t count, int16_t subtype, BSplClass** spline);
// A new B-spline of the subtype from the entity's definition points (as SetBSplineFromPoints
// takes them); null when none could be made.
BSplClass* RefitAsBSpline(EntData* entity, int16_t subtype);
