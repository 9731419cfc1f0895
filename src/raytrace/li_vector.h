// Inside the renderer: the vector pass of the "vector" interface. The edges of the primitives —
// mesh boundaries, creases with a dihedral angle above 20 degrees, silhouettes against the
// camera (facets turned towards and away from it, and the outline of analytic spheres) — are
// drawn as lines over the picture already in the driver. A point of an edge is hidden when the
// scene of the last photorealistic or shaded render (or of the primitives themselves) has a
// surface before it by more than 1e-4 of its distance.
//
// "visible edges" is a set of flags: 8 draws the visible boundaries and creases, 4 the visible
// silhouettes, 1 adds the hidden parts of what the other flags draw. "ignore edges" 16 leaves
// out edges between coplanar facets (the diagonals of a face), which otherwise count as edges
// of their face. "show all edges" draws every facet edge. "line colour" takes components from
// 0 to 1, or bytes (when a component is above 1 all three are divided by 255); lines are
// LiDriverLineThickness pixels wide.
#pragma once

#include "raytrace/li_scene.h"
#include "raytrace/li_vec.h"

#include <memory>
#include <vector>

namespace rt::detail {

struct VectorView {
    bool perspective = false;
    Vec eye, forward, right, up;
    double pixel = 1, aspect = 1, back = 0;
    int width = 1, height = 1;
};

struct VectorSettings {
    uint32_t visible = 8;
    uint32_t ignore = 16;
    bool all = false;
    Vec colour;
    double thickness = 1;
};

// The vector pass's flags.
constexpr uint32_t kEdgesVisible = 8;
constexpr uint32_t kEdgesSilhouette = 4;
constexpr uint32_t kEdgesHidden = 1;
constexpr uint32_t kEdgesIgnoreCoplanar = 16;

struct VectorResult {
    size_t edges = 0;  // edges with at least one drawn piece
    size_t pixels = 0;
};

// What the last vector pass drew.
VectorResult LastVectorResult();

// Draws the edges into an RGB(A) frame of the view's size (channels 3 or 4).
VectorResult DrawEdges(const std::vector<std::shared_ptr<PrimitiveObject>>& primitives, const Scene& occluders,
                       const VectorView& view, const VectorSettings& settings, std::vector<uint8_t>& frame,
                       int channels);

}  // namespace rt::detail
