// Blends whose section the fillet builder cannot make: elliptic rounds and chamfers whose two
// distances run from one pair at the edge's start to another at its end. Each builds a new body (the input is never changed); faces and edges that survive keep their ids.
#pragma once

#include <vector>

#include "kernel/kernel_types.h"

// One edge of a section blend. The first values lie on face (null: the edge's first face), the
// second on the other face at the edge.
struct KernelSectionEdge {
    KernelRef edge;
    KernelRef face;
    double startFirst = 0.0;   // at the edge's start
    double startSecond = 0.0;
    double endFirst = 0.0;     // at its end (chamfers; rounds keep the start values)
    double endSecond = 0.0;
    // Chamfers: the second values are angles (radians, between 0 and a right angle) from the
    // face to the chamfer, which then meets the other face where those angles take it.
    bool secondIsAngle = false;
};

// Each edge rounded with a quarter-ellipse section: tangent to the face at startFirst from the
// edge and to the other face at startSecond (for faces at a right angle, an ellipse with those
// semi-axes; for other angles the ellipse with those conjugate half-diameters). The section is
// swept along the edge and cut from a convex edge or added to a concave one.
KernelResult KernelEllipticRounds(const BodyData* body, const std::vector<KernelSectionEdge>& edges,
                                  BodyData** out);
// Each edge chamfered by the ruled face from (startFirst, startSecond) at its start to
// (endFirst, endSecond) at its end, the distances measured on the faces from the edge.
KernelResult KernelVariableChamfers(const BodyData* body, const std::vector<KernelSectionEdge>& edges,
                                    BodyData** out);

// The edges rounded with the radius; at each vertex where three or more of them meet, the
// rounds end where they leave the ball of the setback distance about the vertex, and the
// corner inside it is one patch filled in across that boundary, tangent to the rounds and
// faces it meets. Refused: a radius or setback that is not a positive size.
KernelResult KernelSetbackRounds(const BodyData* body, const std::vector<KernelRef>& edges,
                                 double radius, double setback, BodyData** out);

// The largest angle (radians) between the face's normal and its neighbours' along the edges
// they share, sampled at points along each edge; -1 when the face is not on the body.
double KernelFaceSeamAngle(const BodyData* body, const KernelRef& face);
