// CurveClass: the base of the curve entities, and the evaluation of a curve at a parameter
// running from 0 at its start to 1 at its end.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "math/pt3d.h"

class CurveClass : public EntData {
public:
    CurveClass() = default;
    ~CurveClass() override = default;

    // The point at parameter t (clamped to 0..1) and, for mode 2, the unit tangent there
    // (tangent may be null otherwise). The base curve is the polyline through its points,
    // each segment an equal share of the parameter. 0 when the curve has no points.
    virtual int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent);
};
