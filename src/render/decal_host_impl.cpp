// What decals ask of the program, answered by the kernel adapter, the solids' feature chains,
// the document's extents, the transform commands and the drafting assistant.
#include "render/decal_host_impl.h"

#include <cmath>

#include "document/doc_extents.h"
#include "document/ent_data.h"
#include "input/draft_asst.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "model/history_result_solid.h"
#include "renderdata/decal_host.h"
#include "select/xform/xform_apply.h"
#include "shell/app_context.h"
#include "solids/features/solid_chain.h"

namespace {

// The parameter box of the face with the id; false without one.
bool FaceBox(EntData* target, int32_t faceId, double* u0, double* u1, double* v0, double* v1) {
    BodyData* body = GEI_GetEntity(target);
    if (!body)
        return false;
    const KernelRef face = GEI_FindFace(body, faceId, 0);
    return KernelFaceParamBox(face, u0, u1, v0, v1);
}

class ProgramDecalHost : public DecalHost {
public:
    bool HasContext() const override { return gAppContext != nullptr; }

    EntData* TargetOf(EntData* carrier, int16_t create) const override {
        if (!carrier)
            return nullptr;
        if (carrier->IsType(QEN_SOLID)) {
            if (EntData* result = GetHistoryResultSolid(carrier, create))
                return result;
        }
        return WalkFeatureChain(carrier, 0, 0, 0);
    }

    int16_t EvalFace(EntData* target, int32_t faceId, double u, double v, Pt3D* point,
                     Pt3D* normal) const override {
        // The decal keeps fractions of the face's parameter box.
        double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (!FaceBox(target, faceId, &u0, &u1, &v0, &v1))
            return 0;
        return GEI_EvalFaceOfEntity(target, faceId, u0 + u * (u1 - u0), v0 + v * (v1 - v0), point, normal);
    }

    int16_t FaceFractions(EntData* target, int32_t faceId, double u, double v, double* fu,
                          double* fv) const override {
        double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (!fu || !fv || !FaceBox(target, faceId, &u0, &u1, &v0, &v1))
            return 0;
        *fu = u1 > u0 ? (u - u0) / (u1 - u0) : 0.0;
        *fv = v1 > v0 ? (v - v0) / (v1 - v0) : 0.0;
        return 1;
    }

    int16_t FaceCurvatures(EntData* target, int32_t faceId, double u, double v, double* k1,
                           double* k2) const override {
        return GEI_EvalFaceByIdAtFraction(target, faceId, u, v, k1, k2);
    }

    int16_t RayPick(EntData* target, int16_t kind, const Pt3D& origin, const Pt3D& direction,
                    double tolerance, Pt3D* hit, int32_t* faceId, double* u, double* v) const override {
        const double o[3] = {origin.x, origin.y, origin.z};
        const double d[3] = {direction.x, direction.y, direction.z};
        Pt3D points[2], normal[2];  // an edge pick fills two points
        const int16_t result = GEI_RayPick(target, kind, d, o, tolerance, points, normal, u, v, faceId);
        if (hit)
            *hit = points[0];
        double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (result && kind == 1 && faceId && FaceBox(target, *faceId, &u0, &u1, &v0, &v1)) {
            if (u && u1 > u0)
                *u = (*u - u0) / (u1 - u0);
            if (v && v1 > v0)
                *v = (*v - v0) / (v1 - v0);
        }
        return result;
    }

    double ModelDiagonal() const override {
        double lo[3], hi[3];
        ComputeDocumentExtents(1, &lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], 0);
        if (lo[0] > hi[0])
            return 0.0;
        return std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                         (hi[2] - lo[2]) * (hi[2] - lo[2]));
    }

    const Matrix3D* ApplyingTransform() const override { return &Xform_ApplyingTransform(); }

    void BuildSnapPoints(EntData* entity) const override { DraftAsst::BuildSnapPoints(entity); }
};

}  // namespace

DecalHost& Render_DecalHost() {
    static ProgramDecalHost host;
    return host;
}
