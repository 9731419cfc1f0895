// The Select tool: the first tool of the Tools palette, with its pop-up of three sub-tools,
// Select (click and drag in the document windows), EyeDrop and Deep Select (faces and edges).
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class PopUpClass;

// Builds the Select pop-up once, while the tool palettes are made.
void SelectMenu_Build();
// The Select pop-up (null before SelectMenu_Build and after SelectMenu_Destroy).
PopUpClass* SelectMenu_PopUp();
// Destroys the pop-up (shut-down and tests).
void SelectMenu_Destroy();
// Forgets the pop-up while the palette table deletes the palettes it holds (deleting it here
// only when the table does not hold it).
void SelectMenu_Forget();
// The tool loop: runs the pop-up's current sub-tool (Select, EyeDrop, Deep Select) until the
// break state is raised. With the chosen flag on the Select item, everything the default
// filter admits is selected first.
void SelectTool_Run();
// The Select sub-tool, one interaction: prompt 892; a press waits for the click or the rubber
// box (under 4 pixels both ways a "PickBoxSize" square picked as a click); without Shift the
// selection is emptied first, with Shift (or Control) the pick adds to it or toggles. A press
// on a selected entity drags the selection (with Control a copy of it); a Control-click on a
// selected entity without a drag takes it out of the selection.
void SelectTool_Loop();
// A double click of the Select tool: one selected text box is deselected and its text edited
// in place (by the installed text-box editor, once the click's messages are through); any other
// selection is opened (EVT_OpenSelection). Answers 1 when it acted.
int16_t SelectTool_DoubleClickHook();
// The in-place editor of a text box's text (installed at start-up by the text commands; null
// restores none). Answers the one installed before.
class TextClass;
using TextBoxEditor = int16_t (*)(TextClass* text);
TextBoxEditor SelectTool_InstallTextBoxEditor(TextBoxEditor editor);
// Opens the selection: each selected picture shown as the picture icon is drawn once as its
// image, selected sounds play (playing does nothing in this program), and, when there was no
// such picture, the Edit Object palette shows the whole selection (made and shown when it was
// not). Answers 1; 0 and nothing shown for an empty selection.
int16_t EVT_OpenSelection();
// The deep selection, the pop-up's third sub-tool: the Select loop with the prompt
// "DEEP SELECT" whose clicks and rubber boxes pick the faces and edges of solids and surfaces
// (SelectTool_DeepBoxSelect); a press on a solid whose faces (or one edge) are picked drags
// them (MoveFaceInteractive), any other press on the selection drags it as Select does.
void SelectTool_DeepLoop();
void SelectTool_DeepBoxSelect(int16_t x, int16_t y, int16_t window, bool add);
// The Alt-click of both loops: the entities under the pixel are put in order, nearest the
// viewer first; the first Alt-click at a point selects the front one alone, each further
// Alt-click there the next one behind it, and after the last the front one again. A click
// without Alt, or Escape, ends the cycle.
void SelectTool_DeepPick(int16_t x, int16_t y, int16_t window);
void SelectTool_EndDeepPick();

// One input of the Select tool and what it asks for (SelectTool_ReadAction).
constexpr int16_t kSelectActionNone = 0;        // nothing to do (broken off, another window)
constexpr int16_t kSelectActionEvent = 1;       // a plain event (a move, a release)
constexpr int16_t kSelectActionKey = 2;         // a key (the arrows nudge)
constexpr int16_t kSelectActionBox = 3;         // a press to pick at or to draw a box from
constexpr int16_t kSelectActionDrag = 4;        // a press on a selected entity: drag it
constexpr int16_t kSelectActionPageHandle = 6;  // the sheet's origin mark was dragged
class EntData;
struct SelectToolInput {
    int16_t x = 0, y = 0;        // the pixel of the active drawing window
    int16_t window = -1;         // the window the input came from
    int16_t button = 0;
    Pt3D point;                  // the drafting assistant's cursor point (model)
    EntData* under = nullptr;    // the selected entity (or plane handle) under a press
    bool deep = false;           // Alt held at the press: the deep selection
    bool toggle = false;         // Control held at the press: a click toggles, a drag copies
};
// Reads one input (the Ctrl hook installed) and classifies it. The hover test runs on every
// input in the active window unless Shift is held: over a selected entity the cursor becomes
// the one it asks for. A press answers 6 when it dragged the sheet's origin mark, 3 when no
// selected entity lay under it or Shift is held, 4 otherwise.
int16_t SelectTool_ReadAction(uint8_t* key, SelectToolInput* in);
// The selected entity (or plane handle) under the pixel, with the cursor set for it; null when
// none (the tool's cursor is given back).
EntData* SelectTool_HoverTest(int16_t x, int16_t y);
// The hooks the loop installs: Shift held turns the assistant's tracking off and shows hint
// 891 (clicks add or remove); Control held shows hint 890 (a drag copies, a click adds or
// removes). Each answers 2 when the state changed.
int16_t SelectTool_ShiftHook(int16_t);
int16_t SelectTool_CtrlHook(int16_t);
// The rubber box (or click) from a press: without add the selection is emptied first, with
// add a click adds an unselected entity and takes out a selected one.
void SelectTool_BoxSelect(int16_t x, int16_t y, int16_t window, bool add);
// A click's pick square at the pixel toggles what it hits, the rest of the selection kept.
void SelectTool_ToggleAt(int16_t x, int16_t y);
// Drags the selection from the press; answers whether it moved (a click moves nothing).
bool SelectTool_StartDrag(int16_t x, int16_t y);
// The cursor resting at a pixel of the drawing window: each selected plane marks its handle
// within the pick-box size of it (the others forget theirs), the window is redrawn when one
// changed, and over a handle the cursor becomes the one the plane asks for. Answers the plane
// whose handle is under the cursor, null when none.
class SurfClass;
SurfClass* SelectTool_TrackPlaneHandles(int16_t x, int16_t y);
// Offers the single selected entity for editing in the value-entry bar (a line's end points,
// length and angle; a block's sizes); empties the bar otherwise.
void SelectTool_LoadEntryBar();

class EntData;
// The first entity under the pixel (the pick square around it) that is no drawing view; null
// when the press hits none (the Select tool then offers it to the drawing views).
EntData* SelectTool_EntityAt(int16_t x, int16_t y);
// The tools that edit the values of the one selected entity in the value-entry bar: the curve
// tools edit points, lines and circles (arcs), the solid commands solids (null ends a solid's
// editing). Each family's editor is installed at start-up; until then the bar offers nothing.
class CurveValueEditor {
public:
    virtual ~CurveValueEditor() = default;
    virtual void EditPoint(EntData* /*point*/) {}
    virtual void EditLine(EntData* /*line*/) {}
    virtual void EditCircle(EntData* /*circle*/) {}
};
class SolidValueEditor {
public:
    virtual ~SolidValueEditor() = default;
    virtual void EditSolid(EntData* /*solid*/) {}
};
// The dimension commands edit the text of one selected dimension (Modify Value).
class DimensionValueEditor {
public:
    virtual ~DimensionValueEditor() = default;
    virtual void EditDimension(EntData* /*dimension*/) {}
};
// Install an editor (null restores the default); the caller keeps it alive while installed.
// Answer the one installed before.
CurveValueEditor* SelectTool_InstallCurveEditor(CurveValueEditor* editor);
SolidValueEditor* SelectTool_InstallSolidEditor(SolidValueEditor* editor);
DimensionValueEditor* SelectTool_InstallDimensionEditor(DimensionValueEditor* editor);
// The entry bar's hook for one selected text: texts have no fields there, the bar stays empty.
void Text_NoOp(EntData* text);
// The entity last offered to the entry bar for editing (null: none).
class EntData;
EntData* SelectTool_EntryBarEntity();

class ViewPaletteDefaultTool;
// The Select tool as the view palette's default tool (ViewPalette_InstallDefaultTool at
// start-up).
ViewPaletteDefaultTool& SelectTool_AsDefaultTool();
