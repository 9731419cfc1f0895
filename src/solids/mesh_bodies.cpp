// Meshes and single facets into kernel bodies of solids and surfaces: the facets read through
// the mesh arrays, checked, built face by face, healed, cleaned and stored.
#include "solids/mesh_bodies.h"

#include <vector>

#include "base/alert_sink.h"
#include "facets/facet_cache.h"
#include "kernel/ops/body_heal.h"
#include "kernel/mesh/facet_bodies.h"
#include "kernel/kernel_body.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "model/mesh_arrays.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

// Corners closer than this coincide.
constexpr double kCoincident = 1e-6;

bool Coincide(const DPt3D& a, const DPt3D& b) {
    const Pt3D wa(&a), wb(&b);
    return Pt3DDistance(&wa, &wb) < kCoincident;
}

// Collinear or coincident corners (any two of them) make no face.
bool Degenerate(const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    return DPt3DArePointsCollinear(&a, &b, &c) != 0 || Coincide(a, b) || Coincide(b, c) ||
           Coincide(c, a);
}

bool IndexIn(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

// Adds the triangle unless it is degenerate; false when its face cannot be built.
bool AddTriangle(BodyData** accumulated, const DPt3D& a, const DPt3D& b, const DPt3D& c) {
    if (Degenerate(a, b, c))
        return true;
    return GEI_MeshToBody(accumulated, a, b, c);
}

} // namespace

int16_t GEI_MeshToSolid(EntData* mesh, SolidClass* solid) {
    if (mesh == nullptr || solid == nullptr)
        return 0;
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    GetMeshArrays(mesh, &facets, &vertexCount, &facetCount, &normalCount, &vertices, &normals, 0);
    if (facetCount <= 0 || facets == nullptr || vertices == nullptr || vertexCount <= 0)
        return 0;
    BodyHolder accumulated;
    for (int32_t i = 0; i < facetCount; ++i) {
        const MeshFace& f = facets[i];
        const bool quad = f.vertex[3] != -1;
        // A facet naming a vertex that does not exist is skipped whole.
        bool valid = IndexIn(f.vertex[0], vertexCount) && IndexIn(f.vertex[1], vertexCount) &&
                     IndexIn(f.vertex[2], vertexCount);
        if (quad)
            valid = valid && IndexIn(f.vertex[3], vertexCount);
        if (!valid)
            continue;
        const DPt3D& c1 = vertices[f.vertex[0]];
        const DPt3D& c2 = vertices[f.vertex[1]];
        const DPt3D& c3 = vertices[f.vertex[2]];
        if (!AddTriangle(&accumulated.body, c1, c2, c3))
            return 0;
        if (quad && !AddTriangle(&accumulated.body, c3, vertices[f.vertex[3]], c1))
            return 0;
    }
    Alerts().MemoryFiguresChanged();
    if (accumulated.body == nullptr)
        return 0;
    HealOptions options;
    options.stitchTolerance = kMeshStitchTolerance;
    std::vector<BodyData*> healedList;
    double woundVolume = 0.0;
    const int16_t healed = GEI_HealBodies({accumulated.body}, &healedList, options, &woundVolume);
    BodyHolder result(healedList.empty() ? nullptr : healedList.front());
    for (size_t i = 1; i < healedList.size(); ++i)
        GEI_DeleteAcisEntity(healedList[i]);
    if (healed != 1 || result.body == nullptr)
        return 0;
    const KernelResult cleaned = KernelCleanBody(result.body);
    if (!cleaned.ok()) {
        GEI_ReportError(cleaned, solid, nullptr);
        return 0;
    }
    // The healed solid is turned outward already; the winding of the mesh decides the answer.
    GEI_SetEntity(solid, result.Release(), 0);
    return woundVolume > 0.0 ? 2 : 1;
}

bool GEI_MeshToSurface(ASurfClass* surface, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3) {
    if (surface == nullptr || Degenerate(p1, p2, p3))
        return false;
    BodyData* body = GEI_PolygonsToBody(p1, p2, p3);
    if (body == nullptr)
        return false;
    GEI_SetEntity(surface, body, 0);
    surface->SetFacetQuality(0);
    return true;
}

bool GEI_MeshToSolidBody(EntData* entity, const DPt3D& p1, const DPt3D& p2, const DPt3D& p3,
                         const DPt3D& p4) {
    // Only solids and kernel surfaces hold a body of their own.
    const bool holdsBody =
        dynamic_cast<SolidClass*>(entity) != nullptr || dynamic_cast<ASurfClass*>(entity) != nullptr;
    if (!holdsBody || Degenerate(p1, p2, p3) || Degenerate(p3, p4, p1))
        return false;
    BodyData* body = GEI_QuadsToBody(p1, p2, p3, p4);
    if (body == nullptr)
        return false;
    GEI_SetEntity(entity, body, 0);
    return true;
}
