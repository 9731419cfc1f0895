// The facet cache of kernel surfaces: dropping it, the display quality, faceting on demand, the
// shaded drawing of the facets, the builders the faceter fills it through and the receiver of a
// run.
#include "surfaces/surf_facets.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/lw_primitive.h"
#include "document/shaded_draw.h"
#include "facets/facet_cache.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"

void ASurfClass::DropFacets() {
    Display.Free();
    MeshBufs.Free();
    LwPrimitive_Release(&RenderPrimitive);
    if (FaceList)
        FaceList->ClearFaces();
    FacetsStale = 1;
}

void ASurfClass::SetFacetQuality(int16_t quality) {
    const uint8_t before = Header.displayQuality;
    EntData::SetDisplayQuality(quality);  // the own-quality marker is a field of its own
    if (Header.displayQuality != before)
        DropFacets();
}

void ASurfClass::Refacet() {
    FacetsStale = 1;
    Facet();
}

EntityMeshSink* ASurfClass::NewMeshSink(bool countOnly) {
    return new (std::nothrow) SurfaceMeshSink(this, countOnly);
}

void ASurfClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    EntData::GetExtents(mode, min, max);  // the points
    // Mode 4 asks for the box of the points as the active view projects them.
    const auto grow = [&](Pt3D p, Pt3D* lo, Pt3D* hi) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        if (mode == 4)
            Doc_ActiveView().DrawProjectPoints(1, &p);
        lo->x = std::min(lo->x, p.x);
        lo->y = std::min(lo->y, p.y);
        lo->z = std::min(lo->z, p.z);
        hi->x = std::max(hi->x, p.x);
        hi->y = std::max(hi->y, p.y);
        hi->z = std::max(hi->z, p.z);
    };
    // The surface's own box: its facets', else its body's. The display curves hold only the
    // edges and the outlines of one view, which can lie well inside it (a sphere's seam and
    // silhouette); as the view projects the surface, or without a body, they are the fit.
    bool anyFacet = false;
    for (int32_t i = 0; FaceList && i < FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = FaceList->GetVerticesAt(i);
        for (int32_t k = 0; v && k < FaceList->GetVertexCountAt(i); ++k) {
            anyFacet = true;
            grow(Pt3D(&v[k]), min, max);
        }
    }
    if (anyFacet)
        return;
    if (Body && mode != 4) {
        Pt3D lo(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX);
        Pt3D hi(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX, -ENT_EMPTY_BOX);
        GEI_GetBoundingBox(this, 0, &lo, &hi);
        if (lo.x <= hi.x) {
            grow(lo, min, max);
            grow(hi, min, max);
            return;
        }
    }
    bool anyCurves = false;
    for (const qenList* list : {&EdgeCurves, &IsoCurves, &SilhouetteCurves})
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (auto* curve = static_cast<EntData*>(list->GetItem(i))) {
                anyCurves = true;
                curve->GetExtents(mode, min, max);
            }
    if (!anyCurves && Body)
        GEI_GetBoundingBox(this, mode == 4 ? 4 : 0, min, max);
}

int16_t SurfFacets_Begin(ASurfClass* surface, int32_t faceId, int32_t nodeCount,
                         int32_t polygonCount) {
    if (surface == nullptr)
        return 0;
    if (!surface->FaceList) {
        surface->FaceList = new (std::nothrow) FaceListClass();
        if (!surface->FaceList)
            return 0;
    }
    const int32_t nodes = nodeCount > 0 ? nodeCount : 0;
    return surface->FaceList->OpenFace(faceId, nodes, nodes, polygonCount > 0 ? polygonCount : 0)
               ? 1
               : 0;
}

int16_t SurfFacets_AddVertex(ASurfClass* surface, int32_t faceId, double x, double y, double z) {
    if (surface == nullptr || surface->FaceList == nullptr)
        return 0;
    FaceRecord* record = surface->FaceList->FindFace(faceId);
    if (record == nullptr || record->vertices == nullptr)
        return 0;
    const DPt3D p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return record->vertices->Append(&p) ? 1 : 0;
}

int16_t SurfFacets_AddNormal(ASurfClass* surface, int32_t faceId, double x, double y, double z) {
    if (surface == nullptr || surface->FaceList == nullptr)
        return 0;
    FaceRecord* record = surface->FaceList->FindFace(faceId);
    if (record == nullptr || record->normals == nullptr)
        return 0;
    const DPt3D n(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return record->normals->Append(&n) ? 1 : 0;
}

int16_t SurfFacets_AddFacet(ASurfClass* surface, int32_t faceId, const int32_t corners[4]) {
    if (surface == nullptr || surface->FaceList == nullptr || corners == nullptr)
        return 0;
    return surface->FaceList->AddFacet(faceId, corners[0], corners[1], corners[2], corners[3])
               ? 1
               : 0;
}

SurfaceMeshSink::SurfaceMeshSink(ASurfClass* surface, bool countOnly)
    : EntityMeshSink(surface, countOnly), surface_(surface) {}

bool SurfaceMeshSink::BeginTargetFace(int32_t faceId, int32_t nodeCount, int32_t polygonCount) {
    return SurfFacets_Begin(surface_, faceId, nodeCount, polygonCount) != 0 && surface_->FaceList;
}

int32_t SurfaceMeshSink::TargetVertexCount(int32_t faceId) const {
    return surface_->FaceList ? surface_->FaceList->GetVertexCount(faceId) : 0;
}

bool SurfaceMeshSink::AddTargetNode(int32_t faceId, const Pt3D& position, const Pt3D& normal) {
    return SurfFacets_AddVertex(surface_, faceId, position.x, position.y, position.z) != 0 &&
           SurfFacets_AddNormal(surface_, faceId, normal.x, normal.y, normal.z) != 0;
}

bool SurfaceMeshSink::AddTargetFacet(int32_t faceId, const int32_t corners[4]) {
    return SurfFacets_AddFacet(surface_, faceId, corners) != 0;
}
