// The flat form of the older Dorrin 3D export (the Dorrin Draft flavour): every entity as the 2D
// geometry the current view shows of it, in the view's frame (x along the view's X, y along its
// Y, z 0), written through the 3D form's writers.
//
// - curves: lines by their ends, circles and ellipses that face the view turned into the frame
//   (they stay circles and ellipses), every other curve by its spline form with its control
//   points put into the view's plane (exact: the projection is affine); a curve seen end on (a
//   straight edge along the view) is the point the view shows of it;
// - polygons, points and meshes (their faces' edges) by their points;
// - solids and kernel surfaces by their display curves put into the view: all their edges (none
//   hidden), their silhouettes for the current view and their isolines;
// - texts and dimensions only when they face the view (their normal towards the viewer): a copy
//   with its points in the view's plane, written as the 3D form writes it (a text record, a
//   dimension record, or the pieces of a dimension kind the format has no record of); one that
//   does not face the view writes nothing;
// - drawing views by the curves of their sheet contents (their texts and dimensions are not
//   written);
// - groups and hatches as the 3D form writes them, their members coming back here one by one.
#pragma once

#include <vector>

#include "files/drm/drm_export.h"

class EntData;

// Appends the flat records of the entity; false when the 3D form writes it as it stands (a
// group or a hatch, whose members come back here one by one).
bool DrmFlat_Collect(EntData* entity, DrmExportContext& context, std::vector<DrmRecordWriter>* out);

// A drawing view's sheet curves carried into the current view's frame (the sheet lies in it).
void DrmFlat_DrawingView(EntData* entity, DrmExportContext& context, std::vector<DrmRecordWriter>* out);
