// ConicClass: the conic entity (type 11), a piece of an ellipse, parabola or hyperbola from a
// start point P0 to an end point P1 whose end tangents meet at the slope-control point S, its
// fullness set by Rho (0.5 the chord, 1 the point S). Subtypes by definition points:
//   1 two points P0, P1: the tangent at P0 runs along the X axis, the one at P1 at right angles
//     to it in the plane of the X axis and the chord; S derived;
//   2 three points P0, P1, P2 = S;
//   3 four points P0, P1, P2 = S, P3 = the shoulder (a point of the arc); Rho derived.
// The arc is the rational quadratic of poles P0, S, P1 with middle weight
// w = (2 Rho - 1) / (2 - 2 Rho).
#pragma once

#include <cstdint>

#include "curves/curve_class.h"

class Matrix3D;

// The four conic fields, copied as one block (undo snapshot, copies, clones).
struct ConicData {
    double Rho = 0.0;
    Pt3D SlopeControl;
    Pt3D Shoulder;
    Pt3D XAxis = Pt3D(1, 0, 0);
};

class ConicClass : public CurveClass {
public:
    // Type 11, Rho 0, S and the shoulder at the origin, X axis of the work plane or (1, 0, 0).
    ConicClass();
    ~ConicClass() override;
    // The kernel wire of the conic (GEI_MakeCurveEntity's branch for its type code).
    KernelResult MakeKernelWire(BodyData** wire) override;
    // Subtype 3 through the four points (P0, P1, S, shoulder), Rho from the shoulder,
    // regenerated (its result not looked at). Null only when it cannot be allocated.
    static ConicClass* CreateFromPoints(const Pt3D& p0, const Pt3D& p1, const Pt3D& s,
                                        const Pt3D& shoulder);

    double GetRho() const { return Rho; }
    void SetRho(double r) { Rho = r; }
    Pt3D GetSlopeControl() const { return SlopeControl; }
    void SetSlopeControl(const Pt3D& p) { SlopeControl = p; }
    Pt3D GetShoulder() const { return Shoulder; }
    void SetShoulder(const Pt3D& p) { Shoulder = p; }
    Pt3D GetXAxis() const { return XAxis; }
    void SetXAxis(const Pt3D& v) { XAxis = v; }
    ConicData GetData() const { return ConicData{Rho, SlopeControl, Shoulder, XAxis}; }
    void SetData(const ConicData& d);
    void CopyConicData(const ConicClass& other) { SetData(other.GetData()); }

    // The point M + (2r - 1)(S - M) of the line from the chord's midpoint to S.
    Pt3D PointAtParam(double r) const;
    // Rho of the conic through the shoulder point: any point of the arc gives the same.
    // 1.0, unclamped, when the shoulder and the triangle P0, S, P1 give no area coordinates.
    double RhoFromShoulder() const;
    // Clamps the value into 0.501 .. 0.999; subtypes 1 and 2 store it, subtype 3 moves P3 to
    // the point at that value. The validity flag of the clamped value; the caller regenerates.
    int16_t SetFromEditValues(double rho);

    // ---- record, undo, copies, transforms ------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    // Derives S, the shoulder or Rho by subtype and rebuilds the edge; 0 (the old edge kept)
    // when a parent failed, a subtype-1 chord runs along the X axis, or the edge cannot be built.
    int16_t Changed() override;

    // ---- curve operations --------------------------------------------------------------------
    // Two subtype-3 pieces of the same curve: P0 to the point at t, and P1 back to it.
    void SplitAt(int32_t reserved, double t, Pt3D at) override;
    // 0 for a pick near an end; else split there, this conic and the piece on the end's side
    // deleted: 2.
    int16_t TrimEnd(Pt3D at, int16_t end) override;
    CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) override;
    void DrawGeometry(int16_t mode) override;

    double Rho = 0.0;
    Pt3D SlopeControl;
    Pt3D Shoulder;
    Pt3D XAxis = Pt3D(1, 0, 0);
};

// The point (P0 + P1 - S) + r (2S - P0 - P1).
Pt3D ConicPointAt(double r, const Pt3D& p0, const Pt3D& p1, const Pt3D& s);
// With clamp, a value of 0.5 or less becomes 0.501, then one of 1.0 or more 0.999. 1 when the
// value lies in 0.5 .. 1.0.
int16_t ConicValidateRho(double* rho, int16_t clamp);
// A subtype-2 conic through P0, P1 and S with Rho as given; null when it cannot be built.
ConicClass* MakeConicFromPoints(const Pt3D points[3], double rho);
