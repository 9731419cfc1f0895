// The tools of the palettes as the main loop runs them. Each runs its own input loop and
// returns when the break flag rises; until a tool is built it waits for the next command like
// the idle loop (prompt 1583), so view keys, shortcuts and palette clicks keep working.
#pragma once

#include <cstdint>

// Main tool palette (100); its Select tool is select/select_tool.h.
void CrvTool_RunLines();
void CrvTool_RunArcs();
void CrvTool_RunCircles();
void CrvTool_RunEllipses();
void CrvTool_RunSplines();
// The Dimension cell (8) is dimcmds/dim_tool_popup.h; the Corner cell (9)
// curve_tools/corner_tools.h.
void CrvTool_RunTrims();
void CrvTool_RunCurveUtils();
// The XForm tool (cell 12) is select/xform/xform_tool.h.
void XFormTool_Run();
// Mesh palette (110): curve_tools/mesh_tools.h.
// Surfaces palette (120): surfcmds/surf_palette.h.
// Solids palette (130): solidcmds/solid_tools.h.
// Symbols palette (140): select/symbol_tools.h.
// Lights palette (112): render/light_tools.h.
// Other palettes.
void DraftingViewToolDispatch();
void SketchTool_Run();

// The name of the tool whose loop runs now, or of the last one run when none runs (status and
// tests); empty before any.
const char* PaletteTools_Running();
// A built tool loop marks itself running (Enter) until it returns (Leave).
void PaletteTools_Enter(const char* tool);
void PaletteTools_Leave();
const char* PaletteTools_LastRun();
void PaletteTools_Reset();
