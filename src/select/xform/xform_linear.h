// XForm > Linear duplicate: copies of the selection in rows and columns on a work plane (the
// current one or one chosen on the message line), or in face mode one linear pattern solid
// (kind 253) that repeats the selected feature faces. One run is one undo step.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class SolidClass;
class qenLinearDupDlgC;

// The layout a run makes, from the dialog's values and the work plane's normal: the unit
// column direction and row direction (the row offset only picks the rows' side, rows run
// perpendicular to the columns in the plane unless the column offset is zero), the column
// spacing and the row spacing (negative when the row offset points against the row direction).
struct XformLinearLayout {
    int32_t columns = 0, rows = 0;
    Pt3D columnDirection, rowDirection;
    double columnSpacing = 0, rowSpacing = 0;
    // The offset of copy (row i, column j) from its source.
    Pt3D Offset(int32_t i, int32_t j) const;
};
XformLinearLayout Xform_LinearLayout(int32_t columns, const Pt3D& columnOffset, int32_t rows,
                                     const Pt3D& rowOffset, const Pt3D& normal);

// The command (item 5 of the XForm pop-up).
void Xform_LinearDuplicate();
// Fields 0 to 2 of the message line: the mode buttons and the plane option (list 68).
void Xform_LinearDupMessageLine();
// The run after the dialog on the transform list, with the current work plane: the copies
// (rows x columns - 1 of each entity, Escape between rows ending the run with what was made)
// or, in one-shot mode, the pattern solid with the plane face's id and parameters. Its own undo
// step (text 966). Answers the number of copies made (1 for a pattern solid that was added).
int32_t Xform_LinearRun(const qenLinearDupDlgC& dialog, int32_t faceId, double u, double v);
// The pattern solid's counts, spacings and directions from the dialog's values.
void Xform_SetLinearPatternParams(const qenLinearDupDlgC& dialog, SolidClass* solid);
// The offsets the command keeps between runs back to their first-run state (tests).
void Xform_ResetLinear();
