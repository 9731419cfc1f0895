// The finishing step the dimension converters share.
#pragma once

struct Pt3D;
class DimenClass;
class qenList;

namespace drawing {
class Dimension;
}

// Arrow leader 0, text placement "Break In", the drawing's text override as the added text
// component (7; an empty override makes an empty one) and, when there is one, as the
// dimension's text ("<>" the value), then the pen of the attribute mapping.
void DwgImport_FinishDimension(const drawing::Dimension& source, qenList* created, DimenClass* dimension);

// The two lines of a 2-line angular dimension (p[0]-p[1], p[2]-p[3]) turned towards the angle
// the arc point names: where they meet (K), ends reflected through K by the angles from K->p[0]
// to K->p[1] and to the arc point about the normal, then the lines swapped when the turn from
// K->p[1] to K->p[3] exceeds half a turn. False, the points untouched, for parallel lines.
bool DwgImport_OrientAngularLines(Pt3D p[4], const Pt3D& arcPoint, const Pt3D& normal);
