// The curve services polygons use (drafting/poly_curves.h): curve polylines for polygons from
// curves, and the lines, arcs, circles and conics of their conversion.
#pragma once

#include "drafting/poly_curves.h"

class PolyCurveServices : public PolyCurves {
public:
    std::vector<Pt3D> Polyline(EntData* curve, int16_t samples) override;
    EntData* Line(const Pt3D& a, const Pt3D& b) override;
    EntData* Arc(const Pt3D& centre, const Pt3D& start, const Pt3D& axis, const Pt3D& direction,
                 double sweep, uint8_t quality) override;
    EntData* Circle(const Pt3D& centre, const Pt3D& through, const Pt3D& xAxis,
                    const Pt3D& normal) override;
    EntData* Conic(const Pt3D& start, const Pt3D& end, const Pt3D& apex,
                   const Pt3D& shoulder) override;
};

// The one instance the program installs (Poly_InstallCurves).
PolyCurveServices& Curves_PolyServices();
// The segments of a line of subtype 2 (point pairs) put into one path end to end, turning a
// segment round where needed; empty when they do not form one path.
std::vector<Pt3D> Curves_OrderSegments(const Pt3D* pairs, int32_t n);
