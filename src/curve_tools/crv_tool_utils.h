// Extrude, Revolve, Project and Explode of the curve utilities: moved copies joined by lines,
// rotated copies with arcs through the ends, projections onto a standard, work or picked
// plane, and curves copied from the edges, silhouettes and iso lines of solids and surfaces.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class qenList;

void CrvTool_ExtrudeCurve();
void CrvTool_RevolveCurve();
void CrvTool_ProjectCurve();
void CrvTool_ExplodeCurve();

// ---- Extrude ------------------------------------------------------------------------------
// The remembered vector (scaled to the length) and length, in inches.
Pt3D Extrude_Vector();
double Extrude_Length();
void Extrude_SetLength(double inches);
// The curves of the last extrusion.
qenList* Extrude_List();
// A copy of each curve moved by (second - first), and a line from each end of a curve to the
// same end of its copy, an end shared by two curves joined once; one undo group named by the
// text id. The number of entities made.
int32_t Extrude_MakeCopies(qenList* curves, const Pt3D& first, const Pt3D& second,
                           uint32_t undoText);
// The click of a pass: the points and the curves remembered, the copies made (234) and the
// vector taken from the points.
int32_t Extrude_Apply(qenList* curves, const Pt3D& first, const Pt3D& second);
// X, Y, Z and the length: a typed value redoes the last extrusion along the typed vector, or
// along the old direction at a typed length (235). A zero vector or length beeps.
void Extrude_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t index, int16_t noAction);

// ---- Revolve ------------------------------------------------------------------------------
int32_t Revolve_Count();
double Revolve_Angle();
// n copies of the curve, each turned by angle / n about the axis A-B further than the one
// before, and an arc of the whole angle through each end (none for an end on the axis). The
// number of entities made (added and recorded as created in the open undo group).
int32_t Revolve_MakeCopies(EntData* curve, const Pt3D& a, const Pt3D& b, double angle,
                           int32_t n);
// The curves revolved about A-B with the remembered count and angle in one undo group (243);
// nothing when A and B are 0.00001 or less apart. The number of entities made.
int32_t Revolve_Apply(qenList* curves, const Pt3D& a, const Pt3D& b);
// The count (clamped to 1..32767) and angle; a count not above 0 or an angle of 0 beeps.
void Revolve_FieldCallback(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                           int16_t index, int16_t noAction);

// ---- Project ------------------------------------------------------------------------------
// The Control hook: held, the projections are copies and the sources stay.
int16_t Project_CtrlHook(int16_t state);
bool Project_KeepsSource();
// The plane normal of an option: 1 Z, 2 Y, 3 X, any other the work plane's.
Pt3D Project_PlaneForOption(int16_t option);
// The remembered option (1..5); a stored value outside them, or not a whole number, gives 4.
int16_t Project_Option();
// The plane of a plane entity (option 5): its normal and its first point; false for any other
// entity.
bool Project_PlaneOfEntity(EntData* plane, Pt3D* point, Pt3D* normal);
// The entities onto the plane in one undo group (232): curves and points through
// ProjectCurvesToPlane (the source replaced unless kept), the curve members of groups, and the
// points of polygons projected like a curve's, the polygon kept as a polygon.
void Project_ProjectEntities(qenList* entities, const Pt3D& planePoint, const Pt3D& normal,
                             EntData* planeEntity);

// ---- Explode ------------------------------------------------------------------------------
// The curves of the selection's items (edges, silhouettes, iso lines) copied onto the current
// layer with the current pen in one undo group (3245), then selected. The number made.
int32_t Explode_SelectedItems();

void CrvTool_ResetUtilTools();
