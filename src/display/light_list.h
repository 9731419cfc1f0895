// The lights that light the shaded display: LightClass (the fields the OpenGL set-up reads) and
// the display light list with the default ambient light and the default head light that
// follows the view.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "math/pt3d.h"

// Light kinds (the entity subtype).
constexpr uint8_t LIGHT_DISTANT = 0;
constexpr uint8_t LIGHT_POINT = 1;
constexpr uint8_t LIGHT_SPOT = 2;
constexpr uint8_t LIGHT_AMBIENT = 4;
constexpr uint8_t LIGHT_LINE = 5;
constexpr uint8_t LIGHT_AREA = 6;

constexpr int32_t LIGHT_LIST_MAX = 32;

struct LightClass {
    uint8_t kind = LIGHT_DISTANT;
    RGB8 colour{255, 255, 255};
    double intensity = 1.0;
    int16_t falloff = 1;      // 1 none, 2 clamped linear, 3 clamped quadratic, 4 / 5 unclamped
    double coneAngle = 45.0;  // degrees
    double spotExponent = 0.0;
    Pt3D areaNormal{0, 0, 1};
    Pt3D points[4];           // position first; a line light its ends at 0 and pointCount - 1
    int32_t pointCount = 1;
    Pt3D direction{0, 0, -1};  // unit, from the position towards the target
    int16_t layer = 0;

    const Pt3D& GetDirection() const { return direction; }
    void SetDirection(const Pt3D& d);
};

// The list built last and its count.
extern LightClass* gLightList[LIGHT_LIST_MAX];
extern int32_t gLightCount;

// Rebuilds the list: the document's lights (none exist yet), then the default ambient light and
// the default head light (from the current view). With setUp, the OpenGL lights are reset and
// every listed light is set up.
void LIGHT_BuildLightList(int16_t setUp);
// Direction from a point towards light n: distant the negated direction, point and spot towards
// the position; other kinds leave out as it was. 0.0 for line and area lights (they light no
// single direction), else 1.0.
double LIGHT_GetListDirection(int16_t n, const Pt3D& point, Pt3D* out);

// The "Light:" palette: 1 builds it (menu id 112), 0 is its shut-down step (nothing is held
// while the palette is not built).
void LightToolPopup(int16_t build);
