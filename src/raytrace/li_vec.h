// Inside the renderer: the double-precision vector of the shading code and its operations.
#pragma once

#include <cmath>

namespace rt::detail {

// Plain value arithmetic on three doubles, used both for points and directions and for colours. A
// default Vec is the zero vector, which the vector pass relies on to mark edges without an outward
// step.
struct Vec {
    double x = 0, y = 0, z = 0;
};

inline Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec operator-(const Vec& a) { return {-a.x, -a.y, -a.z}; }
inline Vec operator*(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
// Multiplies component by component; Dot gives the scalar product.
inline Vec operator*(const Vec& a, const Vec& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec& operator+=(Vec& a, const Vec& b) {
    a.x += b.x, a.y += b.y, a.z += b.z;
    return a;
}
inline double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec Cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector of zero length comes back unchanged instead of being divided by zero, so a caller can
// still meet a result whose length is not 1.
inline Vec Unit(const Vec& v) {
    const double l = std::sqrt(Dot(v, v));
    return l > 0 ? v * (1.0 / l) : v;
}
inline Vec Lerp(const Vec& a, const Vec& b, double t) { return a + (b - a) * t; }

}  // namespace rt::detail
