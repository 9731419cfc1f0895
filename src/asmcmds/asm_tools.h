// The assembly palette (201) and its four tools, Connection, Mate, Align and Insert: each picks
// faces or points on two solids, checks them and makes an assembly solid that places a copy of
// the first solid against the second, in one undo step.
#pragma once

#include <cstdint>

#include "solids/assembly_class.h"

class EntData;
class PopUpClass;
class SolidClass;

constexpr int16_t kAssemblyPaletteId = 201;
// The window slot (and Window-menu item) of the palette.
constexpr int16_t kAssemblyWindowSlot = 8;

// Palette items, in cell order.
constexpr int16_t kAssemblyConnection = 0;
constexpr int16_t kAssemblyMate = 1;
constexpr int16_t kAssemblyAlign = 2;
constexpr int16_t kAssemblyInsert = 3;

// One face pick: the solid, the face id and the pick's face parameters.
struct AssemblyPick {
    SolidClass* solid = nullptr;
    int32_t face = 0;
    double u = 0.0;
    double v = 0.0;
};

// Builds the "Assembly:" palette once; the palette, or null before it is built.
void AssemblyMenu_Build();
PopUpClass* AssemblyMenu_Palette();

// Runs the tool of the palette's current item until the break flag is raised.
void AssemblyTool_Run();
void AssemblyCmd_Connection();
void AssemblyCmd_Mate();
void AssemblyCmd_Align();
void AssemblyCmd_Insert();

// One pass of each tool after its picks: the checks (each refused one shows its message box and
// answers null), then the assembly (null when it failed). With `inPlace` Mate and Align move the
// first solid itself and answer it (its movable copy where it needs one).
EntData* AssemblyTools_MatePass(const AssemblyPick& a, const AssemblyPick& b, bool inPlace);
EntData* AssemblyTools_AlignPass(const AssemblyPick& a, const AssemblyPick& b, bool inPlace);
// The check of Align's and Insert's first face alone (kind plane, axis or sphere).
bool AssemblyTools_CheckFirstFace(const AssemblyPick& a);
EntData* AssemblyTools_InsertPass(const AssemblyPick& axisA, const AssemblyPick& axisB,
                                  const AssemblyPick& planeA, const AssemblyPick& planeB);
EntData* AssemblyTools_ConnectionPass(const AssemblyPick& a, const Pt3D& pointA,
                                      const AssemblyPick& b, const Pt3D& pointB);

// Makes an assembly of the mode with its targets and offset (inches): linked, added, rebuilt;
// on success the moved solid is hidden, one undo group named `undoText` records both and the
// assembly is drawn. Null on failure, with nothing left in the document.
AssemblyClass* Assembly_Create(int16_t mode, SolidClass* moved, SolidClass* base,
                               const AssemblyTarget& a, const AssemblyTarget& b,
                               double offsetInches, const char* undoText);
// The shared end of every tool: places an assembly whose fields are set, as Assembly_Create.
AssemblyClass* Assembly_Finish(AssemblyClass* assembly, SolidClass* moved, SolidClass* base,
                               const char* undoText);

// The offset shared by Mate, Align and Insert, in document units (0 at start).
double AssemblyTools_Offset();
void AssemblyTools_SetOffset(double units);
// Shows the offset field in the entry bar with its handler.
void AssemblyTools_ShowOffsetField();
// Reads a typed offset (locale-free; a text that is no number keeps the offset) and, unless
// `final`, rebuilds the entry bar's current assembly with it in its own undo step (undone when
// the rebuild fails). Answers whether the text was a number.
bool AssemblyTools_ApplyOffsetText(const char* text, bool final);
// The Control hook of Mate and Align, and the in-place flag it drives.
int16_t AssemblyTools_OnControlKey(int16_t code);
bool AssemblyTools_InPlace();

// Forgets the palette, the offset and the flags (tests).
void AssemblyTools_Reset();
