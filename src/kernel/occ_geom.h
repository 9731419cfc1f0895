// Conversions between the program's points and OCCT's points, directions and transforms.
// OCCT inside: include only from src/kernel/*.cpp.
#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <cmath>

#include "math/pt3d.h"

inline constexpr double kPi = 3.141592653589793238462643383279502884;

inline gp_Pnt ToPnt(const Pt3D& p) {
    return gp_Pnt(p.x, p.y, p.z);
}

inline gp_Vec ToVec(const Pt3D& p) {
    return gp_Vec(p.x, p.y, p.z);
}


// The unit direction of a vector of any finite length: scaled by its largest component first,
// so that its square neither overflows nor vanishes. False for a zero or non-finite vector.
inline bool UnitDirection(const Pt3D& v, gp_Dir* out) {
    const double m = std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z)));
    if (!std::isfinite(m) || !(m > 0.0))
        return false;
    const double x = v.x / m, y = v.y / m, z = v.z / m;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    *out = gp_Dir(x, y, z);  // the largest of them is 1: never too short
    return true;
}

// A unit direction; a vector too short to normalise gives the z axis.
inline gp_Dir ToDir(const Pt3D& p) {
    const double len2 = p.x * p.x + p.y * p.y + p.z * p.z;
    gp_Dir dir(0.0, 0.0, 1.0);
    if (len2 > 1e-300)
        UnitDirection(p, &dir);  // also for lengths whose square overflows
    return dir;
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
