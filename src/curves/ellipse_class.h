// EllipseClass: the ellipse entity (type 13), full ellipses and elliptical arcs. It keeps its
// geometry (radii, parameter angles, centre, in-plane axes) beside the definition points its
// subtype derives it from:
//   1 by diagonal: P0, P1 opposite corners of the bounding rectangle (sides along the axes);
//   2 by three points: P0 the centre, P1 the midpoint of a side of the circumscribed
//     parallelogram, P2 a corner of it;
//   3 geometry only; 5 by values: P0 the centre;
//   4 by three corners: P0, P1, P2 consecutive corners of the circumscribed parallelogram;
//   6 by centre and corner: P0 the centre, P1 a corner of the bounding rectangle.
// The point at parameter angle t (degrees) is centre + major cos t X + minor sin t Y.
#pragma once

#include <cstdint>

#include "curves/curve_class.h"

class Matrix3D;
class qenList;
struct SelFilter;
struct SelHit;

// The geometry block, copied as a whole by the undo snapshot and by clones.
struct EllipseGeometry {
    double MajorRadius = 0.0;    // along the X axis; nothing keeps it the larger
    double MinorRadius = 0.0;    // along the Y axis
    double StartAngle = 0.0;     // parameter angles in degrees about X x Y
    double EndAngle = 360.0;     // more than 359.999 after the start: the whole ellipse
    Pt3D Center;
    Pt3D XAxis = Pt3D(1, 0, 0);
    Pt3D YAxis = Pt3D(0, 1, 0);
    uint8_t ReverseNormal = 0;   // the reported plane normal is negated
};

// What an importer or a kernel edge gives an ellipse: the major-axis vector (direction = X axis,
// length = major radius, unless majorRadius is given), the plane normal, minor/major, angles in
// degrees and the display quality.
struct EllipseParams {
    Pt3D Center;
    Pt3D MajorAxis;
    Pt3D Normal = Pt3D(0, 0, 1);
    double Ratio = 1.0;
    double StartAngle = 0.0;
    double EndAngle = 360.0;
    uint8_t Quality = 2;
};

class EllipseClass : public CurveClass {
public:
    // Subtype 0, radii 0, angles 0 and 360, centre at the origin, axes of the work plane (or the
    // world X and Y when there is none).
    EllipseClass();
    ~EllipseClass() override;
    // The kernel wire of the ellipse (GEI_MakeCurveEntity's branch for its type code).
    KernelResult MakeKernelWire(BodyData** wire) override;
    // Subtype 5 from a parameter record (kernel ellipse edges, surface rebuilds) or an
    // importer's record (majorRadius given apart from the axis direction); regenerated.
    static EllipseClass* EllipseClassFromParams(const EllipseParams& params);
    static EllipseClass* EllipseClassFromImport(const EllipseParams& params, double majorRadius);

    // ---- accessors (setters store only, unless said) -----------------------------------------
    double GetMajorRadius() const { return Geometry.MajorRadius; }
    double GetMinorRadius() const { return Geometry.MinorRadius; }
    // Ignored within 1e-8 of 0; else store r and move the definition points by subtype so that
    // Changed reproduces it.
    void SetMajorRadius(double r);
    void SetMinorRadius(double r);
    double GetStartAngle() const { return Geometry.StartAngle; }
    void SetStartAngle(double a) { Geometry.StartAngle = a; }
    double GetEndAngle() const { return Geometry.EndAngle; }
    void SetEndAngle(double a) { Geometry.EndAngle = a; }
    Pt3D GetCenter() const { return Geometry.Center; }
    // Moves the ellipse (its definition points by subtype) so that its centre is c.
    void MoveCenterTo(const Pt3D& c);
    Pt3D GetXAxis() const { return Geometry.XAxis; }
    void SetXAxis(const Pt3D& v) { Geometry.XAxis = v; }
    Pt3D GetYAxis() const { return Geometry.YAxis; }
    void SetYAxis(const Pt3D& v) { Geometry.YAxis = v; }
    // X := pair[0], Y := pair[1]; null is ignored.
    void SetAxes(const Pt3D* pair);
    // X x Y, not normalised.
    Pt3D GetNormal() const;
    Pt3D MajorAxisEndPoint() const;
    uint8_t GetReverseNormal() const { return Geometry.ReverseNormal; }
    void SetReverseNormal(uint8_t b) { Geometry.ReverseNormal = b; }
    // Each non-null output gets its value; the normal is X x Y normalised. Always 1.
    int16_t GetGeometry(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major,
                        double* minor) const;
    const EllipseGeometry& Geom() const { return Geometry; }
    void CopyGeometryFrom(const EllipseClass& other) { Geometry = other.Geometry; }
    void RestoreGeometry(const EllipseGeometry& g) { Geometry = g; }
    // The four axis ends, each replaced by the nearest point of the curve; count 4.
    void GetSnapPoints(Pt3D* points, int16_t* count);
    // Whether the angles cover the whole ellipse.
    bool IsFullEllipse() const;
    // The polar angle (0 up to 360) of p about the normal from the X axis.
    double AngleOfPoint(const Pt3D& p) const;
    // The parameter angle of a point of the ellipse with polar angle a; with a radius of no
    // length, the polar angle itself.
    double ParamAngleOfPoint(const Pt3D& p, double a) const;
    // The point at a parameter angle (degrees).
    Pt3D PointAtAngle(double degrees) const;

    // ---- record, undo, copies, transforms ------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;

    // ---- regeneration ----------------------------------------------------------------------
    // Derives the geometry from the definition points by subtype and rebuilds the kernel edge;
    // 1, or 0 when a parent failed or the edge could not be built.
    int16_t Changed() override;

    // ---- curve operations --------------------------------------------------------------------
    int16_t ClosestPoint(int16_t mode, Pt3D pick, Pt3D* nearest, Pt3D* tan, double* t) override;
    void SplitAt(int32_t reserved, double t, Pt3D at) override;
    void SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out) override;
    // Always 0: an ellipse is not trimmed at an end.
    int16_t TrimEnd(Pt3D at, int16_t end) override;
    using CurveClass::Reverse;
    void Reverse(int16_t mode) override;
    CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) override;
    int16_t TangentPointsFrom(Pt3D from, Pt3D* pts, int16_t* count, int16_t capacity) override;

    // ---- display and picking -----------------------------------------------------------------
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    void DrawGeometry(int16_t mode) override;

    EllipseGeometry Geometry;

private:
    // A subtype-5 piece of this ellipse from a to b (points on it); null when they lie 0.0001
    // or less apart.
    EllipseClass* MakeArcPiece(const Pt3D& a, const Pt3D& b);
    // Centre and conjugate semi-diameters of a parallelogram subtype (2 or 4); false without
    // three points.
    bool ConjugateDiameters(Pt3D* centre, Pt3D* u, Pt3D* v) const;
    void ShowDirection();
};
