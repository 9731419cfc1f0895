// LineClass: the line entity (type 9), drawn, measured, evaluated, split, trimmed, offset and
// projected straight from its points. Subtypes: 1 line or open polyline, 2 separate segments
// (point pairs), 3 construction line (unbounded through P0 and P1), 7 midpoint line (P0, P1 and
// their midpoint P2, kept by Changed).
#pragma once

#include "curves/curve_class.h"
#include "model/entity_wires.h"

// LINE_SEGMENTS (2), whose wire the kernel glue builds, is in model/entity_wires.h.
constexpr uint8_t LINE_POLYLINE = 1;
constexpr uint8_t LINE_CONSTRUCTION = 3;
constexpr uint8_t LINE_MIDPOINT = 7;

class LineClass : public CurveClass {
public:
    // No points, subtype 1.
    LineClass();
    // The two points, subtype 1, then Changed.
    LineClass(const Pt3D& p0, const Pt3D& p1);
    // n points copied with the subtype (1 unless given), then Changed.
    LineClass(const Pt3D* points, int32_t n, uint8_t subtype = LINE_POLYLINE);
    ~LineClass() override = default;

    // Length by subtype: 1 the sum of the segments, 2 the sum of the pairs, others P0-P1.
    double GetLength() const;
    // A midpoint line keeps its midpoint and direction, any other line P0 and its direction.
    void SetLength(double len);
    // Turns the line in the work plane to the angle (degrees from the plane's X axis about its
    // normal), keeping its length.
    void SetOrientation(double angle);
    // The angle (0..360 degrees) of P1 - P0 about the work plane's normal from its X axis.
    double GetAngleInPlane();
    // Subtype 3, magenta pen, and onto the visible "Construction" layer when there is one.
    void MakeConstructionLine();

    int32_t GetNumPts() const override;
    int16_t UndoAction(int16_t kind, int32_t argument) override;
    void GetExtents(int16_t mode, Pt3D* min, Pt3D* max) override;
    int16_t Transform(int16_t mode, const Matrix3D* matrix) override;
    EntData* CloneTransformed(const Matrix3D* transform) override;
    int16_t Changed() override;
    void DrawGeometry(int16_t mode) override;
    // Lines keep no display points: a pick hits their vertices (when asked) or their segments.
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;

    int16_t Evaluate(int16_t mode, double t, Pt3D* pt, Pt3D* tan) override;
    void SplitAt(int32_t reserved, double t, Pt3D at) override;
    double GetLength(double t0, double t1) override;
    CurveClass* Offset(int16_t mode, double unused, double dist, Pt3D normal, Pt3D pick) override;
    int16_t TrimEnd(Pt3D at, int16_t end) override;
    CurveClass* ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) override;
    void SplitAtPoints(const Pt3D* pts, int32_t count, qenList* out) override;
};

// A new line added to the document's entity list with the n points, then Changed; null when
// memory cannot be had or there are no points.
LineClass* MakeLineEntity(const Pt3D* points, int32_t n);
// Marks every displayable construction line of the document deleted under one undo command;
// the command's result, 0 when there was none.
int16_t DeleteConstructionLines();
// The offset of a polyline's points by dist in the plane of the normal: each segment moved
// along normal x segment, inner points where neighbouring offset segments meet. out holds n
// points. 0 for fewer than two points.
int16_t OffsetPolylinePoints(const Pt3D* pts, int32_t n, const Pt3D& normal, double dist,
                             Pt3D* out);
