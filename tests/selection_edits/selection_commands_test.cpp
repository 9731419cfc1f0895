// The commands on the selection with real entities: pen and fill applied, layers changed,
// directions reversed, defining points switched, curves simplified and solid faces merged,
// and the eyedropper's copy; each one undo step that Undo takes back whole.
#include "model/model_test_support.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/doc_change.h"
#include "document/entity_defaults.h"
#include "document/links/link_mgr.h"
#include "document/recording_doc_events.h"
#include "document/selection/selection_commands.h"
#include "drafting/poly_class.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_merge_faces.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/gei_simplify.h"
#include "selection_edits/selection_simplify.h"
#include "solids/solid_class.h"

namespace {

// The fixture selects an entity by writing its highlight flag instead of going through a selection
// call. The eyedropper filter and the default of the shown points outlive a test, because the
// tests below assign the one and invert the other, so SetUp puts both back before each test.
class SelectionCommandsTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        Eyedropper_ResetFilter();
        ShowPoints_Default() = 0;
    }
    // Appends the entity to the document's list and returns the same pointer, so a test can build
    // and keep it in one expression. The highlight is written after the add, so the flag's final
    // value is the one asked for here. The tests hand the pointer over and do not delete it.
    template <class T>
    T* Add(T* e, bool selected = true) {
        DocEntities()->Add(e);
        e->Header.highlight = selected ? 1 : 0;
        return e;
    }
    LineClass* AddLine(Pt3D a, Pt3D b, bool selected = true) {
        return Add(new LineClass(a, b), selected);
    }
    // The kernel makes the body first, and the solid then receives it through GEI_SetEntity before
    // it enters the list. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    SolidClass* AddBlock(Pt3D a, Pt3D b, bool selected = true) {
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 0);
        return Add(solid, selected);
    }
    int32_t UndoCount() const { return DocUndo()->CountUndo(); }
    // Gives an empty string when no command is on the undo stack, so a failing test reports a
    // wrong name instead of reading through a null pointer.
    std::string TopName() const {
        return DocUndo()->TopUndoCmd() ? DocUndo()->TopUndoCmd()->name : "";
    }
    // A deleted entity stays in the list with a flag, so the list's length would be too large and
    // each element has to be asked. An entity that is merely consumed still counts, which the test
    // of the zero-length line relies on.
    static int32_t Live() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->GetEnt()->IsDeleted(255))
                ++n;
        return n;
    }
};

// The first point is enough to tell which way a line runs: reversing a line from x = 0 to x = 2
// makes this return x = 2.
Pt3D Start(LineClass* line) { return line->Pts[0]; }

// ---- pen and fill ------------------------------------------------------------------------

TEST_F(SelectionCommandsTest, PenKindsChangeOnlyTheirAttributeInOneCommand) {
    struct Case {
        int16_t kind;
        PenAttributeSelector selector;
        int32_t expectChanged;
    };
    // Both selected lines have a pen, so the pen kinds report 2; the fill kinds find no polygon
    // and report 0. The selector {1, 0, 0} asks for one attribute of three, which is why weight
    // and colour must survive that case.
    const Case cases[] = {
        {kApplyPenColor, {}, 2},
        {kApplyFillPattern, {}, 0},  // no polygon selected: nothing changes, the command stays
        {kApplyPenAttributes, {1, 0, 0}, 2},
        {kApplyFillColor, {}, 0},
        {kApplyArrows, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Empties the stack for each case, so the count of 1 below belongs to this case's command
        // and not to the earlier ones.
        DocUndo()->ClearAll();
        auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        auto* b = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
        // Gives both lines a known pen that differs from the defaults set below in colour, weight,
        // pattern and arrow flag, so an attribute copied by mistake would show.
        for (LineClass* l : {a, b}) {
            l->Header.lineStyle.SetColor(RGB8(10, 20, 30));
            l->Header.lineStyle.SetWeight(1.0f);
            l->Header.lineStyle.SetPattern(0);
            l->Header.lineStyle.SetArrowStartFlag(1);
        }
        // This is a reference, so the setters write into the global defaults from which the
        // command takes its values.
        dsLineFont& pen = gEntityDefaults.pen;
        pen.SetColor(RGB8(200, 0, 0));
        pen.SetWeight(3.0f);
        pen.SetPattern(2);
        pen.SetArrowStart(3);
        pen.SetArrowStartFlag(0);
        // A copy by value, taken before the command runs. The arrow start of the lines was not set
        // above, so the cases that must leave it alone compare with whatever it was.
        const dsLineFont before = a->Header.lineStyle;
        EXPECT_EQ(ApplyPenToSelection(c.kind, &c.selector), c.expectChanged);
        EXPECT_EQ(UndoCount(), 1);
        // The number in the undo name is the kind plus 893, so each kind has a name of its own.
        EXPECT_EQ(TopName(), "Kind" + std::to_string(893 + c.kind));
        const dsLineFont& now = a->Header.lineStyle;
        EXPECT_EQ(now.GetColor().red, c.kind == kApplyPenColor ? 200 : 10);
        EXPECT_EQ(now.GetPattern(), c.kind == kApplyPenAttributes ? 2 : 0);
        EXPECT_EQ(now.GetWeight(), 1.0f);  // the selector asked for the pattern only
        EXPECT_EQ(now.GetArrowStart(), c.kind == kApplyArrows ? 3 : before.GetArrowStart());
        EXPECT_EQ(now.GetArrowStartFlag(), 1);  // the arrows' shown bits stay
        EXPECT_EQ(a->Header.highlight, 1);
        // Undo also runs for the fill kinds, whose command holds no change; the line must then
        // simply keep red 10 and pattern 0.
        Undo_DoUndo(0);
        EXPECT_EQ(a->Header.lineStyle.GetColor().red, 10);
        EXPECT_EQ(a->Header.lineStyle.GetPattern(), 0);
        // The lines are still highlighted. Deleting them keeps the next case's selection at its
        // own two lines, otherwise its count of 2 would not hold.
        a->SetDeleted(1);
        b->SetDeleted(1);
    }
}

TEST_F(SelectionCommandsTest, PenWithNothingSelectedAnswersZeroAndRecordsNothing) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    // No command is opened without a selection. This differs from a selection that has nothing to
    // change, where the fill cases above still leave one command on the stack.
    EXPECT_EQ(ApplyPenToSelection(kApplyPenColor), 0);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SelectionCommandsTest, FillKindsReachPolygonsOnly) {
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    auto* poly = Add(new PolyClass(square, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    // The selected line is there to be passed over: two entities are selected, yet the command
    // must report 1.
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    poly->FillPattern = 0;
    gEntityDefaults.fillPattern = 4;
    EXPECT_EQ(ApplyPenToSelection(kApplyFillPattern), 1);
    EXPECT_EQ(poly->FillPattern, 4);
    Undo_DoUndo(0);
    EXPECT_EQ(poly->FillPattern, 0);
}

// ---- layers ------------------------------------------------------------------------------

TEST_F(SelectionCommandsTest, ChangeLayerMovesTheSelectionInOneCommandAndUndoPutsItBack) {
    // The recorder has to exist before the command runs, since it collects the layer notifications
    // as they are sent.
    zdtest::RecordingDocEvents events;
    const int16_t model = static_cast<int16_t>(DocLayers()->GetCurrentLayer());
    const int16_t other = static_cast<int16_t>(DocLayers()->AddLayer("Other", 0));
    auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    auto* c = AddLine(Pt3D(0, 2, 0), Pt3D(1, 2, 0), false);
    // The layer is set by hand so that all three lines start from the same known one, including
    // the unselected line that must stay there.
    for (auto* l : {a, b, c})
        l->Header.layer = model;
    EXPECT_EQ(ChangeLayer_ProposedLayer(), model);
    EXPECT_EQ(ChangeLayerOfSelection(other), 2);
    EXPECT_EQ(a->Header.layer, other);
    EXPECT_EQ(b->Header.layer, other);
    EXPECT_EQ(c->Header.layer, model);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(TopName(), "Kind2121");
    // Two lines moved but one notification is expected: the command reports the layer change once,
    // not per entity.
    EXPECT_EQ(events.layers, (std::vector<int16_t>{kDocChangeLayerVisibility}));
    EXPECT_EQ(a->Header.highlight, 1);  // a shown layer keeps the selection

    // To the layer they are on already, or to a number that is no layer: nothing at all.
    EXPECT_EQ(ChangeLayerOfSelection(other), 0);
    // Both refused calls must leave the undo count and the number of notifications at 1, so
    // neither an empty command nor a needless event results.
    EXPECT_EQ(ChangeLayerOfSelection(4321), 0);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(events.layers.size(), 1u);

    Undo_DoUndo(0);
    EXPECT_EQ(a->Header.layer, model);
    EXPECT_EQ(b->Header.layer, model);
}

TEST_F(SelectionCommandsTest, ChangeLayerToAHiddenLayerDeselectsTheMovedEntities) {
    const int16_t hidden = static_cast<int16_t>(DocLayers()->AddLayer("Hidden", 0));
    // The layer must be hidden before the move, and a failure ends the test, because a visible
    // layer would keep the selection and the check of the highlight would mean nothing.
    ASSERT_TRUE(DocLayers()->SetVisible(static_cast<uint16_t>(hidden), false));
    auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    EXPECT_EQ(ChangeLayerOfSelection(hidden), 1);
    EXPECT_EQ(a->Header.layer, hidden);
    EXPECT_EQ(a->Header.highlight, 0);
}

TEST_F(SelectionCommandsTest, ChangeLayerOfAListIsUndoneByOneUndo) {
    const int16_t model = static_cast<int16_t>(DocLayers()->GetCurrentLayer());
    const int16_t other = static_cast<int16_t>(DocLayers()->AddLayer("Other", 0));
    // The line is not selected: this variant works on the list it is given and does not look at
    // the selection.
    auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    a->Header.layer = model;
    EXPECT_EQ(ChangeLayerOfEntities({a}, other), 1);
    EXPECT_EQ(a->Header.layer, other);
    EXPECT_EQ(UndoCount(), 1);
    Undo_DoUndo(0);
    EXPECT_EQ(a->Header.layer, model);
}

// ---- direction ---------------------------------------------------------------------------

TEST_F(SelectionCommandsTest, ChangeDirectionTwiceRestoresAndUndoReversesOnceMore) {
    auto* line = AddLine(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    auto* block = AddBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    const Pt3D at(5, 5, 5);
    auto* point = Add(PointClass::PointClassAt(&at));
    const uint8_t solidLayer = static_cast<uint8_t>(block->Header.layer);
    // The pass records into a command that its caller opens and closes, so each call of the lambda
    // becomes one undo step.
    auto run = [] {
        DocUndo()->InitList("dir", 1);
        const int32_t n = ChangeDirection_Pass();
        DocUndo()->CloseList();
        return n;
    };
    EXPECT_EQ(run(), 3);  // every one recorded, the solid and the point changed in nothing
    // The start of the line traces the whole test: x goes 0, 2, 0 through the two runs, back to 2
    // and 0 through the two undos, and to 2 again with the redo.
    EXPECT_NEAR(Start(line).x, 2.0, 1e-12);
    EXPECT_EQ(block->Header.layer, solidLayer);
    EXPECT_NEAR(point->Pts[0].x, 5.0, 1e-12);
    EXPECT_EQ(run(), 3);
    EXPECT_NEAR(Start(line).x, 0.0, 1e-12);
    Undo_DoUndo(0);
    EXPECT_NEAR(Start(line).x, 2.0, 1e-12);
    Undo_DoUndo(0);
    EXPECT_NEAR(Start(line).x, 0.0, 1e-12);
    Undo_DoRedo(0);
    EXPECT_NEAR(Start(line).x, 2.0, 1e-12);
}

TEST_F(SelectionCommandsTest, ChangeDirectionTurnsAPolygonOver) {
    const Pt3D square[] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0)};
    auto* poly = Add(new PolyClass(square, 4, Pt3D(1, 0, 0), Pt3D(0, 1, 0)));
    Pt3D before, after;
    poly->GetNormal(&before);
    DocUndo()->InitList("dir", 1);
    ChangeDirection_Pass();
    DocUndo()->CloseList();
    poly->GetNormal(&after);
    // The square lies in the plane z = 0, so its normal runs along z and comparing that component
    // is enough to see it flip.
    EXPECT_NEAR(after.z, -before.z, 1e-12);
    Undo_DoUndo(0);
    poly->GetNormal(&after);
    EXPECT_NEAR(after.z, before.z, 1e-12);
}

// ---- defining points ---------------------------------------------------------------------

TEST_F(SelectionCommandsTest, ShowPointsWithNothingSelectedOnlyInvertsTheDefault) {
    auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    // With an empty selection the call reports 0 entities and turns the default from 0 to 1. The
    // state then follows that default, while the unselected line keeps its flag off.
    EXPECT_EQ(ShowPoints_Apply(), 0);
    EXPECT_EQ(ShowPoints_Default(), 1);
    EXPECT_EQ(ShowPoints_State(1), 1);
    EXPECT_EQ(a->Header.displayFlags & 1, 0);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(SelectionCommandsTest, ShowPointsFollowsTheFirstSelectedInOneCommand) {
    auto* a = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    auto* b = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0));
    // The selection is mixed on purpose: the first line's points are off and the second's are on.
    // The new value is the opposite of the first line's, so both end up on, and the second line is
    // counted although its flag stays as it was.
    b->Header.displayFlags |= 1;
    EXPECT_EQ(ShowPoints_Apply(), 2);
    EXPECT_EQ(a->Header.displayFlags & 1, 1);
    EXPECT_EQ(b->Header.displayFlags & 1, 1);
    EXPECT_EQ(ShowPoints_State(1), 1);
    EXPECT_EQ(ShowPoints_Default(), 0);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(TopName(), "Kind3237");
    // Now the first line is on, so the same call turns both off. The undo that follows takes back
    // this call alone and leaves the first one's result.
    EXPECT_EQ(ShowPoints_Apply(), 2);
    EXPECT_EQ(a->Header.displayFlags & 1, 0);
    EXPECT_EQ(b->Header.displayFlags & 1, 0);
    Undo_DoUndo(0);
    EXPECT_EQ(a->Header.displayFlags & 1, 1);
    EXPECT_EQ(b->Header.displayFlags & 1, 1);
}

// ---- simplify ----------------------------------------------------------------------------

TEST_F(SelectionCommandsTest, AZeroLengthLineBecomesAPointThatTakesOverItsLinks) {
    // Both ends are the same point, which is what makes the line degenerate and due for
    // replacement.
    auto* line = AddLine(Pt3D(1, 2, 3), Pt3D(1, 2, 3));
    auto* child = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    LinkMgr::AddLink(line, child, 9, 0, 1);
    // Taken once the setup is complete. The replaced line is hidden but not deleted, so it still
    // counts and the new point raises the number by one.
    const int32_t live = Live();
    const SimplifyTotals t = Simplify_Pass();
    EXPECT_EQ(t.curves, 1);
    EXPECT_EQ(t.replacements, 1);
    EXPECT_EQ(Live(), live + 1);
    EXPECT_EQ(line->Header.consumed, 1);  // hidden, not deleted
    EXPECT_FALSE(line->IsDeleted(255));
    // The replacement is appended to the list, so the last element is the new point.
    EntData* made = DocEntities()->GetLast()->GetEnt();
    ASSERT_TRUE(made->IsType(QEN_POINT));
    EXPECT_NEAR(made->Pts[0].y, 2.0, 1e-12);
    // The link to the child must have moved and not been copied: one on the point, none on the
    // line. Undo gives it back to the line.
    EXPECT_EQ(LinkMgr::CountLinked(made, 1, 255), 1);
    EXPECT_EQ(LinkMgr::CountLinked(line, 1, 255), 0);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(TopName(), "Kind4980");
    Undo_DoUndo(0);
    EXPECT_EQ(line->Header.consumed, 0);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(LinkMgr::CountLinked(line, 1, 255), 1);
}

TEST_F(SelectionCommandsTest, ALineAndAPointAreCountedAndLeftAlone) {
    AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    const Pt3D at(2, 2, 0);
    Add(PointClass::PointClassAt(&at));
    const SimplifyTotals t = Simplify_Pass();
    EXPECT_EQ(t.curves, 2);
    EXPECT_EQ(t.replacements, 0);
    EXPECT_EQ(UndoCount(), 0);  // nothing recorded: the empty command is dropped
}

TEST_F(SelectionCommandsTest, ABlockOfSplineFacesIsReplacedByOneOfPlaneFaces) {
    auto* block = AddBlock(Pt3D(0, 0, 0), Pt3D(2, 1, 1));
    // Turns the six planes into splines of the same shape, which gives the pass something to
    // recognise. The counts below confirm this start before the pass is judged.
    ASSERT_TRUE(GEI_ConvertToSpline(block));
    int32_t other = 0, analytic = 0;
    KernelCountFacesBySurface(GEI_GetEntity(block), &other, &analytic);
    ASSERT_EQ(other, 6);
    ASSERT_EQ(analytic, 0);
    const int32_t live = Live();
    const SimplifyTotals t = Simplify_Pass();
    EXPECT_EQ(t.facesBefore[0], 6);
    EXPECT_EQ(t.facesBefore[1], 0);
    EXPECT_EQ(t.facesAfter[0], 0);
    EXPECT_EQ(t.facesAfter[1], 6);
    // A replaced solid is deleted, unlike a replaced curve, which is only hidden. One solid goes
    // and one comes, so the live count stays the same.
    EXPECT_TRUE(block->IsDeleted(255));
    EXPECT_EQ(Live(), live);
    EntData* made = DocEntities()->GetLast()->GetEnt();
    ASSERT_TRUE(made->IsType(QEN_SOLID));
    KernelCountFacesBySurface(GEI_GetEntity(made), &other, &analytic);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(analytic, 6);
    // The first number is the faces examined. The last two describe the change and not the final
    // state, as the union test shows: its faces are analytic before and after, and it reports 0
    // for both.
    EXPECT_EQ(Simplify_Report(t),
              "Kind4981 6 Kind4985.\rKind4983 6 Kind4986 6 Kind4987.");
    Undo_DoUndo(0);
    EXPECT_FALSE(block->IsDeleted(255));
    // Deletion is a flag, so the pointer to the replacement is still valid after the undo and can
    // be asked.
    EXPECT_TRUE(made->IsDeleted(255));
}

TEST_F(SelectionCommandsTest, AUnionOfAnalyticFacesIsLeftAloneAndStillCounted) {
    auto* block = AddBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    BodyData* tool = nullptr;
    // The second block spans x from 1 to 2 and touches the first along the face at x = 1, so the
    // union is one box of length 2.
    ASSERT_TRUE(KernelMakeBlock(Pt3D(1, 0, 0), Pt3D(2, 1, 1), &tool).ok());
    ASSERT_TRUE(KernelBooleanInto(0, GEI_GetEntity(block), tool, 1e-6).ok());
    // The union leaves the tool body with its caller, who has to delete it.
    GEI_DeleteAcisEntity(tool);
    int32_t other = 0, analytic = 0;
    // The number of faces is read from the body and not written as a constant, so the test does
    // not depend on how the union divides the long sides.
    KernelCountFacesBySurface(GEI_GetEntity(block), &other, &analytic);
    const int32_t live = Live();
    const SimplifyTotals t = Simplify_Pass();
    EXPECT_EQ(t.facesBefore[0], 0);
    EXPECT_EQ(t.facesBefore[1], analytic);
    EXPECT_EQ(t.facesAfter[1], analytic);
    EXPECT_FALSE(block->IsDeleted(255));
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(Simplify_Report(t), "Kind4981 " + std::to_string(analytic) +
                                      " Kind4985.\rKind4983 0 Kind4986 0 Kind4987.");
}

TEST_F(SelectionCommandsTest, MergingKeepsTheFaceIdsAndAnEntityWithoutBodyGivesZero) {
    SolidClass empty;
    // The counts start at 9 so that zeros afterwards prove the call wrote them even for a solid
    // without a body.
    int32_t counts[4] = {9, 9, 9, 9};
    EXPECT_EQ(GEI_MergeCoplanarFaces(&empty, counts), 0);
    EXPECT_EQ(counts[0] + counts[1] + counts[2] + counts[3], 0);

    auto* block = AddBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    ASSERT_TRUE(GEI_ConvertToSpline(block));
    int32_t before[16] = {};
    const int32_t n = KernelCollectIds(GEI_GetEntity(block), 1, before, 16);
    ASSERT_EQ(n, 6);
    ASSERT_EQ(GEI_MergeCoplanarFaces(block, counts), 1);
    // The first count is the spline faces before and the last is the analytic faces after, so all
    // six faces were converted, here in place on the same solid.
    EXPECT_EQ(counts[0], 6);
    EXPECT_EQ(counts[3], 6);
    int32_t after[16] = {};
    ASSERT_EQ(KernelCollectIds(GEI_GetEntity(block), 1, after, 16), 6);
    // The ids are sorted before comparing because only the set has to survive, not the order in
    // which the body lists its faces.
    std::vector<int32_t> a(before, before + 6), b(after, after + 6);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(SelectionCommandsTest, TheReportListsCurvesAfterFacesAndIsEmptyWithoutEither) {
    SimplifyTotals t;
    EXPECT_EQ(Simplify_Report(t), "");
    t.curves = 3;
    t.replacements = 1;
    // The line break belongs to the curve part, so it is there even when no face part comes before
    // it.
    EXPECT_EQ(Simplify_Report(t), "\rKind4981 3 Kind4982\rKind4983 1 Kind4984.");
}

// ---- eyedropper --------------------------------------------------------------------------

TEST_F(SelectionCommandsTest, TheEyedropperCopiesWhatItsFilterAllows) {
    const int16_t other = static_cast<int16_t>(DocLayers()->AddLayer("Other", 0));
    // Source and target are both unselected: the eyedropper works on the two entities it is given.
    auto* source = AddLine(Pt3D(0, 0, 0), Pt3D(1, 0, 0), false);
    source->Header.lineStyle.SetColor(RGB8(0, 0, 255));
    source->Header.lineStyle.SetPattern(3);
    source->Header.layer = other;
    struct Case {
        EyedropperFilter filter;
        uint8_t blue;
        uint8_t pattern;
        bool layerMoved;
    };
    // The third flag is 0 in all three cases. The expected zeros are the values a new line has, so
    // they show that an attribute was left alone.
    const Case cases[] = {
        {{0, 1, 0, 0}, 255, 0, false},  // colour only: the pen style stays
        {{0, 0, 0, 1}, 0, 0, true},     // layer only
        {{1, 0, 0, 0}, 0, 3, false},    // the pen without its colour
    };
    for (const Case& c : cases) {
        // Each case needs a new target, otherwise an attribute copied in an earlier case would
        // still be there.
        auto* target = AddLine(Pt3D(0, 1, 0), Pt3D(1, 1, 0), false);
        const int16_t layer = target->Header.layer;
        // The filter is returned by reference, and the assignment stays in force until the next
        // SetUp resets it.
        Eyedropper_Filter() = c.filter;
        Eyedropper_Apply(source, target);
        EXPECT_EQ(target->Header.lineStyle.GetColor().blue, c.blue);
        EXPECT_EQ(target->Header.lineStyle.GetPattern(), c.pattern);
        EXPECT_EQ(target->Header.layer, c.layerMoved ? other : layer);
    }
}

}  // namespace
