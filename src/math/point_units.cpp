// Points between stored inches and a document unit.
#include "math/point_units.h"

#include "base/document_units.h"
#include "math/pt3d.h"

// Converts each coordinate on its own through the scalar unit functions and gathers the results in
// a local point before copying, so out and in may be the same object.
Pt3D* InchesToUnitsPt3D(Pt3D* out, const Pt3D* in, int16_t code) {
    Pt3D result;
    result.Set(InchesToUnits(in->x, code), InchesToUnits(in->y, code), InchesToUnits(in->z, code));
    out->Copy(result);
    return out;
}

Pt3D* UnitsToInchesPt3D(Pt3D* out, const Pt3D* in, int16_t code) {
    Pt3D result;
    result.Set(UnitsToInches(in->x, code), UnitsToInches(in->y, code), UnitsToInches(in->z, code));
    out->Copy(result);
    return out;
}
