// Pt3D: the checked constructors, and the free functions on points by pointer and reference.
#include "math/pt3d.h"

#include <cmath>

#include "base/log.h"
#include "base/numeric_helpers.h"

// Builds points from pointers and supplies difference, rescaling and tolerance comparison as free
// functions. The pointer constructors run the default constructor first, so a null argument leaves
// zeros after the report. The pointer forms of the free functions dereference unchecked, so they
// need non-null arguments.
Pt3D::Pt3D(const Pt3D* p) : Pt3D() {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    Copy(*p);
}

Pt3D::Pt3D(const DPt3D* p) : Pt3D() {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    SetFromDPt3D(*p);
}

Pt3D Pt3DSubtract(const Pt3D* a, const Pt3D* b) { return Pt3DSubtract(*a, *b); }

Pt3D Pt3DSubtract(const Pt3D& a, const Pt3D& b) { return Pt3D(a.x - b.x, a.y - b.y, a.z - b.z); }

Pt3D Pt3DScaleToLength(const Pt3D* v, double length) { return Pt3DScaleToLength(*v, length); }

Pt3D Pt3DScaleToLength(const Pt3D& v, double length) {
    const double current = v.Length();
    // Avoids dividing by a length near zero. Otherwise (3, 0, 4) scaled to length 10 gets f = 2
    // and becomes (6, 0, 8).
    if (current < MATH_ZERO_GUARD)
        return v;
    const double f = length / current;
    return Pt3D(f * v.x, f * v.y, f * v.z);
}

Pt3D Pt3DWithLength(double length, const Pt3D* v) { return Pt3DScaleToLength(*v, length); }

Pt3D Pt3DWithLength(double length, const Pt3D& v) { return Pt3DScaleToLength(v, length); }

int16_t Pt3DNearDPt3D(const Pt3D* p, const DPt3D* d) { return Pt3DNearDPt3D(*p, *d); }

// The tolerance absorbs float rounding: 0.1 held as a float is off by about 1.5e-9.
int16_t Pt3DNearDPt3D(const Pt3D& p, const DPt3D& d) {
    return std::fabs(p.x - static_cast<double>(d.x)) < 0.0001 &&
                   std::fabs(p.y - static_cast<double>(d.y)) < 0.0001 &&
                   std::fabs(p.z - static_cast<double>(d.z)) < 0.0001
               ? 1
               : 0;
}

int16_t Pt3DDiffersDPt3D(const Pt3D* p, const DPt3D* d) { return Pt3DDiffersDPt3D(*p, *d); }

int16_t Pt3DDiffersDPt3D(const Pt3D& p, const DPt3D& d) { return Pt3DNearDPt3D(p, d) ? 0 : 1; }
