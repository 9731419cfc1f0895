// The curve entities the kernel adapter makes and reads: the curve base class with its cached
// kernel edge and edge id, kernel curves and B-splines (lines: line_class.h). Only what the adapter needs so
// far; the curve subsystem completes them.
#pragma once

#include <cstdint>

#include "document/ent_data.h"
#include "kernel/kernel_types.h"
#include "math/pt3d.h"

class CurveClass : public EntData {
public:
    CurveClass();
    // Detaches the kernel entity (nothing for curves) and frees the cached kernel edge.
    ~CurveClass() override;

    int16_t GetCategory() override { return ENT_CATEGORY_CURVE; }
    // The edge-id block of the record frame, carrying this curve's edge id.
    int16_t WriteEdgeId(DocumentStream* s, uint8_t type) override;
    int16_t ReadEdgeId(DocumentStream* s, uint8_t type) override;

    // The point at parameter t (clamped to 0..1) and, for mode 2, the unit tangent there
    // (tangent may be null otherwise). The base curve is the polyline through its points,
    // each segment an equal share of the parameter. 0 when the curve has no points.
    virtual int16_t Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent);
    // With mode 1: the point of the curve nearest to p into out (null outputs are replaced by
    // scratch storage). The base answers its first point.
    virtual int16_t ClosestPoint(int16_t mode, Pt3D p, Pt3D* out, Pt3D* second, double* param);

    int32_t GetEdgeId() const { return EdgeId; }
    void SetEdgeId(int32_t id) { EdgeId = id; }

    BodyData* CachedEdge = nullptr;  // the kernel edge built for the curve on demand (owned)
    int32_t EdgeId = 0;              // id of the kernel edge the curve was made from, 0 none
};

// The kernel-curve entity (type 16): its kernel entity (a wire body or an edge) lives in the
// kernel-curve slot. Its points are the ends of that curve.
class ACurveClass : public CurveClass {
public:
    ACurveClass();
    ~ACurveClass() override;
    // Takes the end points of its kernel curve as its points, then the base regeneration.
    int16_t Changed() override;

    BodyData* KernelCurve = nullptr;  // owned
    int16_t StateFlag = 0;
};

// The B-spline entity (type 17); kernel-curve slot as for ACurveClass.
class BSplClass : public CurveClass {
public:
    BSplClass();
    ~BSplClass() override;

    BodyData* KernelCurve = nullptr;  // owned
};
