// The normal a mesh node of a face is drawn with.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

// The unit normal of the face's surface at a node's parameters, as the face is oriented
// (reversed: the face is reversed on its surface). Where the surface has none (apex of a cone)
// or the node has no parameters the fallback is used: the sum of the normals of the node's
// triangles, wound as the face is oriented. At a point where one parameter's derivative
// vanishes (the poles of a sphere) the surface normal's line is right but its side follows the
// rounding of the parameters: there it is turned to the side the triangles face.
gp_Dir KernelNodeNormal(BRepAdaptor_Surface& surface, bool hasUV, const gp_Pnt2d& uv,
                        const gp_Vec& fallback, bool reversed);
