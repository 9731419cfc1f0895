// The renderer's environments: pictures of the surroundings that the "environment" background
// and reflectance see along a ray, in seven layouts, and the current environment of a render.
//
// Directions d are looked up as a viewer at the centre of a cube sees its inside. Each face is a
// picture seen along its axis a with its up u and right a x u: +x, -x, -z and +z have up +y,
// +y has up +z and -y up -z. Six cube images come in the order +x, -x, +y, -y, +z, -z. A cross
// is 3 x 4 cells: +y above -z in the middle column, -x, -z, +x in the second row, -y and +z
// (upside down, up -y) below. A sphere is a mirror ball seen along -z (x right, y up), an
// angular map has -z at its centre and the radius acos(-d.z) / pi, a latlong map the longitude
// atan2(d.x, -d.z) across (-z in the middle) and the latitude asin(d.y) down from +90 degrees.
// The fixed layouts are a box of a centre and an edge length: the direction is from the centre
// to where the ray o + t d leaves the box (parallax), the others use d alone.
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// Map types of LiEnvironmentCreate and LiEnvironmentDetectMapType.
constexpr int32_t kLiMapSphere = 1;
constexpr int32_t kLiMapCross = 2;
constexpr int32_t kLiMapLatLong = 3;
constexpr int32_t kLiMapAngular = 4;
// The largest side of an environment picture.
constexpr int32_t kLiEnvironmentMaxSide = 4096;

// Environments from images (their pixels are copied). 0 for a stale image, one without pixels
// or a side above kLiEnvironmentMaxSide, and for a map type outside 1 to 4.
LiHandle LiEnvironmentCreate(LiHandle image, int32_t mapType);
LiHandle LiEnvironmentCreateCube(const LiHandle images[6]);
LiHandle LiEnvironmentCreateFixedCube(const LiHandle images[6], const float centre[3], double size);
LiHandle LiEnvironmentCreateCross(LiHandle image);
LiHandle LiEnvironmentCreateFixedCross(LiHandle image, const float centre[3], double size);
LiHandle LiEnvironmentCreateSphere(LiHandle image);
// The layout an image's proportions suggest: kLiMapLatLong for 2:1, kLiMapAngular for 1:1,
// kLiMapCross for 3:4; 0 for any other or a stale image.
int32_t LiEnvironmentDetectMapType(LiHandle image);
// Makes an environment current for later renders (0: none).
LiStatus LiEnvironmentSet(LiHandle environment);
// Lets go of the handle; a current environment stays until another is set.
LiStatus LiEnvironmentDestroy(LiHandle environment);

}  // namespace rt
