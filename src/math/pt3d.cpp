// Pt3D operations: copies, length and normalisation rules and scaling.
#include "math/pt3d.h"

#include <cmath>

#include "base/log.h"
#include "math/numeric_helpers.h"

Pt3D::Pt3D(const Pt3D* p) : x(0.0), y(0.0), z(0.0) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    Copy(*p);
}

Pt3D::Pt3D(const DPt3D* p) : x(0.0), y(0.0), z(0.0) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    SetFromDPt3D(*p);
}

Pt3D& Pt3D::CopyFrom(const Pt3D* p) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return *this;
    }
    return Copy(*p);
}

double Pt3D::Length() const { return SafeSqrt(x * x + y * y + z * z); }

int16_t Pt3D::Normalize() {
    const double s = x * x + y * y + z * z;
    if (s >= MATH_ZERO_GUARD) {
        const double length = SafeSqrt(s);
        x /= length;
        y /= length;
        z /= length;
        return 1;
    }
    Clear();
    return 0;
}

Pt3D Pt3D::GetNormalized() const {
    Pt3D copy(*this);
    copy.Normalize();
    return copy;
}

Pt3D Pt3D::SetLength(double length) {
    const double current = Length();
    if (current >= MATH_ZERO_GUARD)
        Set(length * x / current, length * y / current, length * z / current);
    else
        Set(0.0, 0.0, 1.0);
    return *this;
}

Pt3D Pt3DSubtract(const Pt3D* a, const Pt3D* b) {
    return Pt3D(a->x - b->x, a->y - b->y, a->z - b->z);
}

Pt3D Pt3DScaleToLength(const Pt3D* v, double length) {
    const double current = v->Length();
    if (current < MATH_ZERO_GUARD)
        return *v;
    const double f = length / current;
    return Pt3D(f * v->x, f * v->y, f * v->z);
}

Pt3D Pt3DWithLength(double length, const Pt3D* v) { return Pt3DScaleToLength(v, length); }

int16_t Pt3DNearDPt3D(const Pt3D* p, const DPt3D* d) {
    return std::fabs(p->x - static_cast<double>(d->x)) < 0.0001 &&
                   std::fabs(p->y - static_cast<double>(d->y)) < 0.0001 &&
                   std::fabs(p->z - static_cast<double>(d->z)) < 0.0001
               ? 1
               : 0;
}

int16_t Pt3DDiffersDPt3D(const Pt3D* p, const DPt3D* d) { return Pt3DNearDPt3D(p, d) ? 0 : 1; }
