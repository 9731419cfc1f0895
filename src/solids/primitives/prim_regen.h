// Regeneration of the primitive solids: the rebuild of each family (sizes and frame brought up to
// date from the definition points, then the kernel maker), the geometry getters the makers and
// the edit pages read, and the dimension setters that write new sizes back into the points.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class SolidClass;

// The rebuild functions: 1 the body was built and stored, 0 the kernel refused it (reported by
// the maker; the solid keeps its previous body).
int16_t Regen_Sphere(SolidClass* solid);
int16_t Regen_Slab(SolidClass* solid);
int16_t Regen_Block(SolidClass* solid);
int16_t Regen_Pyramid(SolidClass* solid);
int16_t Regen_Prism(SolidClass* solid);
int16_t Regen_CylinderCone(SolidClass* solid);
int16_t Regen_Torus(SolidClass* solid);
int16_t Regen_Ellipsoid(SolidClass* solid);
// The rebuild of any primitive kind; -1 for a kind outside the primitive families.
int16_t SolidPrim_Rebuild(SolidClass* solid);
// Makes sure the primitive rebuilds are registered with the regeneration chain (they register
// when this file is linked; callers that only read solids call this to pull it in).
void SolidPrim_EnsureRegistered();

// Geometry getters. They never fail and change nothing; points a damaged solid lacks count as
// the origin. N below is the solid's X axis × Y axis.
// Sphere: centre and radius.
void SolidPrim_GetSphereGeometry(const SolidClass* solid, double* radius, Pt3D* centre);
// Ellipsoid: semi-axes along X, Y and N, and the centre.
void SolidPrim_GetEllipsoidGeometry(const SolidClass* solid, double* a, double* b, double* c,
                                    Pt3D* centre);
// Block: sizes (dimensions 0-2) and the centre.
void SolidPrim_GetBlockFrame(const SolidClass* solid, double sizes[3], Pt3D* centre);
// Cylinder and cone: base and top centres; values = major radius, minor radius, top radius,
// height.
void SolidPrim_GetCylConeGeometry(const SolidClass* solid, Pt3D* base, Pt3D* top,
                                  double values[4]);
// Pyramid: centre (halfway up); values = height, radius, second radius, top; sides = S1.
void SolidPrim_GetPyramidGeometry(const SolidClass* solid, Pt3D* centre, double values[4],
                                  int16_t* sides);
// Prism: centre; values = height, radius, second radius; sides = S1.
void SolidPrim_GetPrismGeometry(const SolidClass* solid, Pt3D* centre, double values[3],
                                int16_t* sides);
// Torus: centre, major and minor radius.
void SolidPrim_GetTorusGeometry(const SolidClass* solid, Pt3D* centre, double* major,
                                double* minor);

// Dimension setters: store the values and move the definition points so that the next rebuild
// reproduces them. They do not regenerate.
void SolidPrim_SetBlockDimensions(SolidClass* solid, double sizeX, double sizeY, double height);
void SolidPrim_SetCylinderDimensions(SolidClass* solid, double height, double radius,
                                     double ratio, double topRadius);
void SolidPrim_SetConeDimensions(SolidClass* solid, double height, double radius, double ratio,
                                 double topRadius);
void SolidPrim_SetPyramidDimensions(SolidClass* solid, double height, double radius,
                                    double ratio, double top);
void SolidPrim_SetPrismDimensions(SolidClass* solid, double height, double radius, double ratio);
void SolidPrim_SetSphereDimensions(SolidClass* solid, const Pt3D& centre, double radius);
void SolidPrim_SetEllipsoidDimensions(SolidClass* solid, double a, double b, double c,
                                      const Pt3D& centre);
void SolidPrim_SetTorusDimensions(SolidClass* solid, const Pt3D& centre, double major,
                                  double minor);

// Point i of the solid, or the origin when the solid has fewer points.
Pt3D SolidPrim_Point(const SolidClass* solid, int32_t i);
// Stores point i, growing the point array (new points at the origin) when it is shorter.
void SolidPrim_SetPoint(SolidClass* solid, int32_t i, const Pt3D& point);
