// Revolution, NSided and Net: the surfaces built from picked curves and surface edges, their
// undo groups, the typed angle that turns the last results again, the edge curves that enter
// the document only with a surface that succeeds, and the refusals with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "drafting/poly_class.h"
#include "entities/group_class.h"
#include "platform/w32/user.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

// Builds revolved, N-sided and net surfaces from selected entities or explicit input lists and
// compares them with areas and parent links known in advance. Picked surface edges are turned into
// curve entities for the command, so the tests count entities, children and undo steps before and
// after each call. A success adds one undo group and links the inputs as parents, in an order that
// matters. A refusal must remove what the command made and leave the user's own curves alone.
constexpr double kPi = 3.14159265358979323846;

class SurfCurvesCmdTest : public SurfCmdTest {};

TEST_F(SurfCurvesCmdTest, RevolutionTurnsEachPickInOneGroupAndATypedAngleTurnsThemAgain) {
    // Three vertical lines at radii 1, 2 and 3: cylinders of areas 2 pi r.
    std::vector<EntData*> lines;
    for (int r = 1; r <= 3; ++r)
        lines.push_back(Line(Pt3D(r, 0, 0), Pt3D(r, 0, 1)));
    // An angle typed before anything was made only changes the next angle.
    const int32_t depth0 = UndoDepth();
    // No revolved surface exists yet, so there is nothing to turn again and no undo step may
    // appear.
    TypeAngle("360");
    EXPECT_EQ(UndoDepth(), depth0);
    Select(lines);
    // The return value is the number of surfaces made, one for each selected line, all in a single
    // undo group.
    EXPECT_EQ(SurfCmd_RevolveSelection(Pt3D(0, 0, 0), Pt3D(0, 0, 1)), 3);
    EXPECT_EQ(UndoDepth(), depth0 + 1);
    EXPECT_EQ(UndoName(), Text(1437));
    std::vector<ASurfClass*> made = Surfaces(12);
    ASSERT_EQ(made.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Area(made[i]), 2 * kPi * (i + 1), 1e-3) << i;
        // The surfaces come in pick order, so the same index pairs each with its line.
        EXPECT_EQ(Parents(made[i], LINK_SOR_SURF), (std::vector<EntData*>{lines[i]}));
        EXPECT_DOUBLE_EQ(made[i]->Dimension[0], 360.0);
    }
    EXPECT_EQ(SurfCmd_LastRevolved().size(), 3u);
    // A click that commits the angle only keeps it.
    TypeAngle("90", 1);
    EXPECT_EQ(UndoDepth(), depth0 + 1);
    // The same surface objects are turned again instead of being replaced, so the pointers in made
    // stay usable. A quarter turn at radius 1 gives 2 pi / 4, about 1.571.
    TypeAngle("90");
    EXPECT_EQ(UndoDepth(), depth0 + 2);
    EXPECT_EQ(UndoName(), Text(1429));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Area(made[i]), 2 * kPi * (i + 1) / 4, 1e-3) << i;
    // Undo brings the whole turns back in one step.
    Undo_DoUndo(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(made[i]->Dimension[0], 360.0, 1e-12) << i;
}

TEST_F(SurfCurvesCmdTest, RevolutionTakesABoxOfLinesAndTwoClickedAxisPoints) {
    // From the top: the lines run along y at x = 1, 2 and 3, the axis is clicked on x = 0.
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    // Lets the view settle before world points are converted to pixels; the recorded positions
    // must match the view that receives the mouse.
    PumpAllPending();
    std::vector<EntData*> lines;
    for (int r = 1; r <= 3; ++r)
        lines.push_back(Line(Pt3D(r, -1, 0), Pt3D(r, 1, 0)));
    auto pixel = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return w32::POINT{x, y};
    };
    // The box runs from (0.5, -2) to (3.5, 2) and so encloses all three lines completely, while
    // the axis at x = 0 stays outside.
    const w32::POINT from = pixel(Pt3D(0.5, -2, 0)), to = pixel(Pt3D(3.5, 2, 0));
    const w32::POINT a0 = pixel(Pt3D(0, -1, 0)), a1 = pixel(Pt3D(0, 1, 0));
    // The input is queued before the command starts and is played while it runs: first the box,
    // then the two axis points.
    driver().Move(window_, from.x, from.y).Drag(window_, from.x, from.y, to.x, to.y);
    driver().Move(window_, a0.x, a0.y).Click(window_, a0.x, a0.y);
    driver().Move(window_, a1.x, a1.y).Click(window_, a1.x, a1.y);
    // Queued between the second axis click and Escape, so it sees the finished turn while the
    // command is still active.
    driver().OnIdle([&] {
        EXPECT_EQ(Surfaces(12).size(), 3u);
        EXPECT_EQ(gSelect->GetCount(), 3) << "the turn's results are selected";
    });
    // The command waits for more input after a turn; Escape ends it so that session.Run can
    // return.
    driver().Key(w32::VK_ESCAPE);
    const int32_t depth = UndoDepth();
    ASSERT_TRUE(session.Run([] { SurfCmd_RevolutionByPoints(); }));
    // Clears the break flag so that the interruption does not carry over into later work.
    gBreakFlag = 0;
    const std::vector<ASurfClass*> made = Surfaces(12);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(UndoDepth(), depth + 1);
    for (ASurfClass* s : made) {
        const std::vector<EntData*> profile = Parents(s, LINK_SOR_SURF);
        ASSERT_EQ(profile.size(), 1u);
        const double r = profile[0]->RefPts(0).x - s->RefPts(0).x;
        EXPECT_NEAR(Area(s), 2 * kPi * r * 2, 0.05 * r);
    }
}

TEST_F(SurfCurvesCmdTest, ASurfaceEdgeAsProfileEntersTheDocumentOnlyWithItsSurface) {
    ASurfClass* sheet = RuledSheet(Pt3D(1, 0, 0), Pt3D(2, 0, 0), Pt3D(1, 0, 1), Pt3D(2, 0, 1));
    ASSERT_GE(sheet->EdgeCurves.GetCount(), 1);
    const int32_t edge = EdgeIdOf(sheet, 0);
    // Taken before any turn, so that the link of an edge curve to its sheet shows as one more
    // child.
    const int32_t children = Children(sheet);
    struct Case {
        const char* what;
        Pt3D p1;
        bool made;
    };
    // An axis of no length cannot be turned about.
    const Case cases[] = {{"a failed turn", Pt3D(0, 0, 0), false},
                          {"a turn about z", Pt3D(0, 0, 1), true}};
    // The failed turn runs first; an edge curve that it left behind would be counted there and
    // again in the successful case.
    for (const Case& c : cases) {
        const int32_t depth = UndoDepth();
        // Without this the edge picked in the previous round would still be selected.
        gSelect->DeselectAll(0);
        SelectEdge(sheet, edge);
        EXPECT_EQ(SurfCmd_RevolveSelection(Pt3D(0, 0, 0), c.p1), c.made ? 1 : 0) << c.what;
        EXPECT_EQ(EdgeCurvesInDocument(), c.made ? 1 : 0) << c.what;
        EXPECT_EQ(UndoDepth(), depth + (c.made ? 1 : 0)) << c.what;
        EXPECT_EQ(Children(sheet), children + (c.made ? 1 : 0)) << c.what;
    }
    // The undo of the turn takes the edge curve with the surface.
    Undo_DoUndo(0);
    EXPECT_EQ(EdgeCurvesInDocument(), 0);
    EXPECT_TRUE(Surfaces(12).empty());
}

TEST_F(SurfCurvesCmdTest, RevolutionAboutACurveLinksProfileThenAxisAndAFailureLeavesNoTrace) {
    EntData* profile = Line(Pt3D(1, 0, 0), Pt3D(1, 0, 1));
    EntData* axis = Line(Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    // Makes the bare record only, which the test then has to dispose of itself.
    ASurfClass* record = SurfCmd_NewRevolvedAboutCurve(profile, axis);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->IsSubType(255), kSurfKindRevolvedAboutCurve);
    EXPECT_EQ(Parents(record, LINK_SOR_SURF), (std::vector<EntData*>{profile, axis}));
    EXPECT_DOUBLE_EQ(record->Dimension[0], SurfCmd_Settings().revolutionAngle);
    // Unlinking must come before the delete, or profile and axis would keep links to a freed
    // surface. The child counts at the end of the test also rely on it.
    LinkMgr::UnlinkEntity(record, 0, 0);
    delete record;
    // The line turned about the parallel axis line is a cylinder's side: one undo step; a
    // failure would leave nothing.
    const int32_t depth = UndoDepth(), count = Entities();
    // The false in each input says that the curve was not made for this command, so it is not the
    // command's to delete.
    ASurfClass* made = SurfCmd_RevolveAboutCurve({profile, false}, {axis, false});
    EXPECT_NE(made, nullptr) << "the sweep engines rebuild a revolution about a curve";
    // The expected changes follow the outcome: one surface, one undo step and one child per curve,
    // or no change at all.
    EXPECT_EQ(UndoDepth(), depth + (made ? 1 : 0));
    EXPECT_EQ(Entities(), count + (made ? 1 : 0));
    EXPECT_EQ(Children(profile), made ? 1 : 0);
    EXPECT_EQ(Children(axis), made ? 1 : 0);
}

TEST_F(SurfCurvesCmdTest, NSidedCoversTheUnitSquareFromAnyPickOrderAndGroups) {
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    std::vector<EntData*> sides;
    // The modulo closes the loop: side 3 runs from (0, 1, 0) back to corner 0.
    for (int i = 0; i < 4; ++i)
        sides.push_back(Line(c[i], c[(i + 1) % 4]));
    struct Case {
        const char* what;
        std::vector<EntData*> picks;
    };
    // A group that holds the four lines as its parents, to be picked in their place in the last
    // case.
    auto* group = Add(new GroupClass());
    for (EntData* s : sides)
        LinkMgr::AddLink(s, group, LINK_GROUP, 0, 1);
    const Case cases[] = {{"in chain order", sides},
                          {"out of chain order", {sides[0], sides[2], sides[1], sides[3]}},
                          {"a group of the four", {group}}};
    for (const Case& cs : cases) {
        const int32_t depth = UndoDepth();
        Select(cs.picks);
        ASurfClass* s = SurfCmd_MakeNSided();
        ASSERT_NE(s, nullptr) << cs.what;
        EXPECT_EQ(s->IsSubType(255), kSurfKindNSided);
        EXPECT_NEAR(Area(s), 1.0, 1e-6) << cs.what;
        // Four parents even when one group was picked: the group is resolved into its curves
        // before they are linked.
        EXPECT_EQ(Parents(s, LINK_COONS_SURF).size(), 4u) << cs.what;
        EXPECT_EQ(UndoDepth(), depth + 1);
        EXPECT_EQ(UndoName(), Text(1440));
    }
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(SurfCurvesCmdTest, NSidedTakesPlainPicksInSelectionOrderWhenTheChainDropsSome) {
    // The square with a diagonal: the chain closes over the four sides only.
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    std::vector<EntData*> picks;
    for (int i = 0; i < 4; ++i)
        picks.push_back(Line(c[i], c[(i + 1) % 4]));
    // The diagonal goes in as the second pick, so the picks are side, diagonal and then the other
    // three sides. A boundary taken from the chain would have four entries or another order.
    picks.insert(picks.begin() + 1, Line(c[0], c[2]));
    Select(picks);
    SurfInputs boundary;
    ASSERT_TRUE(SurfCmd_NSidedBoundary(&boundary));
    // All five picks must come back in selection order, the diagonal included, although it is not
    // part of the closed chain.
    ASSERT_EQ(boundary.size(), picks.size());
    for (size_t i = 0; i < picks.size(); ++i)
        EXPECT_EQ(boundary[i].entity, picks[i]) << i;
}

// In both cases a surface edge is picked among ordinary curves, so the clean-up has to tell the
// curve made for the edge from the user's own.
TEST_F(SurfCurvesCmdTest, NSidedRefusalsDeleteExactlyTheEdgeCurvesMadeForThem) {
    ASurfClass* sheet = RuledSheet(Pt3D(5, 0, 0), Pt3D(6, 0, 0), Pt3D(5, 0, 1), Pt3D(6, 0, 1));
    const int32_t edge = EdgeIdOf(sheet, 0);
    const int32_t sheetChildren = Children(sheet);
    EntData* a = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EntData* b = Line(Pt3D(1, 0, 0), Pt3D(1, 1, 0));
    const Pt3D tri[3] = {Pt3D(10, 0, 0), Pt3D(11, 0, 0), Pt3D(10, 1, 0)};
    EntData* polygon = Add(new PolyClass(tri, 3, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    ASSERT_NE(polygon, nullptr);
    struct Case {
        const char* what;
        std::vector<EntData*> before;  // picks ahead of the surface edge
        std::vector<EntData*> after;
        uint32_t title;
    };
    // Has the same end points as the first line, so the two lie on top of each other.
    EntData* overlap = Line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const Case cases[] = {
        {"an open chain with a polygon among the picks", {polygon, a}, {b}, 5283},
        {"overlapping curves", {a, overlap}, {}, 1505},
    };
    for (const Case& c : cases) {
        MSGBOX_Reset();
        // The open chain's question is declined.
        MSGBOX_ScriptAnswer(kAnswerCancel);
        // The order of picking is part of the case: curves, then the surface edge, then the rest.
        gSelect->DeselectAll(0);
        for (EntData* e : c.before)
            gSelect->SelectEntity(e, 0, 1, 0);
        SelectEdge(sheet, edge);
        for (EntData* e : c.after)
            gSelect->SelectEntity(e, 0, 1, 0);
        // Counted after the selection is made, so only what the command itself adds or removes can
        // change the numbers.
        const int32_t depth = UndoDepth(), count = Entities();
        EXPECT_EQ(SurfCmd_MakeNSided(), nullptr) << c.what;
        EXPECT_EQ(MessageBox_LastTitle(), Text(c.title)) << c.what;
        EXPECT_EQ(Children(sheet), sheetChildren) << c.what << ": the edge curve is gone";
        EXPECT_EQ(UndoDepth(), depth) << c.what;
        EXPECT_EQ(Entities(), count) << c.what;
        // Equal totals would not show which entity was deleted, so each of the user's curves is
        // checked by itself.
        for (EntData* e : {polygon, a, b, overlap})
            EXPECT_EQ(e->IsDeleted(255), 0) << c.what;
    }
}

TEST_F(SurfCurvesCmdTest, NSidedReportsASurfaceThatCannotBeMade) {
    // A skew quadrilateral bounds no planar cover.
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 1), Pt3D(0, 1, 0)};
    std::vector<EntData*> sides;
    for (int i = 0; i < 4; ++i)
        sides.push_back(Line(c[i], c[(i + 1) % 4]));
    Select(sides);
    const int32_t depth = UndoDepth(), count = Entities();
    EXPECT_EQ(SurfCmd_MakeNSided(), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(1508));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1509));
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Entities(), count);
    for (EntData* e : sides)
        EXPECT_EQ(Children(e), 0) << "the picks keep no link to the dropped surface";
}

TEST_F(SurfCurvesCmdTest, NetSpansTwoFamiliesAndRefusesACurveInBoth) {
    SurfInputs first, second;
    std::vector<EntData*> u, v;
    // All six lines lie on z = 0.1 x y, so each curve of one family meets each of the other
    // exactly. For instance, u[1] and v[2] meet at (2, 1, 0.2).
    for (int i = 0; i < 3; ++i) {
        u.push_back(Line(Pt3D(0, i, 0), Pt3D(2, i, 0.2 * i)));
        v.push_back(Line(Pt3D(i, 0, 0), Pt3D(i, 2, 0.2 * i)));
    }
    // The same curve in both picks: the message, nothing made.
    for (EntData* e : u)
        first.push_back({e, false});
    // The middle curve is u[1], which is also in the first family.
    second = {{v[0], false}, {u[1], false}, {v[2], false}};
    const int32_t depth = UndoDepth(), count = Entities();
    EXPECT_EQ(SurfCmd_MakeNet(first, second), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(1510));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1511));
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Entities(), count);
    // One surface edge picked in both families is one curve too; its edge curves go.
    ASurfClass* sheet = RuledSheet(Pt3D(0, 5, 0), Pt3D(1, 5, 0), Pt3D(0, 5, 1), Pt3D(1, 5, 1));
    const int32_t sheetChildren = Children(sheet);
    first.clear();
    second.clear();
    // Each round collects the same edge again and makes a curve for it, marked madeHere. The
    // refusal therefore has to recognise the shared surface edge behind the two inputs.
    for (SurfInputs* family : {&first, &second}) {
        gSelect->DeselectAll(0);
        SelectEdge(sheet, EdgeIdOf(sheet, 0));
        *family = SurfCmd_CollectInputs();
        ASSERT_EQ(family->size(), 1u);
        EXPECT_TRUE(family->front().madeHere);
    }
    first.push_back({u[0], false});
    second.push_back({v[0], false});
    MSGBOX_Reset();
    EXPECT_EQ(SurfCmd_MakeNet(first, second), nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(1510));
    // Back at the count from before the picks, so the curves made for both families are gone.
    EXPECT_EQ(Children(sheet), sheetChildren);
    // The lists still name edge curves that the refusal removed, so they must be emptied before
    // they are filled again.
    first.clear();
    second.clear();
    for (int i = 0; i < 3; ++i) {
        first.push_back({u[i], false});
        second.push_back({v[i], false});
    }
    ASurfClass* s = SurfCmd_MakeNet(first, second);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->IsSubType(255), kSurfKindNet);
    // The surface stores the size of each family, three curves in the first and three in the
    // second.
    EXPECT_EQ(s->OptionValue[0], 3);
    EXPECT_EQ(s->OptionValue[1], 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(s->Dimension[i], 0.0) << i;
    // The parents are one flat list, first family and then second; the two stored sizes tell where
    // one ends and the other begins.
    std::vector<EntData*> order = u;
    order.insert(order.end(), v.begin(), v.end());
    EXPECT_EQ(Parents(s, LINK_SURFACE_NET), order);
    EXPECT_EQ(UndoName(), Text(1441));
}

}  // namespace
}  // namespace zdtest
