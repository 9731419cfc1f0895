// The constrained skin: one B-spline face through ordered section wires whose cross tangent
// (the derivative across the sections) can be prescribed at any section. Each section becomes
// one B-spline curve, the curves are made compatible (common degree and knot vector over 0..1)
// and every column of poles is interpolated across the sections, in homogeneous coordinates
// when a section is rational. The cross tangent is the derivative with respect to the
// across-section parameter v, which runs from 0 at the first section to 1 at the last.
//
// The skins with normals and with end drafts (kernel/ops/body_skin.h) are built on it, and so are
// the lofts that must leave or reach faces along given directions.
#pragma once

#include <functional>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The cross tangent of one section, given pole by pole: the vector at a pole of the section's
// compatible B-spline (its position and its Greville fraction, 0..1 along the section). An
// empty field leaves the section free. A field constant over the poles gives that tangent all
// along the section; a field that is an affine function of the pole gives the same function of
// the point at every point of the section (rational sections included).
using SkinTangentField = std::function<Pt3D(const Pt3D& pole, double fraction)>;

struct SkinCoreOptions {
    bool arcLength = false;  // section parameters by the distances between centroids
    bool align = false;      // a section running against the first is reversed
    bool noTwist = false;    // a closed section starts at its point nearest the previous start
    bool matchCorners = false;  // the same, when the sections' vertex counts differ
    bool simplify = false;   // a face planar within kSkinPlanarTolerance becomes a plane
    bool solid = false;      // the end sections covered and the whole sewn closed
};

// What the core sees of a section: its centroid (of the wire's length), the unit normal of
// its plane (for a section that is not planar, the normal of the best plane through it), the
// mean distance of its points from the centroid and whether it is planar.
struct SkinSectionFrame {
    Pt3D centroid;
    Pt3D normal;
    double meanRadius = 0.0;
    bool planar = false;
};

inline constexpr double kSkinPlanarTolerance = 1e-7;

// The frame of each section wire. The normals of the first and last are turned toward the
// skin (toward the neighbouring section's centroid), the others toward the next section.
// False (frames untouched) when a body holds no wire or the kernel failed.
bool KernelSkinSectionFrames(const std::vector<const BodyData*>& sections,
                             std::vector<SkinSectionFrame>* frames);

// The constrained skin through at least two section wires (each a wire or edges that chain
// into one, or a body of one vertex without edges: a point section, where the skin closes to
// an apex). tangents[k] (when present and not empty) prescribes the cross tangent at section
// k. The sheet (or, with solid, the closed shell) in *out, owned by the caller; no ids.
// KERR_BAD_ARGUMENT for fewer than two sections, KERR_MAKE_SHAPE when a section makes no
// curve, KERR_NOT_DONE when the sections cannot be made compatible or the interpolation fails.
KernelResult KernelSkinConstrained(const std::vector<const BodyData*>& sections,
                                   const std::vector<SkinTangentField>& tangents,
                                   const SkinCoreOptions& options, BodyData** out);

// Replaces every face of the body that is planar within the tolerance by a face on its plane
// (same boundary). The number of faces replaced; ids are not kept (for new bodies only).
int32_t KernelSimplifyPlanarFaces(BodyData* body, double tolerance = kSkinPlanarTolerance);
