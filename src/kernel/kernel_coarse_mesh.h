// Coarser triangles of bodies for pictures that move (a view being turned, panned or zoomed):
// made on copies of the bodies' shapes, so the triangulations the bodies carry stay as they are.
#pragma once

#include <cstdint>
#include <vector>

struct BodyData;

// Indexed triangles with one normal per vertex (the face's surface normal as the face is
// oriented), every face with vertices of its own; triangles wind counter-clockwise seen from
// the side the normals point to. Empty when there is nothing to show.
struct KernelLooseMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<uint32_t> indices;  // three per triangle
};

// The deflection (model units) and angle (radians) the body's own triangles were last made
// with; false when it was never meshed.
bool KernelLastMeshValues(const BodyData* body, double* deflection, double* angle);

// Meshes a copy of every body's shape with the deflection (model units) and angle (radians),
// several bodies at a time, and answers the triangles in the order of the bodies (an empty
// mesh for a null body, one without shape or one whose meshing fails). Reads the bodies only:
// nothing else may change them meanwhile.
std::vector<KernelLooseMesh> KernelCoarseMeshes(const std::vector<const BodyData*>& bodies,
                                                double deflection, double angle);
