// The renderer's camera: the pinhole (perspective or parallel) view, the image resolution, a
// sub-image window and the clipping planes. View 0 is the one view of the system.
#pragma once

#include "raytrace/li_primitive.h"
#include "raytrace/li_types.h"

namespace rt {

// Projection 1 parallel (value: the width of the view in model units), 2 perspective (value:
// the field of view across the image width in degrees, above 0 and below 180). kLiBadArgument for an eye
// on the target, an up along the view direction, another projection or a value out of range;
// the view is left as it was.
constexpr int32_t kLiProjectionParallel = 1;
constexpr int32_t kLiProjectionPerspective = 2;
LiStatus LiViewSetPinhole(LiHandle view, LiVec3 eye, LiVec3 target, LiVec3 up, int32_t projection,
                          double value);
// The image size in pixels (1 to 16384 each) and the pixel aspect (width over height of a
// pixel, above 0). Setting it ends a sub-image window.
LiStatus LiViewSetResolution(LiHandle view, int32_t width, int32_t height, double aspect);
// Renders only the pixels {left, right, top, bottom} (inclusive, clamped to the image); the
// rest of the driver's image is left as it was. A window with right < left or bottom < top
// is refused.
struct LiSubImage {
    int32_t left, right, top, bottom;
};
LiStatus LiViewSetSubImage(LiHandle view, LiSubImage window);
// Clipping along the view direction: near and far distances from the eye (0 <= near < far);
// automatic clipping takes them from the scene's bounds, so nothing of the scene is clipped.
LiStatus LiViewSetClipping(LiHandle view, double nearDistance, double farDistance);
LiStatus LiViewAutoClipping(LiHandle view);

}  // namespace rt
