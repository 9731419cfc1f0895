// What the parts of the drafting assistant share among themselves.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

// Whether a key is down (the installed key state, else the window system's).
int16_t DraftAsst_KeyDown(int virtualKey);
// The closest point of a polygon's outline to a point, and the unit direction of the edge it
// lies on; false for an entity without an outline.
bool DraftAsst_ClosestPointOnPolygon(EntData* polygon, const Pt3D& to, Pt3D* out,
                                     Pt3D* direction);
