// TextClass: the text entity (type 5), placed in the plane of the work plane it was made on.
#pragma once

#include "document/ent_data.h"
#include "math/pt3d.h"

class TextClass : public EntData {
public:
    // A text at the point; its normal is the current work plane's ((0, 0, 1) without one).
    explicit TextClass(const Pt3D& at);

    Pt3D Normal = Pt3D(0, 0, 1);
};
