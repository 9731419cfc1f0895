// Plane sections of polygon meshes: the segments where a plane cuts the faces.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

struct MeshFace;

// Cuts the faces with the plane: *points receives a new array (2 points per face, allocated
// with malloc; the caller frees it with free) holding the section segments as point pairs, and
// *count the number of points. A failed allocation gives a null array and a count of 0. Faces
// with a negative vertex index (other than -1 in the fourth place) are skipped.
void MeshPlaneSection(const MeshFace* faces, const DPt3D* vertices, int32_t faceCount,
                      const Pt3D* planePoint, const Pt3D* planeNormal, Pt3D** points,
                      int32_t* count);
