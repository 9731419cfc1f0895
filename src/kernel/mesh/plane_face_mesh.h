// Meshes of plane faces by ear clipping: a face's boundary loops (an outer one and its holes)
// cut into triangles over the points its edges carry on the neighbouring faces' meshes, many
// times faster than the incremental mesher's model, checks and Delaunay on a plate with a
// hundred bores.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

class TopoDS_Edge;
class TopoDS_Face;
class TopoDS_Shape;

// Cuts the region bounded by the loops into triangles over the loops' points, each wound
// counter-clockwise. The loop of the largest area is the outer one, the others are holes in
// it; a loop may run either way round. False (triangles cleared) when the loops are no
// region this can cut: a loop of fewer than three points, loops that cross or touch, a point
// used twice, a hole outside the outer loop; also when the triangles made fail to cover the
// region's area exactly.
bool KernelEarClip(const std::vector<std::array<double, 2>>& points,
                   const std::vector<std::vector<int32_t>>& loops,
                   std::vector<std::array<int32_t, 3>>& triangles);

// Meshes the shape's plane faces that have no triangulation yet, each over the points its
// edges carry on a meshed neighbouring face (a straight edge no meshed face carries: its two
// ends), with no inner nodes, as the incremental mesher meshes plane faces; the triangulations
// record the deflection and angle given. A face whose edges are not all carried, or whose
// loops cannot be cut, is left without one for the mesher. Answers how many were meshed.
int32_t KernelMeshPlaneFaces(const TopoDS_Shape& shape, double deflection, double angle,
                             bool parallel);
// The same, with the map of the shape's edges to their faces made already.
int32_t KernelMeshPlaneFaces(const TopoDS_Shape& shape,
                             const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                             double deflection, double angle, bool parallel);

// The points the edge carries on a meshed face other than the one given (world space, in the
// edge's own direction, with their curve parameters); a straight edge no meshed face carries
// is its two ends, as the mesher makes it. False when neither. facesOfEdges maps the shape's
// edges to their faces.
bool KernelMeshedEdgePoints(const TopoDS_Edge& edge, const TopoDS_Face& face,
                            const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                            std::vector<gp_Pnt>& points, std::vector<double>& parameters);

// A face's triangulation made of nodes (in its frame), their surface parameters and triangles
// by node number from 0, recording the deflection and angle it was made with.
Handle(Poly_Triangulation) KernelNewFaceTriangulation(const std::vector<gp_Pnt>& nodes,
                                                      const std::vector<gp_Pnt2d>& uv,
                                                      const std::vector<std::array<int32_t, 3>>& triangles,
                                                      double deflection, double angle);
// An edge's polygon on a triangulation: its nodes by number from 0, with their edge parameters.
Handle(Poly_PolygonOnTriangulation) KernelNewEdgePolygon(const std::vector<int32_t>& nodes,
                                                         const std::vector<double>& parameters);
