// DetailDimen: the detail label (kind 102): the circle around the region a detail view shows,
// its letter centred under it until the user moves it, drags and transforms, and the explode
// into the circle's lines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dimensions/dimen_class.h"

// DimFlags bits set when the user has moved the label: it then keeps its place.
constexpr int16_t kDimFlagDetailLabelMoved = 0x1 | 0x2;

class DetailDimen : public DimenClass {
public:
    // Kind 102 taking the given settings record whole.
    explicit DetailDimen(const DimStdDef* settings = nullptr);
    using DimenClass::Explode;
    using DimenClass::Transform;

    // The routines work on any dimension of kind 102, whatever its class. P0 is the centre,
    // P1 a point on the circle, P2 the label's origin (made by the first rebuild).
    // The circle's point count for a display quality.
    static int32_t CirclePointCount(uint8_t quality);
    // The circle as the display list (nothing with fewer than two points).
    static void Regenerate(DimenClass& d);
    // The label placed; answers 1.
    static int16_t Rebuild(DimenClass& d);
    static void PlaceLabel(DimenClass& d);
    static void Draw(DimenClass& d, int16_t mode);
    static int16_t Transform(DimenClass& d, int16_t mode, const Matrix3D* matrix);
    // The circle as lines between its display points.
    static void Explode(DimenClass& d, std::vector<std::unique_ptr<EntData>>* list);
};
