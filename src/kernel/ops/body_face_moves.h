// Drafts about a parting line, moves of faces, of one edge or of one vertex of a body, and a
// face pulled through points with its boundary kept. Each builds a new body from the one it is
// given (never changed); faces that survive keep their ids where an algorithm's history
// carries them. The feature solids that use them are in solids/features/face_move_regen.h.
#pragma once

#include <vector>

#include "kernel/kernel_types.h"
#include "math/pt3d.h"

// What cuts the parting line on the body: a plane, the section with a tool body, or curves
// (wire bodies) lying on the body. The first of them that is given counts.
struct KernelPartingTool {
    bool byPlane = false;
    Pt3D planeOrigin;
    Pt3D planeNormal;
    const BodyData* tool = nullptr;
    std::vector<const BodyData*> curves;
};

// The body's faces split along the parting line, then the faces at the line drafted about it:
// the faces on the direction's side of the line by angleAbove, those on the other side by
// angleBelow (radians; 0 leaves them). Positive angles lean each face into the material as it
// goes away from the line, so the body narrows both ways from it. The neutral plane is the
// cutting plane, else the plane of the parting edges, else for each face the plane through
// its parting edge across the direction. Refused: a direction of no length, angles that are
// not finite or not below a right angle, a first angle not above 0 or a second below 0.
// KERR_NOT_FOUND when the tool gives no parting edge with a face on each side.
KernelResult KernelPartingLineTaper(const BodyData* body, const KernelPartingTool& tool,
                                    const Pt3D& direction, double angleAbove, double angleBelow,
                                    BodyData** out);

// The faces moved by the vector. Planar faces stay on their planes moved by the vector and
// their neighbours are extended or cut back to meet them (exact; a failed try is repeated with
// self-intersections removed); curved faces are swept along
// the vector and the sweep added to or cut from the body. A move that leaves every face on its
// own surface gives a copy.
KernelResult KernelMoveFaces(const BodyData* body, const std::vector<KernelRef>& faces,
                             const Pt3D& vector, BodyData** out);

// The edge, or the vertex, moved by the vector in a rebuild of the body: the edges that meet
// it must be straight and follow its ends; each face around it is made again on its new
// boundary (on its own plane, or a plane through the loop, or, for a straight-edged loop that
// is no longer flat, as triangles from the moved corner), the other faces are kept, and all of
// them are sewn into a solid. A curved edge at a moved vertex is refused (blamed).
KernelResult KernelMoveEdge(const BodyData* body, const KernelRef& edge, const Pt3D& vector,
                            BodyData** out);
KernelResult KernelMoveVertex(const BodyData* body, const KernelRef& vertex, const Pt3D& vector,
                              BodyData** out);

// The face replaced by a smooth surface through the points, bounded by the face's own edges
// (the faces around it are kept), and sewn back into a solid. A face with holes is refused; no
// points give a copy.
KernelResult KernelDeformFace(const BodyData* body, const KernelRef& face,
                              const std::vector<Pt3D>& points, BodyData** out);
