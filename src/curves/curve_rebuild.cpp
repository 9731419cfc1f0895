// The rebuild of a curve from its edge by arc length through the kernel's fitting.
#include "curves/curve_rebuild.h"

#include <new>
#include <vector>

#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_fit.h"
#include "model/gei_entity.h"

namespace {

constexpr int32_t kFirstCount = 9;
constexpr int32_t kLastCount = 1025;
constexpr double kLengthTolerance = 1e-9;

bool PointAtLength(EntData* curve, double length, Pt3D* p) {
    double t = 0.0;
    return GEI_CurvePointAtLength(curve, kLengthTolerance, length, &t, p, nullptr) == 1;
}

void Destroy(EntData* entity) {
    LinkMgr::UnlinkEntity(entity, 0, 0);
    delete entity;
}

}  // namespace

EntData* GEI_RebuildCurveFromEdge(EntData* curve, double tolerance) {
    double length = 0.0;
    if (!curve || GEI_CurveArcLength(curve, kLengthTolerance, 0.0, 1.0, &length) != 1 ||
        !(length > 0.0))
        return nullptr;
    for (int32_t n = kFirstCount; n <= kLastCount; n = 2 * n - 1) {
        std::vector<Pt3D> points(static_cast<size_t>(n));
        bool sampled = true;
        for (int32_t i = 0; i < n && sampled; ++i)
            sampled = PointAtLength(curve, length * i / (n - 1), &points[static_cast<size_t>(i)]);
        if (!sampled)
            return nullptr;
        BodyData* wire = nullptr;
        if (!GEI_FitBSplineWire(points.data(), n, nullptr, nullptr, &wire) || !wire)
            return nullptr;
        auto* rebuilt = new (std::nothrow) ACurveClass();
        if (!rebuilt) {
            GEI_DeleteAcisEntity(wire);
            return nullptr;
        }
        GEI_SetEntity(rebuilt, wire, 0);
        bool within = true;
        for (int32_t i = 0; i + 1 < n && within; ++i) {
            Pt3D mid, nearest, tangent;
            double t = 0.0;
            within = PointAtLength(curve, length * (i + 0.5) / (n - 1), &mid) &&
                     GEI_ClosestPointOnEdge(rebuilt, mid, &nearest, &tangent, &t) &&
                     (nearest - mid).Length() <= tolerance;
        }
        if (within && rebuilt->Changed() == 1) {
            ACurveClass::ConvertToSubtype20(rebuilt);
            return rebuilt;
        }
        Destroy(rebuilt);
    }
    return nullptr;
}
