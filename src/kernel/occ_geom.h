// Conversions between the program's points and OCCT's points, directions and transforms.
// OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "math/pt3d.h"

inline constexpr double kPi = 3.141592653589793238462643383279502884;

inline gp_Pnt ToPnt(const Pt3D& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

inline gp_Vec ToVec(const Pt3D& p) {
    return gp_Vec(p.x, p.y, p.z);
}

// A unit direction; a vector too short to normalise gives the z axis.
inline gp_Dir ToDir(const Pt3D& p) {
    const double len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    if (!(len2 > 1e-300))
        return gp_Dir(0.0, 0.0, 1.0);
    return gp_Dir(p.x, p.y, p.z);
}

inline Pt3D FromPnt(const gp_Pnt& p) {
    return Pt3D(p.X(), p.Y(), p.Z());
}

inline Pt3D FromVec(const gp_Vec& v) {
    return Pt3D(v.X(), v.Y(), v.Z());
}

inline Pt3D FromDir(const gp_Dir& d) {
    return Pt3D(d.X(), d.Y(), d.Z());
}

// The kernel position of a program point, the kernel unit vector of a program vector, and the
// kernel position of three coordinates.
inline gp_Pnt GEI_ToPosition(const Pt3D& p) {
    return ToPnt(p);
}

inline gp_Dir GEI_MakeUnitVector(const Pt3D& p) {
    return ToDir(p);
}

inline gp_Pnt GEI_MakePosition(double x, double y, double z) {
    return gp_Pnt(x, y, z);
}
