// Project, Surf/Surf Intersect and Curve/Surf Intersect: curves projected onto a block under
// their hidden nodes, the imprint that hides its target, the Control hook, the section curves of
// two blocks and the crossing points of curves through blocks, each in one undo step or none.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/point_class.h"
#include "curves/tool_opts.h"
#include "platform/w32/user.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "surfcmds/surf_cmd_intersect.h"
#include "surfcmds/surfcmds_bodies.h"
#include "surfcmds/surfcmds_fixture.h"

namespace zdtest {
namespace {

// Fixture for the projection, imprint and intersection tests. Most results hang under a hidden
// node surface whose parents are the inputs and whose children are the curves or points made, so
// the helpers search by kind and follow links.
class SurfIntersectCmdTest : public SurfCmdTest {
protected:
    // The imprint flag and the last press seen are kept between calls, so they are reset before
    // the base class tears down.
    void TearDown() override {
        SurfCmdIntersect_Reset();
        SurfCmdTest::TearDown();
    }
    // Counts links from 1 and stops at the first missing child, keeping the link order.
    static std::vector<EntData*> ChildrenBy(EntData* e, uint8_t link) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(e->Links, link, n, &child) && child; ++n)
            out.push_back(child);
        return out;
    }
    // The cast yields null for an element that holds no solid, so such elements are skipped before
    // the deletion and kind checks.
    static std::vector<SolidClass*> Solids(int kind) {
        std::vector<SolidClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (auto* e = dynamic_cast<SolidClass*>(n->GetEnt());
                e && !e->IsDeleted(255) && e->GetKind() == kind)
                out.push_back(e);
        return out;
    }
    // The tests that call the projecting, imprinting and crossing functions directly bracket them
    // with Open and Close. Closing a list in which nothing was recorded adds no undo step.
    static void Open(uint32_t text) { DocUndo()->InitList(Text(text).c_str(), 1); }
    static void Close() { DocUndo()->CloseList(); }
};

TEST_F(SurfIntersectCmdTest, ACircleAboveABlockProjectsOntoItsTopUnderAHiddenNode) {
    SolidClass* block = AddBlock(Pt3D(-2, -2, 0), Pt3D(2, 2, 1));
    // The circle's radius of 1 lies well inside the block's half width of 2, so the whole
    // projection falls on the top face and none of it runs over an edge.
    CircleClass* circle = Circle(Pt3D(0, 0, 5), 1.0);
    qenList curves;
    curves.Append(circle);
    const int32_t depth = UndoDepth();
    Open(1449);
    // The count is left open, because one circle may arrive as more than one curve.
    EXPECT_GE(SurfCmd_ProjectCurves(block, 2, &curves, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0)), 1);
    Close();
    EXPECT_EQ(UndoDepth(), depth + 1);
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindProjection);
    ASSERT_EQ(nodes.size(), 1u);
    ASurfClass* node = nodes[0];
    EXPECT_EQ(node->Header.consumed, 1);
    // The projected curve is the first parent and the target the second. An imprint links them the
    // other way round.
    EXPECT_EQ(Parents(node, LINK_ISECT_CRVSURFPROJ), (std::vector<EntData*>{circle, block}));
    EXPECT_EQ(node->FaceId, 0) << "a whole-entity pick";
    EXPECT_EQ(node->Dimension[0], 2.0) << "the method";
    ASSERT_EQ(node->GetNumPts(), 2);
    const std::vector<EntData*> made = ChildrenBy(node, LINK_ISECT_CRVSURFPROJ);
    ASSERT_GE(made.size(), 1u);
    for (EntData* c : made) {
        EXPECT_NE(DocEntities()->Find(c), nullptr);
        // The top lies at z = 1 and the bottom at z = 0, so this also rules out a projection onto
        // the far side.
        for (int32_t i = 0; i < c->GetNumPts(); ++i)
            EXPECT_NEAR(c->RefPts(i).z, 1.0, 1e-6) << "on the top face";
    }
    Undo_DoUndo(0);
    EXPECT_TRUE(Surfaces(kSurfKindProjection).empty());
    // Undo may mark a curve deleted or take it out of the document list; either counts as gone.
    for (EntData* c : made)
        EXPECT_TRUE(c->IsDeleted(255) || DocEntities()->Find(c) == nullptr);
}

TEST_F(SurfIntersectCmdTest, ALineOverASlottedBlockProjectsInTwoPiecesUnderOneNode) {
    // A block cut through by a slot across y: two tops, one on each side of the slot.
    BodyData* body = nullptr;
    BodyData* slot = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -2, 0), Pt3D(2, 2, 1), &body).ok());
    // The slot body reaches past the block in y and z, so the subtraction cuts clean through and
    // no faces of the two bodies coincide there.
    ASSERT_TRUE(KernelMakeBlock(Pt3D(-0.5, -3, -1), Pt3D(0.5, 3, 2), &slot).ok());
    ASSERT_TRUE(KernelSubtractAll(body, {slot}).ok());
    // The slot body still exists after the subtraction and is released here, while the block's
    // body is handed to the solid below.
    GEI_DeleteAcisEntity(slot);
    auto* block = new SolidClass();
    block->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(block);
    GEI_SetEntity(block, body, 1);
    // The body was attached from outside, so the solid's face lists are brought in line with it
    // before the projection uses the block.
    block->SyncFaceLists(false);
    LineClass* line = Line(Pt3D(-1.5, 0, 4), Pt3D(1.5, 0, 4));
    qenList curves;
    curves.Append(line);
    Open(1449);
    // The line runs from x = -1.5 to 1.5 and the slot from -0.5 to 0.5, which leaves pieces from
    // -1.5 to -0.5 and from 0.5 to 1.5. The result counts curves made, not curves picked.
    EXPECT_EQ(SurfCmd_ProjectCurves(block, 1, &curves, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0)), 2);
    Close();
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindProjection);
    ASSERT_EQ(nodes.size(), 1u);
    const std::vector<EntData*> pieces = ChildrenBy(nodes[0], LINK_ISECT_CRVSURFPROJ);
    ASSERT_EQ(pieces.size(), 2u);
    double sides = 0;
    for (EntData* piece : pieces) {
        Pt3D a, b;
        piece->GetPts(&a, 0);
        piece->GetPts(&b, piece->GetNumPts() - 1);
        EXPECT_NEAR(a.z, 1.0, 1e-6);
        EXPECT_NEAR(b.y, 0.0, 1e-6);
        EXPECT_NEAR(std::fabs(b.x - a.x), 1.0, 1e-6) << "from 0.5 to 1.5 on one side";
        // The left piece adds -1.5 - 0.5 = -2 and the right one 0.5 + 1.5 = 2. Two pieces on the
        // same side would give 4 or -4 instead of 0.
        sides += a.x + b.x;
    }
    EXPECT_NEAR(sides, 0.0, 1e-6) << "one piece on each side of the slot";
}

TEST_F(SurfIntersectCmdTest, AnEntityThatIsNoCurveGetsItsNodeAndNoProjection) {
    SolidClass* block = AddBlock(Pt3D(-2, -2, 0), Pt3D(2, 2, 1));
    const Pt3D at(0, 0, 3);
    PointClass* point = Add(PointClass::PointClassAt(&at));
    qenList list;
    list.Append(point);
    Open(1449);
    // A point entity cannot be projected as a curve, so the count is 0, but its node is still
    // made. The face id 7 is stored on the node just as it was passed.
    EXPECT_EQ(SurfCmd_ProjectCurves(block, 3, &list, 7, Pt3D(0, 0, 1), Pt3D(0, 0, 0)), 0);
    Close();
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindProjection);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->FaceId, 7);
    EXPECT_TRUE(ChildrenBy(nodes[0], LINK_ISECT_CRVSURFPROJ).empty());
}

TEST_F(SurfIntersectCmdTest, ImprintMakesAFeatureSolidAndHidesTheTargetOrNothingForACurve) {
    SolidClass* block = AddBlock(Pt3D(-2, -2, 0), Pt3D(2, 2, 1));
    CircleClass* circle = Circle(Pt3D(0, 0, 5), 1.0);
    qenList curves;
    curves.Append(circle);
    // A line as the target has no body to imprint on, so the call returns null and makes nothing.
    LineClass* line = Line(Pt3D(5, 5, 0), Pt3D(6, 5, 0));
    int32_t depth = UndoDepth();
    Open(1449);
    EXPECT_EQ(SurfCmd_ImprintCurves(line, 1, &curves, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0)), nullptr);
    Close();
    EXPECT_EQ(UndoDepth(), depth) << "the empty group is dropped";

    // Counted before the imprint, because the proof that the circle cut the body is that the
    // result has more faces than the block.
    int32_t faces = 0;
    ASSERT_TRUE(GEI_CountFaces(block, &faces));
    Open(1449);
    EntData* made = SurfCmd_ImprintCurves(block, 1, &curves, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    Close();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(UndoDepth(), depth + 1);
    ASSERT_TRUE(made->IsType(QEN_SOLID));
    // Kind 46 is the imprint feature, the same kind the Control test searches for with Solids(46).
    EXPECT_EQ(static_cast<SolidClass*>(made)->GetKind(), 46);
    // The target comes first and the curves after it.
    EXPECT_EQ(Parents(made, LINK_BODY_IMPRINT), (std::vector<EntData*>{block, circle}));
    int32_t after = 0;
    ASSERT_TRUE(GEI_CountFaces(made, &after));
    EXPECT_GT(after, faces) << "the circle splits the top face";
    EXPECT_FALSE(block->IsDisplayable()) << "the target is hidden";
    Undo_DoUndo(0);
    // The hiding belongs to the same undo step as the new solid, so one undo brings the target
    // back and removes the feature.
    EXPECT_TRUE(block->IsDisplayable());
    EXPECT_TRUE(made->IsDeleted(255) || DocEntities()->Find(made) == nullptr);
}

TEST_F(SurfIntersectCmdTest, ImprintOnASurfaceMakesAnImprintedSurfaceWithTheTargetsLooks) {
    ASurfClass* sheet = RuledSheet(Pt3D(-2, -2, 0), Pt3D(2, -2, 0), Pt3D(-2, 2, 0), Pt3D(2, 2, 0));
    // A distinct colour is set before the imprint, so the result can have it only by taking the
    // target's pen.
    sheet->Header.lineStyle.SetColor(RGB8{10, 120, 200});
    CircleClass* circle = Circle(Pt3D(0, 0, 2), 1.0);
    qenList curves;
    curves.Append(circle);
    Open(1449);
    EntData* made = SurfCmd_ImprintCurves(sheet, 2, &curves, 0, Pt3D(0, 0, 1), Pt3D(0, 0, 0));
    Close();
    ASSERT_NE(made, nullptr);
    // The type of the result follows the target: a solid gives a feature solid, a surface gives
    // another surface of the imprint kind, with the method stored in Dimension[0].
    ASSERT_TRUE(made->IsType(QEN_ASURFACE));
    EXPECT_EQ(made->IsSubType(255), kSurfKindImprint);
    EXPECT_EQ(static_cast<ASurfClass*>(made)->Dimension[0], 2.0);
    EXPECT_EQ(Parents(made, LINK_BODY_IMPRINT), (std::vector<EntData*>{sheet, circle}));
    EXPECT_EQ(made->Header.lineStyle.color.blue, 200) << "the target's pen";
    int32_t faces = 0;
    ASSERT_TRUE(GEI_CountFaces(made, &faces));
    // A sheet of one face becomes at least two, the part inside the circle and the part around it.
    EXPECT_GE(faces, 2) << "the circle cuts the sheet";
    EXPECT_FALSE(sheet->IsDisplayable());
}

TEST_F(SurfIntersectCmdTest, ProjectWithControlHeldDuringTheCurvePickImprintsTheBlock) {
    // Seen along x: y runs across the screen and z up it.
    gCurrentView->SetStandardOrientation(1, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    PumpAllPending();
    SolidClass* block = AddBlock(Pt3D(-2, -2, 0), Pt3D(2, 2, 1));
    CircleClass* circle = Circle(Pt3D(0, 0, 3), 1.0);
    // The pointer first moves to a spot three pixels off and then onto the point, so a real move
    // to the target comes before the click.
    auto click = [&](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        driver().Move(window_, x - 3, y - 3).Move(window_, x, y).Click(window_, x, y);
    };
    // Control is down for the curve pick alone and is released before the block is clicked. The
    // imprint choice must therefore be remembered beyond the release.
    driver().KeyDown(w32::VK_CONTROL);
    click(Pt3D(0, 0.5, 3));
    driver().KeyUp(w32::VK_CONTROL);
    // This spot is on the block's side as seen along x, below the circle and clear of it.
    click(Pt3D(0, -1.5, 0.5));
    // The last two clicks are free points in empty space beside the block. They differ only in z,
    // 5 and then 2, so they line up with the way from the circle down to the block.
    click(Pt3D(0, -4.5, 5));
    click(Pt3D(0, -4.5, 2));
    // The check runs while the command is still active, before the Escape, so it shows that the
    // imprint is made by the picks and not by ending the command.
    driver().OnIdle([&] {
        EXPECT_EQ(Solids(46).size(), 1u);
        EXPECT_TRUE(Surfaces(kSurfKindProjection).empty()) << "no projection with Control";
    });
    driver().Key(w32::VK_ESCAPE);
    // Queued input has no effect until the session runs, so the depth read here is still the one
    // before the command.
    const int32_t depth = UndoDepth();
    ASSERT_TRUE(session.Run([] { SurfCmd_Project(); }));
    gBreakFlag = 0;
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1449));
    ASSERT_EQ(Solids(46).size(), 1u);
    EXPECT_EQ(Parents(Solids(46)[0], LINK_BODY_IMPRINT), (std::vector<EntData*>{block, circle}));
    // The choice is also kept after the command has ended.
    EXPECT_EQ(gLastProjectImprintSelect, 1);
}

TEST_F(SurfIntersectCmdTest, ControlDuringTheCurvePickSetsTheImprintFlagOncePerPress) {
    struct Step {
        int16_t code;
        int32_t stamp;
        int16_t flag;
    };
    // In order: no press, a new press sets the flag, a call with a nonzero code leaves it, release
    // clears it, the old stamp 500 is not taken again, and the new stamp 777 sets it once more.
    const Step steps[] = {{0, 0, 0}, {0, 500, 1}, {1, 500, 1}, {0, -1, 0}, {0, 500, 0}, {0, 777, 1}};
    for (const Step& s : steps) {
        gAppContext->inputCells[kCellCtrl] = s.stamp;
        EXPECT_EQ(ProjectCmd_CtrlHook(s.code), 0);
        EXPECT_EQ(SurfCmd_ProjectImprintFlag(), s.flag) << s.stamp;
    }
    gAppContext->inputCells[kCellCtrl] = 0;
    struct Stored {
        int32_t stored;
        int16_t method;
    };
    // Stored values 1 and 3 come back unchanged, while 0, 4 and 200 are out of range and fall back
    // to method 1.
    for (const Stored& k : {Stored{1, 1}, Stored{3, 3}, Stored{0, 1}, Stored{4, 1}, Stored{200, 1}})
        EXPECT_EQ(SurfCmd_ProjectMethod(k.stored), k.method) << k.stored;
}

TEST_F(SurfIntersectCmdTest, TwoCrossingBlocksGiveSectionCurvesAndDisjointOnesNothing) {
    SolidClass* a = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = AddBlock(Pt3D(1, 1, 1), Pt3D(3, 3, 3));
    SolidClass* far = AddBlock(Pt3D(10, 10, 10), Pt3D(11, 11, 11));
    int32_t depth = UndoDepth();
    // The disjoint pair goes first, while the document holds no node yet, so the empty search
    // proves that a miss leaves neither a node nor an undo step.
    EXPECT_EQ(SurfCmd_IntersectPair(a, far), 0);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_TRUE(Surfaces(kSurfKindSurfSurf).empty());
    // The blocks overlap in the cube from 1 to 2 on all axes. The call records its own undo step,
    // so no list is opened here.
    const int32_t made = SurfCmd_IntersectPair(a, b);
    EXPECT_GE(made, 1);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1450));
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindSurfSurf);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->OptionValue[0], 2);
    EXPECT_EQ(nodes[0]->Header.consumed, 1);
    EXPECT_EQ(Parents(nodes[0], LINK_ISECT_SURFSURF), (std::vector<EntData*>{a, b}));
    const std::vector<EntData*> curves = ChildrenBy(nodes[0], LINK_ISECT_SURFSURF);
    // The returned number must match the children of the node, so no section curve is left
    // unlinked.
    EXPECT_EQ(static_cast<int32_t>(curves.size()), made);
    for (EntData* c : curves)
        EXPECT_EQ(c->GetCategory(), ENT_CATEGORY_CURVE);
}

TEST_F(SurfIntersectCmdTest, SurfSurfIntersectPicksTwoBodiesAndCurveSurfACurveThenABody) {
    gCurrentView->SetStandardOrientation(3, 0);
    gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
    PumpAllPending();
    SolidClass* a = AddBlock(Pt3D(-3, -1, 0), Pt3D(1, 1, 2));
    SolidClass* b = AddBlock(Pt3D(0, -1, 1), Pt3D(4, 1, 3));
    LineClass* line = Line(Pt3D(-5, 0, 1.5), Pt3D(5, 0, 1.5));
    auto click = [&](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        driver().Move(window_, x - 3, y - 3).Move(window_, x, y).Click(window_, x, y);
    };
    // The blocks overlap from x = 0 to 1. The picks at x = -2 and x = 3 fall where one block alone
    // is seen, and at y = 0.5 they stay clear of the line.
    click(Pt3D(-2, 0.5, 2));
    click(Pt3D(3, 0.5, 3));
    driver().Key(w32::VK_ESCAPE);
    int32_t depth = UndoDepth();
    ASSERT_TRUE(session.Run([] { SurfCmd_SurfSurfIntersect(); }));
    gBreakFlag = 0;
    EXPECT_EQ(UndoDepth(), depth + 1);
    ASSERT_EQ(Surfaces(kSurfKindSurfSurf).size(), 1u);
    EXPECT_EQ(Parents(Surfaces(kSurfKindSurfSurf)[0], LINK_ISECT_SURFSURF),
              (std::vector<EntData*>{a, b}));
    // The command must clear its picks, or they would count as input for the command run next.
    EXPECT_EQ(gSelect->GetCount(), 0);

    // The line, then a block: one node with the two points where the line enters and leaves.
    click(Pt3D(-4.5, 0, 1.5));
    click(Pt3D(-2, 0.5, 2));
    driver().Key(w32::VK_ESCAPE);
    depth = UndoDepth();
    ASSERT_TRUE(session.Run([] { SurfCmd_CurveSurfIntersect(); }));
    gBreakFlag = 0;
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1453));
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindCurveSurf);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(Parents(nodes[0], LINK_ISECT_CRVSURF), (std::vector<EntData*>{line, a}));
    // The line enters the picked block at x = -3 and leaves it at x = 1. It runs through the
    // second block too, but that one was not picked and adds no points.
    EXPECT_EQ(ChildrenBy(nodes[0], LINK_ISECT_CRVSURF).size(), 2u);
}

TEST_F(SurfIntersectCmdTest, ThreeCurvesThroughTwoBlocksGiveAtMostSixNodesOfPoints) {
    SolidClass* a = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* b = AddBlock(Pt3D(4, 0, 0), Pt3D(6, 2, 2));
    // Two lines through both blocks, one through neither.
    LineClass* through1 = Line(Pt3D(-1, 1, 1), Pt3D(7, 1, 1));
    LineClass* through2 = Line(Pt3D(-1, 0.5, 0.5), Pt3D(7, 0.5, 0.5));
    LineClass* miss = Line(Pt3D(-1, 9, 1), Pt3D(7, 9, 1));
    // The curves are selected with highlight 1 and the blocks with 2. SurfCmd_CurveHits is given
    // the curve alone, so the blocks reach it through their highlight.
    for (EntData* c : {static_cast<EntData*>(through1), static_cast<EntData*>(through2),
                       static_cast<EntData*>(miss)})
        gSelect->SelectEntity(c, 0, 1, 0);
    gSelect->SelectEntity(a, 0, 2, 0);
    gSelect->SelectEntity(b, 0, 2, 0);
    // Checked at once, because without this mark the calls below would have no bodies to cross.
    ASSERT_EQ(a->Header.highlight, 2);
    const int32_t depth = UndoDepth();
    // One list spans all three calls, so their nodes and points form a single undo step.
    Open(1453);
    int32_t points = 0;
    for (EntData* c : {static_cast<EntData*>(through1), static_cast<EntData*>(through2),
                       static_cast<EntData*>(miss)})
        points += SurfCmd_CurveHits(c);
    Close();
    // Two lines times two blocks times two points gives 8; the third line passes at y = 9 and adds
    // none.
    EXPECT_EQ(points, 8) << "each line enters and leaves each block";
    EXPECT_EQ(UndoDepth(), depth + 1);
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindCurveSurf);
    // Three curves and two blocks allow six pairs, but a node is made only for a pair that meets.
    // This differs from projection, where a curve without a result still gets its node.
    EXPECT_EQ(nodes.size(), 4u);
    for (ASurfClass* n : nodes) {
        EXPECT_EQ(n->Header.consumed, 1);
        const std::vector<EntData*> parents = Parents(n, LINK_ISECT_CRVSURF);
        ASSERT_EQ(parents.size(), 2u);
        EXPECT_NE(parents[0], miss);
        const std::vector<EntData*> hits = ChildrenBy(n, LINK_ISECT_CRVSURF);
        EXPECT_EQ(hits.size(), 2u);
        // The second parent is the body of the pair, so the distance is measured to the block that
        // this node belongs to and not to the other one.
        for (EntData* p : hits)
            EXPECT_NEAR(DistanceToBody(parents[1], p->RefPts(0)), 0.0, 1e-6);
    }
    Undo_DoUndo(0);
    EXPECT_TRUE(Surfaces(kSurfKindCurveSurf).empty());
}

}  // namespace
}  // namespace zdtest
