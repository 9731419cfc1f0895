// XForm > Polar duplicate: copies of the selection in rings about an axis along the normal of a
// work plane (the current one or one chosen on the message line), turned with their place or
// only moved, or in a circular grid; in face mode one polar pattern solid (kind 254). One run is
// one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class SolidClass;
class qenPolarDupDlgC;

// The command (item 6 of the XForm pop-up).
void Xform_PolarDuplicate();
// Fields 0 to 2 of the message line: the mode buttons and the plane option (list 69).
void Xform_PolarDupMessageLine();
// The transforms of the copies a run makes from the dialog's values about the axis through
// the centre along the normal, the work plane's X axis giving the direction of grid rings (and
// of further rings while the centre and the reference point coincide), in placing order. In
// grid mode the sources are first moved by the centre minus the reference point (*preMove; the
// identity otherwise) and the transforms apply to the moved sources.
std::vector<Matrix3D> Xform_PolarTransforms(const qenPolarDupDlgC& dialog, const Pt3D& centre,
                                            const Pt3D& normal, const Pt3D& xAxis,
                                            Matrix3D* preMove);
// The run after the dialog on the transform list (centre the dialog's, or the first picked
// point for plane option 5); its own undo step (text 980), rolled back as a whole, and only
// it, when a transform fails; Escape between rings ends it with what was made. Answers the
// number of copies made, -1 when the run was rolled back.
int32_t Xform_PolarRun(qenPolarDupDlgC& dialog, const Pt3D& centre, int32_t faceId, double u,
                       double v);
// The pattern solid's values to the dialog (toDialog) or from it; from it with newSolid the
// axis and reference X axis are the work plane's. True for a new solid or the dialog's side,
// else whether anything changed.
bool Xform_PolarPatternParams(qenPolarDupDlgC* dialog, SolidClass* solid, bool toDialog,
                              bool newSolid);
// The count of the copies a polar run about these values makes of one entity.
int64_t Xform_PolarCopyCount(const qenPolarDupDlgC& dialog);
