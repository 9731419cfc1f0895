// The rebuilders of the surface kinds that make result entities below the surface (the curves
// of a projection, an intersection or a planar slice, the points where a curve meets faces),
// of the net over older linked profiles, the blend, the imprint, the deformed surface and the
// combined section of the document's solids by a clipping plane.
#include <cstdint>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_replace.h"
#include "curves/gei_slices.h"
#include "curves/point_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_imprints.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/gei_extract.h"
#include "surfaces/gei_projection.h"
#include "surfaces/surf_from_faces.h"
#include "surfaces/surf_lofts.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surf_skins.h"
#include "surfaces/surface_kernel.h"

namespace {

// Result mode 2 (kind word 1) matches old and new result curves.
constexpr int16_t kMatchResults = 2;
// Points one curve/surface intersection makes at most.
constexpr int16_t kMaxCrossings = 100;
// The slice tolerance of the clipping section.
constexpr double kClipSliceTolerance = 0.001;

EntData* Parent(ASurfClass* s, uint8_t link, int32_t role) {
    EntData* e = nullptr;
    return LINK_GetPLink(s->Links, link, role, &e) ? e : nullptr;
}

// Parents of the link from the role on, until a role is missing.
void ParentsFrom(ASurfClass* s, uint8_t link, int32_t role, qenList* out) {
    for (EntData* e = Parent(s, link, role); e != nullptr; e = Parent(s, link, ++role))
        out->Append(e);
}

// The plane of an entity: a plane entity's first point and normal, else the line from its
// first point to its second. False without one.
bool PlaneOf(EntData* e, Pt3D* origin, Pt3D* normal) {
    if (e == nullptr || e->GetNumPts() < 1)
        return false;
    e->GetPts(origin, 0);
    if (auto* plane = dynamic_cast<SurfClass*>(e)) {
        *normal = plane->PlaneNormal;
    } else {
        if (e->GetNumPts() < 2)
            return false;
        Pt3D end;
        e->GetPts(&end, 1);
        *normal = Pt3DSubtract(&end, origin);
    }
    return normal->Normalize() != 0;
}

// The direction from the surface's point 0 to its point 1 (zero without two points).
Pt3D DirectionOfPoints(ASurfClass* s) {
    if (s->GetNumPts() < 2)
        return Pt3D();
    Pt3D a, b;
    s->GetPts(&a, 0);
    s->GetPts(&b, 1);
    return Pt3DSubtract(&b, &a);
}

// The new results handed to the link manager: in order (mode 0, and always for the kinds that
// ask for it) or matched against the old children of the link type (mode 2). When there are
// none and the second parent is a hidden surface, it is shown again.
void HandOver(ASurfClass* s, uint8_t link, qenList* results, EntData* second, bool inOrder) {
    if (!inOrder && s->OptionValue[0] == kMatchResults) {
        qenList old;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(s->Links, link, n, &child); ++n)
            if (child)
                old.Append(child);
        ReplaceResultCurves(&old, results, s, 1, link);
    } else {
        LinkMgr::ReplaceResultsInOrder(s, results, link);
    }
    if (results->GetCount() == 0 && second && second->IsType(QEN_ASURFACE) &&
        second->Header.shown == 0)
        second->Header.shown = 1;
}

// Turns kernel error reporting off for a scope and back to what it was on every path.
class ReportsOff {
public:
    ReportsOff() : before_(GEI_GetErrorReporting()) { GEI_SetErrorReporting(0); }
    ~ReportsOff() { GEI_SetErrorReporting(before_); }
    ReportsOff(const ReportsOff&) = delete;
    ReportsOff& operator=(const ReportsOff&) = delete;

private:
    int16_t before_;
};

}  // namespace

int16_t SurfRegen_Projection(ASurfClass* s) {
    EntData* curve = Parent(s, LINK_ISECT_CRVSURFPROJ, 1);
    EntData* target = Parent(s, LINK_ISECT_CRVSURFPROJ, 2);
    if (!curve || !target)
        return 0;
    qenList results;
    GEI_ProjectEdgesOnBody(s, curve, target, DirectionOfPoints(s), &results);
    HandOver(s, LINK_ISECT_CRVSURFPROJ, &results, target, true);
    s->SetDirty(0);
    return 1;
}

int16_t SurfRegen_SurfSurfIntersect(ASurfClass* s) {
    EntData* first = Parent(s, LINK_ISECT_SURFSURF, 1);
    EntData* second = Parent(s, LINK_ISECT_SURFSURF, 2);
    if (!first || !second)
        return 0;
    qenList results;
    GEI_SliceBodies(first, second, &results);
    HandOver(s, LINK_ISECT_SURFSURF, &results, second, false);
    return 1;
}

int16_t SurfRegen_PlanarSlice(ASurfClass* s) {
    EntData* plane = Parent(s, LINK_ISECT_PLNSURF, 1);
    EntData* cut = Parent(s, LINK_ISECT_PLNSURF, 2);
    Pt3D origin, normal;
    if (!plane || !cut || !PlaneOf(plane, &origin, &normal))
        return 0;
    qenList results;
    if (cut->IsType(QEN_MESH)) {
        SurfMesh_EdgeLines(MeshSectionRequest{origin, normal, cut, &results});
        HandOver(s, LINK_ISECT_PLNSURF, &results, cut, false);
        return 1;
    }
    if (!cut->IsType(QEN_SOLID) && !cut->IsType(QEN_ASURFACE)) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT,
                                              "only solids, surfaces and meshes can be cut"),
                        s, nullptr);
        return 0;
    }
    GEI_PlanarSliceToCurves(cut, origin, normal, kClipSliceTolerance, &results);
    HandOver(s, LINK_ISECT_PLNSURF, &results, cut, false);
    return 1;
}

int16_t SurfRegen_CurveSurfIntersect(ASurfClass* s) {
    EntData* curve = Parent(s, LINK_ISECT_CRVSURF, 1);
    EntData* target = Parent(s, LINK_ISECT_CRVSURF, 2);
    if (!curve || !target)
        return 0;
    std::vector<Pt3D> points(kMaxCrossings);
    int32_t count = 0;
    if (!GEI_IntersectCurveWithFaces(target, curve, kMaxCrossings, points.data(), &count))
        count = 0;
    qenList results;
    for (int32_t i = 0; i < count && i < kMaxCrossings; ++i)
        if (PointClass* p = PointClass::PointClassAt(&points[static_cast<size_t>(i)]))
            results.Append(p);
    HandOver(s, LINK_ISECT_CRVSURF, &results, target, true);
    return 1;
}

int16_t SurfRegen_Kind16(ASurfClass* s) {
    if (s == nullptr)
        return 0;
    if (s->IsSubType(255) != ASURF_KIND_OLD_NET)
        return 1;
    qenList first, second;
    for (int32_t role = 1; role <= 2; ++role)
        if (EntData* e = Parent(s, LINK_POLY_SURF, role))
            first.Append(e);
    ParentsFrom(s, LINK_POLY_SURF, s->OptionValue[0] == 2 ? 3 : 6, &second);
    if (first.GetCount() < 2 || second.GetCount() < 2)
        return 0;
    return GEI_NetSurfaceFromCurves(&first, &second, s, 1);
}

int16_t SurfRegen_Blend(ASurfClass* s) {
    qenList parents;
    ParentsFrom(s, LINK_BLEND_SURF, 1, &parents);
    if (s->KindValue2 == 0)
        return parents.GetCount() >= 2 ? GEI_LoftEdges(&parents, s) : 0;
    if (parents.GetCount() != 2)
        return 0;
    return GEI_BoundarySurface(static_cast<EntData*>(parents.GetItem(0)),
                               static_cast<EntData*>(parents.GetItem(1)), s);
}

int16_t SurfRegen_Imprint(ASurfClass* s) {
    EntData* body = Parent(s, LINK_BODY_IMPRINT, 1);
    if (!body)
        return 0;
    qenList curves;
    ParentsFrom(s, LINK_BODY_IMPRINT, 2, &curves);
    return GEI_ImprintFeature(body, s, DirectionOfPoints(s), 0, &curves);
}

int16_t SurfRegen_Kind58(ASurfClass* s) {
    if (!Parent(s, LINK_SOLID_DEFORM, 1))
        return 0;
    // Deformable modelling is not in the program yet: the rebuild fails with its report and
    // the surface keeps its body.
    GEI_ReportText(kDeformNotAvailableText, s);
    return 0;
}

int16_t SurfRegen_Combine(ASurfClass* s) {
    EntData* clip = Parent(s, LINK_SURFACE_CLIP, 1);
    if (!clip)
        return 1;
    GEI_DetachEntity(s);
    Pt3D origin, normal;
    if (clip->IsDeleted(255) || clip->Header.shown == 0 || !PlaneOf(clip, &origin, &normal))
        return 1;
    const ReportsOff quiet;
    BodyData* combined = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* solid = n->GetEnt();
        if (!solid || !solid->IsType(QEN_SOLID) || solid->IsDeleted(255) || !solid->IsDisplayable())
            continue;
        qenList curves;
        GEI_PlanarSliceToCurves(solid, origin, normal, kClipSliceTolerance, &curves);
        if (curves.GetCount() == 0)
            continue;
        EntData::CopyAttributes(solid, s);
        ASurfClass section;
        if (BuildSurfaceLoops(&curves, &section, nullptr, false) && GEI_GetEntity(&section)) {
            BodyData* piece = nullptr;
            if (GEI_CopyBody(&section, &piece) && piece) {
                if (combined == nullptr) {
                    combined = piece;
                } else {
                    BodyData* both = nullptr;
                    if (KernelCombine(combined, piece, &both).ok() && both) {
                        GEI_DeleteAcisEntity(combined);
                        combined = both;
                    }
                    GEI_DeleteAcisEntity(piece);
                }
            }
        }
        for (int32_t i = 0; i < curves.GetCount(); ++i)
            delete static_cast<EntData*>(curves.GetItem(i));
    }
    if (combined)
        GEI_SetEntity(s, combined, 0);
    return 1;
}
