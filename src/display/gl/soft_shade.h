// Software shading: solids and kernel surfaces drawn shaded pixel by pixel, one pixel row at a
// time with a one-row depth buffer, in the shaded mode 5 (lit by the document's lights), the
// draft-angle colours (32) and the zebra stripes reflected (33) or mapped by the normal (34);
// and the zebra settings: the striped cylinder around the model that the stripes come from.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;

// The striped cylinder of the zebra analysis.
class ZebraSettings {
public:
    ZebraSettings() = default;

    // Each ignores a value out of range: axis 0-2, more than one stripe, a radius above
    // 0.0001, a dark ratio strictly between 0 and 1.
    void SetAxis(int16_t axis);
    void SetStripeCount(int16_t count);
    void SetRadius(double radius);
    void SetDarkRatio(double ratio);
    void SetCentre(const Pt3D& c) { centre = c; }
    // The axis number; with a vector, the unit vector of axis 0, 1 or 2 (another number leaves
    // it untouched).
    int16_t GetAxisVector(Pt3D* out) const;

    // The frame (the axis turned onto Y, the centre at the origin) and the eye point, from the
    // current view.
    void SetupFrame();
    // The stripe colour seen at a surface point with its unit normal: the view ray reflected
    // (reflect) or the normal itself meets the cylinder; light where it does not.
    RGB8 StripeColor(const Pt3D& point, const Pt3D& normal, bool reflect);
    // 0 no hit, 2 both hits ahead, -2 the origin inside (one behind), 1 the two hits closer
    // than the tangent tolerance. Keeps the ray and the hits.
    int16_t IntersectRay(const Pt3D& origin, const Pt3D& direction);

    int16_t axis = 0;
    int16_t stripeCount = 25;
    double radius = 50.0;
    Pt3D centre{0, 0, 0};
    double darkRatio = 0.4;
    RGB8 darkColor{20, 20, 20};
    RGB8 lightColor{190, 190, 190};
    double tangentTolerance = 0.0001;
    Matrix3D frameRotation;      // the axis onto (0, 1, 0)
    Pt3D rayOrigin, rayDirection;
    Pt3D eyePoint;
    Pt3D workVector;
    Pt3D firstHit, secondHit;
};

// The settings of the run (edited by the zebra settings dialog).
extern ZebraSettings gZebraSettings;

// The quadratic of a ray (frame coordinates) and the cylinder x^2 + z^2 = R^2: 0 no hit; else
// t1 <= t2 and 2 when both are 0 or more, -2 otherwise.
int16_t SolveCylinderHit(const Pt3D& origin, const Pt3D& direction, double radius, double* t1,
                         double* t2);
// The draft-angle colour of v = |N.z| (0..1): red to green below one half, blue to green from it.
void SoftShade_DraftColor(double v, double* red, double* green, double* blue);

// Shades the whole current view in mode 5, 32, 33 or 34 into the drawing target. Nothing
// without entities. Answers the number of pixels written (-1 when the depth row could not be
// allocated: reported under "RENDER_ZBUFFER", nothing drawn, the old row kept).
int32_t RENDER_SoftwareShade(int16_t mode);

// One triangle on one pixel row (the steps the shading runs per row, open for tests): the
// three model-space corners and normals, the base colour (0..1). Answers the pixels written.
int32_t SoftShade_RasterTriangleRow(const Pt3D* corners, const Pt3D* normals,
                                    const double* baseColour, int16_t row, int16_t mode);
// Fills the depth row with "empty"; false when it could not be (re)sized.
bool SoftShade_AllocZBufferRow();
// The span a triangle of pixel corners (x, y, depth in z) makes on a row: false when none.
bool SoftShade_RowSpan(const Pt3D* pixelCorners, int16_t row, int32_t* xLeft, int32_t* xRight);
// Tests: the rows visited by the last shading, and a cancel check to use instead of the input
// layer's (null: the input layer's).
int32_t SoftShade_LastRowCount();
void SoftShade_SetCancelCheck(bool (*check)());
