// The volume, first and second moments a face adds to the solid it bounds, integrated exactly
// where the face's pieces are polynomial: by the divergence theorem over the face, and by
// Green's theorem in its parameter plane, with every integration split where the surface or a
// boundary curve has a knot (inside a knot span the integrand is smooth; across a knot it need
// not be, which a Gauss rule over a whole edge or a whole period does not allow for). OCCT
// inside: include only from src/kernel/*.cpp.
#pragma once

#include <GProp_GProps.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include <array>

// The ten integrals of a solid's volume about a point: the volume, the first moments of x, y
// and z, and the second moments xx, yy, zz, xy, yz and zx (coordinates taken from the point).
using VolumeSums = std::array<double, 10>;

// Adds the face's share (by its orientation in the solid) to sums; error grows by the estimated
// error of the face's volume share. False when the face has no surface or the integration did
// not give finite values (sums untouched then).
bool KernelFaceVolumeSums(const TopoDS_Face& face, const gp_Pnt& about, double size,
                          VolumeSums* sums, double* error);

// The global properties the sums stand for, located at the point they were taken about, so
// that they add (GProp_GProps::Add) to other properties located there.
class VolumeSumsProps : public GProp_GProps {
public:
    VolumeSumsProps(const gp_Pnt& about, const VolumeSums& sums);
};
