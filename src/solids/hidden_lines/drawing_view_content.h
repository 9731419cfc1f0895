// The model's side of drawing-view regeneration: the hidden lines of the solids, surfaces and
// meshes a drawing view shows, the curve projections and simplifications, and the member
// replacement, as the drawing views reach them (drafting/aux_view_content.h).
#pragma once

class DrawingViewContent;

// The program's one implementation, installed at start-up.
const DrawingViewContent& Solids_DrawingViewContent();
