// Tolerant edges of entities, the healing of a solid in its entity and the face counts by
// surface, on the kernel's healing (kernel/ops/body_heal.h, kernel/ops/body_join_heal.h).
#include "model/gei_heal.h"

#include <vector>

#include "document/draw_target.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_join_heal.h"
#include "kernel/ops/body_merge_faces.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/body_draw.h"
#include "model/gei_entity.h"

namespace {

constexpr int16_t kGreen = 4;
// Used only when healing answers -2 and the copy is simplified instead; the healing itself runs
// with the 0.1 tolerances set in its options.
constexpr double kSimplifyTolerance = 0.001;

}  // namespace

int16_t GEI_DrawTolerantEdges(EntData* entity, int16_t draw, int32_t* edges, int32_t* vertices) {
    if (edges)
        *edges = 0;
    if (vertices)
        *vertices = 0;
    BodyData* body = entity ? GEI_GetEntity(entity) : nullptr;
    if (body == nullptr)
        return 0;
    // With no buffer and capacity 0 the call only counts; the places are fetched by a second call
    // when there is something to draw.
    const int32_t edgeCount = KernelTolerantEdges(body, nullptr, 0);
    std::vector<Pt3D> tolerantVertices;
    const int32_t vertexCount = KernelTolerantVertices(body, &tolerantVertices);
    if (edges)
        *edges = edgeCount;
    if (vertices)
        *vertices = vertexCount;
    // With nothing tolerant the pen and colour are not touched at all.
    if (draw && (edgeCount > 0 || vertexCount > 0)) {
        DrawOut().SetPen(1, 2, 1);
        DrawOut().SetStdColor(kGreen);
        // Sized by the first call's count, which still holds because the body is not changed in
        // between. With tolerant vertices only, it is empty and the edge loop draws nothing.
        std::vector<int32_t> places(static_cast<size_t>(edgeCount));
        KernelTolerantEdges(body, places.data(), edgeCount);
        for (int32_t place : places)
            KernelDrawSubEntity(KernelRef{body, KernelKind::Edge, place});
        for (const Pt3D& at : tolerantVertices)
            DrawOut().PointSymbol(at, 0);
        // These are fixed values, not the caller's earlier pen and colour.
        DrawOut().SetPen(1, 1, 1);
        DrawOut().SetStdColor(0);
    }
    return edgeCount > 0 || vertexCount > 0 ? 1 : 0;
}

int16_t GEI_SimplifySolid(EntData* entity) {
    BodyData* copy = nullptr;
    if (entity == nullptr || !GEI_CopyBody(entity, &copy) || copy == nullptr)
        return 0;
    // The healing works on this copy, so the entity keeps its own body until GEI_SetEntity runs,
    // and each failing return frees the copy.
    BodyHolder held(copy);
    HealOptions options;
    options.simplify = 0;
    options.secondFlag = 0;
    options.stitchTolerance = 0.1;
    options.geometryBuildTolerance = 0.1;
    options.makeTolerant = 1;
    options.splitFailingBodies = 0;
    options.checkResult = 1;
    std::vector<BodyData*> healed;
    const int16_t result = GEI_HealBodies({copy}, &healed, options);
    BodyHolder first(healed.empty() ? nullptr : healed.front());
    // Only the first healed body can be stored: of three, index 0 is held and 1 and 2 are deleted
    // here.
    for (size_t i = 1; i < healed.size(); ++i)
        GEI_DeleteAcisEntity(healed[i]);
    if (result == -2) {
        if (!KernelSimplifyAndMergeFaces(copy, kSimplifyTolerance).ok())
            return 0;
        // Release gives the body up to the entity; otherwise the holder would delete it on return
        // while the entity still pointed to it. Renumber 0 carries the old ids over by place.
        GEI_SetEntity(entity, held.Release(), 0);
        return 1;
    }
    // Either result still needs a body; an empty healed list falls through to 0.
    if ((result == 1 || result == -1) && first.body != nullptr) {
        GEI_SetEntity(entity, first.Release(), 0);
        return 1;
    }
    return 0;
}

void GEI_CountFacesBySurface(const BodyData* body, int32_t* other, int32_t* analytic) {
    KernelCountFacesBySurface(body, other, analytic);
}
