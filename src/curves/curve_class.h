// CurveClass: the base of every curve entity (type codes 8 to 13, 16, 17), an entity with the
// curve operations evaluation and nearest point.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "math/pt3d.h"

class CurveClass : public EntData {
public:
    CurveClass() = default;
    ~CurveClass() override = default;

    // Position and tangent at parameter t (0 start, 1 end); either output may be null.
    // The base answers its first point with the tangent (1, 0, 0).
    virtual int16_t Evaluate(int16_t mode, double t, Pt3D* position, Pt3D* tangent);
    // With mode 1: the point of the curve nearest to p into out (null outputs are replaced by
    // scratch storage). The base answers its first point.
    virtual int16_t ClosestPoint(int16_t mode, Pt3D p, Pt3D* out, Pt3D* second, double* param);
};
