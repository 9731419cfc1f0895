// The curve base class: default evaluation and nearest point of a curve entity.
#include "curves/curve_class.h"

int16_t CurveClass::Evaluate(int16_t /*mode*/, double /*t*/, Pt3D* position, Pt3D* tangent) {
    Pt3D p;
    GetPts(&p, 0);
    if (position)
        *position = p;
    if (tangent)
        tangent->Set(1, 0, 0);
    return 1;
}

int16_t CurveClass::ClosestPoint(int16_t /*mode*/, Pt3D /*p*/, Pt3D* out, Pt3D* second,
                                 double* param) {
    Pt3D scratch;
    GetPts(out ? out : &scratch, 0);
    if (second)
        GetPts(second, 0);
    if (param)
        *param = 0.0;
    return 1;
}
