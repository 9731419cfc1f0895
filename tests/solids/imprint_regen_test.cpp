// Slices of entity bodies into tagged curves, the imprint feature on solids and kernel surfaces
// and the rebuild of the imprint solid (kind 46) through the regeneration chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/curve_class.h"
#include "curves/gei_slices.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_imprints.h"
#include "model/model_test_support.h"
#include "solids/features/imprint_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "surfaces/asurf_class.h"

namespace {

class ImprintRegenTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        ImprintRegen_EnsureRegistered();
    }
    SolidClass* NewSolid(uint8_t kind) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(kind);
        return solid;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        SolidClass* solid = NewSolid(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    static int32_t Faces(EntData* e) { return KernelCount(GEI_GetEntity(e), KernelKind::Face); }
    static double Volume(EntData* e) {
        double v = 0.0;
        EXPECT_EQ(GEI_BodyMassProps(GEI_GetEntity(e), &v), 1);
        return v;
    }
    // The id of the face of the body lying in the plane z = value.
    static int32_t FaceIdAtZ(EntData* e, double z) {
        BodyData* body = GEI_GetEntity(e);
        for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body, f, &sheet).ok())
                continue;
            Pt3D lo, hi;
            KernelBodyBox(sheet, &lo, &hi);
            GEI_DeleteAcisEntity(sheet);
            if (std::fabs(lo.z - z) < 1e-9 && std::fabs(hi.z - z) < 1e-9)
                return GEI_GetEntityId(KernelRef{body, KernelKind::Face, f});
        }
        return -1;
    }
    static int32_t FacesAtZ(EntData* e, double z) {
        BodyData* body = GEI_GetEntity(e);
        int32_t n = 0;
        for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(body, f, &sheet).ok())
                continue;
            Pt3D lo, hi;
            KernelBodyBox(sheet, &lo, &hi);
            GEI_DeleteAcisEntity(sheet);
            n += std::fabs(lo.z - z) < 1e-9 && std::fabs(hi.z - z) < 1e-9;
        }
        return n;
    }
    static std::vector<int32_t> Ids(EntData* e, KernelKind kind) {
        std::vector<int32_t> ids;
        BodyData* body = GEI_GetEntity(e);
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
    static void DeleteCurves(qenList* list) {
        for (int32_t i = 0; i < list->GetCount(); ++i)
            delete static_cast<EntData*>(list->GetItem(i));
        list->RemoveAll(0, 0);
    }
};

TEST_F(ImprintRegenTest, SliceGivesCurvesTaggedWithTheirSideFaces) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(2, 3, 4));
    BodyData* body = GEI_GetEntity(block);
    // The ids of the four side faces (those the plane z = 2 crosses).
    std::vector<int32_t> sides;
    for (int32_t f = 1; f <= KernelCount(body, KernelKind::Face); ++f) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(body, f, &sheet).ok());
        Pt3D lo, hi;
        KernelBodyBox(sheet, &lo, &hi);
        GEI_DeleteAcisEntity(sheet);
        if (hi.z - lo.z > 1.0)
            sides.push_back(GEI_GetEntityId(KernelRef{body, KernelKind::Face, f}));
    }
    ASSERT_EQ(sides.size(), 4u);

    // A curve already in the list is left alone and does not upset the tagging.
    qenList curves;
    auto* before = new LineClass(Pt3D(9, 9, 9), Pt3D(10, 9, 9));
    curves.Append(before);
    const int32_t alive = KernelLiveBodyCount();
    ASSERT_EQ(GEI_PlanarSliceToCurves(block, Pt3D(1, 1.5, 2), Pt3D(0, 0, 5), 0.0001, &curves), 1);
    ASSERT_EQ(curves.GetCount(), 5);
    EXPECT_EQ(before->faceId1, 0);
    std::vector<int32_t> tagged;
    for (int32_t i = 1; i < 5; ++i) {
        auto* c = dynamic_cast<CurveClass*>(static_cast<EntData*>(curves.GetItem(i)));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->faceId1, c->faceId2);
        EXPECT_EQ(c->GetEdgeId(), c->faceId1);
        tagged.push_back(c->faceId1);
        // The curve lies on the face it is tagged with: in the plane z = 2, on the box's side.
        Pt3D p;
        ASSERT_EQ(c->Evaluate(1, 0.5, &p, nullptr), 1);
        EXPECT_NEAR(p.z, 2.0, 1e-9);
    }
    std::sort(tagged.begin(), tagged.end());
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(tagged, sides);
    DeleteCurves(&curves);
    EXPECT_EQ(KernelLiveBodyCount(), alive);  // the copy and the section wire are gone

    // A plane that misses the body: no curves, nothing left behind.
    const int32_t none = KernelLiveBodyCount();
    EXPECT_EQ(GEI_PlanarSliceToCurves(block, Pt3D(0, 0, 9), Pt3D(0, 0, 1), 0.0001, &curves), 1);
    EXPECT_EQ(curves.GetCount(), 0);
    EXPECT_EQ(KernelLiveBodyCount(), none);
    // No body, or no normal: 0, nothing left behind.
    SolidClass* empty = NewSolid(SOLID_KIND_BODY);
    EXPECT_EQ(GEI_PlanarSliceToCurves(empty, Pt3D(0, 0, 1), Pt3D(0, 0, 1), 0.0001, &curves), 0);
    EXPECT_EQ(GEI_PlanarSliceToCurves(block, Pt3D(0, 0, 1), Pt3D(0, 0, 0), 0.0001, &curves), 0);
    EXPECT_EQ(KernelLiveBodyCount(), none);
    EXPECT_EQ(curves.GetCount(), 0);
}

TEST_F(ImprintRegenTest, ImprintFeatureImprintsEveryCurveOnOneBody) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    const int32_t top = FaceIdAtZ(block, 10);
    struct Case {
        const char* what;
        std::vector<std::pair<Pt3D, Pt3D>> lines;
        int16_t mode;
        int32_t faces;
        int32_t topFaces;
    };
    const Case cases[] = {
        {"empty list: a plain copy", {}, 1, 6, 1},
        {"one line", {{{-1, 5, 12}, {11, 5, 12}}}, 1, 7, 2},
        {"two crossing lines", {{{5, -1, 12}, {5, 11, 12}}, {{-1, 5, 12}, {11, 5, 12}}}, 1, 9, 4},
        {"up to the top face", {{{-1, 5, 12}, {11, 5, 12}}}, 3, 7, 2},
        // A curve that misses the body is reported and leaves the body as the others left it.
        {"a missing curve in between",
         {{{5, -1, 12}, {5, 11, 12}}, {{50, 5, 12}, {60, 5, 12}}, {{-1, 5, 12}, {11, 5, 12}}}, 1, 9, 4},
    };
    for (const Case& c : cases) {
        SolidClass* target = NewSolid(SOLID_KIND_IMPRINT);
        target->RefId1 = top;
        target->Dim[0] = c.mode;
        qenList curves;
        std::vector<LineClass*> made;
        for (const auto& [a, b] : c.lines)
            curves.Append(Line(a, b));
        MessageBox_Reset();
        ASSERT_EQ(GEI_ImprintFeature(block, target, Pt3D(0, 0, -1), 0, &curves), 1) << c.what;
        EXPECT_EQ(Faces(target), c.faces) << c.what;
        EXPECT_EQ(FacesAtZ(target, 10), c.topFaces) << c.what;
        EXPECT_NEAR(Volume(target), 1000.0, 1e-6) << c.what;
        EXPECT_EQ(Faces(block), 6) << c.what;  // the source keeps its body
        EXPECT_EQ(MessageBox_Count(), std::string(c.what).find("missing") != std::string::npos ? 1 : 0)
            << c.what;
        // Every face and edge has its own id.
        for (KernelKind kind : {KernelKind::Face, KernelKind::Edge}) {
            std::vector<int32_t> ids = Ids(target, kind);
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << c.what;
            EXPECT_EQ(std::count(ids.begin(), ids.end(), -1), 0) << c.what;
        }
    }
}

TEST_F(ImprintRegenTest, ImprintFeatureRefusesAndKeepsTheTargetBody) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    SolidClass* target = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    BodyData* kept = GEI_GetEntity(target);
    qenList curves;
    curves.Append(Line(Pt3D(-1, 5, 12), Pt3D(11, 5, 12)));
    target->Dim[0] = 1;
    const int32_t alive = KernelLiveBodyCount();
    EXPECT_EQ(GEI_ImprintFeature(block, target, Pt3D(0, 0, -1), 1, &curves), 0);  // skip switch
    SolidClass* empty = NewSolid(SOLID_KIND_BODY);
    EXPECT_EQ(GEI_ImprintFeature(empty, target, Pt3D(0, 0, -1), 0, &curves), 0);  // no source body
    EXPECT_EQ(GEI_GetEntity(target), kept);
    EXPECT_EQ(KernelLiveBodyCount(), alive);
    // Another mode imprints nothing: a plain copy.
    target->Dim[0] = 7;
    EXPECT_EQ(GEI_ImprintFeature(block, target, Pt3D(0, 0, -1), 0, &curves), 1);
    EXPECT_EQ(Faces(target), 6);

    // A kernel surface keeps the face id and the mode in its face id and first dimension.
    auto* surface = new ASurfClass();
    DocEntities()->Add(surface);
    surface->Dimension[0] = 1;
    EXPECT_EQ(GEI_ImprintFeature(block, surface, Pt3D(0, 0, -1), 0, &curves), 1);
    EXPECT_EQ(Faces(surface), 7);

    // The entity form of one imprint: a new body; a plain copy after a failure.
    BodyData* one = GEI_ImprintAlongDirection(block, static_cast<EntData*>(curves.GetItem(0)),
                                              Pt3D(0, 0, -2), -1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(KernelCount(one, KernelKind::Face), 7);
    GEI_DeleteAcisEntity(one);
    MessageBox_Reset();
    BodyData* plain = GEI_ImprintAlongDirection(block, Line(Pt3D(50, 0, 12), Pt3D(60, 0, 12)),
                                                Pt3D(0, 0, -2), -1, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(KernelCount(plain, KernelKind::Face), 6);
    EXPECT_EQ(MessageBox_Count(), 1);
    GEI_DeleteAcisEntity(plain);
}

TEST_F(ImprintRegenTest, ImprintSolidRebuildsFromItsLinksWithStableIds) {
    SolidClass* block = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    SolidClass* imprint = NewSolid(SOLID_KIND_IMPRINT);
    imprint->Dim[0] = 1;
    // The direction is point 1 - point 0.
    const Pt3D pts[2] = {{3, 3, 3}, {3, 3, 1}};
    imprint->AssignPts(pts, 2);
    LinkMgr::AddLink(block, imprint, LINK_BODY_IMPRINT, 1, 1);
    LinkMgr::AddLink(Line(Pt3D(5, -1, 12), Pt3D(5, 11, 12)), imprint, LINK_BODY_IMPRINT, 2, 1);
    LinkMgr::AddLink(Line(Pt3D(-1, 5, 12), Pt3D(11, 5, 12)), imprint, LINK_BODY_IMPRINT, 3, 1);
    ASSERT_EQ(Regen_Imprint(imprint), 1);
    EXPECT_EQ(Faces(imprint), 9);
    const std::vector<int32_t> faces = Ids(imprint, KernelKind::Face);
    const std::vector<int32_t> edges = Ids(imprint, KernelKind::Edge);
    // Rebuilt through the chain: the same faces and edges with the same ids.
    ASSERT_EQ(imprint->Regenerate(), 1);
    EXPECT_EQ(Ids(imprint, KernelKind::Face), faces);
    EXPECT_EQ(Ids(imprint, KernelKind::Edge), edges);
    EXPECT_EQ(SolidRegen_GetHandler(SOLID_KIND_IMPRINT), &Regen_Imprint);

    // Without its source the rebuild fails and the body stays.
    SolidClass* orphan = NewSolid(SOLID_KIND_IMPRINT);
    EXPECT_EQ(Regen_Imprint(orphan), 0);
    EXPECT_EQ(Regen_Imprint(block), -1);
}

}  // namespace
