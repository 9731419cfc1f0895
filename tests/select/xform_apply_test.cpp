// The transform application of the XForm commands on a document: what moves in place and what a
// transformed copy replaces, copy mode, a feature moved with its selected parent, the long-move
// question, the roll-back of a failed regeneration, the link hand-over, undo of it all, and the
// display circles of solids moved in place.
#include "select/xform_fixture.h"

#include <cmath>
#include <vector>

#include "curves/curve_class.h"
#include "kernel/curves/kernel_wires.h"
#include "model/entity_wires.h"

namespace zdtest {
namespace {

using namespace xformtest;
using XformApplyTest = XformTest;

}  // namespace

// The tests fill the document with curves, solids and surfaces, select some, apply a matrix and
// read back points, boxes, links and the undo list. In the Apply helper, 0 moves the selection and
// 1 copies it. What can be moved in place keeps its object; otherwise a new entity takes over, and
// its source is either marked consumed or deleted. This first test mixes these outcomes in one
// command, so that a single undo and a single redo have to cover them together. Preferences,
// handlers and input cells are shared between tests, so a test that changes one has to mind the
// next.
TEST_F(XformApplyTest, AMoveOfEveryKindAndItsUndoAndRedo) {
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(0, 1, 0), Pt3D(1, 2, 0)));
    auto* block = Add(new BlockClass(Pt3D(3, 0, 0), 1.0, 1.0, 1.0));
    // Facets are built before the move, so there is a list whose pointer can be compared
    // afterwards.
    block->Facet();
    const FaceListClass* blockFaces = block->FaceList;
    const uint8_t blockKind = block->GetKind();
    // The in-place case below depends on the block being of a primitive kind, so that is made sure
    // of first.
    ASSERT_TRUE(SolidClass::IsPrimitiveKind(blockKind));
    SolidClass* feature = Union(Pt3D(6, 0, 0));
    ASurfClass* surface = CircleSurface(Pt3D(0, 5, 0));
    const Pt3D control[4] = {Pt3D(0, 8, 0), Pt3D(1, 9, 0), Pt3D(2, 9, 0), Pt3D(3, 8, 0)};
    BSplClass* spline = BSplClass::BSplClassFromPoints(control, 4, 3);
    Add(spline);
    Pt3D unionLo, unionHi, surfLo, surfHi, blockLo, blockHi;
    BodyBox(feature, &unionLo, &unionHi);
    BodyBox(surface, &surfLo, &surfHi);
    BodyBox(block, &blockLo, &blockHi);
    Select({a, b, block, feature, surface});
    // The spline is not selected as a whole. Only its points 1 and 2 are marked, and this has to
    // happen before the list is collected.
    spline->AddRef(1, 1);
    spline->AddRef(2, 1);
    Xform_CollectTransformList();
    // Five selected entities and the spline with its marked points.
    ASSERT_EQ(List().GetCount(), 6);
    const int32_t unionParents = LinkMgr::CountLinked(feature, LINK_DIR_TO_PARENT, LINK_ALL);

    ASSERT_EQ(Apply(Translation(2, 0, 0), 0), 1);
    // Curves: their points moved.
    EXPECT_NEAR(a->Pts[0].x, 2, 1e-12);
    EXPECT_NEAR(b->Pts[1].x, 3, 1e-12);
    // The block in place: kind kept, body and facets moved, not rebuilt.
    EXPECT_EQ(block->GetKind(), blockKind);
    EXPECT_FALSE(block->IsDeleted(255));
    // The same list that is not stale either means that the existing facets were moved along with
    // the body.
    EXPECT_EQ(block->FaceList, blockFaces);
    EXPECT_EQ(block->FacetsStale, 0);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x + 2, 1e-6);
    // The union: replaced by a transformed copy; the source hidden.
    std::vector<EntData*> solidCopies = LiveOfKind(QEN_SOLID, 220);
    // Exactly one copy, the union's. A second one would mean that the block was replaced instead
    // of moved.
    ASSERT_EQ(solidCopies.size(), 1u);
    EntData* unionCopy = solidCopies[0];
    EXPECT_EQ(CopySource(unionCopy), feature);
    EXPECT_EQ(XformCopy_FindRecord(unionCopy, nullptr)->flag, 4);
    // The source is marked consumed, not deleted, because the copy still refers to it through its
    // link.
    EXPECT_EQ(feature->Header.consumed, 1);
    EXPECT_EQ(unionCopy->Header.highlight, 1);
    BodyBox(unionCopy, &lo, &hi);
    EXPECT_NEAR(lo.x, unionLo.x + 2, 1e-6);
    EXPECT_NEAR(hi.x, unionHi.x + 2, 1e-6);
    // The surface: a kind-22 copy linked with role 1.
    std::vector<EntData*> surfaceCopies = LiveOfKind(QEN_ASURFACE, 22);
    ASSERT_EQ(surfaceCopies.size(), 1u);
    EXPECT_EQ(CopySource(surfaceCopies[0]), surface);
    EXPECT_EQ(XformCopy_FindRecord(surfaceCopies[0], nullptr)->flag, 1);
    EXPECT_EQ(surface->Header.consumed, 1);
    BodyBox(surfaceCopies[0], &lo, &hi);
    EXPECT_NEAR(lo.x, surfLo.x + 2, 1e-6);
    // Only the picked points of the spline.
    EXPECT_NEAR(spline->Pts[0].x, 0, 1e-12);
    // Points 1 and 2 go from x 1 and 2 to 3 and 4, while points 0 and 3 stay at 0 and 3.
    EXPECT_NEAR(spline->Pts[1].x, 3, 1e-12);
    EXPECT_NEAR(spline->Pts[2].x, 4, 1e-12);
    EXPECT_NEAR(spline->Pts[3].x, 3, 1e-12);

    // One undo gives everything back as it was.
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_NEAR(a->Pts[0].x, 0, 1e-12);
    EXPECT_NEAR(b->Pts[1].x, 1, 1e-12);
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x, 1e-6);
    EXPECT_EQ(feature->Header.consumed, 0);
    EXPECT_EQ(surface->Header.consumed, 0);
    // Undo marks the copies as deleted but keeps the objects, so these pointers can still be read
    // here and redo can bring the same ones back.
    EXPECT_TRUE(unionCopy->IsDeleted(255));
    EXPECT_TRUE(surfaceCopies[0]->IsDeleted(255));
    EXPECT_EQ(LinkMgr::CountLinked(feature, LINK_DIR_TO_CHILD, LINK_COPY), 0);
    EXPECT_EQ(LinkMgr::CountLinked(surface, LINK_DIR_TO_CHILD, LINK_COPY), 0);
    // The links to the union's own parents must come through the move and its undo without loss or
    // doubling.
    EXPECT_EQ(LinkMgr::CountLinked(feature, LINK_DIR_TO_PARENT, LINK_ALL), unionParents);
    BodyBox(feature, &lo, &hi);
    EXPECT_NEAR(lo.x, unionLo.x, 1e-6);
    EXPECT_NEAR(spline->Pts[1].x, 1, 1e-12);
    EXPECT_NEAR(spline->Pts[2].x, 2, 1e-12);
    EXPECT_EQ(feature->Header.highlight, 1);

    // Redo repeats it.
    Undo_DoRedo(0);
    EXPECT_NEAR(a->Pts[0].x, 2, 1e-12);
    EXPECT_EQ(feature->Header.consumed, 1);
    // Redo revives the same copy object instead of making another one.
    EXPECT_FALSE(unionCopy->IsDeleted(255));
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, blockLo.x + 2, 1e-6);
    EXPECT_NEAR(spline->Pts[1].x, 3, 1e-12);
}

// Moved in place, solids' display circles hold what those of a solid made there hold: their
// display points and definition, moved, and no kernel wire; the edge is built again where the
// circle now is when something reads it.
TEST_F(XformApplyTest, MovedSolidsDisplayCirclesKeepNoWire) {
    // The points are stored by value, since the move changes the circle's own array and a pointer
    // would show only the new places.
    struct Seen {
        CurveClass* circle;
        std::vector<DPt3D> points;
    };
    std::vector<SolidClass*> solids;
    // Three cylinders of radius 2 and height 3 with their axes at x 0, 10 and 20, far enough apart
    // that none touches another.
    for (int i = 0; i < 3; ++i) {
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(10.0 * i, 0, 0), Pt3D(10.0 * i, 0, 3), 2.0, 2.0,
                                           &body)
                        .ok());
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(solid);
        GEI_SetEntity(solid, body, 1);
        // The faces are synchronised and tessellated before the move, so that each solid has
        // display circles to be moved.
        solid->SyncFaceLists(false);
        solid->Tessellate(1, 0, 0);
        solids.push_back(solid);
    }
    const auto circlesOf = [](SolidClass* solid) {
        std::vector<Seen> seen;
        for (int32_t i = 0; i < solid->EdgeCurves.GetCount(); ++i) {
            auto* curve = static_cast<CurveClass*>(solid->EdgeCurves.GetItem(i));
            // Edges of other types are passed over, which leaves the two rims of each cylinder.
            if (curve->IsType(QEN_CIRCLE))
                seen.push_back({curve, std::vector<DPt3D>(curve->DPts, curve->DPts + curve->NumDPts)});
        }
        return seen;
    };
    std::vector<std::vector<Seen>> before;
    for (SolidClass* solid : solids) {
        before.push_back(circlesOf(solid));
        ASSERT_EQ(before.back().size(), 2u);
        // The circles must have no kernel wire before the move either, or finding none afterwards
        // would say little about the move.
        for (const Seen& s : before.back())
            ASSERT_EQ(GEI_GetEntity(s.circle), nullptr);
    }

    Select({solids[0], solids[1], solids[2]});
    ASSERT_EQ(Apply(Translation(0, 5, 0), 0), 1);
    for (size_t k = 0; k < solids.size(); ++k) {
        ASSERT_FALSE(solids[k]->IsDeleted(255)) << "moved in place";
        const std::vector<Seen> after = circlesOf(solids[k]);
        ASSERT_EQ(after.size(), before[k].size());
        // Circles are paired by their index, so this also requires the edge list to keep its
        // order; swapped rims would differ by 3 in z.
        for (size_t c = 0; c < after.size(); ++c) {
            CurveClass* circle = after[c].circle;
            EXPECT_EQ(GEI_GetEntity(circle), nullptr) << "solid " << k << " circle " << c;
            ASSERT_EQ(after[c].points.size(), before[k][c].points.size());
            for (size_t p = 0; p < after[c].points.size(); ++p) {
                EXPECT_NEAR(after[c].points[p].x, before[k][c].points[p].x, 1e-5);
                EXPECT_NEAR(after[c].points[p].y, before[k][c].points[p].y + 5.0, 1e-5);
                EXPECT_NEAR(after[c].points[p].z, before[k][c].points[p].z, 1e-5);
            }
            // Picked where it is drawn, and its edge made there.
            Pt3D nearest;
            // The probe lies 5 to the right of the moved centre at (10k, 5), so the nearest point
            // of the circle is 2 to the right of it. For k = 1 that is (12, 5) from a probe at
            // (15, 5).
            ASSERT_EQ(circle->ClosestPoint(0, Pt3D(10.0 * k + 5.0, 5.0, after[c].points[0].z),
                                           &nearest, nullptr, nullptr),
                      1);
            EXPECT_NEAR(nearest.x, 10.0 * k + 2.0, 1e-6);
            EXPECT_NEAR(nearest.y, 5.0, 1e-6);
            // This builds the edge on demand, so it has to come after the check that the circle
            // has none.
            ASSERT_NE(GEI_EnsureEntity(circle), nullptr);
            Pt3D start, end;
            ASSERT_TRUE(KernelEdgeCurveEnds(GEI_GetEdge(circle), &start, &end));
            // The edge must start at distance 2 from the moved axis; an edge built at the old
            // place would be around y 0.
            EXPECT_NEAR(std::hypot(start.x - 10.0 * k, start.y - 5.0), 2.0, 1e-6);
            EXPECT_NEAR(start.z, after[c].points[0].z, 1e-5);
        }
    }

    // Their moved copies' display circles hold none either.
    Select({solids[0], solids[1], solids[2]});
    qenList copies;
    // The solids already stand at y 5, so copies moved by another 5 are centred on y 10 and, with
    // radius 2, reach from y 8 to 12.
    ASSERT_EQ(Apply(Translation(0, 5, 0), 1, &copies), 1);
    int32_t copiedCircles = 0;
    for (int32_t i = 0; i < copies.GetCount(); ++i) {
        auto* copy = static_cast<EntData*>(copies.GetItem(i));
        ASSERT_TRUE(copy->IsType(QEN_SOLID));
        for (const Seen& s : circlesOf(static_cast<SolidClass*>(copy))) {
            ++copiedCircles;
            EXPECT_EQ(GEI_GetEntity(s.circle), nullptr);
            for (const DPt3D& p : s.points) {
                EXPECT_GT(p.y, 8.0 - 1e-4);
                EXPECT_LT(p.y, 12.0 + 1e-4);
            }
        }
    }
    // Three copies with two rims each. The count also guards against the loops above passing
    // because they found no circle.
    EXPECT_EQ(copiedCircles, 6);
}

TEST_F(XformApplyTest, CopyModeLeavesTheSourcesAndSelectsTheCopies) {
    const int16_t layer = static_cast<int16_t>(DocLayers()->AddLayer("Copies", 0));
    auto* line = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0)));
    auto* circle = Add(new CircleClass(Pt3D(5, 0, 0), 1.0, Pt3D(0, 0, 1)));
    // The layer becomes current only after the sources were added, so a copy found on it must have
    // taken the current layer and not its source's.
    DocLayers()->SetCurrentLayer(static_cast<uint16_t>(layer));
    Select({line, circle});
    qenList results;
    // A non-uniform scale: only the copy of the circle becomes a spline.
    ASSERT_EQ(Apply(Stretch(2, 1, 1), 1, &results), 1);
    ASSERT_EQ(results.GetCount(), 2);
    EXPECT_TRUE(circle->IsType(QEN_CIRCLE));
    EXPECT_FALSE(circle->IsDeleted(255));
    EXPECT_NEAR(circle->Pts[0].x, 5, 1e-12);
    EXPECT_NEAR(line->Pts[1].x, 1, 1e-12);
    EXPECT_EQ(line->Header.highlight, 0);
    EXPECT_EQ(circle->Header.highlight, 0);
    for (int32_t i = 0; i < results.GetCount(); ++i) {
        auto* copy = static_cast<EntData*>(results.GetItem(i));
        EXPECT_EQ(copy->Header.highlight, 1);
        EXPECT_GE(gSelect->FindItem(copy), 0);
        EXPECT_EQ(copy->Header.layer, layer);
    }
    // The results follow the order of the selection, so item 1 is the circle's copy.
    auto* spline = static_cast<EntData*>(results.GetItem(1));
    EXPECT_TRUE(spline->IsType(QEN_ACURVE));
    // The box starts inside out, so the first extents taken in replace both corners.
    Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
    spline->GetExtents(1, &lo, &hi);
    // A circle of radius 1 stretched by 2 along x is 4 wide and still 2 high.
    EXPECT_NEAR(hi.x - lo.x, 4.0, 1e-2);
    EXPECT_NEAR(hi.y - lo.y, 2.0, 1e-2);
    // Undo takes the copies away.
    Undo_DoUndo(0);
    EXPECT_TRUE(spline->IsDeleted(255));
    EXPECT_EQ(circle->Header.highlight, 1);
}

TEST_F(XformApplyTest, ANonUniformScaleReplacesCirclesAndCopiesBlocks) {
    auto* circle = Add(new CircleClass(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1)));
    auto* block = Add(new BlockClass(Pt3D(3, 0, 0), 1.0, 1.0, 1.0));
    Select({circle, block});
    ASSERT_EQ(Apply(Stretch(2, 1, 1), 0), 1);
    // The circle itself is deleted, as a spline takes its place, while the block below is only
    // marked consumed and stays as the source of its copy.
    EXPECT_TRUE(circle->IsDeleted(255));
    std::vector<EntData*> splines = LiveOfKind(QEN_ACURVE, 20);
    ASSERT_EQ(splines.size(), 1u);
    std::vector<EntData*> copies = LiveOfKind(QEN_SOLID, 220);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(static_cast<SolidClass*>(copies[0])->S1, 1);
    Pt3D lo, hi;
    BodyBox(copies[0], &lo, &hi);
    // The unit block is stretched by the same matrix to 2 by 1.
    EXPECT_NEAR(hi.x - lo.x, 2.0, 1e-6);
    EXPECT_NEAR(hi.y - lo.y, 1.0, 1e-6);
    EXPECT_EQ(block->Header.consumed, 1);
    Undo_DoUndo(0);
    EXPECT_FALSE(circle->IsDeleted(255));
    EXPECT_TRUE(splines[0]->IsDeleted(255));
    EXPECT_EQ(block->Header.consumed, 0);
}

TEST_F(XformApplyTest, AFeatureOfASelectedSolidFollowsItsParent) {
    SolidClass* feature = Union(Pt3D(0, 0, 0), false);
    EntData* blank = nullptr;
    // The blank is the parent that the union was made from. Only it and the feature are selected,
    // not the other body.
    ASSERT_TRUE(LINK_GetPLink(feature->Links, LINK_SOLID_UNION, 1, &blank));
    const double volume = Volume(feature);
    Select({blank, feature});
    ASSERT_EQ(List().GetCount(), 2);
    // Both are in the list, but only the blank may be moved itself; moving the feature too would
    // shift the blank's part twice.
    ASSERT_EQ(Apply(Translation(0, 0, 10), 0), 1);
    // No copy of the feature: it was rebuilt from its moved blank.
    EXPECT_TRUE(LiveOfKind(QEN_SOLID, 220).empty());
    EXPECT_EQ(feature->Header.consumed, 0);
    Pt3D lo, hi;
    BodyBox(feature, &lo, &hi);
    // The top at 12 belongs to the blank moved up by 10. The bottom at 1 belongs to the other
    // body, which stayed where it was.
    EXPECT_NEAR(hi.z, 12, 1e-6);
    EXPECT_NEAR(lo.z, 1, 1e-6);
    EXPECT_NEAR(Volume(feature), 16.0, 1e-6);
    // A union that was merely moved would have kept its volume. The change proves that it was
    // rebuilt with the two bodies further apart.
    EXPECT_NE(Volume(feature), volume);
}

TEST_F(XformApplyTest, ALongMoveIsAskedAbout) {
    qenCopyingPrefsGroup* copying = PREFS_GetCopyingGroup();
    copying->SetConfirmMove(true);
    // With 50 percent of a diagonal of 10 the limit is 5. A move of 6 is past it and a move of
    // exactly 5 is not.
    copying->SetMovePercent(50);
    copying->SetMinLength(0);
    // Two lines whose box has a diagonal of 10.
    auto* a = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(6, 0, 0)));
    auto* b = Add(new LineClass(Pt3D(0, 8, 0), Pt3D(6, 8, 0)));
    Select({a, b});
    // The box runs from (0, 0) to (6, 8), and the root of 36 + 64 is 10.
    ASSERT_NEAR(Xform_ExtentsDiagonal(&List()), 10.0, 1e-9);
    struct Case {
        const char* what;
        int16_t item;
        Matrix3D m;
        bool asked;
    };
    Matrix3D turn;
    const Pt3D origin;
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), 90, &turn);
    // The rotation also shifts by 6, which would be long enough for the question. It is the
    // current item that keeps it from being asked.
    turn.Translate(6, 0, 0);
    const Case cases[] = {
        {"6 asks", kXformTranslate, Translation(6, 0, 0), true},
        {"5 does not", kXformTranslate, Translation(5, 0, 0), false},
        {"a rotation never", kXformRotate, turn, false},
    };
    for (const Case& c : cases) {
        MSGBOX_Reset();
        MSGBOX_ScriptAnswer(0);
        Xform_State().currentItem = c.item;
        const int32_t undo = DocUndo()->CountUndo();
        // A refused move still answers 1, because declining is not a failure.
        ASSERT_EQ(Apply(c.m, 0), 1) << c.what;
        EXPECT_EQ(MessageBox_Count(), c.asked ? 1 : 0) << c.what;
        if (c.asked) {
            EXPECT_EQ(MessageBox_LastText(), IStringRef(5389).Text());
            EXPECT_EQ(MessageBox_LastTitle(), IStringRef(25).Text());
            EXPECT_NEAR(a->Pts[0].x, 0, 1e-12) << "nothing moved";
            EXPECT_EQ(DocUndo()->CountUndo(), undo) << "the empty command is dropped";
        } else {
            EXPECT_EQ(DocUndo()->CountUndo(), undo + 1) << c.what;
            // The move is taken back so that the next case starts from the same lines and the same
            // diagonal.
            Undo_DoUndo(0);
        }
    }
    // An empty list has a diagonal of 0: a move past MinLength is still asked about.
    Xform_State().currentItem = kXformTranslate;
    gSelect->DeselectAll(1);
    Xform_CollectTransformList();
    MSGBOX_Reset();
    MSGBOX_ScriptAnswer(0);
    // Half of a diagonal of 0 is 0, and MinLength is 0 too, so a move of 1 is past both limits.
    ASSERT_EQ(Apply(Translation(1, 0, 0), 0), 1);
    EXPECT_EQ(MessageBox_Count(), 1);
    // The preference outlives this test, and a question left switched on would be asked in later
    // moves.
    copying->SetConfirmMove(false);
}

TEST_F(XformApplyTest, AFailedRegenerationUndoesTheStepAlone) {
    // The command before: a line drawn in its own step.
    DocUndo()->InitList("Draw Line", 1);
    auto* line = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(1, 5, 0)));
    line->UndoAction(UNDO_REMOVE, 0);
    DocUndo()->CloseList();
    // A block with a dependant that cannot be rebuilt.
    constexpr int kStubKind = 199;
    // The kind must have no handler yet, since the test clears the entry at its end and would
    // remove an existing one.
    ASSERT_EQ(SolidRegen_GetHandler(kStubKind), nullptr);
    SolidRegen_RegisterHandler(kStubKind, FailingRebuild);
    SolidClass* block = Box(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto* dependant = new SolidClass();
    dependant->SetKind(kStubKind);
    DocEntities()->Add(dependant);
    LinkMgr::AddLink(block, dependant, LINK_SOLID_SPLIT, 0, 1);
    // Both start without a pending rebuild, so it is the move that sets off the failing one.
    block->SetDirty(0);
    dependant->SetDirty(0);
    // The dependants are rebuilt after a move while "AutoRegen" is on.
    gPrefsStore->GeneralGroup()->SetAutoRegen(1);
    Select({block});
    // The step is opened here and the function called directly, so that the failure meets a
    // command opened by its caller.
    DocUndo()->InitList("Step", 1);
    const Matrix3D m = Translation(2, 0, 0);
    EXPECT_EQ(Xform_ApplyToSelection(&List(), &m, 0, 0, nullptr), 0);
    // The step is gone; the caller's close closes nothing.
    EXPECT_EQ(DocUndo()->CloseList(), 0);
    Pt3D lo, hi;
    BodyBox(block, &lo, &hi);
    EXPECT_NEAR(lo.x, 0, 1e-6);
    // The one command left is "Draw Line". Undoing it deletes the line and empties the list, which
    // shows that the roll-back took the failed step and nothing before it.
    ASSERT_EQ(DocUndo()->CountUndo(), 1);
    Undo_DoUndo(0);
    EXPECT_TRUE(line->IsDeleted(255));
    EXPECT_TRUE(DocUndo()->IsUndoEmpty());
    // The handler table and AutoRegen are shared, so both are reset before other tests rebuild
    // solids.
    SolidRegen_RegisterHandler(kStubKind, nullptr);
    gPrefsStore->GeneralGroup()->SetAutoRegen(0);
}

TEST_F(XformApplyTest, RenderAndLightLinksGoToTheCopy) {
    ASurfClass* surface = CircleSurface(Pt3D(0, 0, 0));
    auto* copy = new ASurfClass();
    DocEntities()->Add(copy);
    struct Child {
        uint8_t kind;
        // The flag that the link record must carry once it belongs to the copy.
        uint8_t role;
        EntData* entity;
    };
    std::vector<Child> children = {{127, 2, nullptr}, {99, 3, nullptr}, {87, 3, nullptr}};
    for (Child& c : children) {
        c.entity = Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
        LinkMgr::AddLink(surface, c.entity, c.kind, 0, 1);
    }
    // The links are handed over inside a command, so that one undo can give them all back to the
    // surface.
    DocUndo()->InitList("Copy", 1);
    Xform_CopyLinks(surface, copy);
    DocUndo()->CloseList();
    for (const Child& c : children) {
        // The link is moved, not doubled: the old record has to be gone before the new one counts.
        EXPECT_EQ(LinkMgr::FindLinkRecord(c.entity, surface, c.kind), nullptr) << int(c.kind);
        LinkRecord* r = LinkMgr::FindLinkRecord(c.entity, copy, c.kind);
        ASSERT_NE(r, nullptr) << int(c.kind);
        EXPECT_EQ(r->flag, c.role) << int(c.kind);
    }
    // Missing or equal entities are refused with the assertions' texts.
    Xform_CopyLinks(surface, surface);
    Xform_CopyLinks(nullptr, copy);
    // The refused calls left no command of their own, so this undo still reaches "Copy".
    Undo_DoUndo(0);
    for (const Child& c : children)
        EXPECT_NE(LinkMgr::FindLinkRecord(c.entity, surface, c.kind), nullptr) << int(c.kind);
}

TEST_F(XformApplyTest, StepsBuiltFromPoints) {
    Matrix3D m;
    // Two equal points give no direction, and the step then goes along x: 5 in x and 0 in y.
    XformTranslateAlongPoints(&m, Pt3D(1, 1, 0), Pt3D(1, 1, 0), 5);
    EXPECT_NEAR(m.m[3][0], 5, 1e-12);
    EXPECT_NEAR(m.m[3][1], 0, 1e-12);
    // Back to the identity, so nothing of the first step can show up in the second result.
    m = Matrix3D();
    // The points give only the direction. They are 2 apart, but the step is the 3 asked for,
    // neither 2 nor 6.
    XformTranslateAlongPoints(&m, Pt3D(0, 0, 0), Pt3D(2, 0, 0), 3);
    EXPECT_NEAR(m.m[3][0], 3, 1e-12);
    Pt3D w;
    // Likewise, a vector of length 4 along y comes back with length 2.
    XformVectorAlongPoints(&w, Pt3D(0, 0, 0), Pt3D(0, 4, 0), 2);
    EXPECT_NEAR(w.y, 2, 1e-12);
    MSGBOX_Reset();
    // Values that no result here would give, so the check below can tell that a failed call leaves
    // the normal alone.
    Pt3D n(7, 7, 7);
    // The three points lie on one line and define no plane, so the call reports an error and
    // returns false.
    EXPECT_FALSE(Xform_PlaneNormal3Pt(Pt3D(0, 0, 0), Pt3D(1, 1, 1), Pt3D(2, 2, 2), &n));
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), IStringRef(5602).Text());
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
    EXPECT_NEAR(n.x, 7, 0);
    // The normal is not brought to unit length: (2, 0, 0) crossed with (0, 3, 0) is (0, 0, 6).
    EXPECT_TRUE(Xform_PlaneNormal3Pt(Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 3, 0), &n));
    EXPECT_NEAR(n.z, 6, 1e-12);
}

// A press of Control switches the pass to copying and the prompt says so; letting go keeps
// it (the click or Enter after copies); a second press switches back; a press that went with
// another key (a chord) is taken back; a new pass moves again.
TEST_F(XformApplyTest, TheCopyStateHookFollowsControlPresses) {
    const std::string plain = "Click the point [press Control to copy].";
    const std::string copying = "Click the point [" + Xform_Text(5794) + "].";
    MsgLine_Show(1, 0, plain.c_str());
    XformShared& s = Xform_State();
    Xform_NewPass();
    // A positive value is a press, and a different value means a different press. -1 is the
    // release and 0 means that nothing happened.
    int32_t& cell = gAppContext->inputCells[kCellCtrl];
    struct Step {
        int32_t cell;
        int16_t code;
        // The hook answers 2 when a new press switches the state and 0 otherwise, even when a
        // chord switches it back.
        int16_t answer, copyState;
        const std::string* prompt;
    };
    // The steps form one sequence in which each starts from the state the last one left, so after
    // a failure the first failing step is the one to look at.
    const Step steps[] = {
        {1234, 0, 2, 1, &copying},  // pressed: copies
        {1234, 0, 0, 1, &copying},  // the same press seen again
        {0, 0, 0, 1, &copying},     // no key action at all
        {-1, 0, 0, 1, &copying},    // let go: still copies
        {0, 0, 0, 1, &copying},
        {2000, 0, 2, 0, &plain},    // pressed again: moves
        {3000, 0, 2, 1, &copying},
        {-1, 0, 0, 1, &copying},
        {4000, 0, 2, 0, &plain},    // a press that becomes a chord...
        {-1, 1, 0, 1, &copying},    // ...is taken back
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        cell = steps[i].cell;
        EXPECT_EQ(Xform_CopyStateHook(steps[i].code), steps[i].answer) << "step " << i;
        EXPECT_EQ(s.last.copyState, steps[i].copyState) << "step " << i;
        EXPECT_EQ(std::string(MsgLine_GetPrompt()), *steps[i].prompt) << "step " << i;
    }
    // A prompt of the command's own while copying, without a bracket, gets the note at its end.
    MsgLine_Show(1, 0, "Click the end point.");
    // The table ends in copying, so the press 5000 switches to moving and 6000 back to copying.
    // The note is then put in front of the full stop.
    cell = 5000;
    Xform_CopyStateHook(0);
    cell = 6000;
    Xform_CopyStateHook(0);
    EXPECT_EQ(s.last.copyState, 1);
    EXPECT_EQ(std::string(MsgLine_GetPrompt()), "Click the end point [" + Xform_Text(5794) + "].");
    Xform_NewPass();
    EXPECT_EQ(s.last.copyState, 0) << "a new pass moves";
    EXPECT_EQ(Xform_CopyPrompt(plain), plain);
    // The cell is shared, and a value left in it would look like a held Control key to whatever
    // reads it next.
    cell = 0;
}

TEST_F(XformApplyTest, PickPromptsAndTheFaceModeStored) {
    // One template gives two prompts: the bracketed word is replaced by one text for objects and
    // by another for faces.
    Xform_BuildPickPrompts("Pick the [OpItemType] to move.");
    EXPECT_EQ(Xform_State().objectPrompt, std::string("Pick the ") + IStringRef(5467).Text() + " to move.");
    EXPECT_EQ(Xform_State().facePrompt, std::string("Pick the ") + IStringRef(5466).Text() + " to move.");
    // Without the bracketed word there is nothing to replace, so both prompts equal the template.
    Xform_BuildPickPrompts("Pick something.");
    EXPECT_EQ(Xform_State().objectPrompt, "Pick something.");
    EXPECT_EQ(Xform_State().facePrompt, "Pick something.");
    // Only a stored 1 gives mode 1. Every other value, including 2, -1 and 7, reads as 0.
    for (int32_t stored : {0, 1, 2, -1, 7}) {
        gCopyType = stored;
        EXPECT_EQ(Xform_GetFaceMode(), stored == 1 ? 1 : 0) << stored;
    }
    gCopyType = 0;
    double v = 3;
    EXPECT_TRUE(Xform_ReadField("2.5", &v));
    EXPECT_EQ(v, 2.5);
    // Text that is no number counts as 0 and is accepted, so the 2.5 from before is overwritten.
    EXPECT_TRUE(Xform_ReadField("junk", &v));
    EXPECT_EQ(v, 0.0);
    // A fresh value shows that infinity and NaN are refused without touching the variable.
    v = 3;
    EXPECT_FALSE(Xform_ReadField("inf", &v));
    EXPECT_FALSE(Xform_ReadField("nan", &v));
    EXPECT_EQ(v, 3.0);
}

}  // namespace zdtest
