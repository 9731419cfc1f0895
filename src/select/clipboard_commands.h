// Cut, Copy, Copy picture and Paste of the Edit menu and the Delete key. The program's clipboard
// is the entity list the application context owns: clones of the copied entities made without
// links into their document (each remembers the id of its source in SourceMark), shared by all
// documents and kept until the program ends. The system clipboard carries only pictures.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class EntListClass;
class qenList;

// Deletes the selection, after copying it to the clipboard when copyFirst is non-zero (Edit >
// Cut with 1, the Delete key with 0), as one undo step; nothing without a selection. A split
// piece is hidden instead of deleted. Raises the break flag.
void Edit_Cut(int16_t copyFirst);
// Modes 0 and 1: the displayable selected entities replace the clipboard's clones (nothing else
// changes; with no clone made the paste position stays). Mode 2: a picture of a dragged
// rectangle of the drawing window goes to the system clipboard and the clipboard list empties.
void Edit_Copy(int16_t mode);
// Mode 1 pastes the clipboard where it was copied (or centred on the last input position after
// one), mode 2 at a point the user gives; the clones go on the current layer and become the
// selection; one undo step. An empty clipboard list pastes a picture from the system clipboard
// (Paste_Picture).
void Edit_Paste(int16_t mode);
// Reads a point and places the system clipboard's picture there as a picture entity at its
// pixel size, up and to the right of the point on the work plane; it becomes the selection, one
// undo step. False (nothing made) without a picture, for one above 2048 pixels a side (with a
// message), or when the point input is broken off.
bool Paste_Picture();
// The translation that moves the clipboard to its paste position; false when the user broke
// off the point input.
bool Paste_Placement(int16_t mode, Matrix3D* transform);
// Highlights the render attributes and decals hanging on selected surfaces (appended to list
// when given); answers how many.
int32_t Cut_CollectRenderLinks(qenList* list);
// A solid made by a split (subtype 204), or one whose chain starts at such a piece.
bool Cut_IsSplitPiece(EntData* entity);
// A translation by the vector (type MATRIX_TRANSLATION, the vector as its origin).
Matrix3D Matrix_Translation(const Pt3D& vector);
// The clipboard list (null without an application context).
EntListClass* Clipboard_List();
// The Edit > Paste item's shortcut state: Shift held asks for the point.
int16_t Edit_PasteModeFromShift();
