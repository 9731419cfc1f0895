// Drawing of kernel bodies, faces and edges through the draw target's polylines and point
// symbols.
#include "model/body_draw.h"

#include <vector>

#include "document/draw_target.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"

namespace {

void DrawEdge(const KernelRef& edge) {
    // An edge that yields fewer than two points has no line to draw and is skipped silently.
    const std::vector<Pt3D> points = KernelEdgePolyline(edge);
    if (points.size() >= 2)
        DrawOut().Polyline(static_cast<int32_t>(points.size()), points.data(), nullptr, 2);
}

} // namespace

void GEI_DrawBodyEdges(BodyData* kernel, const Matrix3D*, EntData*, int16_t) {
    if (kernel == nullptr)
        return;
    const int32_t edges = KernelCount(kernel, KernelKind::Edge);
    // Kernel indices start at 1, so the last edge is number edges itself; three edges are drawn as
    // 1, 2 and 3.
    for (int32_t i = 1; i <= edges; ++i)
        DrawEdge(KernelRef{kernel, KernelKind::Edge, i});
    if (edges > 0)
        return;
    const int32_t vertices = KernelCount(kernel, KernelKind::Vertex);
    std::vector<Pt3D> points(static_cast<size_t>(vertices));
    int32_t count = 0;
    KernelGetVertexPositions(kernel, points.data(), vertices, &count);
    // The loop runs to the count the kernel reported, not to the buffer size: with 5 slots and 3
    // positions returned, 3 points are drawn.
    for (int32_t i = 0; i < count; ++i)
        DrawOut().PointSymbol(points[static_cast<size_t>(i)], 0);
}

void KernelDrawSubEntity(const KernelRef& entity) {
    if (entity.IsNull())
        return;
    if (entity.kind == KernelKind::Edge) {
        DrawEdge(entity);
        return;
    }
    if (entity.kind == KernelKind::Face) {
        for (const KernelRef& edge : KernelEdgesOfFace(entity))
            DrawEdge(edge);
        return;
    }
    // Kinds other than edge and face fall through to the whole body, so a vertex reference draws
    // all edges of its body.
    GEI_DrawBodyEdges(entity.body, nullptr, nullptr, 0);
}

void KernelDrawTolerantEdge(const KernelRef& edge) {
    const qenSelectPrefsGroup* prefs = PREFS_GetSelectGroup();
    // Without a preference group the edge is drawn in the current colour. The colour set here is
    // not put back afterwards.
    if (prefs)
        DrawOut().SetColor(prefs->GetSelectColor());
    DrawEdge(edge);
}

int16_t GEI_IsClosedBody(BodyData* body, int16_t drawFlag) {
    std::vector<KernelRef> tolerant;
    // With drawFlag 0 no list is passed, so the loop below has nothing to draw; drawing starts
    // only after the test has finished and does not change its answer.
    const int16_t closed = KernelIsClosedBody(body, drawFlag ? &tolerant : nullptr);
    for (const KernelRef& edge : tolerant)
        KernelDrawTolerantEdge(edge);
    return closed;
}
