// Point3: the one implementation behind the 3D point and vector types Pt3D (doubles) and
// DPt3D (floats): setting, lengths, normalisation, products and arithmetic operators.
#pragma once

#include <cmath>

// Every rule is computed in the point's own precision: a float point sums its squares as floats.

#include <concepts>
#include <cstdint>

template <typename T, typename P>
struct Point3 {
    using Scalar = T;

    T x, y, z;

    P& Set(T xv, T yv, T zv) {
        x = xv;
        y = yv;
        z = zv;
        return Self();
    }
    P& Clear() { return Set(T(0), T(0), T(0)); }
    P& Copy(const P& p) { return Set(p.x, p.y, p.z); }
    // A null pointer is reported and leaves the receiver as it was.
    P& CopyFrom(const P* p);

    // The length; exactly 0 when the squared length is below 1e-14.
    T Length() const;
    T LengthSq() const { return x * x + y * y + z * z; }
    // 1 when scaled to unit length; 0 when shorter than 1e-7, which sets it to (0, 0, 0).
    int16_t Normalize();
    P GetNormalized() const;
    // Scales to length L (a negative L reverses it); a too-short vector becomes (0, 0, 1).
    // Returns a copy of the result.
    P SetLength(T length);
    void Negate() {
        x = -x;
        y = -y;
        z = -z;
    }
    P GetNegated() const { return P(-x, -y, -z); }
    P& Add(const P& p) { return Set(x + p.x, y + p.y, z + p.z); }
    P& Subtract(const P& p) { return Set(x - p.x, y - p.y, z - p.z); }
    // this = this x b; b may be the receiver itself.
    P& CrossWith(const P& b) {
        const T cx = y * b.z - z * b.y;
        const T cy = z * b.x - x * b.z;
        const T cz = x * b.y - y * b.x;
        return Set(cx, cy, cz);
    }
    T Dot(const P& b) const { return x * b.x + y * b.y + z * b.z; }
    P Cross(const P& b) const {
        P c(Self());
        return c.CrossWith(b);
    }

    P& operator+=(const P& p) { return Add(p); }
    P& operator-=(const P& p) { return Subtract(p); }
    P& operator*=(T s) { return Set(x * s, y * s, z * s); }
    P& operator/=(T s) { return Set(x / s, y / s, z / s); }

    friend P operator+(const P& a, const P& b) { return P(a.x + b.x, a.y + b.y, a.z + b.z); }
    friend P operator-(const P& a, const P& b) { return P(a.x - b.x, a.y - b.y, a.z - b.z); }
    friend P operator-(const P& a) { return P(-a.x, -a.y, -a.z); }
    friend P operator*(const P& a, T s) { return P(a.x * s, a.y * s, a.z * s); }
    friend P operator*(T s, const P& a) { return P(s * a.x, s * a.y, s * a.z); }
    friend P operator/(const P& a, T s) { return P(a.x / s, a.y / s, a.z / s); }

protected:
    // Made only as part of a Pt3D or a DPt3D.
    Point3() = default;
    constexpr Point3(T xv, T yv, T zv) : x(xv), y(yv), z(zv) {}

private:
    P& Self() { return static_cast<P&>(*this); }
    const P& Self() const { return static_cast<const P&>(*this); }
};

// A Pt3D or a DPt3D.
template <typename P>
concept Point3Type = std::derived_from<P, Point3<typename P::Scalar, P>>;

// The products and lengths as free functions: Dot(a, b), Cross(a, b), Length(v), LengthSq(v).
template <Point3Type P>
typename P::Scalar Dot(const P& a, const P& b) {
    return a.Dot(b);
}
template <Point3Type P>
P Cross(const P& a, const P& b) {
    return a.Cross(b);
}
template <Point3Type P>
typename P::Scalar Length(const P& v) {
    return v.Length();
}
template <Point3Type P>
typename P::Scalar LengthSq(const P& v) {
    return v.LengthSq();
}
// The distance between two points: the plain square root of the squared differences (no
// guard for tiny values, unlike Length).
template <Point3Type P>
typename P::Scalar Distance(const P& a, const P& b) {
    const typename P::Scalar dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
