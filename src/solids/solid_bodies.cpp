// The kernel bodies of solids: the primitive makers, which build a body from the solid's
// geometry getters through the kernel's primitive builders and store it (or report the failure
// against the solid), and the faceting of a solid's body into its facet cache.
#include "solids/solid_bodies.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/win_memory.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_facets.h"
#include "kernel/prim_bodies.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/prim_classes.h"
#include "solids/prim_regen.h"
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

// ---- faceting -----------------------------------------------------------------------------

namespace {

// Hands the faceter's faces to a solid's facet callbacks: one vertex and one normal per node,
// triangles with corner 3 at -1.
class SolidFacetSink : public KernelMeshSink {
public:
    explicit SolidFacetSink(SolidClass* solid) : solid_(solid) {}
    bool BeginFace(int32_t faceId, int32_t nodeCount, int32_t triangleCount) override {
        faceId_ = faceId;
        return solid_->MeshBeginCounts(faceId, nodeCount, triangleCount) != 0;
    }
    bool AddNode(const Pt3D& position, const Pt3D& normal) override {
        return solid_->MeshAddNodeXYZ(faceId_, position.x, position.y, position.z) != 0 &&
               solid_->MeshAddNormal(faceId_, normal.x, normal.y, normal.z) != 0;
    }
    bool AddFacet(int32_t a, int32_t b, int32_t c) override {
        const int32_t corners[4] = {a, b, c, -1};
        ++facets_;
        return solid_->MeshAddFacet(faceId_, corners) != 0;
    }
    int32_t Facets() const { return facets_; }

private:
    SolidClass* solid_;
    int32_t faceId_ = -1;
    int32_t facets_ = 0;
};

constexpr int64_t kFacetMinFreeMemory = 100000;

} // namespace

int32_t GEI_FacetEntity(EntData* entity, const FacetParams* params, int16_t /*mode*/,
                        int16_t refine, int32_t* count) {
    if (count)
        *count = 0;
    auto* solid = dynamic_cast<SolidClass*>(entity);
    BodyData* body = GEI_GetEntity(entity);
    if (solid == nullptr || body == nullptr)
        return 0;
    if (Win_GetFreeMemory(nullptr) < kFacetMinFreeMemory)
        return 0;
    const FacetParams p = params ? *params : GEI_DefaultRefinement();
    if (solid->HasRefineMark())
        refine = 1;
    solid->ClearFacets();
    // Bodies are held in world space, so the edge limit needs no scaling by a body transform.
    const double maxEdge = refine && p.maxEdgeLength > 0.0 ? std::max(p.maxEdgeLength, 0.01) : 0.0;
    SolidFacetSink sink(solid);
    const KernelResult r = KernelFacetBodySplit(body, &p, refine, maxEdge, sink);
    if (!r.ok()) {
        solid->ClearFacets();
        Log::Warning("Faceting failed: " + r.Message());
        return 0;
    }
    if (count)
        *count = sink.Facets();
    return 1;
}
