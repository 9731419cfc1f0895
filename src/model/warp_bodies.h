// The bodies of the warp features: stretch, twist and bend solids, bend surfaces and the bend
// onto a path curve. Each warps the source entity's body (the source never changes) and stores
// the result in the feature; a failure is reported once against the feature, which keeps its
// previous body.
//
// Feature fields: points 0 to 3; dimension values 1 to 3 (Dim[0..2] of a solid, Dimension[0..2]
// of a surface), angles in degrees; option value 1 the bend mode (S1 of a solid, OptionValue[0]
// of a surface); the work-plane X axis (neutral axis) and Y axis (bend direction). The features
// name their fields (BodyEntity::FeatureFields).
#pragma once

#include <cstdint>

class EntData;

// The links of the warp features to their parents: the bend's role 1 is its source body, role
// 2 its axis line or path curve (a bent solid or surface); the twist's and stretch's role 1
// their source.
constexpr uint8_t LINK_SOLID_BEND = 102;
constexpr uint8_t LINK_SOLID_TWIST = 103;
constexpr uint8_t LINK_SOLID_STRETCH = 104;

// The language text of the report that refuses a bend axis line of no length.
constexpr uint32_t WARP_TEXT_BEND_AXIS = 5757;

// Stretch along points 0 -> 1 by dimension 2 (nothing before point 0), continuity dimension 3
// counted from 1. 1 stored, 0 failed.
int16_t GEI_StretchEntity(EntData* source, EntData* stretch);
// Twist about points 0 -> 1 from dimension 1 to dimension 2 degrees, continuity as the stretch.
int16_t GEI_TwistEntity(EntData* source, EntData* twist);
// Bend (solid or surface feature): root point 0, radius dimension 1, angle dimension 2 degrees;
// mode 1 centred, mode 0 the side holding the body's point nearest to point 0 stays fixed (retried
// once without it when the kernel refuses), any other mode without a region point.
int16_t GEI_BendEntity(EntData* source, EntData* bend);
// Bend onto the path curve: span points 0 -> 1, bend direction the part of points 2 -> 3 at right
// angles to the span. A curve source is bent as a wire.
int16_t GEI_BendToPathCurve(EntData* source, EntData* path, EntData* result);
