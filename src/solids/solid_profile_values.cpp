// The depth, second value and direction of the profile solids, as the pages that edit them
// read and write them.
#include <cmath>

#include "solids/solid_class.h"

namespace {
constexpr double kZero = 1e-8;
}  // namespace

double SolidClass::SetProfileDepth(double depth) {
    const double previous = Dim[0];
    if (std::isfinite(depth) && std::fabs(depth) >= kZero)
        Dim[0] = depth;
    return previous;
}

double SolidClass::SetProfileDim2(double value) {
    const double previous = Dim[1];
    if (std::isfinite(value))
        Dim[1] = value;
    return previous;
}

Pt3D SolidClass::GetProfileDirection() const {
    Pt3D d(Dim[4], Dim[5], Dim[6]);
    d.Normalize();
    return d;
}

Pt3D SolidClass::SetProfileDirection(const Pt3D& direction) {
    const Pt3D previous = GetProfileDirection();
    if (std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z) &&
        std::sqrt(direction.LengthSq()) >= kZero) {
        Dim[4] = direction.x;
        Dim[5] = direction.y;
        Dim[6] = direction.z;
    }
    return previous;
}
