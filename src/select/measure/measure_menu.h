// The Verify menu (menu 137): its enabled and checked states from the selection, the dispatch
// of its items, and the measuring commands on the selection: point coordinates, distance,
// length, area, volume, mass properties and interference, the direction and curvature display
// switches and the dialogs of the angle, distance deltas, curvature settings, object counts and
// object check. Lengths are stored in inches and shown in the document unit.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class MeasureMenuStates;

// Checks items 12 and 13 by the direction (0x4) and curvature (0x2) bits of the first
// displayable selected entity; enables item 1 when an item of the selection carries an index
// or its entity is a point or a plane, item 4 with more than one item, item 17 with one,
// item 19 always, entries 4 and 5 of submenu 204 with a plane, kernel surface, solid or mesh,
// and item 8 with a solid. The other items are left as they are.
void MeasureMenu_Update();
// The rules UpdateEditMenus asks for (installed at start-up): MeasureMenu_Update.
MeasureMenuStates& Measure_MenuStates();

// Runs item n of menu 137 with the drafting assistant's tracking on; the message line's prompt
// and the assistant's first flag are given back afterwards. Separators, the submenu's item and
// unknown numbers do nothing else.
void MeasureCmd_Run(int16_t item);

// ---- the sub-modes (MeasureCmd_Run's items; each reads the selection) ----------------------
// Item 1: the coordinates of each selected point in the coordinate dialog; a changed vertex
// is moved in an undo step of its own (text 1629). Cancel ends the run.
void MeasureCmd_Coordinates();
// Item 4: the shortest distance between the first two selected entities: the segment drawn in
// the view and the distance with its deltas in the distance deltas dialog (prompt 1620 with
// fewer than two).
void MeasureCmd_Distance();
// Item 6: the length of each selected curve, and of a solid's or kernel surface's picked edge
// (or of all its edges when picked whole), in a message box each.
void MeasureCmd_Length();
// Item 7: the area of the selection (the region of its curves, else each closed curve, mesh,
// solid and kernel surface), or of a polygon clicked on the spot when nothing is selected.
void MeasureCmd_Area();
// Item 8: the volume of each selected solid in a message box each.
void MeasureCmd_Volume();
// Item 9: the mass properties of the selected solids and the planar area properties of the
// other selected entities (the region of the selected curves among them).
void MeasureCmd_MassProperties();
// Item 10: every pair of selected solids intersected; the overlaps added in one undo step
// (text 3469) and listed in the report, which keeps them or takes the step back.
void MeasureCmd_Interference();
// Items 12 and 13: the direction and the curvature display of the selection, one undo step
// each (texts 3730 and 5198).
void MeasureCmd_DirectionSwitch();
void MeasureCmd_CurvatureSwitch();

// ---- shared by the sub-modes -----------------------------------------------------------------
// While it lives the entity is shown as a measured one: drawn green (0, 255, 0) without its
// highlight through the display colour override; afterwards its highlight comes back and it is
// drawn again. Nothing of its pen is written.
class MeasureResultColour {
public:
    explicit MeasureResultColour(EntData* entity);
    ~MeasureResultColour();
    MeasureResultColour(const MeasureResultColour&) = delete;
    MeasureResultColour& operator=(const MeasureResultColour&) = delete;

private:
    EntData* entity_;
    uint8_t highlight_ = 0;
};

// Whether the entity is displayable and highlighted (the document-order walks take those).
bool Measure_Taken(EntData* entity);
// The entity's undo notification; for a class that records nothing itself the action is
// recorded the common way, so that every change of a measure command can be undone.
void Measure_RecordUndo(EntData* entity, int16_t kind, int32_t argument);
// Makes the active document window the one drawn into.
void Measure_SelectActiveWindow();

// The nearest points of two entities by the measuring rules (points, curves, plane surfaces,
// and the kernel for every other pair); false when the method finds none.
bool Measure_NearestPoints(EntData* first, EntData* second, Pt3D* p1, Pt3D* p2);
// The area of an entity in square inches (never negative): solids and kernel surfaces by the
// kernel (else their facets), meshes by their facets, polygons and lines by their outline,
// full circles exactly, other planar curves by 100 samples; 0 for everything else.
double Measure_EntityArea(EntData* entity);
// The area of the polygon of n points about its own plane (closed when its ends lie more than
// 0.001 apart); never negative.
double Measure_PolygonArea(const Pt3D* points, int32_t n);
