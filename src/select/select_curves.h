// The selection seen as curves: the highlighted curves of the document, and the centre of a
// pick box dropped onto a plane.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class qenList;

// Walks the document's highlighted displayable entities in list order and appends the curves
// (and texts, with textsToo) to the list when one is given. 1 when the last highlighted
// entity visited was such a curve or text, else 0.
int16_t Select_CollectCurves(int16_t textsToo, qenList* list);

// The centre of the pick box (view-plane minimum x, minimum y, maximum x, maximum y) taken to
// model space at depth 0 in the current view and dropped onto the plane through planePoint
// with the normal. 1; 0 without a view (result untouched).
int16_t ScreenToWorkPlane(const double* pickBox, const Pt3D& normal, const Pt3D& planePoint,
                          Pt3D* result);
