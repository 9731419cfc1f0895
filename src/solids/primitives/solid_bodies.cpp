// The kernel bodies of solids: the primitive makers, which build a body from the solid's
// geometry getters through the kernel's primitive builders and store it (or report the failure
// against the solid).
#include "solids/primitives/solid_bodies.h"

#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/prim_bodies.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"

namespace {

// Stores a made body in the solid (ids of the previous body carried over) or reports the
// failure against it; the solid keeps its previous body then.
int16_t StoreOrReport(SolidClass* solid, const KernelResult& result, BodyData* body) {
    if (!result.ok() || body == nullptr) {
        GEI_DeleteAcisEntity(body);
        GEI_ReportError(result.ok() ? KernelResult::Failure(KERR_MAKE_SHAPE) : result, solid,
                        nullptr);
        return 0;
    }
    GEI_SetEntity(solid, body, 0);
    return 1;
}

PrimFrame FrameAt(const SolidClass* solid, const Pt3D& origin) {
    PrimFrame frame;
    frame.origin = origin;
    frame.xAxis = solid->XAxis;
    frame.yAxis = solid->YAxis;
    return frame;
}

}  // namespace

int16_t GEI_MakeSphere(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    double radius = 0.0;
    Pt3D centre;
    SolidPrim_GetSphereGeometry(solid, &radius, &centre);
    BodyData* body = nullptr;
    const KernelResult r = KernelMakeSphere(centre, radius, &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakeEllipsoid(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    BodyData* body = nullptr;
    const KernelResult r =
        KernelMakePrimEllipsoid(FrameAt(solid, EllipsoidClass::GetCenter(solid)), solid->Dim[0],
                                solid->Dim[1], solid->Dim[2], &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakeBlock(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    double sizes[3] = {};
    Pt3D centre;
    SolidPrim_GetBlockFrame(solid, sizes, &centre);
    BodyData* body = nullptr;
    const KernelResult r =
        KernelMakePrimBlock(FrameAt(solid, centre), sizes[0], sizes[1], sizes[2], &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakeCylinderCone(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    Pt3D base, top;
    double v[4] = {};
    SolidPrim_GetCylConeGeometry(solid, &base, &top, v);
    const Pt3D majorPoint(base.x + solid->XAxis.x, base.y + solid->XAxis.y,
                          base.z + solid->XAxis.z);
    BodyData* body = nullptr;
    const KernelResult r = KernelMakePrimCylinderCone(base, top, v[0], v[1], v[2], majorPoint, &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakePyramid(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    Pt3D centre;
    double v[4] = {};
    int16_t sides = 0;
    SolidPrim_GetPyramidGeometry(solid, &centre, v, &sides);
    BodyData* body = nullptr;
    const KernelResult r =
        KernelMakePrimPyramid(FrameAt(solid, centre), v[0], v[1], v[2], v[3], sides, &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakePrism(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    Pt3D centre;
    double v[3] = {};
    int16_t sides = 0;
    SolidPrim_GetPrismGeometry(solid, &centre, v, &sides);
    BodyData* body = nullptr;
    const KernelResult r = KernelMakePrimPrism(FrameAt(solid, centre), v[0], v[1], v[2], sides, &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_MakeTorus(SolidClass* solid) {
    if (solid == nullptr)
        return 0;
    Pt3D centre;
    double major = 0.0, minor = 0.0;
    SolidPrim_GetTorusGeometry(solid, &centre, &major, &minor);
    BodyData* body = nullptr;
    const KernelResult r = KernelMakePrimTorus(FrameAt(solid, centre), major, minor, &body);
    return StoreOrReport(solid, r, body);
}

int16_t GEI_ExtrudePlanarProfile(SolidClass* solid) {
    if (solid == nullptr || !solid->HasPts() || solid->GetNumPts() < 3)
        return 0;
    std::vector<Pt3D> points(static_cast<size_t>(solid->GetNumPts()));
    for (int32_t i = 0; i < solid->GetNumPts(); ++i)
        solid->GetPts(&points[static_cast<size_t>(i)], i);
    const Pt3D sweep = Pt3DScaleToLength(&solid->YAxis, solid->Dim[0]);
    BodyData* body = nullptr;
    const KernelResult r = KernelMakeSlab(points.data(), solid->GetNumPts(), sweep, solid->Dim[1], &body);
    if (!r.ok() || body == nullptr)
        return StoreOrReport(solid, r, body);
    if (GEI_CheckEntity(body) != 1) {
        GEI_DeleteAcisEntity(body);
        return 0;
    }
    GEI_SetEntity(solid, body, 0);
    return 1;
}
