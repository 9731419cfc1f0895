// Local operations on the faces of a body: shells (one thickness or one per face), tapers,
// removal of faces, offsets of faces and of whole bodies, thickening of sheets, exact
// non-uniform scaling, bringing a face onto another surface, and the sheet a wire sweeps
// along a vector. Each builds a new body from the one it is given (which is never changed);
// the faces and edges that survive keep their ids through the operation's history, new ones
// come without. A failure names the face the algorithm blamed, when it named one. The feature
// solids that use them are in solids/features/local_op_regen.h.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// The switches of one try of an offset-based operation (they take the place of global kernel
// options: nothing is set for longer than the call).
struct KernelLopOptions {
    bool repairSelfIntersections = false;  // let the offset algorithm remove self-intersections
    bool checkInversion = true;            // refuse a result whose volume turned inside out
    double tolerance = 1e-7;               // coincidence tolerance of the algorithm
};

// The body hollowed into a shell: the open faces are removed and every other face is offset
// by thickness (negative: into the material) and joined into walls. With no open face the
// shell is closed: the body with its offset as the inner wall of a void. Thicknesses and
// offsets below must be sizes the kernel can model (KernelUsableSize) and keep the result in
// its range.
KernelResult KernelHollowBody(const BodyData* body, const std::vector<KernelRef>& openFaces,
                              double thickness, const KernelLopOptions& options, BodyData** out);
// The same with a thickness of its own for some faces (the inner faces); the others take the
// default thickness.
KernelResult KernelHollowBodySpecific(const BodyData* body,
                                      const std::vector<KernelRef>& openFaces,
                                      double defaultThickness,
                                      const std::vector<std::pair<KernelRef, double>>& innerFaces,
                                      const KernelLopOptions& options, BodyData** out);

// The faces drafted by the angle (radians) about the neutral plane through root whose normal
// is the draft direction; a positive angle leans each face into the material as it goes along
// the direction.
KernelResult KernelTaperFaces(const BodyData* body, const std::vector<KernelRef>& faces,
                              const Pt3D& root, const Pt3D& direction, double angle,
                              BodyData** out);

// The faces removed and the gaps closed by the faces around them. A body that is not a solid
// simply loses the faces (the result may be open).
KernelResult KernelRemoveFaces(const BodyData* body, const std::vector<KernelRef>& faces,
                               BodyData** out);

// The named faces offset by distance (outward positive), the others left where they are.
KernelResult KernelOffsetFaces(const BodyData* body, const std::vector<KernelRef>& faces,
                               double distance, const KernelLopOptions& options, BodyData** out);
// The whole body offset by distance, convex edges joined by arcs.
KernelResult KernelOffsetBody(const BodyData* body, double distance,
                              const KernelLopOptions& options, BodyData** out);
// A sheet thickened into a solid: by thickness along the faces' normals (negative: against
// them), or with bothSides by |thickness| on each side.
KernelResult KernelSheetThicken(const BodyData* sheet, double thickness, bool bothSides,
                                const KernelLopOptions& options, BodyData** out);

// An exact non-uniform scaling of a copy about the centre (the factors as given, no law text).
KernelResult KernelWarpScale(const BodyData* body, const Pt3D& centre, double fx, double fy,
                             double fz, BodyData** out);

// Face A of the body brought onto the surface of face B (of this or another body): the
// region between the face and the surface is added (the surface lies outside) or cut away
// (inside) by a prism of the face up to the surface. With reverse the prism goes the other way.
// A face that lies on the surface already gives an unchanged copy.
KernelResult KernelTweakFace(const BodyData* body, const KernelRef& faceA, const KernelRef& faceB,
                             bool reverse, const KernelLopOptions& options, BodyData** out);

// The edges (in order, of any bodies) joined into one wire body; fails when they do not
// connect end to end.
KernelResult KernelMakeEdgeWire(const std::vector<KernelRef>& edges, BodyData** out);
// The sheet the wire sweeps along the vector.
KernelResult KernelSweepWireVector(const BodyData* wire, const Pt3D& vector, BodyData** out);

// A seam for tests: when set, it is asked before every algorithm run of the operations above
// with the operation's name ("hollow", "hollow_specific", "taper", "remove", "offset_faces",
// "offset_body", "thicken", "tweak") and the body; true makes that run fail as the algorithm
// failing would. The program never sets it; null resets it.
using KernelLocalOpProbe = bool (*)(const char* operation, const BodyData* body);
void KernelSetLocalOpProbe(KernelLocalOpProbe probe);
