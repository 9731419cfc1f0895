// The healing calls on entities: tolerant edges and vertices counted and drawn, a solid healed
// or simplified in place of its body, and faces counted by their surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"
#include "model/gei_entity.h"
#include "model/gei_heal.h"
#include "model/model_test_support.h"
#include "solids/features/feature_classes.h"
#include "solids/solid_class.h"

namespace {

class HealCalls : public GeiTest {
protected:
    SolidClass* Holding(BodyData* body) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->SetKind(SOLID_KIND_BODY);
        if (body)
            GEI_SetEntity(solid, body, 0);
        return solid;
    }
    // A unit cube read back from SAT text whose absolute resolution is 1e-4: every edge and
    // vertex comes back tolerant.
    static BodyData* TolerantCube() {
        BodyData* cube = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &cube).ok());
        BodyPtr owner(cube);
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SatSaveBodies({cube}, SatWriteOptions{}, false, bytes, error)) << error;
        SatFile file;
        EXPECT_TRUE(SatParse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file,
                             error))
            << error;
        file.header.resabs = 1e-4;
        std::vector<SatReadBody> bodies;
        EXPECT_TRUE(SatReadBodies(file, bodies, error)) << error;
        return bodies.empty() ? nullptr : bodies.front().body;
    }
};

}  // namespace

TEST_F(HealCalls, TolerantEdgesAreCountedAndDrawnInGreenOnlyWhenAsked) {
    SolidClass* tolerant = Holding(TolerantCube());
    int32_t edges = -1, vertices = -1;
    TestDraw_Clear();
    EXPECT_EQ(GEI_DrawTolerantEdges(tolerant, 0, &edges, &vertices), 1);
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(vertices, 8);
    EXPECT_TRUE(TestDraw_Events().empty());

    EXPECT_EQ(GEI_DrawTolerantEdges(tolerant, 1, &edges, &vertices), 1);
    const auto& events = TestDraw_Events();
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().kind, zdtest::DrawEventKind::Pen);
    EXPECT_EQ(events.front().value, 2);
    EXPECT_EQ(events[1].kind, zdtest::DrawEventKind::StdColor);
    EXPECT_EQ(events[1].value, 4);
    int lines = 0, points = 0;
    for (const zdtest::DrawEvent& e : events) {
        lines += e.kind == zdtest::DrawEventKind::Polyline;
        points += e.kind == zdtest::DrawEventKind::PointSymbol;
    }
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(points, 8);
    // The pen goes back to width 1 and named colour 0.
    EXPECT_EQ(events[events.size() - 2].kind, zdtest::DrawEventKind::Pen);
    EXPECT_EQ(events[events.size() - 2].value, 1);
    EXPECT_EQ(events.back().kind, zdtest::DrawEventKind::StdColor);
    EXPECT_EQ(events.back().value, 0);

    // A sound block, and an entity without a body: none, nothing drawn.
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &block).ok());
    for (SolidClass* s : {Holding(block), Holding(nullptr)}) {
        TestDraw_Clear();
        EXPECT_EQ(GEI_DrawTolerantEdges(s, 1, &edges, &vertices), 0);
        EXPECT_EQ(edges, 0);
        EXPECT_EQ(vertices, 0);
        EXPECT_TRUE(TestDraw_Events().empty());
    }
}

TEST_F(HealCalls, SimplifySolidStoresAHealedBody) {
    BodyData* block = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &block).ok());
    SolidClass* solid = Holding(block);
    ASSERT_EQ(GEI_SimplifySolid(solid), 1);
    EXPECT_NE(solid->Body, block);  // a healed copy took its place
    double v = 0.0;
    ASSERT_EQ(GEI_BodyMassProps(solid->Body, &v), 1);
    EXPECT_NEAR(v, 24.0, 1e-9);
    int32_t other = -1, analytic = -1;
    GEI_CountFacesBySurface(solid->Body, &other, &analytic);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(analytic, 6);
    EXPECT_EQ(GEI_SimplifySolid(Holding(nullptr)), 0);
    EXPECT_EQ(GEI_SimplifySolid(nullptr), 0);
}
