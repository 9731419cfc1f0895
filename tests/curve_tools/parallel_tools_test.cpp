// The Parallel tool's placement steps and typed distance, and the construction lines spanned
// across the view from a gesture: sides, distances, undo names, the copy of a construction
// line, a work plane without a normal, and where a gesture line stands in the entity list.
#include "curve_tools/curve_tool_fixture.h"

#include <cmath>

#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_lines.h"
#include "curve_tools/crv_tool_parallel.h"
#include "document/layer_class.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

class ParallelToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        CrvTool_ResetParallelTool();
        EntryBar_SetEntity(nullptr);
    }
    void TearDown() override {
        CrvTool_ResetParallelTool();
        CurveToolFixture::TearDown();
    }
    static void TypeOffset(const char* text, int16_t quiet = 0) {
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        std::strncpy(t.data(), text, kEntryBarTextSize - 1);
        CrvTool_ParallelFieldChanged(t.data(), nullptr, 0, quiet);
    }
    static double FieldValue() { return CrvTool_ParseField(FieldText(0).c_str()); }
};

TEST_F(ParallelToolsTest, ThePreviewFollowsTheCursorsSideAndShowsItsDistance) {
    LineClass* reference = AddLine(Pt3D(0, 0, 0), Pt3D(4, 0, 0));
    struct Case {
        Pt3D cursor;
        double y, field;
    };
    for (const Case& k : {Case{Pt3D(2, 1, 0), 1.0, 1.0}, Case{Pt3D(3, -0.5, 0), -0.5, 0.5},
                          Case{Pt3D(1, 2, 0), 2.0, 2.0}}) {
        LineClass* preview = CrvTool_ParallelPreview(reference, k.cursor);
        ASSERT_NE(preview, nullptr) << k.y;
        ExpectPt(P(preview, 0), 0, k.y, 0);
        ExpectPt(P(preview, 1), 4, k.y, 0);
        EXPECT_NEAR(FieldValue(), k.field, 1e-6) << k.y;
    }
    // The same point again is skipped; the last preview stays.
    EXPECT_EQ(CrvTool_ParallelPreview(reference, Pt3D(1, 2, 0)), nullptr);
    LineClass* placed = CrvTool_TakeParallelPreview();
    ASSERT_NE(placed, nullptr);
    ExpectPt(P(placed, 0), 0, 2, 0);
    EXPECT_NEAR(CrvTool_ParallelOffset(), 1.0, 1e-12) << "placing keeps the remembered offset";

    CrvTool_SetParallelReference(reference, Pt3D(1, 2, 0));
    const int32_t undo = DocUndo()->CountUndo();
    CrvTool_CommitParallel(placed);
    EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(302));
    EXPECT_EQ(EntryBar_GetEntity(), placed);

    // Typed while the placed line is current: it moves to the distance on its side.
    TypeOffset("0.5");
    EXPECT_EQ(TopUndoName(), CrvTool_Text(305));
    ExpectPt(P(placed, 0), 0, 0.5, 0);
    ExpectPt(P(placed, 1), 4, 0.5, 0);
    Undo_DoUndo(0);
    ExpectPt(P(placed, 0), 0, 2, 0);

    // Typed with no current line: a new line at that distance on the last side.
    EntryBar_SetEntity(nullptr);
    CrvTool_SetParallelReference(reference, Pt3D(3, -4, 0));
    const size_t lines = LiveOf(QEN_LINE);
    TypeOffset("0.25");
    EXPECT_EQ(LiveOf(QEN_LINE), lines + 1);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(306));
    auto* typed = dynamic_cast<LineClass*>(DocEntities()->GetLastEnt());
    ASSERT_NE(typed, nullptr);
    ExpectPt(P(typed, 0), 0, -0.25, 0);
    EXPECT_TRUE(typed->IsSubType(1));
    EXPECT_NEAR(FieldValue(), 0.25, 1e-9);
    // A field without a number keeps the offset; quiet calls only remember it.
    TypeOffset("abc", 1);
    EXPECT_NEAR(CrvTool_ParallelOffset(), 0.25, 1e-12);
    TypeOffset("0.75", 1);
    EXPECT_NEAR(CrvTool_ParallelOffset(), 0.75, 1e-12);
    EXPECT_EQ(LiveOf(QEN_LINE), lines + 1);
}

TEST_F(ParallelToolsTest, ACopyOfAConstructionLineIsOneAndNoNormalSkipsThePoint) {
    LineClass* guide = AddLine(Pt3D(-5, 1, 0), Pt3D(5, 1, 0));
    guide->MakeConstructionLine();
    const int16_t layer = DocLayers() ? static_cast<int16_t>(DocLayers()->AddLayer("Guides", 0)) : 0;
    guide->SetLayer(layer, guide);
    const RGB8 pen{10, 120, 30};
    guide->SetPenRecord(&pen);
    CrvTool_SetParallelReference(guide, Pt3D(0, 3, 0));
    TypeOffset("1");
    auto* copy = dynamic_cast<LineClass*>(DocEntities()->GetLastEnt());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, guide);
    EXPECT_TRUE(copy->IsSubType(3));
    EXPECT_EQ(copy->GetLayer(), guide->GetLayer());
    RGB8 got{};
    copy->GetEffectivePen(&got);
    EXPECT_EQ(got.red, 10);
    EXPECT_EQ(got.green, 120);
    ExpectPt(P(copy, 0), -5, 2, 0);

    // A work plane whose normal has no length: the cursor point is skipped, nothing divides.
    ASSERT_NE(gWorkPlane, nullptr);
    const Pt3D normal = gWorkPlane->workNormal;
    gWorkPlane->workNormal = Pt3D(0, 0, 0);
    EXPECT_EQ(CrvTool_ParallelPreview(guide, Pt3D(0, 4, 0)), nullptr);
    const size_t lines = LiveOf(QEN_LINE);
    TypeOffset("2");
    EXPECT_EQ(LiveOf(QEN_LINE), lines);
    gWorkPlane->workNormal = normal;
}

TEST_F(ParallelToolsTest, ConstructionLinesSpanTheViewAndAGestureStandsSecond) {
    ASSERT_NE(gCurrentView, nullptr);
    const double w = gCurrentView->viewMax.x - gCurrentView->viewMin.x;
    ASSERT_GT(w, 0.0);
    struct Case {
        int16_t mode;
        Pt3D a, b;
        Pt3D wantA, wantB;
    };
    const Case cases[] = {
        {1, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(-2 * w, 0, 0), Pt3D(1 + 2 * w, 0, 0)},
        {2, Pt3D(1, 2, 0), Pt3D(), Pt3D(1 - w, 2, 0), Pt3D(1 + w, 2, 0)},
        {3, Pt3D(1, 2, 0), Pt3D(), Pt3D(1, 2 - w, 0), Pt3D(1, 2 + w, 0)},
    };
    for (const Case& k : cases) {
        Pt3D pts[2] = {k.a, k.b};
        CrvTool_SpanConstructionLine(k.mode, pts);
        EXPECT_NEAR(Distance(pts[0], k.wantA), 0.0, 1e-9) << k.mode;
        EXPECT_NEAR(Distance(pts[1], k.wantB), 0.0, 1e-9) << k.mode;
    }

    LineClass* first = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* second = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    int16_t sx = 0, sy = 0;
    gCurrentView->WorldToScreen(0.5, 0.5, 0, &sx, &sy);
    CrvTool_GestureConstructionLine(2, sx, sy);
    EXPECT_EQ(TopUndoName(), CrvTool_Text(316));
    EntListElement* node = DocEntities()->GetFirst();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetEnt(), first);
    ASSERT_NE(node->GetNext(), nullptr);
    auto* made = dynamic_cast<LineClass*>(node->GetNext()->GetEnt());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsSubType(3));
    EXPECT_EQ(node->GetNext()->GetNext()->GetEnt(), second);
    // Vertical through the point, across the view.
    const Pt3D a = P(made, 0), b = P(made, 1);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(std::fabs(b.y - a.y), 2 * w, 1e-6);
}

}  // namespace
}  // namespace zdtest
