// The flat form of the older Dorrin 3D export (the Dorrin Draft flavour): every entity as the 2D
// geometry the current view shows of it, in the view's frame (x along the view's X, y along its
// Y, z 0), written through the 3D form's writers.
//
// - curves: lines by their ends, circles and ellipses that face the view turned into the frame
//   (they stay circles and ellipses), every other curve by its spline form with its control
//   points put into the view's plane (exact: the projection is affine);
// - polygons, points and meshes (their faces' edges) by their points;
// - solids and kernel surfaces by their hidden-line projection in the view: the visible,
//   tangent and outline stretches of their edges and silhouettes, and with the view's "hidden
//   dimmed" display mode the hidden stretches too, on the hidden-line pattern;
// - dimensions by the pieces they explode into, hatches by their lines, drawing views by their
//   sheet contents (curves, texts, dimensions, hatches);
// - texts at their insertion point put into the view, turned as the view sees their baseline;
// - groups as clumps of their members' flat records.
#pragma once

#include <vector>

#include "files/drm/drm_export.h"

class EntData;

// Appends the flat records of the entity; false when the 3D form writes it as it stands (a
// group, whose members come back here one by one, or a kind the export does not take).
bool DrmFlat_Collect(EntData* entity, DrmExportContext& context, std::vector<DrmRecordWriter>* out);
