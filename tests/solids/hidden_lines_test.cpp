// Interactive hidden lines: the modes drawn through the draw target, the colour rules,
// collected lines with edge ids, highlighting and the document pass.
#include "model/model_test_support.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/recording_draw.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "kernel/queries/body_queries.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/queries/kernel_hlr.h"
#include "model/gei_entity.h"
#include "prefs/color_prefs_group.h"
#include "solids/hidden_lines/hidden_lines.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

const Pt3D kTarget(0.5, 0.5, 0.5);
const Pt3D kEye(10.5, -9.5, 10.5);  // seen from (1, -1, 1)

SolidClass* CubeSolid(RGB8 pen = RGB8(0, 0, 255)) {
    auto* solid = new SolidClass();
    BodyData* body = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    GEI_SetEntity(solid, body, 0);
    solid->Header.lineStyle.color = pen;
    return solid;
}

int CountPolylines() {
    int n = 0;
    for (const zdtest::DrawEvent& e : TestDraw_Events())
        n += e.kind == zdtest::DrawEventKind::Polyline;
    return n;
}

std::vector<EntData*> Entities(const qenList& list) {
    std::vector<EntData*> v;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        v.push_back(static_cast<EntData*>(list.GetItem(i)));
    return v;
}

void DeleteAll(qenList& list) {
    for (EntData* e : Entities(list))
        delete e;
    list.RemoveAll(0, 0);
}

} // namespace

TEST_F(GeiTest, ModesDrawAndDim) {
    std::unique_ptr<SolidClass> cube(CubeSolid(RGB8(0, 0, 255)));
    qenList entities;
    entities.Append(cube.get());
    TestDraw_Clear();
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, HLR_MODE_HIDDEN, &entities, nullptr), 1);
    EXPECT_EQ(CountPolylines(), 9);
    EXPECT_TRUE(GEI_IsHiddenLineStarted());

    TestDraw_Clear();
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, HLR_MODE_HIDDEN_DIMMED, &entities,
                                              nullptr),
              1);
    EXPECT_EQ(CountPolylines(), 12);
    // Each segment's colour is set before it is drawn: the edge colour, or for a hidden one
    // 20 % of the way from the white background to it.
    int dimmed = 0, full = 0;
    for (const zdtest::DrawEvent& e : TestDraw_Events()) {
        if (e.kind != zdtest::DrawEventKind::Color)
            continue;
        if (e.color.Equals(RGB8(204, 204, 255)))
            ++dimmed;
        else if (e.color.Equals(RGB8(0, 0, 255)))
            ++full;
    }
    EXPECT_EQ(dimmed, 3);
    EXPECT_EQ(full, 9);

    // Any other mode computes but shows nothing.
    TestDraw_Clear();
    EXPECT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, 3, &entities, nullptr), 1);
    EXPECT_EQ(CountPolylines(), 0);
}

TEST_F(GeiTest, DimmedColourFollowsTheBackground) {
    gPrefsStore->ColorGroup()->SetBackground(RGB8(0, 0, 0));
    KernelHlrSegment s;
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
    BodyPtr owner(body);
    s.body = body;
    s.edge = KernelRef{body, KernelKind::Edge, 1};
    KernelSetColor(s.edge, KernelRgb{1.0, 0.5, 0.0});
    const RGB8 shown = GEI_SegmentColor(s, 1);
    EXPECT_TRUE(shown.Equals(RGB8(255, 127, 0)));
    const RGB8 dim = GEI_SegmentColor(s, 0);
    EXPECT_TRUE(dim.Equals(RGB8(51, 25, 0)));
    EXPECT_TRUE(TestDraw().Color().Equals(dim));
}

TEST_F(GeiTest, CollectedLinesCarryEdgeIds) {
    std::unique_ptr<SolidClass> cube(CubeSolid());
    qenList entities;
    entities.Append(cube.get());
    qenList lines;
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, HLR_MODE_DRAWING_VIEW, &entities,
                                              &lines),
              1);
    ASSERT_EQ(lines.GetCount(), 9);
    std::set<int32_t> ids;
    for (EntData* e : Entities(lines)) {
        auto* line = dynamic_cast<LineClass*>(e);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->IsSubType(255), 1);
        EXPECT_EQ(line->GetNumPts(), 2);
        ids.insert(line->GetEdgeId());
    }
    EXPECT_EQ(ids.size(), 9u);
    EXPECT_EQ(ids.count(0), 0u);
    DeleteAll(lines);

    // A circle is cut into many segments that end up in one line of subtype 2 with the
    // circle's id; outlines each make their own two-point line without an id.
    auto cyl = std::make_unique<SolidClass>();
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1, 1, &body).ok());
    GEI_SetEntity(cyl.get(), body, 0);
    entities.RemoveAll(0, 0);
    entities.Append(cyl.get());
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(Pt3D(10, 3, 8), Pt3D(0, 0, 1), 0,
                                              HLR_MODE_DRAWING_VIEW, &entities, &lines),
              1);
    int joined = 0, outlines = 0;
    for (EntData* e : Entities(lines)) {
        auto* line = static_cast<LineClass*>(e);
        if (line->GetEdgeId() == 0) {
            ++outlines;
            EXPECT_EQ(line->GetNumPts(), 2);
            EXPECT_EQ(line->IsSubType(255), 1);
        } else if (line->IsSubType(255) == 2) {
            ++joined;
            EXPECT_GT(line->GetNumPts(), 2);
            EXPECT_EQ(line->GetNumPts() % 2, 0);
            EXPECT_EQ(line->Header.linkCount, 1);  // the segments lie on a circle
        }
    }
    EXPECT_GE(joined, 1);
    EXPECT_GT(outlines, 0);
    std::set<int32_t> lineIds;
    for (EntData* e : Entities(lines)) {
        const int32_t id = static_cast<LineClass*>(e)->GetEdgeId();
        if (id != 0) {
            EXPECT_TRUE(lineIds.insert(id).second) << "one line per edge";
        }
    }
    DeleteAll(lines);
}

TEST_F(GeiTest, HighlightColours) {
    std::unique_ptr<SolidClass> cube(CubeSolid(RGB8(0, 0, 255)));
    BodyData* body = cube->Body;
    // Highlighted without references: everything in the select colour, every edge noted.
    cube->Header.highlight = 1;
    GEI_ColorBodyEdges(cube.get(), &cube->EdgeRecords, body);
    KernelRgb c;
    ASSERT_EQ(KernelGetColor(KernelRef{body, KernelKind::Edge, 5}, 0, &c), 1);
    EXPECT_EQ(c.r, 1.0);
    EXPECT_EQ(GEI_HighlightedEdgeIds().size(), 12u);
    GEI_ClearHighlightedEdgeIds();

    // With references: a picked edge (role 5) and the edges of a picked face (role 6).
    SolidEdgeRecord blank;
    for (int i = 0; i < 12; ++i)
        cube->EdgeRecords.Append(&blank);
    GEI_SyncEdgeRecords(cube.get());
    cube->AddRef(9, 5);
    cube->AddRef(1, 6);
    cube->AddRef(4242, 5);  // noted although no edge has it
    GEI_ColorBodyEdges(cube.get(), &cube->EdgeRecords, body);
    const std::vector<int32_t> noted = GEI_HighlightedEdgeIds();
    EXPECT_EQ(noted.front(), 9);
    EXPECT_EQ(noted.back(), 4242);
    EXPECT_EQ(noted.size(), 1u + 4u + 1u);
    ASSERT_EQ(KernelGetColor(GEI_FindEdge(body, 9, 0), 0, &c), 1);
    EXPECT_EQ(c.r, 1.0);
    int32_t plain = -1;
    for (int32_t id = 7; id <= 18 && plain < 0; ++id)
        if (std::find(noted.begin(), noted.end(), id) == noted.end())
            plain = id;
    ASSERT_EQ(KernelGetColor(GEI_FindEdge(body, plain, 0), 0, &c), 1);
    EXPECT_EQ(c.b, 1.0);
    EXPECT_EQ(c.r, 0.0);

    // The output pass draws the noted edges highlighted and empties the list.
    qenList entities;
    entities.Append(cube.get());
    TestDraw_Clear();
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, HLR_MODE_HIDDEN, nullptr, nullptr), 0)
        << "the empty document has nothing to draw";
    DocEntities()->Add(cube.get());
    ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, 0, HLR_MODE_HIDDEN, nullptr, nullptr), 1);
    EXPECT_TRUE(GEI_HighlightedEdgeIds().empty());
    int highlighted = 0;
    for (const zdtest::DrawEvent& e : TestDraw_Events())
        highlighted += e.kind == zdtest::DrawEventKind::Polyline && e.hasPen;
    EXPECT_EQ(highlighted, 9);  // every segment found its entity's pen
    DocEntities()->RemoveEnt(cube.get());
}

TEST_F(GeiTest, DocumentPassTakesDrawnVisibleSolids) {
    std::unique_ptr<SolidClass> shown(CubeSolid());
    std::unique_ptr<SolidClass> hidden(CubeSolid());
    std::unique_ptr<SolidClass> undrawn(CubeSolid());
    zdtest::PlainEntity line(QEN_LINE);
    hidden->Header.shown = 0;
    undrawn->Header.drawn = 0;
    DocEntities()->Add(shown.get());
    DocEntities()->Add(hidden.get());
    DocEntities()->Add(undrawn.get());
    DocEntities()->Add(&line);
    qenList out;
    GEI_CollectVisibleSolids(&out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetItem(0), shown.get());
    DocEntities()->Clear(false);

    // Facets are dropped for solids only.
    ASSERT_TRUE(KernelEnsureMesh(shown->Body, nullptr, 0).ok());
    EXPECT_EQ(GEI_DeleteFacets(shown.get()), 0);
    EXPECT_EQ(GEI_DeleteFacets(&line), 0);
    EXPECT_EQ(GEI_DeleteFacets(nullptr), 0);
}

namespace {

// A view of the unit cube's centre from the (1, -1, 1) direction, as kEye and kTarget see it.
void MakeCornerView(ViewClass* view) {
    EXPECT_EQ(view->SetCamera(kEye, kTarget, Pt3D(0, 0, 1)), 1);
    view->viewMin = Pt3D(-2, -2, -10);
    view->viewMax = Pt3D(2, 2, 10);
    view->perspDistance = -10 * std::sqrt(3.0);  // the eye at kEye when perspective is on
}

std::vector<Pt3D> CollectedPoints(const qenList& lines) {
    std::vector<Pt3D> points;
    for (EntData* e : Entities(lines))
        for (int32_t i = 0; i < e->GetNumPts(); ++i)
            points.push_back(e->Pts[i]);
    return points;
}

} // namespace

TEST_F(GeiTest, ViewGivesEyeAndTarget) {
    ViewClass view;
    MakeCornerView(&view);
    Pt3D eye, target;
    double nearDist = 0, farDist = 0;
    view.GetPerspectiveParams(&eye, &target, &nearDist, &farDist, 0);
    EXPECT_NEAR(Distance(target, kTarget), 0.0, 1e-9);
    EXPECT_NEAR(Distance(eye, kEye), 0.0, 1e-5);  // the eye distance is kept as a float
    EXPECT_NEAR(farDist, 10 * std::sqrt(3.0), 1e-5);  // no application context: the eye distance

    std::unique_ptr<SolidClass> cube(CubeSolid());
    qenList entities;
    entities.Append(cube.get());
    for (int16_t perspective : {0, 1}) {
        SCOPED_TRACE(perspective);
        view.SetPerspective(perspective);
        qenList fromView, fromCamera;
        ASSERT_EQ(GEI_ComputeHiddenLines(&view, HLR_MODE_DRAWING_VIEW, 0.1, perspective, &entities,
                                         &fromView, nullptr),
                  1);
        ASSERT_EQ(GEI_ComputeHiddenLinesForCamera(kEye, kTarget, perspective,
                                                  HLR_MODE_DRAWING_VIEW, &entities, &fromCamera),
                  1);
        EXPECT_EQ(fromView.GetCount(), 9);
        const std::vector<Pt3D> a = CollectedPoints(fromView), b = CollectedPoints(fromCamera);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(Distance(a[i], b[i]), 0.0, 1e-6) << i;
        DeleteAll(fromView);
        DeleteAll(fromCamera);
    }

    // The current view stands in for a null view; without one nothing is computed.
    gCurrentView = &view;
    TestDraw_Clear();
    EXPECT_EQ(GEI_ComputeHiddenLines(nullptr, HLR_MODE_HIDDEN, 0.1, 0, &entities, nullptr, nullptr),
              1);
    EXPECT_EQ(CountPolylines(), 9);
    gCurrentView = nullptr;
    EXPECT_EQ(GEI_ComputeHiddenLines(nullptr, HLR_MODE_HIDDEN, 0.1, 0, &entities, nullptr, nullptr),
              0);
}
