// The renderer's camera settings.
#include "raytrace/li_view.h"

#include "raytrace/li_state.h"

#include <cmath>

namespace rt {
using namespace detail;

namespace {

// Checks camera settings and stores them in the one view held by the system state. The setters
// accept only handle 0 and finish their checks before the first write, so a refused call changes
// nothing. The order of calls matters for the sub-image window, which has to be set after the
// resolution because a new resolution switches it off.
bool Finite(LiVec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

LiStatus LiViewSetPinhole(LiHandle view, LiVec3 eye, LiVec3 target, LiVec3 up, int32_t projection,
                          double value) {
    if (view != 0)
        return kLiBadHandle;
    if (!Finite(eye) || !Finite(target) || !Finite(up) || !std::isfinite(value))
        return kLiBadArgument;
    const double dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // up x direction must not vanish
    const double cx = up.y * dz - up.z * dy, cy = up.z * dx - up.x * dz, cz = up.x * dy - up.y * dx;
    const double u = std::sqrt(double(up.x) * up.x + double(up.y) * up.y + double(up.z) * up.z);
    // The cross product's length is d * u * sin(angle), so dividing out d * u makes this a limit
    // on the sine alone, whatever the lengths: with d = 10 and u = 2 the limit is 2e-8. The
    // negated comparisons also refuse NaN.
    if (!(d > 0.0) || !(u > 0.0) || std::sqrt(cx * cx + cy * cy + cz * cz) <= 1e-9 * d * u)
        return kLiBadArgument;
    if (projection == kLiProjectionParallel) {
        if (!(value > 0.0))
            return kLiBadArgument;
    } else if (projection == kLiProjectionPerspective) {
        if (!(value > 0.0 && value < 180.0))
            return kLiBadArgument;
    } else {
        return kLiBadArgument;
    }
    View& v = Sys().view;
    v.eye[0] = eye.x, v.eye[1] = eye.y, v.eye[2] = eye.z;
    v.target[0] = target.x, v.target[1] = target.y, v.target[2] = target.z;
    v.up[0] = up.x, v.up[1] = up.y, v.up[2] = up.z;
    v.projection = projection;
    v.value = value;
    Journal("LiViewSetPinhole(" + std::to_string(projection) + ", " + std::to_string(value) + ")");
    return kLiOk;
}

LiStatus LiViewSetResolution(LiHandle view, int32_t width, int32_t height, double aspect) {
    if (view != 0)
        return kLiBadHandle;
    // An aspect of NaN fails the comparison with 0, infinity the isfinite test.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || !(aspect > 0.0) ||
        !std::isfinite(aspect))
        return kLiBadArgument;
    Sys().view.width = width;
    Sys().view.height = height;
    Sys().view.aspect = aspect;
    Sys().view.subImage = false;  // a window of an earlier size would crop the next render
    return kLiOk;
}

LiStatus LiViewSetSubImage(LiHandle view, LiSubImage window) {
    if (view != 0)
        return kLiBadHandle;
    // Both borders are inclusive, so equal ones leave a window one pixel wide or high. The image
    // size is not checked here.
    if (window.right < window.left || window.bottom < window.top)
        return kLiBadArgument;
    View& v = Sys().view;
    v.subImage = true;
    v.sub[0] = window.left, v.sub[1] = window.right, v.sub[2] = window.top, v.sub[3] = window.bottom;
    return kLiOk;
}

LiStatus LiViewSetClipping(LiHandle view, double nearDistance, double farDistance) {
    if (view != 0)
        return kLiBadHandle;
    // near may be 0. An infinite near is refused as well, since no far exceeds it.
    if (!(nearDistance >= 0.0) || !(farDistance > nearDistance) || !std::isfinite(farDistance))
        return kLiBadArgument;
    Sys().view.autoClip = false;
    Sys().view.clipNear = nearDistance;
    Sys().view.clipFar = farDistance;
    return kLiOk;
}

LiStatus LiViewAutoClipping(LiHandle view) {
    if (view != 0)
        return kLiBadHandle;
    // The fixed distances stay stored; the next LiViewSetClipping replaces them and ends automatic
    // clipping.
    Sys().view.autoClip = true;
    return kLiOk;
}

}  // namespace rt
