// The Mesh palette (menu id 110, "Mesh:") and its tools: a face from three or four picked
// points, a mesh through picked curves, meshes extruded from picked curves.
#pragma once

#include <cstdint>
#include <vector>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class MeshClass;
class PopUpClass;

constexpr int16_t kMeshPaletteId = 110;
constexpr int16_t kMeshWindowSlot = 2;  // Window > Meshes

// Builds the pop-up palette, hidden, and gives it the Window menu's Meshes slot.
void MeshMenu_Build();
// The palette; null before it is built.
PopUpClass* MeshMenu_Palette();
// The palette's tool: runs the tool of its current item until the break flag is raised.
void MeshTool_Run();
// 3 Nodes (n = 3) and 4 Nodes (n = 4): a face from picked points, again and again.
void MeshCmd_Nodes(int16_t n);
// Extrude: picked curves and polylines pushed along the vector of two points, a mesh each, in
// one undo group; a pass with fewer than two points makes nothing.
void MeshCmd_Extrude();
// One Extrude pass over the sources along the vector: a mesh each, in one undo group, the
// made meshes remembered for the entry bar and selected.
void MeshCmd_ExtrudePass(const std::vector<EntData*>& sources, const Pt3D& vector);
// The entry bar's handler while Extrude runs: x, y, z of the vector and the sample count
// (typed counts of magnitude 1 or less are ignored, a text that is not a number keeps its
// value); with a vector longer than 0.0001 the meshes of the last pass are rebuilt once, in an
// undo group of their own.
void MeshCmd_ExtrudeValueChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
// From Curves: meshes through two or more picked curves (subtype 5, the spacing chosen on the
// message line), one a pass in its own undo group; a pass of fewer than two curves makes nothing.
void MeshCmd_FromCurves();
// One From Curves pass over the curves in order with the spacing option (1 uniform, 2 dense at
// the start, 3 at the end, 4 at both ends; its whole part counts, others rebuild as 1): the new
// mesh, linked to its curves, in the document and the entry bar; null for fewer than two curves
// or when the mesh cannot be made.
MeshClass* MeshCmd_FromCurvesPass(const std::vector<EntData*>& curves, double spacing);
// Links every curve, in order, to the mesh as its parents of a mesh through curves; the count.
int32_t MeshCmd_LinkCurves(MeshClass* mesh, const std::vector<EntData*>& curves);
// The entry bar's handler while From Curves runs: the sample count (counts of magnitude 1 or
// less, and texts that are not numbers, are ignored); the entry bar's mesh is rebuilt with it
// in an undo group of its own, which a failed rebuild takes back.
void MeshCmd_FromCurvesValueChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t edited, int16_t reason);
// The extrusion vector's first use in a run: 10 units along x in millimetres, 1 in
// centimetres, 1 inch otherwise (tests call it again after MeshCmd_ResetOptions).
void MeshCmd_SetUnitDefault();
// The remembered options back to their start values (tests).
void MeshCmd_ResetOptions();

// The remembered vector and sample count, and how many meshes an edit would rebuild.
const Pt3D& MeshCmd_ExtrusionVector();
int32_t MeshCmd_SampleCount();
int32_t MeshCmd_MadeMeshCount();
