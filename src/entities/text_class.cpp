// The text entity: construction in the current work plane.
#include "entities/text_class.h"

#include "entities/cp_class.h"

TextClass::TextClass(const Pt3D& at) {
    SetType(QEN_TEXT);
    AssignPts(&at, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&Normal);
}
