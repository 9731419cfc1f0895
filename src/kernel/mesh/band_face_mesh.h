// Meshes of bands: a cylinder's or a cone's face between two whole circles (a bore's wall, a
// boss's side) is a strip of triangles joining the circles' points, its lines along the
// surface being straight. Far cheaper than the incremental mesher's model and Delaunay, and
// the same points on the circles as a plane face beside it takes.
#pragma once

#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS_Face.hxx>

#include <cstdint>
#include <vector>

// Whether the face looks like a band at a glance: a cylinder's or a cone's face with one seam
// and two more edges. Only meshing it tells for sure.
bool KernelLooksLikeBand(const TopoDS_Face& face);

// Meshes the faces of the list that are bands (a cylinder's or a cone's face bounded by two
// whole circles and its seam) and takes them off the list; the others stay on it. A circle
// some meshed face carries keeps its points there; any other is divided evenly, finely enough
// for the deflection and the angle given. The triangulations record both values. facesOfEdges
// maps the shape's edges to their faces. Answers how many were meshed.
int32_t KernelMeshBandFaces(std::vector<TopoDS_Face>& faces,
                            const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges,
                            double deflection, double angle);
