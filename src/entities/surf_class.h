// The plane entity (type 2, subtype 10) as the kernel adapter reads it: its origin is the first
// definition point, its unit normal the plane normal field. The surfaces subsystem completes it.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "math/pt3d.h"

inline constexpr uint8_t kSurfPlaneSubtype = 10;

class SurfClass : public EntData {
public:
    SurfClass();

    // The plane filled as a square about its origin whose corners lie d from it, facing along
    // the normal, in the current colour (the colour of the solid it caps).
    void DrawFilled(double d);

    Pt3D PlaneNormal{0.0, 0.0, 1.0};  // the plane's unit normal
    // A clipping plane (subtype 10) with this set cuts the shaded views; the view drawing
    // records which user clip plane it got (-1 none). With capHighlightedOnly set it cuts only
    // highlighted entities. None of them is stored yet.
    uint8_t clipping = 0;
    int16_t clipIndex = -1;
    uint8_t capHighlightedOnly = 0;
    // How a switched-on clipping plane cuts: 0 not yet given, 1 the plain cut.
    uint8_t clipMode = 0;
    void SetClipMode(uint8_t mode) { clipMode = mode; }

    // Records undo data by kind (1 and 6 points, 2 flags, 3 removal, 5 one flag); flag 15 and
    // the class data (kind 6 while a class block is caught) are the clipping state.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
};
