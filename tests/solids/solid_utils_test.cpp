// The solid's shared services: facet parameters by display resolution, solid-to-mesh and back
// (with damaged facet indices left out), the attributes and decals a feature takes over, and
// the moving of a definition point.
#include "model/model_test_support.h"

#include <cmath>
#include <memory>

#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_utils.h"

namespace {

// The tests hold two kinds of result: solids put into the document's entity list, and meshes or
// solids handed out by a call, which a unique_ptr in the test must free.
class SolidUtilsTest : public GeiTest {
protected:
    // The body's owner lets go through release() before the solid takes the raw pointer, so the
    // two never own it together.
    SolidClass* AddBody(BodyPtr body) {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body.release(), 1);
        DocEntities()->Add(s);
        return s;
    }
};

} // namespace

TEST_F(SolidUtilsTest, FacetParametersByDisplayResolution) {
    SolidClass* solid = AddBody(Block(0, 0, 0, 4, 3, 12));  // diagonal 13
    struct Case {
        uint8_t resolution;
        bool refine;
        double aspect, normal, edge;
    };
    // Columns are resolution, refine mark, then the expected aspect, normal and edge values. The
    // edge limit is a fraction of the diagonal and appears only with the mark at resolutions 4 and
    // 5: 13 / 45 is about 0.289 and 13 / 10 is 1.3. Resolution 3 with the mark still expects 0,
    // and resolution 0 expects the same as 1.
    const Case cases[] = {
        {4, false, 6.0, 5.0, 0.0}, {4, true, 6.0, 5.0, 13.0 / 45}, {5, true, 7.0, 7.0, 13.0 / 10},
        {5, false, 7.0, 7.0, 0.0}, {1, false, 0.0, 20.0, 0.0},      {2, false, 0.0, 16.0, 0.0},
        {3, true, 0.0, 12.0, 0.0},  {0, false, 0.0, 20.0, 0.0},
    };
    for (const Case& c : cases) {
        // One solid serves every case, so both inputs are set each round and nothing carries over
        // from the case before.
        solid->Header.displayQuality = c.resolution;
        solid->SetRefineMark(c.refine);
        FacetParams p;
        // Starts at a value that neither case expects, so a match shows that the call wrote it.
        int16_t own = -1;
        EXPECT_EQ(GetFacetParams(solid, &p, &own), 1);
        EXPECT_EQ(own, c.refine ? 1 : 0) << int(c.resolution);
        EXPECT_DOUBLE_EQ(p.gridAspect, c.aspect) << int(c.resolution);
        EXPECT_DOUBLE_EQ(p.normalTolerance, c.normal) << int(c.resolution);
        EXPECT_NEAR(p.maxEdgeLength, c.edge, 1e-9) << int(c.resolution) << c.refine;
        EXPECT_EQ(p.surfaceTolerance, 0.0);
    }
}

TEST_F(SolidUtilsTest, SolidToMeshFlattensTheFacetsAndSkipsDamagedOnes) {
    SolidClass* solid = AddBody(Block(0, 0, 0, 1, 2, 3));
    // A non-null dummy address, never dereferenced: only a call that clears the pointer on failure
    // can satisfy the null check below.
    MeshClass* mesh = reinterpret_cast<MeshClass*>(0x1);
    EXPECT_EQ(SolidToMesh(solid, &mesh), 0) << "no facets yet";
    EXPECT_EQ(mesh, nullptr);

    ASSERT_TRUE(solid->Facet());
    int32_t nv = 0, nf = 0, nn = 0;
    // The flattened totals are the reference for the mesh's counts, and nf is used again after the
    // damaged facet is added.
    solid->FaceList->Flatten(&nv, &nf, &nn);
    ASSERT_EQ(SolidToMesh(solid, &mesh), 1);
    // The mesh is not entered in the document, as the Find below confirms, so the test has to free
    // it.
    std::unique_ptr<MeshClass> owned(mesh);
    EXPECT_EQ(mesh->VertexCount, nv);
    EXPECT_EQ(mesh->NormalCount, nn);
    EXPECT_EQ(mesh->FaceCount, nf);
    EXPECT_EQ(DocEntities()->Find(mesh), nullptr);

    // A facet pointing past its face's vertices (as a damaged document may hold) is left out.
    FaceRecord* face = solid->FaceList->GetRecordAt(0);
    // Copying a good facet and spoiling one corner leaves the index as the only reason to reject
    // it.
    FacetRec bad = face->Facets()[0];
    bad.vertex[1] = face->VertexCount() + 5;
    ASSERT_TRUE(face->AppendFacet(bad));
    MeshClass* second = nullptr;
    ASSERT_EQ(SolidToMesh(solid, &second), 1);
    std::unique_ptr<MeshClass> owned2(second);
    // The count equals the one taken before the append: the bad facet was dropped and no good one
    // went with it.
    EXPECT_EQ(second->FaceCount, nf);
    for (int32_t i = 0; i < second->FaceCount; ++i)
        for (int32_t c = 0; c < second->Faces[i].CornerCount(); ++c)
            EXPECT_LT(second->Faces[i].vertex[c], second->VertexCount);

    // And back: the mesh makes a closed body of the same volume.
    SolidClass* back = nullptr;
    // Uses the first mesh, built before the damage. The block is 1 x 2 x 3, so the volume must
    // come back as 6.
    EXPECT_EQ(SolidFromMesh(mesh, &back), 1);
    std::unique_ptr<SolidClass> ownedBack(back);
    ASSERT_NE(back, nullptr);
    double volume = 0;
    EXPECT_TRUE(Solid_IsClosed(back, &volume));
    EXPECT_NEAR(volume, 6.0, 1e-6);
    SolidClass* none = nullptr;
    EXPECT_EQ(SolidFromMesh(nullptr, &none), 0);
    // Even the failing call hands out a solid, so it is owned here before the check; a caller that
    // looks only at the 0 would leak it.
    std::unique_ptr<SolidClass> ownedNone(none);
    EXPECT_NE(none, nullptr) << "handed out in every case";
}

TEST_F(SolidUtilsTest, CopySolidDataTakesAttributesAndDecals) {
    SolidClass* source = AddBody(Block(0, 0, 0, 1, 1, 1));
    SolidClass* target = AddBody(Block(0, 0, 0, 2, 1, 1));
    source->Header.layer = 3;
    source->Header.displayQuality = 4;
    auto* decal = new EntData();
    decal->SetType(QEN_DECAL);
    DocEntities()->Add(decal);
    // The source is the link's parent and the decal its child, which is why the decal's own links
    // are searched for the target below.
    LinkMgr::AddLink(source, decal, LINK_RENDER_DECAL, 0, 1);
    EXPECT_EQ(CopySolidData(source, target), 1);
    EXPECT_EQ(target->Header.layer, 3);
    EXPECT_EQ(target->Header.displayQuality, 4);
    EntData* found = nullptr;
    EXPECT_TRUE(LINK_GetPLink(decal->Links, LINK_RENDER_DECAL, 1, &found));
    EXPECT_EQ(found, target);
    // The decal is moved and not shared: the link from the source has to be gone, or both solids
    // would carry it.
    EXPECT_EQ(LinkMgr::FindRecordFor(source, decal), nullptr);
    EXPECT_EQ(TransferDecals(source, target), 0) << "nothing left to move";
}

TEST_F(SolidUtilsTest, MovingADefinitionPointSetsOrOffsetsIt) {
    auto* block = new BlockClass(Pt3D(), 2.0, 3.0, 4.0);
    DocEntities()->Add(block);
    const Pt3D p0 = block->Pts[0];
    // Mode 2 adds the given vector to the point, while mode 1 below replaces the point with the
    // given position.
    EXPECT_EQ(Solid_MoveDefinitionPoint(block, 2, 0, Pt3D(1, 0, 0)), 1);
    EXPECT_NEAR(block->Pts[0].x, p0.x + 1, 1e-12);
    EXPECT_EQ(Solid_MoveDefinitionPoint(block, 1, 0, Pt3D(5, 5, 5)), 1);
    EXPECT_NEAR(block->Pts[0].y, 5, 1e-12);
    // An inverted box, low above high, so that the first real extents replace both corners.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    GEI_GetBoundingBox(block, 0, &lo, &hi);
    EXPECT_GT(lo.y, 3.0) << "rebuilt at the new place";
    // An index outside the points changes nothing.
    EXPECT_EQ(Solid_MoveDefinitionPoint(block, 1, 99, Pt3D(0, 0, 0)), 1);
    // The ignored index still returned 1, so the result alone does not tell a caller whether a
    // point moved.
    EXPECT_NEAR(block->Pts[0].y, 5, 1e-12);

    // The closest point on a chosen face, and on any face.
    SolidClass* box = AddBody(Block(0, 0, 0, 1, 1, 1));
    Pt3D at;
    double u = 0, v = 0;
    // The face argument works both ways: -1 searches every face and receives the id of the one
    // found, while an id given on entry limits the search to that face.
    int32_t face = -1;
    ASSERT_TRUE(Solid_EntityClosestPoint(box, Pt3D(0.5, 0.5, 3), &at, &u, &v, &face));
    EXPECT_NEAR(at.z, 1.0, 1e-9);
    const int32_t top = face;
    int32_t other = -1;
    for (int32_t i = 0; i < box->FaceIds.GetCount(); ++i)
        if (*static_cast<int32_t*>(box->FaceIds.GetItem(i)) != top)
            other = *static_cast<int32_t*>(box->FaceIds.GetItem(i));
    // The solid's id list may not be filled yet; it is then read from the body and searched again.
    if (other == -1) {
        GEI_GetEntityIds(box, 1, &box->FaceIds);
        for (int32_t i = 0; i < box->FaceIds.GetCount(); ++i)
            if (*static_cast<int32_t*>(box->FaceIds.GetItem(i)) != top)
                other = *static_cast<int32_t*>(box->FaceIds.GetItem(i));
    }
    face = other;
    ASSERT_TRUE(Solid_EntityClosestPoint(box, Pt3D(0.5, 0.5, 3), &at, &u, &v, &face));
    EXPECT_EQ(face, other) << "the search kept to the face asked for";
    // The closest point of a side face is on its upper edge at z = 1, hence the small allowance.
    EXPECT_LT(at.z, 1.0 + 1e-9);
}
