// DPt3D operations: the single-precision twins of the Pt3D operations.
#include "math/dpt3d.h"

#include "base/log.h"
#include "math/numeric_helpers.h"
#include "math/pt3d.h"

DPt3D::DPt3D(const DPt3D* p) : x(0.0f), y(0.0f), z(0.0f) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return;
    }
    Copy(*p);
}

DPt3D& DPt3D::SetFromPt3D(const Pt3D& p) {
    return Set(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

DPt3D& DPt3D::CopyFrom(const DPt3D* p) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return *this;
    }
    return Copy(*p);
}

float DPt3D::Length() const {
    const float s = x * x + y * y + z * z;
    return static_cast<float>(SafeSqrt(s));
}

int16_t DPt3D::Normalize() {
    const float s = x * x + y * y + z * z;
    if (static_cast<double>(s) >= MATH_ZERO_GUARD) {
        const float length = static_cast<float>(SafeSqrt(s));
        x /= length;
        y /= length;
        z /= length;
        return 1;
    }
    Set(0.0f, 0.0f, 0.0f);
    return 0;
}

DPt3D DPt3D::GetNormalized() const {
    DPt3D copy(*this);
    copy.Normalize();
    return copy;
}

DPt3D DPt3D::SetLength(float length) {
    const float current = Length();
    if (static_cast<double>(current) >= MATH_ZERO_GUARD)
        Set(length * x / current, length * y / current, length * z / current);
    else
        Set(0.0f, 0.0f, 1.0f);
    return *this;
}

