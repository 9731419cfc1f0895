// The Mesh palette (menu id 110, "Mesh:") and its tools: a face from three or four picked
// points, a mesh through picked curves, meshes extruded from picked curves.
#pragma once

#include <cstdint>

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
