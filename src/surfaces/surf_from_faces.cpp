// Surface pieces from sheet bodies and line sections of facet meshes.
#include "surfaces/surf_from_faces.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/qen_list.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "facets/facet_cache.h"
#include "facets/mesh_section.h"
#include "kernel/kernel_body.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "surfaces/asurf_class.h"

int16_t SurfFromBodyFaces(const ASurfClass* source, qenList* bodies, qenList* out) {
    if (bodies == nullptr)
        return 1;
    for (int32_t i = 0; i < bodies->GetCount(); ++i) {
        auto* body = static_cast<BodyData*>(bodies->GetItem(i));
        auto* piece = new (std::nothrow) ASurfClass();
        if (piece == nullptr)
            return 0;
        piece->KindValue2 = i;
        GEI_SetEntity(piece, body, 0);
        piece->SetSubType(ASURF_KIND_SPLINE_DATA);
        if (source != nullptr)
            ASurfClass::CopyDisplayAttrs(source, piece);
        if (DocEntities() != nullptr)
            DocEntities()->Add(piece);
        piece->Regenerate();
        if (out != nullptr)
            out->Append(piece);
    }
    return 1;
}

int32_t SurfMesh_EdgeLines(const MeshSectionRequest& request) {
    if (request.entity == nullptr || request.out == nullptr)
        return 0;
    MeshFace* facets = nullptr;
    DPt3D* vertices = nullptr;
    DPt3D* normals = nullptr;
    int32_t vertexCount = 0, facetCount = 0, normalCount = 0;
    GetMeshArrays(request.entity, &facets, &vertexCount, &facetCount, &normalCount, &vertices,
                  &normals, 0);
    if (facets == nullptr || vertices == nullptr || facetCount <= 0 || vertexCount <= 0)
        return 0;
    // Facets whose indices leave the vertex array are not cut.
    std::vector<MeshFace> valid;
    valid.reserve(static_cast<size_t>(facetCount));
    for (int32_t f = 0; f < facetCount; ++f) {
        const MeshFace& facet = facets[f];
        bool inside = true;
        for (int c = 0; c < facet.CornerCount(); ++c)
            inside = inside && facet.vertex[c] >= 0 && facet.vertex[c] < vertexCount;
        if (inside)
            valid.push_back(facet);
    }
    Pt3D* crossings = nullptr;
    int32_t count = 0;
    MeshPlaneSection(valid.data(), vertices, static_cast<int32_t>(valid.size()),
                     &request.planePoint, &request.planeNormal, &crossings, &count);
    std::vector<Pt3D> points;
    for (int32_t i = 0; crossings != nullptr && i + 1 < count; i += 2) {
        const Pt3D& a = crossings[i];
        const Pt3D& b = crossings[i + 1];
        if (std::fabs(a.x - b.x) < kMeshSectionMinGap && std::fabs(a.y - b.y) < kMeshSectionMinGap &&
            std::fabs(a.z - b.z) < kMeshSectionMinGap)
            continue;
        points.push_back(a);
        points.push_back(b);
    }
    std::free(crossings);
    if (points.size() < 2)
        return 0;
    auto* line = new (std::nothrow)
        LineClass(points.data(), static_cast<int32_t>(points.size()), LINE_SEGMENTS);
    if (line == nullptr)
        return 0;
    request.out->Append(line);
    return static_cast<int32_t>(points.size() / 2);
}
