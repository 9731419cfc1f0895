// The kernel fillet of two curve entities: the arc of a radius tangent to both in their common
// plane (Open CASCADE's planar fillet), as a new arc entity.
#pragma once

#include "math/pt3d.h"

class CircleClass;
class CurveClass;

// The arc of radius tangent to both curves, the solution nearest the first pick point; it
// starts at its tangent point on the first curve and ends on the second. The curves are not
// trimmed. A new arc not in the document, or null when the kernel finds none.
CircleClass* GEI_FilletCurves(CurveClass* first, CurveClass* second, double radius,
                              const Pt3D picks[2]);
