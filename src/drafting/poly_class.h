// PolyClass: the polygon entity (type 7), a closed outline in the plane of its two axes.
#pragma once

#include "document/ent_data.h"
#include "math/pt3d.h"

class PolyClass : public EntData {
public:
    // A polygon through n points (copied) in the plane of the axes; reversed flips its normal.
    PolyClass(const Pt3D* points, int32_t n, const Pt3D& xAxis, const Pt3D& yAxis,
              bool reversed = false);

    // The plane's normal, xAxis x yAxis, reversed when the orientation flag asks for it;
    // returns out.
    Pt3D* GetNormal(Pt3D* out) const;
    // A copy (not in the document) with its points and axes moved by the transform.
    EntData* CloneTransformed(const Matrix3D* transform) override;

    Pt3D XAxis = Pt3D(1, 0, 0);
    Pt3D YAxis = Pt3D(0, 1, 0);
    uint8_t ReverseOrientation = 0;
};
