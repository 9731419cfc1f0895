// Editing drawing views on the sheet: a click makes a drawing view the one being edited (its
// frame shows eight handles), its handles move and resize the frame, Ctrl drags a projected
// view out of it; its context menu with its eight commands, the pick of a drawing view and
// Edit > Paste into the edited view.
#pragma once

#include <cstdint>

class AuxViewClass;
class EntData;

// ---- the drawing view being edited ------------------------------------------------------------
// The drawing view being edited (null when none).
AuxViewClass* EditedDrawingView();
// Ends the editing of the current drawing view (the main view becomes current again); then a
// non-null view becomes the one edited (its viewport refreshed, its own view current, the
// sheet flag set).
void SetEditedDrawingView(AuxViewClass* view);
// True for null; false for a deleted view, which then is no longer edited.
bool ValidateCurrentDrawingView(AuxViewClass* view);

// ---- presses on the sheet -----------------------------------------------------------------------
// A button press in a program window (client pixels; button 0 none, 1 left, 3 right); 1 when
// the drawing views used it (the tool then drops the press).
int16_t DrawingView_HandleSheetClick(int16_t x, int16_t y, int16_t window, int16_t button);
// Whether the pixel lies inside the view's frame (only while the main view looks along Z).
bool DrawingView_HitPixel(AuxViewClass* view, int16_t x, int16_t y);
// The last live, shown drawing view in document order whose frame holds the pixel.
AuxViewClass* FindDrawingViewAtPixel(int16_t x, int16_t y);
// While the pointer rests on a handle of the edited view: shows its cursor and waits; answers
// the handle when the button goes down on it, 0 when the pointer leaves the handles.
int16_t DrawingView_TrackHandles(int16_t* button, int16_t x, int16_t y);
// The cursor of a handle (20 with Ctrl held and the button down); other codes change nothing.
void DrawingView_SetHandleCursor(int16_t code, int16_t button);
// Drags a handle from (x, y) while the button is held (with Ctrl a projected view out of a
// drawing-type view); 1 when the frame changed or a projection was made.
int16_t DrawingView_DragHandle(AuxViewClass* view, int16_t x, int16_t y, int16_t code);
// Applies a movement of the pointer from (x0, y0) to (x1, y1) to the frame by a handle code
// (13: the frame moves freely).
void DrawingView_ApplyHandleDrag(AuxViewClass* view, int16_t x0, int16_t y0, int16_t x1,
                                 int16_t y1, int16_t code);
// Drags a projected view out of a drawing-type view; 1 when one was made (it becomes the view
// edited, one undo step), 0 on the break flag.
int16_t DrawingView_DragOutProjection(AuxViewClass* source, int16_t x, int16_t y);
// Turns the copy's own view by 90 degrees after where its frame lies from the source's.
void DrawingView_OrientProjection(AuxViewClass* source, AuxViewClass* copy);

// ---- the context menu and its commands ------------------------------------------------------
// Opens the edited view's context menu when the press counts: screen coordinates (x below -1,
// the true x being -x) strictly inside the frame, client coordinates on the frame's corner tab
// (20 x 10 pixels at its top left). Runs the chosen command; true when the menu was opened.
bool DrawingView_ContextMenuAt(AuxViewClass* view, int16_t x, int16_t y);
// The chosen item of the menu shown at a screen point (0 when dismissed).
int16_t DrawingView_TrackContextMenu(AuxViewClass* view, int16_t x, int16_t y);
void DrawingView_EditProperties(AuxViewClass* view);
// The properties dialog of DrawingView_EditProperties while it runs (null otherwise).
class qenAuxPropsDlgC;
qenAuxPropsDlgC* DrawingView_PropertiesDialog();
void DrawingView_DeleteCmd(AuxViewClass* view);
void DrawingView_AlignCmd(AuxViewClass* view);
void DrawingView_RecenterCmd(AuxViewClass* view);
void DrawingView_FitFrameCmd(AuxViewClass* view);
void DrawingView_ExplodeCmd(AuxViewClass* view);
void DrawingView_FitScaleCmd(AuxViewClass* view);
// The drawing view to work with: kinds 1 any, 2 and 7 a drawing-type view, 4 a drawing-type or
// auxiliary view (the edited one when it fits), 0 always asks; null on the break flag.
AuxViewClass* PickDrawingView(uint32_t promptText, int16_t kind);
// Edit > Paste while a drawing view is edited: the clipboard's solids (and groups holding
// bodies) become sources of a drawing-type view, copies of the rest its members.
void PasteIntoDrawingView(AuxViewClass* view);

// The editing the program installs for the view tools and the picture
// (DrawingView_InstallEditing, display/drawing_view_route.h).
class DrawingViewEditing;
DrawingViewEditing& Select_DrawingViewEditing();
