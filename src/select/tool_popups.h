// The pop-ups of the tool families as the start-up builds them: each family's pop-up holds
// its tools' icons in one row and is attached to its cell of the Tools palette (its menu id is
// the cell's index); the standing "Symbols:" palette; the builders of the solid and surface
// palettes. Until a family's tools are built their items carry no tips or names, and the
// family's runner waits for the next command.
#pragma once

#include <cstdint>

class PopUpClass;

// Transforms (cell 12): select/xform/xform_tool.h; the Select pop-up is built by the Select tool.
void XFormMenu_Build();
// Curve tools: lines (cell 1), arcs (2), circles (3), ellipses (4), splines (6), trims (10),
// curve utilities (11); the points pop-up is attached to no cell.
void CrvTool_BuildLinesPopup();
void CrvTool_BuildPointsPopup();
void CrvTool_BuildCirclesPopup();
void CrvTool_BuildArcsPopup();
void CrvTool_BuildEllipsesPopup();
void CrvTool_BuildSplinesPopup();
void CrvTool_BuildCurveUtilsPopup();
void CrvTool_BuildTrimsPopup();
// Corners (9), polygons (5); the text pop-up (cell 7) is textcmds/text_tools.h, the dimension
// pop-up (cell 8) dimcmds/dim_tool_popup.h.
void PolygonToolPopup();
// The Polygon pop-up (null before its builder ran); forgotten when the pop-ups are freed.
PopUpClass* PolygonTool_Popup();
void PolygonTool_ForgetPopup();
// The "Symbols:" standing palette (menu id 140).
void SymbolToolPopup();
// The "Surfaces:" palette is surfcmds/surf_palette.h, the "Solids:" palette
// solidcmds/solid_tools.h.

// One tool of a family pop-up: its picture and the texts of its name and its tip.
struct ToolPopupItem {
    int16_t icon;
    uint32_t text;
    uint32_t tip;
};
// A family pop-up: window kind 2, skinned cells (layout kind 6, or 0 for the points), tint set
// 3, breaking on click, at (100, 100), one row of 30 x 24 cells with the items, attached to the
// Tools palette's cell `cell` with that menu id (none for a negative cell), created with item 0
// current; the title when one is given. Null when it could not be created.
PopUpClass* ToolPopup_BuildFamily(int16_t cell, const ToolPopupItem* items, int count,
                                  const char* title, int32_t layoutKind);
