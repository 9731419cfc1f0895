// Feature references: capture after a feature's rebuild and resolution before the next one,
// by kind, against targets whose bodies are rebuilt with kept or fresh ids, with changed sizes,
// split faces or faces of another kind.
#include "model/model_test_support.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/links/link_mgr.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/prim_bodies.h"
#include "model/gei_entity.h"
#include "model/gei_face_queries.h"
#include "model/gei_queries.h"
#include "solids/features/feature_classes.h"
#include "solids/features/feature_ref_fixup.h"
#include "solids/solid_utils.h"
#include "solids/features/hole_class.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_class.h"

namespace {

class FeatureRefs : public GeiTest {
protected:
    // A plain solid holding a block body with fresh ids, in the document.
    SolidClass* NewBlock(const Pt3D& lo, const Pt3D& hi) {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(s);
        Rebody(s, Block(lo, hi), true);
        return s;
    }
    static BodyData* Block(const Pt3D& lo, const Pt3D& hi) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        return body;
    }
    static BodyData* Cylinder(double radius, double height) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakePrimCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, height), radius, radius,
                                               radius, Pt3D(1, 0, 0), &body)
                        .ok());
        return body;
    }
    // A sphere: every face of another kind than a plane or a cylinder.
    static BodyData* Sphere(const Pt3D& centre, double radius) {
        BodyData* body = nullptr;
        PrimFrame frame;
        frame.origin = centre;
        EXPECT_TRUE(KernelMakePrimEllipsoid(frame, radius, radius, radius, &body).ok());
        return body;
    }
    // The target rebuilt: with fresh ids (as a rebuild that numbers anew) or keeping the old
    // ids by place.
    static void Rebody(SolidClass* s, BodyData* body, bool freshIds) {
        if (freshIds)
            GEI_DetachEntity(s);
        GEI_SetEntity(s, body, freshIds ? 1 : 0);
        s->SyncFaceLists(false);
    }
    // A feature of the kind acting on the target through a flag-4 link of the link kind.
    SolidClass* NewFeature(uint8_t kind, SolidClass* target, uint8_t linkKind) {
        auto* f = new SolidClass();
        f->SetKind(kind);
        DocEntities()->Add(f);
        LinkMgr::AddLink(target, f, linkKind, 0, 4);
        return f;
    }
    static std::vector<int32_t> Ids(const qenList& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            out.push_back(*static_cast<const int32_t*>(list.GetItem(i)));
        return out;
    }
    // The first edge of the body that runs along z (vertical) or lies at z = 0 (bottom).
    static int32_t EdgeWhere(SolidClass* s, bool vertical) {
        for (int32_t id : Ids(s->EdgeIds)) {
            int16_t type = 0;
            Pt3D a, b, ta, tb;
            double length = 0;
            int32_t count = 0;
            if (!GEI_GetEdgeInfo(s, id, &type, &a, &b, &ta, &tb, &length, &count))
                continue;
            if (vertical ? std::fabs(a.z - b.z) > 0.5 : (std::fabs(a.z) < 1e-9 && std::fabs(b.z) < 1e-9))
                return id;
        }
        return 0;
    }
    static void AddBlendEdge(SolidClass* blend, SolidClass* target, int32_t edge) {
        int32_t f1 = 0, f2 = 0;
        ASSERT_TRUE(GEI_GetEdgeFaceIds(target, edge, &f1, &f2));
        BlendSolidClass::SetEdgeParam1(blend, edge, f1, f2, 0.1, 0);
    }
    static int32_t FaceAt(SolidClass* s, const Pt3D& p, double* u = nullptr, double* v = nullptr) {
        Pt3D at;
        double pu = 0, pv = 0;
        int32_t face = -1;  // any face
        EXPECT_TRUE(Solid_EntityClosestPoint(s, p, &at, &pu, &pv, &face));
        if (u)
            *u = pu;
        if (v)
            *v = pv;
        return face;
    }
};

TEST_F(FeatureRefs, BlendEdgesAreFoundAgainAfterTheirBlockIsRebuilt) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 2, 3));
    SolidClass* blend = NewFeature(175, block, LINK_SOLID_FILLET);
    const int32_t vertical = EdgeWhere(block, true);
    const int32_t bottom = EdgeWhere(block, false);
    ASSERT_NE(vertical, 0);
    ASSERT_NE(bottom, 0);
    AddBlendEdge(blend, block, vertical);
    AddBlendEdge(blend, block, bottom);

    ASSERT_EQ(CaptureFeatureRefs(blend), 1);
    ASSERT_TRUE(blend->FeatureRefs.has_value());
    ASSERT_EQ(blend->FeatureRefs->size(), 2u);
    const FeatureRef captured = blend->FeatureRefs->front();
    EXPECT_EQ(captured.id, vertical);
    EXPECT_EQ(captured.extra, 12);
    EXPECT_NEAR(captured.measure, 3.0, 1e-9);

    // Unchanged: nothing moves.
    EXPECT_EQ(ResolveFeatureRefs(blend), 1);
    EXPECT_EQ(blend->GetParamAt(0)->paramId, vertical);
    EXPECT_EQ(blend->GetParamAt(1)->paramId, bottom);

    // The same block rebuilt with fresh ids: the edges are found by their geometry, and the
    // face fields follow.
    Rebody(block, Block(Pt3D(0, 0, 0), Pt3D(1, 2, 3)), true);
    const std::vector<int32_t> fresh = Ids(block->EdgeIds);
    ASSERT_EQ(std::find(fresh.begin(), fresh.end(), vertical), fresh.end());
    EXPECT_EQ(ResolveFeatureRefs(blend), 1);
    for (int32_t i = 0; i < 2; ++i) {
        const SolidParam* p = blend->GetParamAt(i);
        const FeatureRef& ref = (*blend->FeatureRefs)[static_cast<size_t>(i)];
        EXPECT_NE(p->paramId, ref.id);
        int16_t type = 0;
        Pt3D a, b, ta, tb;
        double length = 0;
        int32_t count = 0;
        ASSERT_TRUE(GEI_GetEdgeInfo(block, p->paramId, &type, &a, &b, &ta, &tb, &length, &count));
        EXPECT_NEAR(a.x, ref.points[0].x, 1e-9);
        EXPECT_NEAR(b.z, ref.points[1].z, 1e-9);
        int32_t f1 = 0, f2 = 0;
        GEI_GetEdgeFaceIds(block, p->paramId, &f1, &f2);
        EXPECT_EQ(p->ints[2], f1);
        EXPECT_EQ(p->ints[3], f2);
    }

    // Taller, ids kept by place: the vertical edge no longer matches, but it still lies
    // between the same two faces, so its id stands.
    ASSERT_EQ(CaptureFeatureRefs(blend), 1);
    const int32_t keptVertical = blend->GetParamAt(0)->paramId;
    Rebody(block, Block(Pt3D(0, 0, 0), Pt3D(1, 2, 5)), false);
    EXPECT_EQ(ResolveFeatureRefs(blend), 1);
    EXPECT_EQ(blend->GetParamAt(0)->paramId, keptVertical);

    // Taller with fresh ids: the vertical edge is lost and the resolution fails.
    ASSERT_EQ(CaptureFeatureRefs(blend), 1);
    Rebody(block, Block(Pt3D(0, 0, 0), Pt3D(1, 2, 7)), true);
    EXPECT_EQ(ResolveFeatureRefs(blend), 0);
}

TEST_F(FeatureRefs, HoleOnASplitFaceMovesToTheFaceUnderItsPoint) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 1));
    SolidClass* hole = NewFeature(212, block, LINK_SOLID_HOLE);
    double u = 0, v = 0;
    hole->RefId1 = FaceAt(block, Pt3D(1, 1, 1), &u, &v);
    hole->Dim[5] = u;
    hole->Dim[6] = v;
    ASSERT_EQ(CaptureFeatureRefs(hole), 1);
    ASSERT_EQ(hole->FeatureRefs->size(), 1u);
    const FeatureRef ref = hole->FeatureRefs->front();
    EXPECT_NEAR(ref.points[0].z, 1.0, 1e-9);
    EXPECT_EQ(ref.extra, 6);
    EXPECT_EQ(ResolveFeatureRefs(hole), 1);  // unchanged
    const int32_t before = hole->RefId1;

    // The top is split by a step: two top faces, new ids, more faces.
    BodyData* stepped = Block(Pt3D(0, 0, 0), Pt3D(2, 4, 1));
    BodyData* low = Block(Pt3D(2, 0, 0), Pt3D(4, 4, 0.5));
    ASSERT_TRUE(KernelUniteLadder(stepped, low).ok());
    GEI_DeleteAcisEntity(low);
    Rebody(block, stepped, true);
    ASSERT_GT(block->FaceIds.GetCount(), 6);
    double nu = 0, nv = 0;
    const int32_t under = FaceAt(block, Pt3D(1, 1, 1), &nu, &nv);
    EXPECT_EQ(ResolveFeatureRefs(hole), 1);
    EXPECT_NE(hole->RefId1, before);
    EXPECT_EQ(hole->RefId1, under);
    EXPECT_DOUBLE_EQ(hole->Dim[5], nu);
    EXPECT_DOUBLE_EQ(hole->Dim[6], nv);

    // A target whose face under the point is of another kind: the resolution fails.
    ASSERT_EQ(CaptureFeatureRefs(hole), 1);
    Rebody(block, Sphere(Pt3D(1, 1, 0), 1), true);
    EXPECT_EQ(ResolveFeatureRefs(hole), 0);
}

// Face features that act on a cylinder's side face, whose target becomes a block: the side is
// not found again. Some kinds give up, the others keep going.
TEST_F(FeatureRefs, LostFacesFailOnlyTheKindsThatNeedThem) {
    struct Case {
        uint8_t kind;
        uint8_t link;
        bool resolves;
    };
    const Case cases[] = {
        {221, 80, false}, {243, 80, false}, {244, 94, false}, {225, 92, false},
        {230, LINK_SOLID_SHELL, false},
        {231, 80, true},  {233, 80, true},  {234, 80, true},  {239, 80, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto* target = new SolidClass();
        target->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(target);
        Rebody(target, Cylinder(1, 2), true);
        SolidClass* f = NewFeature(c.kind, target, c.link);
        const int32_t side = FaceAt(target, Pt3D(1, 0, 1));
        const int32_t top = FaceAt(target, Pt3D(0, 0, 2));
        ASSERT_NE(side, top);
        f->RefId1 = side;
        f->RefId2 = side;
        // Parameter records naming the side, then the top.
        f->SetParam(SPARAM_ID, side, side, 0.0);
        f->SetParam(SPARAM_ID, top, top, 0.0);

        ASSERT_EQ(CaptureFeatureRefs(f), 1);
        ASSERT_TRUE(f->FeatureRefs.has_value());
        EXPECT_FALSE(f->FeatureRefs->empty());
        EXPECT_EQ(f->FeatureRefs->front().kind, 2);  // cone or cylinder
        EXPECT_EQ(ResolveFeatureRefs(f), 1);  // nothing changed yet

        Rebody(target, Block(Pt3D(-1, -1, 0), Pt3D(1, 1, 2)), true);
        EXPECT_EQ(ResolveFeatureRefs(f), c.resolves ? 1 : 0);
        if (c.resolves) {
            EXPECT_EQ(f->GetParamAt(0)->paramId, side);  // misses leave the ids alone
        }
    }
}

// Same geometry: a face of the kind on the captured plane is taken even where it no longer
// lies under the captured point; a parallel face behind that plane is not.
TEST_F(FeatureRefs, SameGeometryMeansTheSamePlaneNotOneBehindIt) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* f = NewFeature(221, block, 80);
    f->RefId1 = FaceAt(block, Pt3D(1, 1, 2));
    ASSERT_EQ(CaptureFeatureRefs(f), 1);

    // The top stays in its plane but moved away from the captured point.
    Rebody(block, Block(Pt3D(1.5, 1.5, 0), Pt3D(3, 3, 2)), true);
    EXPECT_EQ(FindFaceByRef(block, 0, f), FaceAt(block, Pt3D(2, 2, 2)));

    // The top lies 0.5 below the captured plane: not the same face.
    Rebody(block, Block(Pt3D(1.5, 1.5, 0), Pt3D(3, 3, 1.5)), true);
    EXPECT_NE(FindFaceByRef(block, 0, f), FaceAt(block, Pt3D(2, 2, 1.5)));
}

TEST_F(FeatureRefs, CaptureFailsOnlyForAnEdgeBlendWithoutItsFilletParent) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto* alone = new SolidClass();
    alone->SetKind(236);
    DocEntities()->Add(alone);
    alone->S1 = 3;
    EXPECT_EQ(CaptureFeatureRefs(alone), 0);
    alone->S1 = 1;
    EXPECT_EQ(CaptureFeatureRefs(alone), 1);
    for (uint8_t kind : {175, 212, 221, 230, 231, 16, 120}) {
        auto* s = new SolidClass();
        s->SetKind(kind);
        DocEntities()->Add(s);
        EXPECT_EQ(CaptureFeatureRefs(s), 1) << static_cast<int>(kind);
        EXPECT_TRUE(s->FeatureRefs.has_value());
    }
    // An edge blend with its parent captures from the second id field.
    SolidClass* edgeBlend = NewFeature(236, block, LINK_SOLID_FILLET);
    edgeBlend->S1 = 3;
    BlendSolidClass::SetEdgeValues(edgeBlend, 1, EdgeWhere(block, true), 0.1, 0.1);
    EXPECT_EQ(CaptureFeatureRefs(edgeBlend), 1);
    ASSERT_EQ(edgeBlend->FeatureRefs->size(), 1u);
    EXPECT_EQ(edgeBlend->FeatureRefs->front().id, EdgeWhere(block, true));
}

TEST_F(FeatureRefs, ShellFacesWithAThicknessOfTheirOwnKeepTheirIds) {
    SolidClass* block = NewBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    SolidClass* shell = NewFeature(230, block, LINK_SOLID_SHELL);
    shell->Dim[0] = 0.1;
    const int32_t top = FaceAt(block, Pt3D(0.5, 0.5, 1));
    ShellSolidClass::SetFaceParams(shell, top, 0.1, 0);
    for (int32_t id : Ids(block->FaceIds))
        shell->FaceIds.Append(&id);
    EXPECT_EQ(Shell_GetFaceThickness(shell), 0);  // one thickness everywhere
    ASSERT_EQ(CaptureFeatureRefs(shell), 1);
    // Lost target faces: the face with its own thickness is left as it is, so nothing fails.
    Rebody(block, Sphere(Pt3D(0.5, 0.5, 0.5), 0.5), true);
    EXPECT_EQ(ResolveFeatureRefs(shell), 1);
    EXPECT_EQ(shell->GetParamAt(0)->paramId, top);
    // Differing thicknesses: the face is looked for and missed.
    ShellSolidClass::SetFaceParams(shell, top, 0.3, 0);
    EXPECT_EQ(Shell_GetFaceThickness(shell), 1);
    EXPECT_EQ(ResolveFeatureRefs(shell), 0);
}

} // namespace
