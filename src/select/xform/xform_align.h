// Align and distribute: seven commands move each selected entity so that a side of its box,
// its centre or its corner meets a clicked point (or the grid), two space three or more
// entities evenly along the work plane's Y or X axis. Menu 182's items and the XForm pop-up's
// Align item (which offers the method on the message line) run them; each run is one undo step.
#pragma once

#include <cstdint>

#include "math/matrix3d.h"
#include "math/pt3d.h"

class EntData;
class qenList;

// Align types.
constexpr int16_t kAlignMinX = 1;
constexpr int16_t kAlignMaxX = 2;
constexpr int16_t kAlignMaxY = 3;
constexpr int16_t kAlignMinY = 4;
constexpr int16_t kAlignCentreX = 5;
constexpr int16_t kAlignCentreY = 6;
constexpr int16_t kAlignToGrid = 7;
constexpr int16_t kDistributeY = 8;
constexpr int16_t kDistributeX = 9;

// One command of the type (picks when nothing is selected); 0, or for a distribution whether
// it was made.
int16_t XFormCmd_Run(int16_t type);
int16_t XformAlign_Distribute(int16_t type);
// The translation that aligns one box by the type to the point: type 1 and its translation
// vector as origin (the identity for types outside 1 to 7).
void XformAlign_BuildMatrix(int16_t type, const Pt3D& min, const Pt3D& max, const Pt3D& point,
                            Matrix3D* out);
// The spacing of a distribution: the distance along the axis between the first and the last
// entity's centres over the count less one.
double XformAlign_Spacing(qenList* entities, int16_t type);
// The translation that puts the entity's centre at the spacing from the previous one's along
// the axis, on its side; the identity when either has no box.
void XformAlign_DistributeStep(EntData* entity, EntData* previous, int16_t type, double spacing,
                               Matrix3D* out);
// The entity's box: a text's from its extents, any other's from its extents cache; false for
// an entity without one.
bool XformAlign_GetBox(EntData* entity, Pt3D* min, Pt3D* max);
void XformAlign_ShowName(int16_t type);
void XformAlign_ShowPrompt(int16_t type);
// The XForm pop-up's Align item: the method on the message line, alignments one after another
// until a break other than the method field's own.
void Xform_Align();
// The align method as the command uses it: "AlignMethod" truncated, a value outside 1 to 9
// taken as the default 1.
int16_t Xform_AlignMethod();
