#include "model/warp_bodies.h"

#include <cmath>

#include "document/ent_data.h"
#include "kernel/ops/body_warp.h"
#include "kernel/kernel_body.h"
#include "math/pt3d.h"
#include "model/entity_wires.h"
#include "model/feature_fields.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

// The warp's definition as the feature holds it, whichever entity class it is.
struct WarpFields {
    Pt3D pts[4];
    Pt3D xAxis{1, 0, 0}, yAxis{0, 1, 0};
    double dim[3] = {0, 0, 0};
    int16_t mode = 0;
};

WarpFields FieldsOf(EntData* feature) {
    WarpFields f;
    if (feature == nullptr)
        return f;
    const int32_t n = feature->HasPts() ? feature->GetNumPts() : 0;
    for (int32_t i = 0; i < 4 && i < n; ++i)
        feature->GetPts(&f.pts[i], i);
    // A solid's X and Y axes, Dim[0..2] and S1; a kernel surface's axes, Dimension[0..2] and
    // OptionValue[0].
    const FeatureFieldSlots fields = FeatureFieldsOf(feature);
    if (fields.xAxis && fields.yAxis && fields.dimensions && fields.options[0]) {
        f.xAxis = *fields.xAxis;
        f.yAxis = *fields.yAxis;
        for (int i = 0; i < 3; ++i)
            f.dim[i] = fields.dimensions[i];
        f.mode = *fields.options[0];
    }
    return f;
}

// The continuity passed on: the stored one (counted from 1) less one, truncated.
int ContinuityOf(double stored) { return static_cast<int>(stored - 1.0); }

int16_t Store(EntData* feature, const KernelResult& r, BodyData* body) {
    if (!r.ok() || body == nullptr) {
        GEI_DeleteAcisEntity(body);
        GEI_ReportError(r.ok() ? KernelResult::Failure(KERR_NOT_DONE) : r, feature, nullptr);
        return 0;
    }
    GEI_SetEntity(feature, body, 0);
    return 1;
}

}  // namespace

int16_t GEI_StretchEntity(EntData* source, EntData* stretch) {
    BodyData* body = GEI_GetEntity(source);
    if (body == nullptr || stretch == nullptr)
        return 0;
    const WarpFields f = FieldsOf(stretch);
    BodyData* out = nullptr;
    const KernelResult r = KernelStretchBody(body, f.pts[0], f.pts[1], 0.0, f.dim[1],
                                             ContinuityOf(f.dim[2]), &out);
    return Store(stretch, r, out);
}

int16_t GEI_TwistEntity(EntData* source, EntData* twist) {
    BodyData* body = GEI_GetEntity(source);
    if (body == nullptr || twist == nullptr)
        return 0;
    const WarpFields f = FieldsOf(twist);
    BodyData* out = nullptr;
    const KernelResult r = KernelTwistBody(body, f.pts[0], f.pts[1], f.dim[0] * kDegree,
                                           f.dim[1] * kDegree, ContinuityOf(f.dim[2]), &out);
    return Store(twist, r, out);
}

int16_t GEI_BendEntity(EntData* source, EntData* bend) {
    BodyData* body = GEI_GetEntity(source);
    if (body == nullptr || bend == nullptr)
        return 0;
    const WarpFields f = FieldsOf(bend);
    Pt3D region = f.pts[0];
    const bool withRegion = f.mode == 0;
    if (withRegion) {
        Pt3D nearest;
        double u = 0, v = 0;
        int32_t face = -1;  // any face
        if (GEI_EntityClosestPoint(source, f.pts[0], &nearest, &u, &v, &face))
            region = nearest;
    }
    const double radius = f.dim[0], angle = f.dim[1] * kDegree;
    BodyData* out = nullptr;
    KernelResult r = KernelBendBody(body, f.pts[0], f.xAxis, f.yAxis, radius, angle, f.mode == 1,
                                    withRegion ? &region : nullptr, &out);
    if (!r.ok() && withRegion)
        r = KernelBendBody(body, f.pts[0], f.xAxis, f.yAxis, radius, angle, false, nullptr, &out);
    return Store(bend, r, out);
}

int16_t GEI_BendToPathCurve(EntData* source, EntData* path, EntData* result) {
    if (source == nullptr || path == nullptr || result == nullptr)
        return 0;
    BodyData* wire = nullptr;  // a curve source's own wire (deleted here)
    const BodyData* body = nullptr;
    if (source->GetCategory() == 1) {
        if (!GEI_EntityToWire(source, &wire) || wire == nullptr)
            return 0;
        body = wire;
    } else {
        body = GEI_GetEntity(source);
        if (body == nullptr)
            return 0;
    }
    KernelRef edge;
    BodyData* pathWire = nullptr;
    if (!GEI_MakeCurveEntity(path, &edge, &pathWire) || pathWire == nullptr) {
        GEI_DeleteAcisEntity(wire);
        return 0;
    }
    const WarpFields f = FieldsOf(result);
    Pt3D s = f.pts[1] - f.pts[0], d = f.pts[3] - f.pts[2];
    s.Normalize();
    d.Normalize();
    const Pt3D direction = s.Cross(d.Cross(s));
    BodyData* out = nullptr;
    const KernelResult r = KernelBendToPathBody(body, f.pts[0], f.pts[1], direction, pathWire, &out);
    GEI_DeleteAcisEntity(pathWire);
    GEI_DeleteAcisEntity(wire);
    return Store(result, r, out);
}
