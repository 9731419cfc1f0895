// CircleClass: the circle entity (type 10), full circles and arcs given by centre, radius,
// plane and start and end angles.
#pragma once

#include "curves/curve_class.h"

class CircleClass : public CurveClass {
public:
    // A full circle about centre c with radius r in the plane of normal n (subtype 2; points
    // [c, c + XAxis r]); the display points are the circle sampled every 5 degrees.
    CircleClass(const Pt3D& c, double r, const Pt3D& n);
    // An arc from startAngle to endAngle (degrees about n from xAxis).
    CircleClass(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis, double startAngle,
                double endAngle);

    Pt3D* GetCenter(Pt3D* out) const;
    double GetRadius() const { return Radius; }
    double GetAngle() const { return Angle; }

    // t from the start angle over the sweep.
    int16_t Evaluate(int16_t mode, double t, Pt3D* position, Pt3D* tangent) override;
    // The nearest point of the circle (of an arc: of the arc or its nearer end).
    int16_t ClosestPoint(int16_t mode, Pt3D p, Pt3D* out, Pt3D* second, double* param) override;

    double Angle = 360.0;
    Pt3D XAxis = Pt3D(1, 0, 0);
    Pt3D Normal = Pt3D(0, 0, 1);
    double Radius = 1.0;
    Pt3D Center;
    uint8_t ReverseNormals = 0;
    double StartAngle = 0.0;
    double EndAngle = 360.0;

private:
    void Setup(const Pt3D& c, double r, const Pt3D& n, const Pt3D* xAxis);
    Pt3D PointAt(double degrees) const;
};
