// XForm > Path: a typed number of copies of the selection at equal distances along a picked
// curve, from its start to its end, each turned so that a reference direction follows the
// curve's tangent there. A count typed after a run redoes it with the new count while the run
// is the newest undo command. Groups are copied with their members.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// The command (item 4 of the XForm pop-up).
void Xform_Path();
// Picks the path: one curve added to the selection and taken out of it again, so it is never
// copied. False when none was picked.
bool Xform_PickPathCurve(EntData** path);
// The transform that carries the base point to the point and the direction along the tangent
// (a turn about an axis square to both; half a turn when they are opposite, never a mirror).
Matrix3D Xform_PathTransform(const Pt3D& base, const Pt3D& direction, const Pt3D& point,
                             const Pt3D& tangent);
// The copies: n places along the path (1: its start, 2 and more: start to end), the list's
// entities but the path copied to each (groups with their members), the copies selected. The
// number of entities made.
int32_t Xform_PathCopies(qenList* list, int32_t n, EntData* path, const Pt3D& base,
                         const Pt3D& direction);
// One run on the transform list along the path, its own undo step (text 963); the record of
// the last operation and the path kept for a new count.
int32_t Xform_PathRun(EntData* path, const Pt3D& base, const Pt3D& direction);
// The entry bar's handler: a count above 0 and at most 32767 is taken (others beep or leave
// it); with Enter after a run, that run is redone with it while it is the newest undo command,
// else the selection is emptied and the command ends.
void Xform_PathCountEntered(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                            int16_t edited, int16_t reason);
// The copy count, kept while the program runs (3 at first).
int16_t& Xform_PathCount();
void Xform_ResetPath();
