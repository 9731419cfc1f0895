// The display-mode drawing command (which renderer draws a mode on which device), the OpenGL
// analysis pass, the shade-options command and the analysis menu (menu 204): zebra stripes,
// curvature and draft-angle plots and the environment map of the selected solids and surfaces.
#pragma once

#include <cstdint>

class EntData;
class EntListClass;
struct FacetParams;

// Off-screen or vector export: the hidden-line drawing for 7 and 8, the painter output for the
// rest; with OpenGL 2, 3, 4 and 9 the analysis pass; otherwise the software shading (mode 5 for
// 2-6, the mode itself for 32-34) and the hidden-line drawing for 7 and 8. 33 and 34 draw
// nothing while the break flag is set.
void RENDER_DrawDisplayMode(int16_t mode);
// Facets every visible entity (stops when interrupted) and draws the shaded document in the
// mode: 9 into the caller's frame, other modes in a frame of their own.
void RENDER_DrawAnalysisPass(int16_t mode);
// The listed entities (not deleted, not suppressed, shown, on a visible layer, with facets) and
// the members of the groups that pass the same tests. Mode 9 prepares their analysis arrays.
void RENDER_CollectShadedEntities(EntListClass* list, int16_t mode);
// Draws each listed entity's shaded picture and overlays; the sum of their facet counts.
int32_t RENDER_DrawShadedList(EntListClass* list, int16_t mode);

// The analysis menu (204): 1 zebra stripes reflected (mode 33), 5 by normal (34), 6 curvature
// plot, 7 draft-angle plot, 8 environment map; others only grey and enable the menu items and
// raise the break flag.
void RENDER_AnalysisCommand(int16_t item);
// The highlighted solids and kernel surfaces (analysed) and every other displayable entity;
// both stay empty while nothing is selected.
void RENDER_SplitAnalysed(EntListClass* analysed, EntListClass* others);
// Refacets the highlighted entities finely for the zebra analysis; the error code it leaves
// (0 when every entity was faceted).
int16_t RENDER_PrepareZebraFacets();
// The facet parameters of the zebra analysis for a display quality and a box diagonal.
void RENDER_ZebraFacetParams(int16_t quality, double diagonal, FacetParams* out);
// The number of redraws the analysis menu asked for (tests).
int32_t RENDER_AnalysisRedrawCount();

// The temporary display state of long operations (a spin of the rotation panel, a render):
// entering hides the palettes and the window of slot 16 (and of slot 12 with alsoSlot12) and
// disables the open modeless dialogs, answering how many it disabled; leaving shows again what
// entering hid (unless the interface is hidden meanwhile), repaints the windows and enables
// the dialogs again, answering 1, or 0 when the state was not on.
int16_t View_SetDynamicMode(int16_t enter, int16_t alsoSlot12);
bool View_IsDynamicMode();
// Forgets the state (tests).
void View_ResetDynamicMode();
