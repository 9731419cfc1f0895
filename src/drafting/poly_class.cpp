// The polygon entity: construction and the normal of its plane.
#include "drafting/poly_class.h"

#include <new>
#include <vector>

#include "document/flag_data.h"
#include "math/matrix3d.h"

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

EntData* PolyClass::CloneTransformed(const Matrix3D* transform) {
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    std::vector<Pt3D> points;
    for (int32_t i = 0; i < GetNumPts() && HasPts(); ++i)
        points.push_back(TransformPoint(&Pts[i], m));
    Pt3D axes[2] = {XAxis, YAxis};
    TransformVectors(2, axes, m);
    auto* copy = new (std::nothrow)
        PolyClass(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()),
                  axes[0], axes[1], ReverseOrientation != 0);
    if (copy == nullptr)
        return nullptr;
    FlagData::Copy(&copy->Header, &Header);
    return copy;
}
