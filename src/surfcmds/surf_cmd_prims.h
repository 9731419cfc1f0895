// Surf Sphere, Surf Block, Surf Cylinder and Surf Pyramid: a primitive built from two points as
// separate surfaces on its edge curves (the block, cylinder and pyramid gathered in a group),
// one undo step each, with the typed values that build the last one again.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;

// The primitives' remembered sizes (inches), kept while the program runs.
struct SurfPrimDims {
    double radius = 1.0;  // A: the cylinder and the pyramid (shown as the diameter 2A)
    double height = 1.0;  // H: the cylinder's first dZ; the last axis length
    double width = 1.0;   // W: the block
    double depth = 1.0;   // D: the block
    int16_t sides = 6;    // n: the pyramid
};
SurfPrimDims& SurfPrim_Dims();

// The commands; each runs until the break flag is raised.
void SurfCmd_Sphere();
void SurfCmd_Block();
void SurfCmd_Cylinder();
void SurfCmd_Pyramid();

// One primitive from P1 to P2 with the remembered sizes, one undo group; the group (the sphere's
// surface) becomes the entry bar's entity and the bar shows the built values. Null, with nothing
// left in the document, when it cannot be built.
EntData* SurfPrim_BuildSphere(const Pt3D& p1, const Pt3D& p2);
EntData* SurfPrim_BuildBlock(const Pt3D& p1, const Pt3D& p2);
EntData* SurfPrim_BuildCylinder(const Pt3D& p1, const Pt3D& p2);
EntData* SurfPrim_BuildPyramid(const Pt3D& p1, const Pt3D& p2);

// The entry-bar handlers: the fields X, Y, Z, dX, dY, dZ and the command's sizes. Values that
// fail the command's checks are ignored; otherwise the sizes are remembered and, on Enter
// (reason 0), the last primitive is undone (while its build is still the newest undo step) and
// built again from the typed values.
void SurfPrim_SphereTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                          int16_t edited, int16_t reason);
void SurfPrim_BlockTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);
void SurfPrim_CylinderTyped(char texts[kEntryBarTextSize * kEntryBarFields],
                            const uint8_t* kinds, int16_t edited, int16_t reason);
void SurfPrim_PyramidTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t edited, int16_t reason);

// The first start of the cylinder, block or pyramid in a run: in a millimetre (4) or centimetre
// (5) document its sizes become 10 mm or 1 cm; the command's flag is cleared either way.
enum class SurfPrimKind : uint8_t { kSphere, kBlock, kCylinder, kPyramid };
void SurfPrim_ApplyFirstRun(SurfPrimKind kind, int16_t unitCode);

// Sizes, first-run flags and the last build back to the start state (tests).
void SurfCmdPrims_Reset();
