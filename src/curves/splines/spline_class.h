// SplineClass: the spline entity (type 12), a smooth curve through a row of through points.
// Each through point Pi carries a handle Hi (the direction and length of the curve leaving it)
// and a slope record (the length of the curve arriving at it, and whether the handle is fixed
// or computed). Between two through points the curve is one cubic Bezier segment
// Pi, Hi, Ci+1, Pi+1 with Ci+1 = Pi+1 - BackLength(i+1) unit(Hi+1 - Pi+1). The definition
// points hold the n through points, then the n handles.
#pragma once

#include <cstdint>
#include <vector>

#include "curves/curve_class.h"
#include "kernel/kernel_types.h"

// One slope record per through point.
struct SplineSlope {
    uint8_t Flag = 2;         // 1 the handle is fixed, 2 it is computed on every change
    double BackLength = 1.0;  // distance to the inner control point of the arriving segment
};

class SplineClass : public CurveClass {
public:
    SplineClass();
    ~SplineClass() override;
    // The kernel wire of the spline (Spline_MakeWire), GEI_MakeCurveEntity's branch for its type.
    KernelResult MakeKernelWire(BodyData** wire) override;

    // ---- construction and access -----------------------------------------------------------
    int32_t ThroughCount() const { return (Pts ? NumDefPts : 0) / 2; }
    Pt3D GetHandle(int32_t i) const;
    // With points: 2 count definition points, the through points copied (the handles are the
    // caller's). The slope records always become count records, copies of slopes when given,
    // else new ones.
    void SetPointsAndHandles(int32_t count, const Pt3D* points, const SplineSlope* slopes);
    // The whole spline from through points and a tangent at each: fixed handles along the
    // tangents at 0.390625 of the shorter neighbouring chord.
    void SetPointsFromTangents(int32_t count, const Pt3D* points, const Pt3D* tangents);
    // point - length unit(handle - point): the arriving control point.
    static Pt3D HandleFromSlope(const Pt3D& point, const Pt3D& handle, double length);
    // Every handle computed from here on.
    void ResetSlopeFlags();
    // The unit of (H0 - P0) x (P1 - P0): 1; the work plane's normal when it has no length: 0.
    int16_t PlaneNormal(Pt3D* normal) const;
    // Inserts a through point where the point projects inside a segment (the shape kept).
    void AddPoint(const Pt3D& point);
    // Removes the first through point equal to the point (within 1e-6 per coordinate); a
    // spline of two through points stays.
    void RemovePoint(const Pt3D& point);
    // The point of the definition at a fraction (segment and local parameter as
    // MapParamToSpan gives them), computed without the kernel.
    Pt3D PointAt(double t) const;
    // The four control points of segment k.
    void SegmentControls(int32_t k, Pt3D out[4]) const;

    // ---- entity slots and curve operations ------------------------------------------------------
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 for a raw stream, another version or damaged counts (the block skipped).
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    // Computed handles, kernel edge, display, links: 1, or 0 when the edge cannot be built.
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    void SplitAt(int32_t reserved, double t, Pt3D at) override;
    int16_t TrimEnd(Pt3D at, int16_t end) override;
    void MapParamToSpan(double t, double* u, int32_t* k, int32_t reserved) override;
    CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) override;
    using CurveClass::Reverse;
    // Mode 0: the through points in reverse order with their handles turned round (shape kept).
    void Reverse(int16_t mode) override;

    std::vector<SplineSlope> Slopes;

    static constexpr int16_t kRecordVersion = 1;

private:
    // The computed handles of a subtype-3 spline.
    void ComputeAutoHandles();
    // The part before (before true) or after the fraction t: points, handles and records.
    bool PartAt(double t, bool before, std::vector<Pt3D>* points, std::vector<Pt3D>* handles,
                std::vector<SplineSlope>* slopes) const;
    // Takes through points, handles and records in one step.
    void Take(const std::vector<Pt3D>& points, const std::vector<Pt3D>& handles,
              const std::vector<SplineSlope>& slopes);
};

// The kernel wire of the spline's Bezier segments as one cubic B-spline with a triple knot at
// each inner through point and one parameter unit per segment (GEI_MakeCurveEntity's spline
// branch); a new wire in *out, owned by the caller.
KernelResult Spline_MakeWire(SplineClass* spline, BodyData** out);

// The free-form curve fitted through the curve's samples (FitCurveSampled, no line): a new
// through-point B-spline with the curve's attributes, not in the document and owned by the
// caller; null when none could be fitted. Exporters and the change of curve type use it.
CurveClass* CurveToSpline(CurveClass* curve);
