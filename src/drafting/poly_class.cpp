// The polygon entity: construction and the normal of its plane.
#include "drafting/poly_class.h"

PolyClass::PolyClass(const Pt3D* points, int32_t n, const Pt3D& xAxis, const Pt3D& yAxis,
                     bool reversed)
    : XAxis(xAxis), YAxis(yAxis), ReverseOrientation(reversed ? 1 : 0) {
    SetType(QEN_POLYGON);
    if (points && n > 0)
        AssignPts(points, n);
}

Pt3D* PolyClass::GetNormal(Pt3D* out) const {
    if (!out)
        return out;
    *out = XAxis;
    out->CrossWith(YAxis);
    if (ReverseOrientation)
        out->Negate();
    return out;
}
