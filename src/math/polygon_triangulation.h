// Polygon triangulation: splits a planar outline into triangles over its own vertices by
// growing triangles from the boundary edges and then from open inner edges.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

// One triangle: the three vertex indices and seven fields the callers keep for their own use.
struct PolyTriangle {
    int32_t corner1;
    int32_t corner2;
    int32_t corner3;
    int32_t extra[7];
};

// Triangulates the outline of n points (edges (i, i+1), the closing edge not included) about
// its normal. On success (1) *triangles is a MemAlloc'd array of room for 4n records, freed by
// the caller with MemFree, and *count the number made (possibly 0). 0 when the array cannot be
// allocated (outputs null and 0).
int16_t TriangulatePolygon(const Pt3D* points, int32_t n, const Pt3D* normal,
                           PolyTriangle** triangles, int32_t* count);

// The steps, on the same points, triangles, count and mode (coordinate plane 1, 2 or 3).
int16_t PolyTri_FindThirdVertex(int32_t i, int32_t j, int32_t* k, const Pt3D* points, int32_t n,
                                int16_t mode, const PolyTriangle* triangles, int32_t count);
int16_t PolyTri_Turn(int32_t i, int32_t j, int32_t c, const Pt3D* points, int16_t mode);
int16_t PolyTri_EdgeClearOfOutline(int32_t a, int32_t b, const Pt3D* points, int32_t n,
                                   int16_t mode);
int16_t PolyTri_SegmentsClear(int32_t a, int32_t b, int32_t c, int32_t d, const Pt3D* points,
                              int16_t mode);
int16_t PolyTri_EdgeClearOfTriangles(int32_t a, int32_t b, const Pt3D* points,
                                     const PolyTriangle* triangles, int32_t count, int16_t mode);
int16_t PolyTri_TriangleExists(int32_t i, int32_t j, int32_t c, const PolyTriangle* triangles,
                               int32_t count);
// 1 when a triangle already made has the same three places (indices or coincident points):
// outlines that pass a place twice, as a bridge to a hole does, would otherwise cover it twice.
int16_t PolyTri_TriangleCovered(int32_t i, int32_t j, int32_t c, const Pt3D* points,
                                const PolyTriangle* triangles, int32_t count);
int16_t PolyTri_TriangleIsEmpty(int32_t i, int32_t j, int32_t c, int32_t n, const Pt3D* points);
// Adds the triangle at *count and grows the count; nothing is added once the count has reached
// capacity.
void PolyTri_AddTriangle(int32_t a, int32_t b, int32_t c, PolyTriangle* triangles,
                         int32_t* count, int32_t capacity);
int16_t PolyTri_IsOpenInnerEdge(int32_t i, int32_t j, const Pt3D* points, int32_t n,
                                const PolyTriangle* triangles, int32_t count);
