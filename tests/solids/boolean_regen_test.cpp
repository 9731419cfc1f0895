// Union, subtraction and intersection solids rebuilt from their linked inputs: the volumes of
// two overlapping blocks, inputs deleted under the feature, and the ids of repeated rebuilds.
#include <gtest/gtest.h>

#include <vector>

#include "common/scripted_alerts.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/boolean_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

class BooleanRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        BooleanRegen_EnsureRegistered();
        MessageBox_Reset();
    }

    SolidClass* Box(const Pt3D& a, const Pt3D& b) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        return solid;
    }
    // A Boolean solid of the kind linked to the blank (role 4) and the tools (role 1).
    SolidClass* Feature(uint8_t kind, SolidClass* blank, std::vector<SolidClass*> tools) {
        const uint8_t link = kind == SOLID_KIND_UNION      ? LINK_SOLID_UNION
                             : kind == SOLID_KIND_SUBTRACT ? LINK_SOLID_SUBTRACT
                                                           : LINK_SOLID_INTERSECT;
        auto* solid = new SolidClass();
        solid->SetKind(kind);
        DocEntities()->Add(solid);
        LinkMgr::AddLink(blank, solid, link, 0, 4);
        for (SolidClass* tool : tools)
            LinkMgr::AddLink(tool, solid, link, 0, 1);
        return solid;
    }
    static double Volume(BodyData* body) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(body, &v), 1);
        return v;
    }
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
};

TEST_F(BooleanRegen, TwoOverlappingBlocksGiveTheirUnionDifferenceAndCommonPart) {
    const struct {
        uint8_t kind;
        double volume;
    } cases[] = {{SOLID_KIND_UNION, 12.0}, {SOLID_KIND_SUBTRACT, 4.0}, {SOLID_KIND_INTERSECT, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
        SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));
        SolidClass* result = Feature(c.kind, a, {b});
        ASSERT_EQ(SolidRegen_GetHandler(c.kind)(result), 1);
        ASSERT_NE(result->Body, nullptr);
        EXPECT_NEAR(Volume(result->Body), c.volume, 1e-9);
        EXPECT_EQ(result->GetKind(), c.kind);
        // The inputs are never changed.
        EXPECT_NEAR(Volume(a->Body), 8.0, 1e-9);
        EXPECT_NEAR(Volume(b->Body), 8.0, 1e-9);
    }
}

TEST_F(BooleanRegen, InputsDeletedUnderTheFeature) {
    SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = Box(Pt3D(1, 0, 0), Pt3D(3, 2, 2));

    // A union whose tools are gone keeps its last body for good as a plain body, unlinked.
    SolidClass* sum = Feature(SOLID_KIND_UNION, a, {b});
    ASSERT_EQ(Regen_Union(sum), 1);
    LinkMgr::Unlink(b, sum);
    EXPECT_EQ(Regen_Union(sum), 1);
    EXPECT_EQ(sum->GetKind(), SOLID_KIND_BODY);
    EXPECT_EQ(LinkMgr::FindRecordFor(sum, a), nullptr);
    EXPECT_EQ(LinkMgr::FindRecordFor(a, sum), nullptr);
    ASSERT_NE(sum->Body, nullptr);
    EXPECT_NEAR(Volume(sum->Body), 12.0, 1e-9);

    // A subtraction whose tools are gone still asks the kernel, which refuses a subtraction
    // of nothing: the feature fails and keeps its last body.
    SolidClass* cut = Feature(SOLID_KIND_SUBTRACT, a, {b});
    ASSERT_EQ(Regen_Subtract(cut), 1);
    BodyData* before = cut->Body;
    LinkMgr::Unlink(b, cut);
    EXPECT_EQ(Regen_Subtract(cut), 0);
    EXPECT_EQ(cut->Body, before);
    EXPECT_NEAR(Volume(cut->Body), 4.0, 1e-9);

    // An intersection without its second input fails and keeps its last body.
    SolidClass* common = Feature(SOLID_KIND_INTERSECT, a, {b});
    ASSERT_EQ(Regen_Intersect(common), 1);
    BodyData* last = common->Body;
    LinkMgr::Unlink(b, common);
    EXPECT_EQ(Regen_Intersect(common), 0);
    EXPECT_EQ(common->Body, last);
    EXPECT_EQ(common->GetKind(), SOLID_KIND_INTERSECT);
}

TEST_F(BooleanRegen, RebuildingAUnionAgainKeepsItsFaceAndEdgeIds) {
    SolidClass* a = Box(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = Box(Pt3D(1, 1, 1), Pt3D(3, 3, 3));
    SolidClass* c = Box(Pt3D(-1, 0.5, 0.5), Pt3D(0.5, 1.5, 1.5));
    SolidClass* sum = Feature(SOLID_KIND_UNION, a, {b, c});
    ASSERT_EQ(Regen_Union(sum), 1);
    const auto faces = Ids(sum->Body, KernelKind::Face);
    const auto edges = Ids(sum->Body, KernelKind::Edge);
    ASSERT_EQ(Regen_Union(sum), 1);
    EXPECT_EQ(Ids(sum->Body, KernelKind::Face), faces);
    EXPECT_EQ(Ids(sum->Body, KernelKind::Edge), edges);
    EXPECT_NEAR(Volume(sum->Body), 8.0 + 8.0 - 1.0 + 1.5 * 1.0 * 1.0 - 0.5 * 1.0 * 1.0, 1e-9);
}

}  // namespace
