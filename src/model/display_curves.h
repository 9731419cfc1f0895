// What the display curves of solids and kernel surfaces share: their display points, the eye
// and target their silhouettes are seen from, and the outlines of their facets.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class FaceListClass;
class qenList;

// Display points for every curve of the list that has none and is not a line.
void DisplayCurves_Tessellate(qenList& list, int16_t mode, double size);
// The current view's eye and target: in a perspective view the camera its window's frame is
// drawn from (the eye at the perspective distance over the window's centre), else the
// reference point with the eye one unit along the view direction; false without a view or when
// they coincide.
bool DisplayCurves_ViewEyeTarget(Pt3D* eye, Pt3D* target, int16_t* perspective);
// Each facet's outline as a closed polyline through the draw target; a damaged facet (fewer
// than three corners, a corner outside its face's vertices) is not drawn.
void DisplayCurves_DrawFacetEdges(FaceListClass* faces);
