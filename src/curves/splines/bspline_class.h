// BSplClass: the B-spline entity (type 17), the program's free-form curve. Its subtype selects
// how the definition points are read and how the kernel edge is built:
//   1 through points: N-2 through points, then the start and end slope points;
//   2 Bezier chain: 3k+1 control points, each group P[3j] .. P[3j+3] one cubic piece;
//   3 control points: a B-spline on the points (exact degree, knots and weights with S4 = 10);
//   4 Hermite: N/2 points, then their N/2 handles.
#pragma once

#include <cstdint>
#include <vector>

#include "curves/curve_class.h"
#include "kernel/kernel_types.h"

class qenList;

// S4 values.
constexpr int16_t BSPL_EXACT_NURBS = 10;    // NurbDegree, Knots and Weights are the definition
constexpr int16_t BSPL_DRAW_REBUILD = 12;   // set while drawing rebuilds; no propagation

class BSplClass : public CurveClass {
public:
    // Subtype 1, no points, R7 0.0005, NurbDegree 3.
    BSplClass();
    ~BSplClass() override;
    // The kernel wire of the B-spline (BSpl_MakeWire), GEI_MakeCurveEntity's branch for its type.
    KernelResult MakeKernelWire(BodyData** wire) override;
    // The kernel curve while the type code is the B-spline's, else the curve's cached edge.
    BodyData** KernelSlot() override;

    // Subtype 3 takes the count points as control points; any other subtype gets the count
    // points and two slope points after them that the first Changed fills. Not regenerated.
    // Null when memory cannot be had.
    static BSplClass* BSplClassFromPoints(const Pt3D* points, int32_t count, uint8_t subtype);
    // Subtype 3 from lists of Pt3D, double and double items: the exact NURBS (S4 = 10) of
    // the degree; weights may be absent (all 1). Not regenerated. Null on missing points.
    static BSplClass* BSplClassFromLists(int16_t degree, qenList* points, qenList* weights,
                                         qenList* knots);

    // ---- record -----------------------------------------------------------------------------
    // The "BSpline" block: version 3 for the format arguments 0 and 1, else 4 (with the
    // exact NURBS data).
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // 101 read; 100 for a raw stream, a version outside 1..4 or damaged counts (the block is
    // skipped); the curve keeps its previous state then.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;

    // ---- entity slots -----------------------------------------------------------------------
    // Kinds 1 and 6 record the parameter block (statuses, knots, weights) and the points.
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    int16_t GetDisplaySegments() override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    // Builds the kernel edge by subtype and sets up the slopes: 1, or 0 when the build failed
    // (bit 0 of DisplayMethod set, the previous edge kept).
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    using CurveClass::Reverse;
    // Mode 0 reverses the definition of each kind keeping the shape; mode 1 draws the
    // direction.
    void Reverse(int16_t mode) override;

    // ---- editing (bspline_edit.cpp) --------------------------------------------------------
    void AddPoint(const Pt3D& point);
    void RemovePoint(const Pt3D& point);
    // index SlopeStart clears the start status, SlopeStart + 1 the end status.
    void ClearSlopeStatus(int32_t index, bool regenerate);
    // Angles in degrees [0, 360) from the work plane's X axis about its normal.
    double GetStartSlopeAngle();
    double GetEndSlopeAngle();
    void SetStartSlope(double angle);
    void SetEndSlope(double angle);

    // Number of through points (subtype 1: N-2), Hermite points (subtype 4: N/2), or N.
    int32_t CurvePointCount() const;
    uint8_t StartStatus() const { return SlopeStatus.size() > 0 ? SlopeStatus[0] : 0; }
    uint8_t EndStatus() const { return SlopeStatus.size() > 1 ? SlopeStatus[1] : 0; }

    // ---- fields -------------------------------------------------------------------------------
    BodyData* KernelCurve = nullptr;    // owned; null until built
    int16_t SlopeStart = 0;             // index of the first slope point; 0 not set yet
    // While a fit refines the curve sample by sample, each regeneration makes its edge (what
    // the next samples are measured against) but not its display points and box, which the
    // fit's last regeneration makes.
    bool displayDeferred = false;
    // The display points and box held back while displayDeferred was set, made now (nothing
    // when the curve's edge failed to build).
    void MakeDeferredDisplay();
    std::vector<uint8_t> SlopeStatus;   // 0 start, 1 end: 0 free, 1 set by the user
    int16_t S1 = 0, S2 = 0, S3 = 0, S4 = 0;
    double R1 = 0.0, R2 = 0.0, R3 = 0.0, R4 = 0.0, R5 = 0.0, R6 = 0.0;
    double R7 = 0.0005;                 // fit tolerance of the through-point kind
    uint8_t ReverseNormals = 0;
    uint8_t DisplayMethod = 0;          // bit 0: the last build of the kernel edge failed
    int16_t NurbDegree = 3;
    std::vector<double> Knots;          // S4 = 10: either form
    std::vector<double> Weights;        // S4 = 10: empty for all 1

    static constexpr int16_t kRecordVersion = 4;
    static constexpr int16_t kMaxDegree = 25;

private:
    // Everything of Changed after the parents are up to date.
    int16_t Regenerate();
    // The parameter block (not the points or the kernel curve) from another B-spline.
    void CopyParameters(const BSplClass& from);
};

// ---- builders and converters ------------------------------------------------------------------
// The kernel wire of the B-spline from its definition, by subtype (the B-spline branch of
// GEI_MakeCurveEntity); a new wire in *out, owned by the caller.
KernelResult BSpl_MakeWire(BSplClass* spline, BodyData** out);
// The N points of a subtype-4 B-spline as points with handles: each handle along the tangent
// of a through-point B-spline at half the shorter neighbouring chord. With store the curve
// takes the 2N points. False when the fit cannot be made (nothing changes).
bool BSpl_FitThroughPoints(BSplClass* spline, bool store, std::vector<Pt3D>* handles = nullptr);
// Samples of a curve at the distinct knots of its kernel B-spline (each span of a rational one
// at four equal steps): the point and the offset derivative * gap / 2. 0 when the curve has no
// spline data.
int16_t BSpl_DataFromEdge(CurveClass* curve, std::vector<Pt3D>* points,
                          std::vector<Pt3D>* offsets);
// A new subtype-4 B-spline (not in the document) from BSpl_DataFromEdge, regenerated.
// 1 with *result set; 0 when nothing was made.
int16_t BSpl_FromEdgeEntity(CurveClass* curve, BSplClass** result);
