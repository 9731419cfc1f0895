// What the Select tool does to the selection besides picking it: drags it (or, with Ctrl, a copy
// of it) and nudges it with the arrow keys. Every move is one undo command (text 888) that is
// closed on every way out, also when the drag is broken off.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The tool's state: one instance, reset when the loop starts (SelectTool_ResetState).
struct SelectToolState {
    int16_t addMode = 0;      // Shift held: clicks add to the selection
    int16_t copyMode = 0;     // Ctrl held at the first drag step: the drag moves a copy
    int32_t lastCtrl = -1;    // the last Ctrl state the Ctrl hook saw
    int16_t confirm = 0;      // a step was long enough to ask before it is kept
    int16_t commandOpen = 0;  // a move's undo command is open
    Matrix3D total;           // what the open move has done so far
};
SelectToolState& SelectTool_State();
void SelectTool_ResetState();

// The entities a move transforms: the displayable selected ones (or those with references),
// without those that follow a selected parent (unless copying). Answers the count.
int32_t DragList_Build(qenList* list);
// Whether a solid or kernel surface depends, through its parents, on a selected entity.
bool IsDependentOfSelected(EntData* entity);
// The drag loop from the press at pixel (x, y) until the button comes up; copy mode takes the
// Ctrl state at the first step that moves (the copies are made then). Answers whether the
// pointer moved the list.
bool DragSelection(qenList* list, int16_t x, int16_t y);
// Transforms every entity of the list; the first step (step non-zero) opens the undo command
// and records what the move changes (step 2: the list holds new copies). Step is cleared.
void MoveEntityList(qenList* list, const Matrix3D& transform, int16_t* step, int16_t noRedraw);
// Copies the selected entities of the list for a copy-drag by the copy modes (the sources are
// deselected, the copies selected and added to the document).
void CopyDragList(qenList* list, qenList* copyList);
// Closes the move's undo command; unless broken off, regenerates (AutoRegen) and asks when a
// step was long (undoing the move on a "no").
void FinishMove(qenList* list, bool broken);
// One arrow key (128 left, 129 right, 130 up, 131 down) moves the selection by NudgeDistance
// along the work plane's axes (ten times with Shift).
void NudgeSelection(uint8_t key);
bool NudgeStep(qenList* list, uint8_t key);
// Records what undoes a move of the entity, by its category.
void RecordMoveUndo(EntData* entity);
// The drag of the faces (or the one edge) picked on the first selected solid, from the press at
// pixel (x, y) until the button comes up: a move-face feature of that solid follows the
// pointer, previewed at every step; at the release it replaces the solid in one undo command
// ("Move Face"), the solid hidden, the feature selected. False, nothing changed, when the first
// selected entity is no solid with picked faces or edges, the pointer did not move, the drag
// was broken off, or the faces cannot be moved that far (the kernel's reason told once).
bool MoveFaceInteractive(int16_t x, int16_t y);
// Whether the first selected entity is a solid with faces or edges picked on it (a drag there
// moves them).
bool MoveFace_HasPickedFaces();
