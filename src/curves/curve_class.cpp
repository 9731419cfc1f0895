// The curve entities of the kernel adapter: base class, lines, kernel curves and B-splines.
#include "curves/curve_class.h"

#include <algorithm>
#include <cmath>

#include <vector>

#include "document/ent_data_stream.h"
#include "kernel/gei_entity.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_edges.h"
#include "kernel/kernel_ids.h"

CurveClass::CurveClass() = default;

CurveClass::~CurveClass() {
    GEI_DetachEntity(this);
    GEI_DeleteAcisEntity(CachedEdge);
    CachedEdge = nullptr;
}

int16_t CurveClass::WriteEdgeId(DocumentStream* s, uint8_t type) {
    return WriteEdgeIdBlock(s, type, EdgeId);
}

int16_t CurveClass::ReadEdgeId(DocumentStream* s, uint8_t type) {
    int32_t id = 0;
    const int16_t r = ReadEdgeIdBlock(s, type, &id);
    if (r == ENT_RECORD_DONE)
        EdgeId = id;
    return r;
}

ACurveClass::ACurveClass() {
    SetType(QEN_ACURVE);
}

ACurveClass::~ACurveClass() {
    GEI_DeleteAcisEntity(KernelCurve);
    KernelCurve = nullptr;
}

int16_t ACurveClass::Changed() {
    if (KernelCurve && KernelCount(KernelCurve, KernelKind::Edge) > 0) {
        std::vector<Pt3D> points;
        const int32_t edges = KernelCount(KernelCurve, KernelKind::Edge);
        for (int32_t i = 1; i <= edges; ++i) {
            const std::vector<Pt3D> p = KernelEdgePolyline(KernelRef{KernelCurve, KernelKind::Edge, i});
            if (p.empty())
                continue;
            if (points.empty())
                points.push_back(p.front());
            points.push_back(p.back());
        }
        if (!points.empty())
            AssignPts(points.data(), static_cast<int32_t>(points.size()));
    }
    return EntData::Changed();
}

BSplClass::BSplClass() {
    SetType(QEN_BSPLINE);
}

BSplClass::~BSplClass() {
    GEI_DeleteAcisEntity(KernelCurve);
    KernelCurve = nullptr;
}

int16_t CurveClass::Evaluate(int16_t mode, double t, Pt3D* point, Pt3D* tangent) {
    const int32_t n = GetNumPts();
    if (n < 1 || !HasPts() || !point)
        return 0;
    if (!(t >= 0.0))
        t = 0.0;
    t = std::min(t, 1.0);
    Pt3D a, b;
    if (n == 1) {
        GetPts(point, 0);
        if (mode == 2 && tangent)
            tangent->Set(1, 0, 0);
        return 1;
    }
    const double position = t * (n - 1);
    int32_t i = static_cast<int32_t>(std::floor(position));
    i = std::min(i, n - 2);
    const double local = position - i;
    GetPts(&a, i);
    GetPts(&b, i + 1);
    point->Set(a.x + (b.x - a.x) * local, a.y + (b.y - a.y) * local, a.z + (b.z - a.z) * local);
    if (mode == 2 && tangent) {
        Pt3D d(b.x - a.x, b.y - a.y, b.z - a.z);
        d.Normalize();
        *tangent = d;
    }
    return 1;
}

int16_t CurveClass::ClosestPoint(int16_t /*mode*/, Pt3D /*p*/, Pt3D* out, Pt3D* second,
                                 double* param) {
    Pt3D scratch;
    GetPts(out ? out : &scratch, 0);
    if (second)
        GetPts(second, 0);
    if (param)
        *param = 0.0;
    return 1;
}
