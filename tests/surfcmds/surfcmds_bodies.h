// Solids for the surface commands' tests: a block in the document, the id of the block face that
// faces a direction, picks of faces, and the distance of a point from an entity's body.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"

namespace zdtest {

// A box solid between the two corners, in the document with its face and edge lists.
inline SolidClass* AddBlock(const Pt3D& corner1, const Pt3D& corner2) {
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(corner1, corner2, &body).ok());
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(solid);
    GEI_SetEntity(solid, body, 1);
    solid->SyncFaceLists(false);
    return solid;
}

// The id of the plane face whose normal is closest to the direction; -1 without one.
inline int32_t FaceFacing(SolidClass* solid, const Pt3D& direction) {
    int32_t best = -1;
    double bestDot = 0.5;
    for (int32_t i = 0; i < solid->FaceIds.GetCount(); ++i) {
        const int32_t id = *static_cast<int32_t*>(solid->FaceIds.GetItem(i));
        Pt3D point, normal;
        GEI_GetFaceGeometry(solid, id, &point, &normal, nullptr, nullptr, nullptr);
        if (normal.Normalize() && normal.Dot(direction) > bestDot) {
            bestDot = normal.Dot(direction);
            best = id;
        }
    }
    return best;
}

// Face picks of the entity (facet hits, kind 6), one item per face.
inline void SelectFaces(EntData* entity, const std::vector<int32_t>& faces) {
    for (int32_t face : faces) {
        SelHit hit;
        hit.entity = entity;
        hit.kind = 6;
        hit.drawNow = 0;
        hit.indices[0] = face;
        hit.indexCount = 1;
        gSelect->AddItem(&hit, 1, 1);
    }
}

// The distance from the point to the entity's body; -1 when there is none.
inline double DistanceToBody(EntData* entity, const Pt3D& p) {
    Pt3D nearest;
    double u = 0, v = 0;
    int32_t face = -1;
    if (!GEI_EntityClosestPoint(entity, p, &nearest, &u, &v, &face))
        return -1.0;
    return (nearest - p).Length();
}

// The point of the entity's body nearest to the point.
inline Pt3D NearestOnBody(EntData* entity, const Pt3D& p) {
    Pt3D nearest;
    double u = 0, v = 0;
    int32_t face = -1;
    EXPECT_TRUE(GEI_EntityClosestPoint(entity, p, &nearest, &u, &v, &face));
    return nearest;
}

}  // namespace zdtest
