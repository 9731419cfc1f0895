// Attach point codes: which point of the entity a dimension's end sits on, kept as a code
// (a point index, the start, middle or end of a curve, the centre of a circle or ellipse) and
// turned back into the entity's current point at each rebuild.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;

constexpr int32_t kAttachStart = -1;
constexpr int32_t kAttachMiddle = -2;  // of a line
constexpr int32_t kAttachEnd = -3;
constexpr int32_t kAttachCentre = -4;  // of a circle or an ellipse
constexpr int32_t kAttachNone = -10;   // read back as the start of a curve

// The code of a picked point on the entity; kAttachNone when no rule applies.
int32_t DIM_PointCodeOnEntity(EntData* entity, const Pt3D& point);
// The current point a code names (the origin when the entity has none); answers out.
Pt3D* GetAttachPointByCode(Pt3D* out, EntData* entity, int32_t code);
