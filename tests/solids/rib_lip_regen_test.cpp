// Rib and lip solids rebuilt from their links: walls from profile curves, tubes along edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/rib_lip_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/sweep_regen.h"

namespace {

std::vector<int32_t> IdsOf(SolidClass* solid, int16_t kind) {
    qenList ids(sizeof(int32_t), 16);
    GEI_GetEntityIds(solid, kind, &ids);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        out.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
    std::sort(out.begin(), out.end());
    return out;
}

class RibLipRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        RibLipRegen_EnsureRegistered();
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    SolidClass* Feature(uint8_t kind) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(kind);
        return solid;
    }
    static double Volume(SolidClass* s) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    // A rib on the 10 x 10 x 2 block from the line (2, 5, 6)-(8, 5, 6) downwards.
    SolidClass* Rib(SolidClass* base, EntData* profile, int16_t style, double t1, double t2,
                    int16_t s3 = 0) {
        SolidClass* rib = Feature(SOLID_KIND_RIB);
        rib->S1 = style;
        rib->S3 = s3;
        rib->Dim[0] = t1;
        rib->Dim[1] = t2;
        rib->XAxis = Pt3D(0, 0, -1);
        if (base)
            LinkMgr::AddLink(base, rib, LINK_SOLID_RIB, 0, 1);
        if (profile)
            LinkMgr::AddLink(profile, rib, LINK_SOLID_RIB, 0, 1);
        return rib;
    }
};

}  // namespace

TEST_F(RibLipRegen, RibRowBuildsWallsAndKeepsItsIds) {
    ASSERT_EQ(SolidRegen_GetHandler(SOLID_KIND_RIB), Regen_Rib);
    SolidClass* base = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 2));
    LineClass* line = Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
    struct Case {
        int16_t style;
        double t1, t2, volume;
    };
    const Case cases[] = {{1, 1, 0, 224}, {3, 1, 0, 248}, {2, 1, 0.5, 236}};
    for (const Case& c : cases) {
        SolidClass* rib = Rib(base, line, c.style, c.t1, c.t2);
        ASSERT_EQ(Regen_Rib(rib), 1) << c.style;
        EXPECT_NEAR(Volume(rib), c.volume, c.volume * 1e-9) << c.style;
        const std::vector<int32_t> faces = IdsOf(rib, 1);
        const std::vector<int32_t> edges = IdsOf(rib, 2);
        ASSERT_EQ(Regen_Rib(rib), 1);
        EXPECT_EQ(IdsOf(rib, 1), faces) << c.style;
        EXPECT_EQ(IdsOf(rib, 2), edges) << c.style;
    }
    // The last profile input a sketch: its loops replace the linked curves (the far line
    // linked before it is not used).
    auto* sketch = new SolidClass();
    sketch->SetKind(SOLID_KIND_SKETCH);
    DocEntities()->Add(sketch);
    LinkMgr::AddLink(Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6)), sketch, LINK_SKETCH, 0, 1);
    SolidClass* sketched = Rib(base, Line(Pt3D(300, 5, 6), Pt3D(308, 5, 6)), 1, 1, 0);
    LinkMgr::AddLink(sketch, sketched, LINK_SOLID_RIB, 0, 1);
    ASSERT_EQ(Regen_Rib(sketched), 1);
    EXPECT_NEAR(Volume(sketched), 224, 224e-9);
    EXPECT_EQ(MessageBox_Count(), 0);
    // The line itself is never changed.
    Pt3D a, b;
    line->GetPts(&a, 0);
    line->GetPts(&b, 1);
    EXPECT_EQ(a.x, 2);
    EXPECT_EQ(b.x, 8);
}

TEST_F(RibLipRegen, RibRefusalsAndExtension) {
    SolidClass* base = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 2));
    LineClass* line = Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
    // No base or no curve: 0, nothing reported.
    EXPECT_EQ(Regen_Rib(Rib(nullptr, line, 1, 1, 0)), 0);
    EXPECT_EQ(Regen_Rib(Rib(base, nullptr, 1, 1, 0)), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    // A zero or non-finite thickness is refused with a report; the rib keeps its body.
    SolidClass* rib = Rib(base, line, 1, 1, 0);
    ASSERT_EQ(Regen_Rib(rib), 1);
    BodyData* before = rib->Body;
    for (double t : {0.0, std::nan(""), HUGE_VAL}) {
        MessageBox_Reset();
        rib->Dim[0] = t;
        EXPECT_EQ(Regen_Rib(rib), 0) << t;
        EXPECT_EQ(MessageBox_Count(), 1) << t;
        EXPECT_EQ(rib->Body, before) << t;
    }
    // Extension: a line ending 3 short of the block's side face sideways, at the block's height.
    MessageBox_Reset();
    LineClass* shortLine = Line(Pt3D(-9, 5, 1), Pt3D(-3, 5, 1));
    SolidClass* extended = Rib(base, shortLine, 1, 1, 0, 1);
    extended->XAxis = Pt3D(0, 1, 0);  // the wall grows sideways towards y = 10
    // The extended line reaches the block; the rib builds without a message, its wall 9 long.
    ASSERT_EQ(Regen_Rib(extended), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_NEAR(Volume(extended), 200 + 9 * 30 * 1, 1e-6);
    // A line that reaches nothing within 100: text 5342 titled "Error" once; the rib goes on.
    MessageBox_Reset();
    LineClass* high = Line(Pt3D(200, 5, 6), Pt3D(208, 5, 6));
    SolidClass* lonely = Rib(base, high, 1, 1, 0, 1);
    Regen_Rib(lonely);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
}

TEST_F(RibLipRegen, LipRowAddsOrCutsAlongANamedEdge) {
    ASSERT_EQ(SolidRegen_GetHandler(SOLID_KIND_LIP), Regen_Lip);
    SolidClass* base = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    // The edge along y = 0 on top.
    int32_t edgeId = -1;
    Pt3D start, end;
    for (int32_t id : IdsOf(base, 2)) {
        int16_t type = 0;
        Pt3D s, e, ts, te;
        double length = 0;
        int32_t count = 0;
        if (KernelGetEdgeInfo(base->Body, id, &type, &s, &e, &ts, &te, &length, &count) &&
            std::abs(s.z - 10) < 1e-9 && std::abs(e.z - 10) < 1e-9 && std::abs(s.y) < 1e-9 &&
            std::abs(e.y) < 1e-9) {
            edgeId = id;
            start = s;
            end = e;
        }
    }
    ASSERT_GE(edgeId, 0);
    Pt3D along = end - start;
    along = along * (1.0 / along.Length());
    auto* circle = new CircleClass(start, 0.5, along);
    DocEntities()->Add(circle);
    struct Case {
        int16_t add;
        double volume;
    };
    for (const Case c : {Case{1, 1005.890486}, Case{0, 998.036505}}) {
        SolidClass* lip = Feature(SOLID_KIND_LIP);
        lip->S1 = c.add;
        lip->XAxis = along;
        lip->AssignPts(&start, 1);
        lip->SetParam(0, edgeId, 0, 0.0);
        LinkMgr::AddLink(base, lip, LINK_SOLID_LIP, 0, 1);
        LinkMgr::AddLink(circle, lip, LINK_SOLID_LIP, 0, 1);
        ASSERT_EQ(Regen_Lip(lip), 1) << c.add;
        EXPECT_NEAR(Volume(lip), c.volume, 1e-5) << c.add;
        const std::vector<int32_t> faces = IdsOf(lip, 1);
        ASSERT_EQ(Regen_Lip(lip), 1);
        EXPECT_EQ(IdsOf(lip, 1), faces);
    }
    // An origin marker's point 0 becomes the lip's point 0 and its reference.
    SolidClass* lip = Feature(SOLID_KIND_LIP);
    lip->S1 = 1;
    lip->XAxis = along;
    const Pt3D elsewhere(40, 40, 40);
    lip->AssignPts(&elsewhere, 1);
    lip->SetParam(0, edgeId, 0, 0.0);
    LinkMgr::AddLink(base, lip, LINK_SOLID_LIP, 0, 1);
    LinkMgr::AddLink(circle, lip, LINK_SOLID_LIP, 0, 1);
    auto* marker = new CircleClass(start, 0.1);
    DocEntities()->Add(marker);
    LinkMgr::AddLink(marker, lip, LINK_ORIGIN_MARKER, 0, 1);
    ASSERT_EQ(Regen_Lip(lip), 1);
    Pt3D p0;
    lip->GetPts(&p0, 0);
    EXPECT_NEAR((p0 - start).Length(), 0, 1e-12);
    EXPECT_NEAR(Volume(lip), 1005.890486, 1e-5);
    // Records naming no edge: no path; the lip fails without a report and keeps its body.
    MessageBox_Reset();
    BodyData* before = lip->Body;
    lip->SetParam(0, edgeId, 0, 0.0);
    SolidParam* param = lip->GetParamAt(0);
    ASSERT_NE(param, nullptr);
    param->paramId = 987654;
    EXPECT_EQ(Regen_Lip(lip), 0);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(lip->Body, before);
}
