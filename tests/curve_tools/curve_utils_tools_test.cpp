// The curve utilities' steps without the picks: offsets of chains and single curves with the
// typed redo, the extrusions, revolutions, projections and exploded edges, each one undo step.
#include "curve_tools/curve_tool_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curve_tools/crv_tool_families.h"
#include "curve_tools/crv_tool_offset.h"
#include "curve_tools/crv_tool_utils.h"
#include "curves/circles/circle_class.h"
#include "curves/tool_opts.h"
#include "document/entity_defaults.h"
#include "document/layer_class.h"
#include "entities/surf_class.h"
#include "document/links/link_mgr.h"
#include "drafting/poly_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

// Drives the offset, extrude, revolve, project and explode steps directly with prepared pick lists
// and typed field texts, then checks the entities left in the document, the undo name and the
// result of one undo. The tools keep their distance, vector, count and last result in global state
// between calls, which is why SetUp and TearDown both reset them. The control key is simulated
// through a shared input cell, and a tool notices a change once its control hook is called. The
// sources stay valid after an undo, so several tests apply the same pick list again.
class CurveUtilsToolsTest : public CurveToolFixture {
protected:
    void SetUp() override {
        CurveToolFixture::SetUp();
        ASSERT_EQ(GEI_StartKernel(), 1);
        CrvTool_ResetOffsetTool();
        CrvTool_ResetUtilTools();
        MSGBOX_Reset();
    }
    void TearDown() override {
        // The control cell is global, so a test that ends early with the key held must not pass
        // that state to the next one.
        gAppContext->inputCells[kCellCtrl] = 0;
        CrvTool_ResetOffsetTool();
        CrvTool_ResetUtilTools();
        CurveToolFixture::TearDown();
    }
    // Keeps the order of the document list. Tests depend on this: sources added first have the low
    // indices, and what a tool makes follows them.
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            if (e->GetEnt() && !e->GetEnt()->IsDeleted(255) && e->GetEnt()->IsType(type))
                out.push_back(e->GetEnt());
        return out;
    }
    static qenList ListOf(std::initializer_list<EntData*> items) {
        qenList l;
        for (EntData* e : items)
            l.Append(e);
        return l;
    }
    static void Press(bool down) {
        // Static, so the value goes on rising over presses and tests: the first press stores 101,
        // the next 102. A release stores -1, so held and released differ in sign.
        static int32_t time = 100;
        gAppContext->inputCells[kCellCtrl] = down ? ++time : -1;
    }
    static Texts Fields(std::initializer_list<const char*> values) {
        // Slots without a given value stay empty strings, so a short list such as one distance is
        // still a full-sized record.
        Texts t(kEntryBarTextSize * kEntryBarFields, '\0');
        int i = 0;
        for (const char* v : values)
            std::strncpy(&t[static_cast<size_t>(i++) * kEntryBarTextSize], v, kEntryBarTextSize - 1);
        return t;
    }
    // The y of every line's middle among the lines other than the sources.
    static std::vector<double> MiddleYs(const std::vector<EntData*>& skip) {
        std::vector<double> ys;
        for (EntData* e : Live(QEN_LINE))
            if (std::find(skip.begin(), skip.end(), e) == skip.end()) {
                // Taking the middle makes the check independent of which way a new line runs.
                Pt3D m;
                dynamic_cast<CurveClass*>(e)->Evaluate(1, 0.5, &m, nullptr);
                ys.push_back(m.y);
            }
        return ys;
    }
};

// Two lines joined at (1, 0): the L of (0,0)-(1,0)-(1,1).
TEST_F(CurveUtilsToolsTest, ConnectedLinesAreOffsetAsOneChainOnTheClickedSide) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    CrvTool_SetOffsetDistance(0.5);
    qenList picked = ListOf({a, b});
    // The point (3, -2) lies below the first line and to the right of the second, so it is outside
    // the corner for both. The result 3 counts two lines and the arc that closes the gap between
    // them.
    EXPECT_EQ(Offset_Apply(&picked, Pt3D(3, -2, 0), true), 3);
    EXPECT_EQ(TopUndoName(), "Offset Curve");
    ASSERT_EQ(Live(QEN_CIRCLE).size(), 1u) << "an arc round the outside corner";
    auto* arc = dynamic_cast<CircleClass*>(Live(QEN_CIRCLE)[0]);
    // The arc is centred on the corner, so its radius equals the offset distance.
    EXPECT_NEAR(arc->GetRadius(), 0.5, 1e-6);
    const std::vector<double> outside = MiddleYs({a, b});
    ASSERT_EQ(outside.size(), 2u);
    // The first line's copy lies at y = -0.5, while the second one's runs from y = 0 to 1 at x =
    // 1.5 with its middle at 0.5. Either may come first in the list, so one match is enough.
    EXPECT_TRUE(std::fabs(outside[0] + 0.5) < 1e-6 || std::fabs(outside[1] + 0.5) < 1e-6);
    // Indices 0 and 1 are the two sources, so index 2 is the first line the offset made.
    EXPECT_EQ(EntryBar_GetEntity(), Live(QEN_LINE)[2]) << "the first offset is the bar's";
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), 2u);
    EXPECT_TRUE(Live(QEN_CIRCLE).empty());

    // Control held: the corner is the lines prolonged.
    Press(true);
    // Changing the cell alone does nothing to the tool; the hook has to run for the corner kind to
    // follow the key, both on press and on release.
    OffsetDist_CtrlHook(0);
    EXPECT_EQ(CrvTool_OffsetCornerKind(), 2);
    // The prolonged lines meet at (1.5, -0.5), so no arc is needed and the count falls from 3 to
    // 2.
    EXPECT_EQ(Offset_Apply(&picked, Pt3D(3, -2, 0), true), 2);
    EXPECT_TRUE(Live(QEN_CIRCLE).empty());
    Press(false);
    OffsetDist_CtrlHook(0);
    EXPECT_EQ(CrvTool_OffsetCornerKind(), 1);
    Undo_DoUndo(0);

    // A click inside the corner turns the distance round.
    EXPECT_EQ(Offset_Apply(&picked, Pt3D(0.5, 0.4, 0), true), 2) << "no arc on the inside";
    for (double y : MiddleYs({a, b}))
        EXPECT_GT(y, 0.0);
    Undo_DoUndo(0);

    // Through a point: the chain passes at the point's distance from the nearer line.
    EXPECT_EQ(Offset_Apply(&picked, Pt3D(0.5, -0.3, 0), false), 3);
    EXPECT_NEAR(dynamic_cast<CircleClass*>(Live(QEN_CIRCLE).at(0))->GetRadius(), 0.3, 1e-6);
    const std::vector<double> through = MiddleYs({a, b});
    EXPECT_TRUE(std::fabs(through[0] + 0.3) < 1e-6 || std::fabs(through[1] + 0.3) < 1e-6);
}

TEST_F(CurveUtilsToolsTest, TypedDistanceRedoesTheLastOffsetsAndZeroBeeps) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    CrvTool_SetOffsetDistance(0.5);
    qenList picked = ListOf({a, b});
    // This first offset leaves the state that the typed distance works from: the sources, the
    // click and the curves to be replaced.
    Offset_Apply(&picked, Pt3D(3, -2, 0), true);
    Texts t = Fields({"0.25"});
    Offset_FieldCallback(t.data(), nullptr, 0, 0);
    EXPECT_DOUBLE_EQ(CrvTool_OffsetDistance(), 0.25);
    EXPECT_EQ(TopUndoName(), "Offset Curve");
    // Two sources and two copies at 0.25. Six lines would mean that the copies at 0.5 had been
    // left in place.
    EXPECT_EQ(Live(QEN_LINE).size(), 4u) << "the offsets at 0.5 replaced, not added to";
    EXPECT_NEAR(dynamic_cast<CircleClass*>(Live(QEN_CIRCLE).at(0))->GetRadius(), 0.25, 1e-6);
    // A refused text must beep once, keep 0.25 and leave the drawn offsets alone. The words nan
    // and inf are here because C's strtod accepts them as numbers, so a successful parse is not
    // enough to take a value.
    for (const char* bad : {"0", "abc", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        const int beeps = w32::MessageBeepCount();
        t = Fields({bad});
        Offset_FieldCallback(t.data(), nullptr, 0, 0);
        EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
        EXPECT_DOUBLE_EQ(CrvTool_OffsetDistance(), 0.25);
        EXPECT_EQ(Live(QEN_LINE).size(), 4u);
    }
    // One undo takes the typed offsets back, nothing of the first ones is left.
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), 2u);
    EXPECT_TRUE(Live(QEN_CIRCLE).empty());
}

// The click lies above the line's plane: the offset passes through its foot along the view.
TEST_F(CurveUtilsToolsTest, OneCurveThroughAPointMeasuresTheDistance) {
    LineClass* line = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    qenList picked = ListOf({line});
    // The distance is measured in the line's plane. The point's height of 3 is dropped and 0.75
    // remains, where the straight distance in space would be about 3.09.
    EXPECT_EQ(Offset_Apply(&picked, Pt3D(1, 0.75, 3), false), 1);
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPt(P(lines[1], 0), 0, 0.75, 0);
    ExpectPt(P(lines[1], 1), 2, 0.75, 0);
    EXPECT_NEAR(CrvTool_OffsetDistance(), 0.75, 1e-9);
    // The measured distance is also shown in the bar. The text is parsed before it is compared, so
    // the check does not depend on how the number is formatted.
    EXPECT_NEAR(CrvTool_ParseField(FieldText(0).c_str()), 0.75, 1e-9);
}

TEST_F(CurveUtilsToolsTest, MetricDocumentsStartWithTenMillimetres) {
    // The store is destroyed at the end only if this test made it; one that was already there
    // stays for its owner.
    const bool made = gPrefsStore == nullptr;
    if (made)
        PREFS_CreateStore();
    // Unit 1 comes last on purpose: it shows that the default returns to 1.0 after a metric unit,
    // and it leaves the tools with that value.
    for (int16_t unit : {int16_t(4), int16_t(5), int16_t(1)}) {
        SCOPED_TRACE(unit);
        gPrefsStore->UnitGroup()->SetUnitType(unit);
        CrvUtils_SetUnitDefaults();
        // Lengths are held in inches, so ten millimetres are 10 / 25.4, about 0.3937, for the
        // offset distance and the extrusion alike.
        const double want = unit == 1 ? 1.0 : 10.0 / 25.4;
        EXPECT_NEAR(CrvTool_OffsetDistance(), want, 1e-12);
        EXPECT_NEAR(Extrude_Length(), want, 1e-12);
        EXPECT_NEAR(Extrude_Vector().z, want, 1e-12);
    }
    gPrefsStore->UnitGroup()->SetUnitType(1);
    if (made)
        PREFS_DestroyStore();
}

TEST_F(CurveUtilsToolsTest, ExtrudeJoinsEachEndOnceAndRedoesATypedLength) {
    LineClass* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    LineClass* b = AddLine(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    qenList picked = ListOf({a, b});
    // The chain has the distinct ends (0,0), (1,0) and (1,1). The two lines share (1,0), so a join
    // for each end of each line would give four joins and a result of 6.
    EXPECT_EQ(Extrude_Apply(&picked, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 5)
        << "two copies and three joining lines, one at the shared end";
    EXPECT_EQ(TopUndoName(), "Extrude Curve");
    int joins = 0;
    for (EntData* e : Live(QEN_LINE))
        joins += std::fabs(P(e, 0).z - P(e, 1).z) > 0.5;
    EXPECT_EQ(joins, 3);

    // The length alone: the same direction, the copies rebuilt 2.5 away.
    Texts t = Fields({"0", "0", "1", "2.5"});
    Extrude_FieldCallback(t.data(), nullptr, 3, 0);
    EXPECT_EQ(TopUndoName(), "Change Extruded Curve");
    // Two sources and five new lines, the same as before the edit, so the earlier five were
    // replaced.
    EXPECT_EQ(Live(QEN_LINE).size(), 7u);
    double top = 0;
    for (EntData* e : Live(QEN_LINE))
        top = std::max({top, P(e, 0).z, P(e, 1).z});
    EXPECT_NEAR(top, 2.5, 1e-9);
    EXPECT_NEAR(Extrude_Vector().z, 2.5, 1e-12);

    // A zero vector beeps and leaves the extrusion.
    const int beeps = w32::MessageBeepCount();
    // Three zeros give no direction, so the length of 2.5 cannot be applied to anything and the
    // last extrusion must stand.
    t = Fields({"0", "0", "0", "2.5"});
    Extrude_FieldCallback(t.data(), nullptr, 0, 0);
    EXPECT_EQ(w32::MessageBeepCount(), beeps + 1);
    EXPECT_EQ(Live(QEN_LINE).size(), 7u);
    // One undo leaves just the sources, so the typed length did not add a second step on top of
    // the extrusion.
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), 2u);
}

TEST_F(CurveUtilsToolsTest, ExtrudedCircleGetsOneCopyAndOneLine) {
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    circle->Changed();
    DocEntities()->Add(circle);
    qenList picked = ListOf({circle});
    // A full circle starts and ends at the same point, so it gets one joining line where an open
    // curve gets two.
    EXPECT_EQ(Extrude_Apply(&picked, Pt3D(0, 0, 0), Pt3D(0, 0, 2)), 2);
    EXPECT_EQ(Live(QEN_CIRCLE).size(), 2u);
    EXPECT_EQ(Live(QEN_LINE).size(), 1u);
}

TEST_F(CurveUtilsToolsTest, RevolveMakesTurnedCopiesAndEndArcs) {
    LineClass* line = AddLine(Pt3D(1, 0, 0), Pt3D(2, 0, 0));
    qenList picked = ListOf({line});
    EXPECT_EQ(Revolve_Count(), 8);
    // The source counts as one of the eight positions, so seven copies are made, and the two arcs
    // bring the result to 9.
    EXPECT_EQ(Revolve_Apply(&picked, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 9);
    EXPECT_EQ(TopUndoName(), "Revolve Curve");
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const Pt3D p = P(lines[i], 0);
        // Eight positions leave seven gaps in the 180 degrees, about 25.71 each. The first copy is
        // at 25.71 degrees and the seventh at 180. Dividing by eight would stop short of the full
        // angle.
        EXPECT_NEAR(std::atan2(p.y, p.x) * 180.0 / M_PI, 180.0 / 7.0 * static_cast<double>(i), 1e-9);
    }
    std::vector<EntData*> arcs = Live(QEN_CIRCLE);
    ASSERT_EQ(arcs.size(), 2u);
    for (EntData* e : arcs)
        EXPECT_NEAR(dynamic_cast<CircleClass*>(e)->GetAngle(), 180.0, 1e-9);
    // The arcs are the paths of the line's ends, which lie 1 and 2 from the axis; the end at 1
    // comes first.
    EXPECT_NEAR(dynamic_cast<CircleClass*>(arcs[0])->GetRadius(), 1.0, 1e-9);
    EXPECT_NEAR(dynamic_cast<CircleClass*>(arcs[1])->GetRadius(), 2.0, 1e-9);
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), 1u);

    // Counts are clamped to 1..32767, never cut to 16 bits; count 1 makes the arcs only.
    struct Case {
        const char* count;
        int32_t want;
        bool beep;
    } cases[] = {{"70000", 32767, false}, {"0.5", 1, false}, {"0", 1, true}, {"x", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const int beeps = w32::MessageBeepCount();
        Texts t = Fields({c.count, "90"});
        Revolve_FieldCallback(t.data(), nullptr, 0, 0);
        EXPECT_EQ(Revolve_Count(), c.want);
        EXPECT_EQ(w32::MessageBeepCount(), beeps + (c.beep ? 1 : 0));
    }
    // With a count of 1 the source is the only position, so nothing is copied and the result is
    // just the two end arcs.
    EXPECT_EQ(Revolve_Apply(&picked, Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 2);
    EXPECT_EQ(Live(QEN_LINE).size(), 1u);
    EXPECT_EQ(Live(QEN_CIRCLE).size(), 2u);
    // The two points are 0.000005 apart, too close to give a direction, so nothing is made and the
    // result is 0.
    EXPECT_EQ(Revolve_Apply(&picked, Pt3D(0, 0, 0), Pt3D(0, 0, 0.000005)), 0) << "no axis";
}

TEST_F(CurveUtilsToolsTest, ProjectionReplacesTheSourceUnlessControlIsHeld) {
    LineClass* line = AddLine(Pt3D(0, 0, 5), Pt3D(1, 1, 7));
    LineClass* dependant = AddLine(Pt3D(4, 4, 4), Pt3D(5, 5, 5));
    // The link gives the source something that depends on it, so that the test can see the link
    // pass to the curve that takes the source's place.
    LinkMgr::AddLink(line, dependant, 34, 0, 1);
    qenList picked = ListOf({line});
    const Pt3D n = Project_PlaneForOption(1);
    ExpectPt(n, 0, 0, 1);
    // Of the point (3, 3, -1) only the height matters with a normal along z: the line keeps its x
    // and y and both ends go to z = -1.
    Project_ProjectEntities(&picked, Pt3D(3, 3, -1), n, nullptr);
    EXPECT_EQ(TopUndoName(), "Project Curve");
    // The source is marked deleted but still exists, which is what lets the undo below bring the
    // same object back.
    EXPECT_EQ(line->IsDeleted(255), 2);
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    // The deleted source is not counted, so index 0 is the dependant line and index 1 the
    // projection.
    EntData* projected = lines[1];
    ExpectPt(P(projected, 0), 0, 0, -1);
    ExpectPt(P(projected, 1), 1, 1, -1);
    EXPECT_NE(LinkMgr::FindRecordFor(projected, dependant), nullptr) << "the links moved";
    EXPECT_EQ(LinkMgr::FindRecordFor(line, dependant), nullptr);
    Undo_DoUndo(0);
    EXPECT_EQ(line->IsDeleted(255), 0);

    // Control held: copies, the source kept; a polygon is copied into the document.
    Press(true);
    EXPECT_EQ(Project_CtrlHook(0), 2);
    EXPECT_TRUE(Project_KeepsSource());
    // The corners have three different heights, so flattening the copy is visible at each one, and
    // so would be any change to the original.
    const Pt3D corners[3] = {Pt3D(0, 0, 2), Pt3D(1, 0, 3), Pt3D(0, 1, 4)};
    auto* polygon = new PolyClass(corners, 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    DocEntities()->Add(polygon);
    qenList both = ListOf({line, polygon});
    Project_ProjectEntities(&both, Pt3D(0, 0, 0), n, nullptr);
    EXPECT_EQ(line->IsDeleted(255), 0);
    // The source, the dependant line and the new copy. Without the key the source would have gone
    // and the count would be 2.
    EXPECT_EQ(Live(QEN_LINE).size(), 3u);
    std::vector<EntData*> polygons = Live(QEN_POLYGON);
    ASSERT_EQ(polygons.size(), 2u) << "the copy entered the document";
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(P(polygons[1], i).z, 0.0, 1e-12);
        EXPECT_NEAR(P(polygon, i).z, corners[i].z, 1e-12);
    }
    Press(false);
    EXPECT_EQ(Project_CtrlHook(0), 0);
    EXPECT_FALSE(Project_KeepsSource());
    // The polygon was added directly and is not part of the tool's step, so the undo removes its
    // copy and leaves it in place.
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_POLYGON).size(), 1u);
}

// The option comes from the options file: a value it does not name projects onto the work
// plane; option 5 takes a plane entity's normal and first point.
TEST_F(CurveUtilsToolsTest, ProjectOptionsAndThePickedPlane) {
    // The option is a global that outlives the test, so its value is kept here and put back after
    // the table.
    const double saved = gProjectOption;
    const struct {
        double stored;
        int16_t option;
    } cases[] = {{1, 1}, {3, 3}, {5, 5}, {0, 4}, {6, 4}, {2.5, 4}, {-1, 4}, {std::nan(""), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        gProjectOption = c.stored;
        EXPECT_EQ(Project_Option(), c.option);
    }
    gProjectOption = saved;
    ExpectPt(Project_PlaneForOption(2), 0, 1, 0);
    ExpectPt(Project_PlaneForOption(3), 1, 0, 0);

    auto* plane = new SurfClass();
    const Pt3D origin(1, 2, 3);
    plane->AssignPts(&origin, 1);
    plane->PlaneNormal = Pt3D(0, 1, 0);
    DocEntities()->Add(plane);
    Pt3D at, normal;
    ASSERT_TRUE(Project_PlaneOfEntity(plane, &at, &normal));
    ExpectPt(at, 1, 2, 3);
    ExpectPt(normal, 0, 1, 0);
    LineClass* line = AddLine(Pt3D(0, 5, 0), Pt3D(1, 7, 1));
    // The refused call leaves both outputs as they were: the projection below still uses the
    // plane's point and normal.
    EXPECT_FALSE(Project_PlaneOfEntity(line, &at, &normal)) << "not a plane entity";
    qenList picked = ListOf({line});
    Project_ProjectEntities(&picked, at, normal, plane);
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    // The plane passes through (1, 2, 3) with its normal along y, so the y values 5 and 7 both
    // become 2 while x and z stay.
    ExpectPt(P(lines[0], 0), 0, 2, 0);
    ExpectPt(P(lines[0], 1), 1, 2, 1);
}

TEST_F(CurveUtilsToolsTest, ExplodedBlockEdgeIsACurveOnTheCurrentLayerWithTheCurrentPen) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
    auto* solid = new SolidClass();
    solid->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(solid);
    // The body has to be attached before the lists are synchronised, since the edge ids used for
    // the pick are read from the solid afterwards.
    GEI_SetEntity(solid, body, 1);
    solid->SyncFaceLists(false);
    ASSERT_GT(solid->EdgeIds.GetCount(), 0);
    const int32_t edgeId = *static_cast<int32_t*>(solid->EdgeIds.GetItem(0));
    // A new layer and an unusual pen are made current before the explode, so the curve cannot
    // match them by chance.
    const int32_t layer = DocLayers()->AddLayer("Curves", 0);
    DocLayers()->SetCurrentLayer(static_cast<uint16_t>(layer));
    gEntityDefaults.pen.SetColor(RGB8(10, 200, 30));
    SelHit& hit = gHitList[0];
    // The hit slot is global and may hold an earlier pick, so it is cleared before it is filled.
    SelHit_Reset(&hit);
    HitList_Add(&hit, solid, edgeId, nullptr, nullptr, 5);
    hit.entity = solid;
    hit.kind = 5;
    ASSERT_EQ(gSelect->AddItem(&hit, 1, 0), 1);
    const size_t before = Live(QEN_LINE).size();
    EXPECT_EQ(Explode_SelectedItems(), 1);
    EXPECT_EQ(TopUndoName(), "Explode curve");
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), before + 1);
    EntData* curve = lines.back();
    EXPECT_EQ(curve->GetLayer(), layer);
    EXPECT_EQ(curve->Header.lineStyle.GetColor().green, 200);
    EXPECT_EQ(curve->Header.systemMade, 0);
    EXPECT_EQ(gSelect->FindItem(curve), 0) << "the new curve is the selection";
    Undo_DoUndo(0);
    EXPECT_EQ(Live(QEN_LINE).size(), before);
    // The pen was set in the global defaults, which the undo does not restore.
    EntityDefaults_Reset();
}

}  // namespace
}  // namespace zdtest

#include "surfaces/asurf_class.h"
#include "surfaces/curve_loops_surface.h"

namespace zdtest {
namespace {

// Adds a surface to the utilities' tests. Disc builds a flat surface whose edge, silhouette and
// iso curves can be picked, and Pick puts such a part into the selection the way a click would.
class CurveUtilsSurfaceTest : public CurveUtilsToolsTest {
protected:
    // A disc of radius 2 bounded by a circle, with its display curves.
    ASurfClass* Disc() {
        auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
        circle->Changed();
        DocEntities()->Add(circle);
        // The circle remains in the document as the surface's boundary, marked consumed and tied
        // to it by a profile link.
        circle->Header.consumed = 1;
        auto* surface = new ASurfClass();
        surface->SetSubType(ASURF_KIND_PROFILE);
        qenList curves;
        curves.Append(circle);
        EXPECT_EQ(BuildSurfaceLoops(&curves, surface, nullptr, false), 1);
        DocEntities()->Add(surface);
        LinkMgr::AddLink(circle, surface, LINK_PROFILE, 0, 1);
        // The edge curves that the offset test picks from are read after this step, so it must
        // come before the surface is returned.
        surface->Tessellate(0, 0, 0);
        return surface;
    }
    static void Pick(EntData* e, int32_t index, uint8_t kind) {
        // The same slot serves each pick. Two picks in a row still give two exploded curves, so
        // the selection does not depend on the slot after AddItem.
        SelHit& hit = gHitList[0];
        SelHit_Reset(&hit);
        HitList_Add(&hit, e, index, nullptr, nullptr, kind);
        hit.entity = e;
        hit.kind = kind;
        ASSERT_EQ(gSelect->AddItem(&hit, 1, 0), 1);
    }
};

TEST_F(CurveUtilsSurfaceTest, PickedSurfaceEdgeIsOffsetAlongTheSurfaceAfterTheQuestion) {
    ASurfClass* disc = Disc();
    ASSERT_GT(disc->EdgeCurves.GetCount(), 0);
    auto* edge = dynamic_cast<CurveClass*>(static_cast<EntData*>(disc->EdgeCurves.GetItem(0)));
    ASSERT_NE(edge, nullptr);
    Pick(disc, edge->GetEdgeId(), 5);
    CrvTool_SetOffsetDistance(0.5);
    const size_t before = DocEntities()->Count();
    // The answer is scripted before the call because the question is asked inside it. Cancel must
    // leave the document's count unchanged.
    MSGBOX_ScriptAnswer(kAnswerCancel);
    EXPECT_EQ(Offset_OffsetSurfaceEdges(), 0) << "refused";
    EXPECT_EQ(DocEntities()->Count(), before);
    MSGBOX_ScriptAnswer(kAnswerOk);
    EXPECT_EQ(Offset_OffsetSurfaceEdges(), 1);
    EXPECT_EQ(TopUndoName(), "Offset Curve");
    ASSERT_EQ(DocEntities()->Count(), before + 1);
    auto* made = dynamic_cast<CurveClass*>(EntListClass::GetLast(DocEntities())->GetEnt());
    ASSERT_NE(made, nullptr);
    // The rim has radius 2 and the offset goes inward, so the points should lie 1.5 from the
    // centre. Several parameters are tried because a curve could be right at its start and drift
    // further on.
    for (double t : {0.0, 0.3, 0.7}) {
        Pt3D p;
        ASSERT_TRUE(made->Evaluate(1, t, &p, nullptr));
        EXPECT_NEAR(p.z, 0.0, 1e-3) << "on the surface";
        EXPECT_NEAR(std::hypot(p.x, p.y), 1.5, 0.01) << "0.5 in from the rim";
    }
}

TEST_F(CurveUtilsSurfaceTest, SilhouetteAndIsoLineOfASurfaceAreCopied) {
    ASurfClass* disc = Disc();
    const RGB8 pen(200, 10, 10);
    gEntityDefaults.pen.SetColor(pen);
    // The disc's lists get one curve each standing for its silhouette and iso line.
    auto* silhouette = new LineClass(Pt3D(-2, 0, 0), Pt3D(2, 0, 0));
    auto* iso = new LineClass(Pt3D(0, -2, 0), Pt3D(0, 2, 0));
    disc->SilhouetteCurves.Append(silhouette);
    disc->IsoCurves.Append(iso);
    // The silhouette is picked by index 0 and the iso line by its entity id; the copies come out
    // in the order of the picks.
    Pick(disc, 0, 7);
    Pick(disc, iso->GetId(), 2);
    EXPECT_EQ(Explode_SelectedItems(), 2);
    EXPECT_EQ(TopUndoName(), "Explode curve");
    std::vector<EntData*> lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    ExpectPt(P(lines[0], 1), 2, 0, 0);
    ExpectPt(P(lines[1], 1), 0, 2, 0);
    for (EntData* e : lines)
        EXPECT_EQ(e->Header.lineStyle.GetColor().red, 200);
    // Both new curves are selected, not just the last one.
    EXPECT_EQ(gSelect->GetCount(), 2);
    Undo_DoUndo(0);
    EXPECT_TRUE(Live(QEN_LINE).empty());
    EntityDefaults_Reset();
}

}  // namespace
}  // namespace zdtest
