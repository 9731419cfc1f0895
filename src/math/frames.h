// Frames from plane normals and the world-to-frame transform, barycentric weights, plane
// equations and point-array reversal. Plane sections of polygon meshes are in
// facets/mesh_section.h.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class Matrix3D;

// A plane a x + b y + c z + d = 0: the normal (a, b, c) and d.
struct PlaneEquation {
    Pt3D normal;
    double d = 0.0;
};

// The in-plane unit axes X and Y of a normal, (X, Y, normal) right-handed; the same normal
// always gives the same axes. Zero axes for a zero normal. Always 1.
int16_t MakeFrameFromNormal(Pt3D normal, Pt3D* xAxis, Pt3D* yAxis);
// The frame of n into the two outputs and, when matrix is not null, the transform from world
// coordinates into that frame (its transpose, frame to world, when the flag is set). Returns 0.
int16_t MakeWorldToFrameTransform(Pt3D n, Pt3D* xAxis, Pt3D* yAxis, Matrix3D* matrix,
                                  int16_t transposed);
// Area weights of p against the triangle, summing to 1 (1); 1/3 each for a degenerate
// triangle (0).
int16_t BarycentricWeights(const Pt3D* p, const Pt3D* t1, const Pt3D* t2, const Pt3D* t3,
                           double* w1, double* w2, double* w3);
// out = (n, -n.P); n is kept as given. Always 1.
int16_t PlaneEquationFromPointNormal(const Pt3D* p, const Pt3D* n, PlaneEquation* out);
void Pt3DArrayReverse(Pt3D* points, int32_t n);
