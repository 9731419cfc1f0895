// The outline of a smooth shaded mesh seen from one view, from its vertex normals: the curve on
// the triangles where the surface turns from facing the viewer to facing away (the normal at a
// point, interpolated from its corners, square to the line of sight). Inside each triangle whose
// corners face both ways it is one straight segment between the points where that interpolated
// facing is zero on two of its sides, so the outline of a surface meshed within half a pixel is
// within about a pixel of its true silhouette, and it is as cheap as a look at every vertex. The
// frames drawn while a view moves take it for silhouettes made for another view.
#pragma once

#include <cstdint>
#include <vector>

#include "math/dpt3d.h"

class FaceListClass;

// Where the mesh is seen from: an eye at a point (a perspective view), or from infinitely far
// along a direction (pointing from the model towards the viewer).
struct MeshOutlineSight {
    bool fromPoint = false;
    float x = 0.0f, y = 0.0f, z = 1.0f;
};

// The triangles of a mesh that can have an outline in some view, kept for the frames that
// follow: those whose three corner normals are not all the same (a flat triangle has none), with
// the vertices they use. Both arrays empty for a mesh of flat triangles only.
struct MeshOutlinePart {
    std::vector<float> corners;       // x, y, z, then the normal's x, y, z, per vertex
    std::vector<uint32_t> triangles;  // three indices into corners per triangle
};

// The curved part of indexed triangles (three floats a position and a normal per vertex, three
// indices a triangle); indices out of range are skipped.
MeshOutlinePart MeshOutline_CurvedPart(const float* positions, const float* normals,
                                       int32_t vertexCount, const uint32_t* indices,
                                       int32_t indexCount);

// Appends the outline of a curved part (its arrays as MeshOutlinePart holds them: six floats a
// vertex, three indices a triangle) seen from `sight` to `ends` (x, y, z of both ends of each
// segment, as line segments are drawn); answers the number of segments appended.
int32_t MeshOutline_Append(const float* corners, int32_t vertexCount, const uint32_t* triangles,
                           int32_t indexCount, const MeshOutlineSight& sight,
                           std::vector<float>& ends);
// The same for every face of a facet cache (each corner's normal at its vertex's index).
int32_t MeshOutline_AppendFaces(const FaceListClass& faces, const MeshOutlineSight& sight,
                                std::vector<float>& ends);
