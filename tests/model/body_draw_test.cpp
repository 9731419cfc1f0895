// Drawing kernel bodies through the draw target: edges as polylines, lone vertices as point
// symbols, one face or edge alone, and the tolerant edges the closedness test meets drawn in the
// highlight colour.
#include "model/model_test_support.h"

#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "kernel/queries/body_queries.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"
#include "model/body_draw.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/select_prefs_group.h"

namespace {

using BodyDrawTest = GeiTest;

int Count(zdtest::DrawEventKind kind) {
    int n = 0;
    for (const zdtest::DrawEvent& e : TestDraw_Events())
        n += e.kind == kind;
    return n;
}

// A unit cube read back from SAT text whose absolute resolution is 1e-4: every edge comes back
// tolerant (a tolerance ten times the resolution).
BodyData* TolerantCube() {
    BodyData* cube = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &cube).ok());
    BodyPtr owner(cube);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(SatSaveBodies({cube}, SatWriteOptions{}, false, bytes, error)) << error;
    SatFile file;
    EXPECT_TRUE(SatParse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file, error))
        << error;
    file.header.resabs = 1e-4;
    std::vector<SatReadBody> bodies;
    EXPECT_TRUE(SatReadBodies(file, bodies, error)) << error;
    return bodies.empty() ? nullptr : bodies.front().body;
}

}  // namespace

TEST_F(BodyDrawTest, EdgesVerticesAndSubEntities) {
    BodyPtr cube = UnitCube();
    TestDraw_Clear();
    GEI_DrawBodyEdges(cube.get(), nullptr, nullptr, 0);
    EXPECT_EQ(Count(zdtest::DrawEventKind::Polyline), 12);
    EXPECT_EQ(TestDraw_Events().size(), 12u);
    for (const zdtest::DrawEvent& e : TestDraw_Events()) {
        EXPECT_FALSE(e.hasPen);
        EXPECT_EQ(e.mode, 2);
        EXPECT_EQ(e.points.size(), 2u);  // straight edges: their two ends
    }

    // A body of lone vertices draws a point symbol at each.
    BodyData* a = nullptr;
    BodyData* b = nullptr;
    ASSERT_TRUE(KernelMakePointBody(Pt3D(1, 2, 3), &a).ok());
    ASSERT_TRUE(KernelMakePointBody(Pt3D(4, 5, 6), &b).ok());
    BodyPtr first(a), second(b);
    BodyData* both = nullptr;
    ASSERT_TRUE(KernelCombine(a, b, &both).ok());
    BodyPtr points(both);
    TestDraw_Clear();
    GEI_DrawBodyEdges(points.get(), nullptr, nullptr, 0);
    ASSERT_EQ(Count(zdtest::DrawEventKind::PointSymbol), 2);
    EXPECT_EQ(TestDraw_Events().size(), 2u);
    EXPECT_DOUBLE_EQ(TestDraw_Events()[1].points[0].z, 6.0);

    // One face draws its four edges, one edge itself, a whole body all of its edges.
    TestDraw_Clear();
    KernelDrawSubEntity(KernelRef{cube.get(), KernelKind::Face, 1});
    EXPECT_EQ(Count(zdtest::DrawEventKind::Polyline), 4);
    TestDraw_Clear();
    KernelDrawSubEntity(KernelRef{cube.get(), KernelKind::Edge, 3});
    EXPECT_EQ(Count(zdtest::DrawEventKind::Polyline), 1);
    TestDraw_Clear();
    KernelDrawSubEntity(KernelRef::Of(cube.get()));
    EXPECT_EQ(Count(zdtest::DrawEventKind::Polyline), 12);
    TestDraw_Clear();
    KernelDrawSubEntity(KernelRef());
    GEI_DrawBodyEdges(nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(TestDraw_Events().empty());
}

TEST_F(BodyDrawTest, ClosednessDrawsTheTolerantEdgesItMeetsOnlyWhenAsked) {
    BodyPtr tolerant(TolerantCube());
    ASSERT_TRUE(tolerant);
    TestDraw_Clear();
    EXPECT_EQ(GEI_IsClosedBody(tolerant.get(), 0), 1);
    EXPECT_TRUE(TestDraw_Events().empty());

    EXPECT_EQ(GEI_IsClosedBody(tolerant.get(), 1), 1);
    // Each tolerant edge: the highlight colour, then the edge.
    const RGB8 highlight = PREFS_GetSelectGroup()->GetSelectColor();
    ASSERT_EQ(TestDraw_Events().size(), 24u);
    for (size_t i = 0; i < TestDraw_Events().size(); i += 2) {
        EXPECT_EQ(TestDraw_Events()[i].kind, zdtest::DrawEventKind::Color);
        EXPECT_TRUE(TestDraw_Events()[i].color.Equals(highlight));
        EXPECT_EQ(TestDraw_Events()[i + 1].kind, zdtest::DrawEventKind::Polyline);
    }

    // A sound cube draws nothing either way; an open sheet is not closed.
    BodyPtr cube = UnitCube();
    TestDraw_Clear();
    EXPECT_EQ(GEI_IsClosedBody(cube.get(), 1), 1);
    EXPECT_TRUE(TestDraw_Events().empty());
    BodyData* face = nullptr;
    ASSERT_TRUE(KernelSheetFromFace(cube.get(), 1, &face).ok());
    BodyPtr sheet(face);
    EXPECT_EQ(GEI_IsClosedBody(sheet.get(), 1), 0);
    EXPECT_EQ(GEI_IsClosedBody(nullptr, 1), 0);
}
