// Coarser triangles of bodies for pictures that move (a view being turned, panned or zoomed):
// made on copies of the bodies' shapes, so the triangulations the bodies carry stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct BodyData;

// Indexed triangles with one normal per vertex (the face's surface normal as the face is
// oriented), every face with vertices of its own; triangles wind counter-clockwise seen from
// the side the normals point to. Empty when there is nothing to show.
// Beside them the body's edges as the same meshing divided them: the segments of each edge's
// polygon on the triangles of a face beside it, whose ends are that face's own corners (the
// very floats of `positions`), so an edge runs along the sides of the triangles. Degenerate
// edges have none; `edgeCount` counts the edges given, so an edge the meshing left without a
// polygon shows as one fewer.
struct KernelLooseMesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<uint32_t> indices;  // three per triangle
    std::vector<float> edgeSegments;  // x, y, z of both ends of every segment
    int32_t edgeCount = 0;
};

// The deflection (model units) and angle (radians) the body's own triangles were last made
// with; false when it was never meshed.
bool KernelLastMeshValues(const BodyData* body, double* deflection, double* angle);

// Coarse meshes made in the background: the shapes of the bodies are copied on the thread that
// makes the job (the one that owns the bodies), and the copies are meshed on a worker thread,
// several at a time, while that thread goes on; the bodies are not read again off it. A null
// body, one without shape or one whose meshing fails gets an empty mesh.
class KernelCoarseMeshJob {
public:
    // Each body meshed with its own deflection (model units) and the angle (radians).
    KernelCoarseMeshJob(const std::vector<const BodyData*>& bodies,
                        const std::vector<double>& deflections, double angle);
    // Bodies not begun yet are left out, and the worker is waited for.
    ~KernelCoarseMeshJob();
    KernelCoarseMeshJob(const KernelCoarseMeshJob&) = delete;
    KernelCoarseMeshJob& operator=(const KernelCoarseMeshJob&) = delete;

    // Whether every mesh is made (no waiting).
    bool Done() const;
    void Wait();
    size_t Count() const;
    // The deflection the i-th body is meshed with (0 out of range).
    double Deflection(size_t i) const;
    // Whether `body` carries the very shape copied for the i-th body (so its mesh is not out of
    // date); false for an index out of range or a null body. On the job's own thread.
    bool StillOf(size_t i, const BodyData* body) const;
    // The i-th mesh, moved out; an empty mesh until Done.
    KernelLooseMesh Take(size_t i);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Meshes a copy of every body's shape with the deflection (model units) and angle (radians),
// several bodies at a time, and answers the triangles in the order of the bodies (an empty
// mesh for a null body, one without shape or one whose meshing fails). Reads the bodies only:
// nothing else may change them meanwhile.
std::vector<KernelLooseMesh> KernelCoarseMeshes(const std::vector<const BodyData*>& bodies,
                                                double deflection, double angle);
