// The shared point operations that are not inline: checked copies, length, normalisation and
// scaling, made once for doubles (Pt3D) and once for floats (DPt3D).
#include "math/point3.h"

#include "base/log.h"
#include "base/numeric_helpers.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

// Holds the Point3 bodies that guard against null pointers and near-zero lengths, and instantiates
// them for both precisions.
template <typename T, typename P>
P& Point3<T, P>::CopyFrom(const P* p) {
    if (!p) {
        LOGGER_Assert("p", __FILE__, __LINE__);
        return Self();
    }
    return Copy(*p);
}

template <typename T, typename P>
T Point3<T, P>::Length() const {
    const T s = x * x + y * y + z * z;
    return static_cast<T>(SafeSqrt(s));
}

template <typename T, typename P>
int16_t Point3<T, P>::Normalize() {
    const T s = x * x + y * y + z * z;
    // The guard is applied to the squared length, before the root is taken, and keeps the
    // divisions away from zero.
    if (static_cast<double>(s) >= MATH_ZERO_GUARD) {
        const T length = static_cast<T>(SafeSqrt(s));
        x /= length;
        y /= length;
        z /= length;
        return 1;
    }
    Clear();
    return 0;
}

template <typename T, typename P>
P Point3<T, P>::GetNormalized() const {
    // Works on a copy, so the receiver keeps its length.
    P copy(Self());
    copy.Normalize();
    return copy;
}

template <typename T, typename P>
P Point3<T, P>::SetLength(T length) {
    const T current = Length();
    // Here the guard is applied to the length itself. The new components are all computed from the
    // old ones before Set stores them.
    if (static_cast<double>(current) >= MATH_ZERO_GUARD)
        Set(length * x / current, length * y / current, length * z / current);
    else
        Set(T(0), T(0), T(1));
    return Self();
}

// The bodies are visible only in this file, so other files link against these two instantiations;
// another scalar type needs its own line.
template struct Point3<double, Pt3D>;
template struct Point3<float, DPt3D>;
