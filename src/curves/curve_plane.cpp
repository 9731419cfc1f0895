// Planes and centres of entities: the plane normal of a list of curves, of one entity, the
// normal a picked object gives the work plane, and the centre of an entity's extents.
#include "curves/curve_plane.h"

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/curve_class.h"
#include "curves/curve_utils.h"
#include "document/ent_data.h"
#include "document/ent_data_draw.h"
#include "drafting/poly_class.h"
#include "entities/surf_class.h"
#include "entities/text_class.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"
#include "model/body_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "views/view_class.h"

int16_t CurveList_GetPlaneNormal(qenList* list, Pt3D* normal) {
    if (!list || !normal)
        return 0;
    const int32_t count = list->GetCount();
    std::vector<Pt3D> samples;
    const size_t capacity = 4000;
    for (int32_t i = 0; i < count; ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        if (!e)
            continue;
        if (auto* poly = dynamic_cast<PolyClass*>(e)) {
            poly->GetNormal(normal);
            return 1;
        }
        if (auto* text = dynamic_cast<TextClass*>(e)) {
            *normal = text->normal;
            return 1;
        }
    }
    for (int32_t i = 0; i < count && samples.size() < capacity; ++i) {
        auto* curve = dynamic_cast<CurveClass*>(static_cast<EntData*>(list->GetItem(i)));
        if (!curve)
            continue;
        for (int k = 0; k <= 4 && samples.size() < capacity; ++k) {
            Pt3D p;
            curve->Evaluate(1, k / 4.0, &p, nullptr);
            if (samples.empty() || !Pt3DIsEqual(&p, &samples.back()))
                samples.push_back(p);
        }
    }
    const int32_t n = static_cast<int32_t>(samples.size());
    Pt3D found;
    if (!PointsPlaneNormal(samples.data(), n, &found))
        return 0;
    const double area = PolygonSignedArea(samples.data(), &found, n);
    if (area != 0.0 && std::fabs(found.z) > 0.999999)
        found.z = area < 0.0 ? 1.0 : -1.0;
    *normal = found;
    return 1;
}

int16_t GetEntityNormal(EntData* entity, Pt3D* normal) {
    if (!entity || !normal)
        return 0;
    int16_t result = 1;
    if (entity->GetCategory() == ENT_CATEGORY_CURVE) {
        result = GetCurvePlane(entity, normal, nullptr);
    } else if (auto* poly = dynamic_cast<PolyClass*>(entity)) {
        poly->GetNormal(normal);
    } else if (auto* text = dynamic_cast<TextClass*>(entity)) {
        *normal = text->normal;
    } else if (auto* surface = dynamic_cast<BodyEntity*>(entity);
               surface != nullptr && surface->FirstFaceNormal(normal)) {
        // The normal of a kernel surface's face at its middle.
    } else {
        // Sketches and groups answer the plane of their own class once those classes exist;
        // until then, like every other entity (and a surface without a face), the XY plane.
        normal->Set(0, 0, 1);
    }
    normal->Normalize();
    return result;
}

int16_t GetEntityExtentsCenter(EntData* entity, Pt3D* centre) {
    if (!entity || !centre)
        return 0;
    // A body's display curve makes its bounds on first need.
    if (!entity->Extents && entity->GetCategory() == ENT_CATEGORY_CURVE)
        EnsureExtentsCache(entity);
    if (!entity->Extents)
        return 0;
    Pt3DLerp(0.5, &entity->Extents->modelMin, &entity->Extents->modelMax, centre);
    return 1;
}

int16_t GetPickNormal(EntData* entity, int32_t faceId, double u, double v, const Pt3D* picked,
                      int32_t hitCount, Pt3D* normal) {
    if (!entity || !normal)
        return 0;
    const int32_t type = entity->IsType(0);
    if (type == QEN_LINE && entity->GetNumPts() == 2) {
        if (hitCount != 1)
            return 0;
        Pt3D a, b;
        entity->GetPts(&a, 0);
        entity->GetPts(&b, 1);
        *normal = b - a;
        return normal->Normalize() ? 1 : 0;
    }
    if (type == QEN_SURFACE) {
        auto* plane = dynamic_cast<SurfClass*>(entity);
        if (!plane || entity->IsSubType(255) != kSurfPlaneSubtype)
            return 0;
        *normal = plane->PlaneNormal;
        return normal->Normalize() ? 1 : 0;
    }
    if (type == QEN_SOLID) {
        Pt3D at;
        if (picked && gCurrentView) {
            // The face where the pick hit it: a ray from the viewer's side through the picked
            // point (the view direction points towards the viewer).
            const Pt3D towards = gCurrentView->ViewDirection();
            const double length = towards.Length();
            if (length > 0.0) {
                const Pt3D d = towards * (1.0 / length);
                const Pt3D start = *picked + d * 1000.0;
                const double dir[3] = {-d.x, -d.y, -d.z};
                const double origin[3] = {start.x, start.y, start.z};
                double fu = 0.0, fv = 0.0;
                int32_t id = faceId;
                if (GEI_RayPick(entity, 3, dir, origin, 0.001, &at, normal, &fu, &fv, &id) &&
                    normal->Normalize())
                    return 1;
            }
        }
        return GEI_EvalFaceOfEntity(entity, faceId, u, v, &at, normal) && normal->Normalize()
                   ? 1
                   : 0;
    }
    if (type == QEN_ASURFACE) {
        Pt3D at;
        return GEI_EvalFaceAtFraction(entity, u, v, &at, normal, 1) && normal->Normalize() ? 1
                                                                                        : 0;
    }
    const bool curve = type == QEN_LINE || (type >= QEN_CIRCLE && type <= QEN_ELLIPSE) ||
                       type == QEN_ACURVE || type == QEN_BSPLINE;
    return curve && GetEntityNormal(entity, normal) && normal->Normalize() ? 1 : 0;
}
