// The renderer of drawing-view pictures: the members of a drawing view rendered with a render
// world of their own, as its own view sees them, into pixels of the frame's size.
#pragma once

class DrawingViewRenderer;
class EntData;

// The material file a drawing view's members render with in a display mode: "MiscPhong.dsm"
// for the modes 5, 6 and 19, "MiscPlain.dsm" for the others.
const char* RENDER_DrawingViewMaterialName(int displayMode);
// Whether a member renders with its own material: not in the modes 3 to 6 and 19, which dress
// every member in the mode's material, and only when it (a solid: its history's result solid)
// has one.
bool RENDER_DrawingViewKeepsOwnMaterial(int displayMode, EntData* member);
// The transparency a member renders with: the display settings' transparency percentage when
// they show transparency and the member is marked see-through, else 0.
double RENDER_DrawingViewMemberTransparency(const EntData* member);
// The renderer the program installs (drafting/aux_view_render.h).
DrawingViewRenderer& Render_DrawingViewRenderer();
