// The Smart Dimension tool: one or two picks make a linear, angular, radius or diameter
// dimension by what was picked, placed with the mouse and recorded as one undo step; and the
// makers of new dimensions the dimension tools share.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class DimenClass;
class EntData;
class SolidClass;

// The tool: passes until the break flag rises; each pass makes at most one dimension and opens
// Modify Value on it.
void SmartDimensionTool();

// The last dimension a dimension tool made (null after a pass that made none).
DimenClass* DimTool_LastCreated();
void DimTool_SetLastCreated(DimenClass* dimension);

// A linear dimension (kinds 76 to 79) of two or three points on the work plane, linked to the
// measured entities of the current picks, rebuilt, added to the document and drawn; with undo
// in a command of its own. A first offset of 0 keeps the default. Null when it cannot be made
// or its first rebuild fails (it is then deleted).
DimenClass* NewLinearDimension(uint8_t kind, bool withUndo, const Pt3D* points, int32_t count,
                               double firstOffset);
// A radius (92) or diameter (94) dimension of a circle, an ellipse or a drawing view's line of a
// circular edge, at the point; the curve is its parent.
DimenClass* NewRadiusDimension(EntData* curve, const Pt3D& point, bool withUndo);
DimenClass* NewDiameterDimension(EntData* curve, const Pt3D& point, bool withUndo);
// The same for any of the four kinds: 92 radius inside, 93 outside, 94 diameter inside, 95
// outside (the radius or diameter text by the kind; undo command 461 or 457).
DimenClass* NewRadialDimension(EntData* curve, const Pt3D& point, uint8_t subtype,
                               bool withUndo);

// 79 (oblique) with the cursor inside the rectangle the two points span along the work
// plane's X axis; 77 (horizontal) within 50 along Y of the segment; 78 (vertical) within 50
// along X; else 79.
uint8_t LinearSubtypeFromCursor(const Pt3D& p1, const Pt3D& p2, const Pt3D& cursor);
// Two lines whose directions are not parallel (|u.v| < 0.999999).
bool LinesNotParallel(EntData* a, EntData* b);
// The display mode while a dimension is made: with 0 the current mode is kept and Wireframe (1)
// becomes the current mode and the drawing pass's, and the kept mode is answered; with another
// mode that mode becomes both again and 0 is answered. Only the display settings change: no
// view of the document takes the mode.
int16_t DimTool_ForceWireframe(int16_t mode);
// The first of the solid's display edge curves that passes within 0.0001 of the point.
EntData* FindSolidEdgeCurveAt(SolidClass* solid, const Pt3D& point);

// What the picks of the running pass found (tests set them before calling the makers).
struct DimToolPicks {
    EntData* hit[2] = {nullptr, nullptr};       // what the drafting assistant reported
    EntData* measured[2] = {nullptr, nullptr};  // what the dimension measures
    Pt3D point[2];
    bool pointPick[2] = {false, false};         // locked on an end, centre or defining point
};
DimToolPicks& DimTool_Picks();
// Links the dimension to the measured entities (their edge ids and attach codes) with the
// link kind, then forgets the measured entities.
void DimTool_LinkMeasured(DimenClass* dimension, uint8_t linkKind);
// A dimension of a curve copied from a model edge (edge id set, not made by a drawing view)
// keeps no link.
void DimTool_CheckEdgeLink(DimenClass* dimension, EntData* curve);
