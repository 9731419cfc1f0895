// Trim, 2DBoolean and Join: a square split into pieces under one hidden node, the three
// operations on two overlapping sheets, joins that close up, stay open or fail, and the
// Stitching Options that hold for one run of Join.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <vector>

#include "curves/tool_opts.h"
#include "dialogs/exchange/stitch_options_dlg.h"
#include "platform/w32/user.h"
#include "shell/win_layer.h"
#include "surfcmds/surf_cmd_combine.h"
#include "surfcmds/surfcmds_fixture.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

// Runs the apply functions behind Trim, 2DBoolean and Join on flat sheets with known areas, then
// checks the result's kind, parents and area, the hidden inputs and the undo stack. A successful
// operation hides its input surfaces instead of deleting them and adds one undo step, so one undo
// shows them again. Refused operations must leave the undo depth and the inputs as they were. Join
// also keeps settings for a run: SurfCmd_JoinStart sets the defaults, the options dialog changes
// them and later joins copy them into their surface.
class SurfCombineCmdTest : public SurfCmdTest {
protected:
    // The command state is reset first, while the base fixture is still up.
    void TearDown() override {
        SurfMenus_Reset();
        SurfCmdTest::TearDown();
    }
    // A flat sheet over [x0, x1] x [y0, y1] at height z.
    ASurfClass* Sheet(double x0, double y0, double x1, double y1, double z = 0.0) {
        // Both point pairs run from x0 to x1, so the two opposite edges point the same way and the
        // sheet between them is not twisted.
        return RuledSheet(Pt3D(x0, y0, z), Pt3D(x1, y0, z), Pt3D(x0, y1, z), Pt3D(x1, y1, z));
    }
    // Children are numbered from 1, and the walk ends at the first number that yields no child.
    static std::vector<EntData*> ChildrenBy(EntData* e, uint8_t link) {
        std::vector<EntData*> out;
        EntData* child = nullptr;
        for (int32_t n = 1; LinkMgr::GetChild(e->Links, link, n, &child) && child; ++n)
            out.push_back(child);
        return out;
    }
    // A consumed entity is still in the document; Gone tests for removal.
    static bool Hidden(EntData* e) { return e->Header.consumed != 0; }
    // The lookup comes first, so IsDeleted is asked only of an entity that the document still
    // holds.
    static bool Gone(EntData* e) { return DocEntities()->Find(e) == nullptr || e->IsDeleted(255); }
};

// The lines cross at (2, 2) and overshoot the square by 1 at both ends, so each piece is a 2 x 2
// quarter of area 4.
TEST_F(SurfCombineCmdTest, TwoCrossingLinesTrimASquareIntoFourPiecesInOneUndoStep) {
    ASurfClass* square = Sheet(0, 0, 4, 4);
    LineClass* across = Line(Pt3D(2, -1, 0), Pt3D(2, 5, 0));
    LineClass* along = Line(Pt3D(-1, 2, 0), Pt3D(5, 2, 0));
    const int32_t depth = UndoDepth();
    EXPECT_EQ(SurfCmd_TrimApply(square, {across, along}), 4);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1447));
    const std::vector<ASurfClass*> nodes = Surfaces(kSurfKindTrimNode);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(Hidden(nodes[0]));
    // The trimmed surface is the first parent and the tools follow in the order they were passed.
    EXPECT_EQ(Parents(nodes[0], LINK_TRIM_SURF),
              (std::vector<EntData*>{square, across, along}));
    const std::vector<EntData*> pieces = ChildrenBy(nodes[0], LINK_TRIM_SURF);
    ASSERT_EQ(pieces.size(), 4u);
    double area = 0.0;
    std::vector<int32_t> indices;
    for (EntData* p : pieces) {
        EXPECT_EQ(p->IsSubType(255), kSurfKindTrimPiece);
        EXPECT_NEAR(Area(p), 4.0, 1e-6) << "a quarter";
        area += Area(p);
        // Each piece stores which part of the split it is. The indices are sorted before the
        // comparison, so the test needs each of 0 to 3 once but does not depend on the order of
        // the children.
        indices.push_back(static_cast<ASurfClass*>(p)->KindValue2);
    }
    EXPECT_NEAR(area, 16.0, 1e-6);
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Hidden(square));
    EXPECT_FALSE(Hidden(across)) << "the tools stay shown";

    // A single undo has to bring back the square and remove the node together with its four
    // pieces.
    Undo_DoUndo(0);
    EXPECT_FALSE(Hidden(square));
    EXPECT_TRUE(Surfaces(kSurfKindTrimPiece).empty());
    EXPECT_TRUE(Surfaces(kSurfKindTrimNode).empty());
}

TEST_F(SurfCombineCmdTest, ATrimWithoutToolsMakesNothing) {
    ASurfClass* square = Sheet(0, 0, 4, 4);
    const int32_t depth = UndoDepth();
    const int32_t entities = Entities();
    EXPECT_EQ(SurfCmd_TrimApply(square, {}), 0);
    EXPECT_EQ(SurfCmd_TrimApply(square, {square}), 0) << "the surface is no tool of its own";
    EXPECT_EQ(SurfCmd_TrimApply(nullptr, {square}), 0);
    // One comparison covers all three calls, so a leftover from any of them shows up here.
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Entities(), entities);
    EXPECT_FALSE(Hidden(square));
}

// The sheets measure 4 and 6 and share 2. Subtracting gives 4 - 2 = 2, or 6 - 2 = 4 when swapped;
// uniting gives 4 + 6 - 2 = 8; intersecting gives 2.
TEST_F(SurfCombineCmdTest, TheThreeOperationsOfTwoOverlappingSheets) {
    struct Case {
        int16_t operation;
        bool swapped;
        uint8_t kind;
        double area;
    };
    // The first sheet 2 x 2, the second 3 x 2, overlapping by 1 x 2.
    const Case cases[] = {
        {1, false, kSurfKindSubtract, 2.0}, {1, true, kSurfKindSubtract, 4.0},
        {0, false, kSurfKindUnite, 8.0},    {2, false, kSurfKindIntersect, 2.0},
    };
    for (const Case& c : cases) {
        ASurfClass* a = Sheet(0, 0, 2, 2);
        ASurfClass* b = Sheet(1, 0, 4, 2);
        // Only the order of the arguments changes: the second sheet is taken away from the first,
        // so the order decides the area.
        EntData* first = c.swapped ? b : a;
        EntData* second = c.swapped ? a : b;
        const int32_t depth = UndoDepth();
        ASurfClass* result = SurfCmd_Boolean2DTurn(first, second, c.operation);
        ASSERT_NE(result, nullptr) << c.operation;
        EXPECT_EQ(result->IsSubType(255), c.kind);
        EXPECT_NEAR(Area(result), c.area, 1e-6) << c.operation << " swapped " << c.swapped;
        EXPECT_EQ(Parents(result, LINK_SURFACE_BOOLEAN), (std::vector<EntData*>{first, second}));
        // The result takes its layer from the first operand.
        EXPECT_EQ(result->Header.layer, first->Header.layer);
        EXPECT_TRUE(Hidden(a) && Hidden(b));
        EXPECT_EQ(UndoDepth(), depth + 1);
        // The undo names are consecutive texts in operation order: 4441 for unite, 4442 for
        // subtract and 4443 for intersect. Renumbering the operations would shift the names.
        EXPECT_EQ(UndoName(), Text(4441 + static_cast<uint32_t>(c.operation)));
        Undo_DoUndo(0);
        EXPECT_FALSE(Hidden(a) || Hidden(b)) << "Undo shows the inputs";
        EXPECT_TRUE(Gone(result));
    }
}

TEST_F(SurfCombineCmdTest, TheSameSurfaceTwiceOrAStoredOperationOutOfRangeMakeNothingWrong) {
    ASurfClass* a = Sheet(0, 0, 2, 2);
    const int32_t depth = UndoDepth();
    EXPECT_EQ(SurfCmd_Boolean2DTurn(a, a, 1), nullptr);
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_FALSE(Hidden(a));
    // A fresh start subtracts.
    gLastBooleanSelect = 0;
    ToolOpts_SetDefaults();
    // The variable was set to 0, a valid choice that would come back as 0, so a 1 here shows that
    // the defaults really replaced it.
    EXPECT_EQ(SurfCmd_Boolean2DOperation(gLastBooleanSelect), 1);
    // A stored choice above 2 would index past the three operations.
    for (int32_t stored : {0, 1, 2, 3, 200, -1})
        EXPECT_EQ(SurfCmd_Boolean2DOperation(stored), stored >= 0 && stored <= 2 ? stored : 1);
}

// The sheets meet along x = 2 over their whole side, so the joined area is 4 + 4 = 8.
TEST_F(SurfCombineCmdTest, TwoSheetsSharingAnEdgeJoinIntoOneSurface) {
    ASurfClass* a = Sheet(0, 0, 2, 2);
    ASurfClass* b = Sheet(2, 0, 4, 2);
    // Sets the run's tolerances and options to their defaults, which the joined surface is checked
    // for below. Without it, values from an earlier run could be used.
    SurfCmd_JoinStart();
    const int32_t depth = UndoDepth();
    ASurfClass* joined = nullptr;
    // The result is 1 for a join that stays open, 2 for one that closes up and 0 when nothing is
    // joined.
    EXPECT_EQ(SurfCmd_JoinApply({a, b}, &joined), 1);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->IsSubType(255), kSurfKindJoin);
    EXPECT_NEAR(Area(joined), 8.0, 1e-6);
    EXPECT_EQ(Parents(joined, LINK_SURFACE_JOIN), (std::vector<EntData*>{a, b}));
    EXPECT_DOUBLE_EQ(joined->JoinTolerance, 0.1);
    EXPECT_DOUBLE_EQ(joined->JoinTolerance2, 0.0);
    EXPECT_EQ(joined->JoinMode, 0);
    EXPECT_TRUE(Hidden(a) && Hidden(b));
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(1454));
    // An open join is silent; the closed cube in the next test does raise a box.
    EXPECT_EQ(MessageBox_Count(), 0);
    Undo_DoUndo(0);
    EXPECT_FALSE(Hidden(a) || Hidden(b));
    EXPECT_TRUE(Gone(joined));
}

TEST_F(SurfCombineCmdTest, SixFacesOfACubeJoinClosedAndSayIt) {
    // Three pairs of opposite faces, at z, y and x equal to 0 and 1. Each edge of the cube is
    // shared by two faces, so no free edge remains after the join.
    std::vector<EntData*> faces = {
        RuledSheet(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0)),
        RuledSheet(Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(0, 1, 1), Pt3D(1, 1, 1)),
        RuledSheet(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 1)),
        RuledSheet(Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 1), Pt3D(1, 1, 1)),
        RuledSheet(Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 1)),
        RuledSheet(Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 1), Pt3D(1, 1, 1)),
    };
    SurfCmd_JoinStart();
    ASurfClass* joined = nullptr;
    EXPECT_EQ(SurfCmd_JoinApply(faces, &joined), 2);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(MessageBox_LastText(), Text(1534));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1535));
    for (EntData* f : faces)
        EXPECT_TRUE(Hidden(f));
}

TEST_F(SurfCombineCmdTest, AGapTooWideOrTheSameSurfaceTwiceJoinNothing) {
    ASurfClass* a = Sheet(0, 0, 2, 2);
    // Starts at x = 3 while the first sheet ends at x = 2: a gap of 1 against the default
    // tolerance of 0.1.
    ASurfClass* b = Sheet(3, 0, 5, 2);
    SurfCmd_JoinStart();
    const int32_t depth = UndoDepth();
    const int32_t entities = Entities();
    EXPECT_EQ(SurfCmd_JoinApply({a, b}), 0);
    EXPECT_EQ(MessageBox_LastText(), Text(1532));
    EXPECT_EQ(MessageBox_LastTitle(), Text(1533));
    EXPECT_EQ(UndoDepth(), depth) << "no undo group";
    EXPECT_EQ(Entities(), entities);
    EXPECT_FALSE(Hidden(a) || Hidden(b));
    // Removes the box of the first refusal, which would otherwise be counted for the second call.
    MSGBOX_Reset();
    EXPECT_EQ(SurfCmd_JoinApply({a, a, b}), 0);
    EXPECT_EQ(MessageBox_Count(), 0) << "the same entity first and second: nothing, no box";
}

// The dialog object is never run here; the setters alone have to enforce the ranges.
TEST_F(SurfCombineCmdTest, StitchingOptionsKeepTheirRangesAndHideTheThirdOption) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    qenStitchOptsDlgC dialog(0, 1);
    // NaN compares false with both limits, so a plain clamp would let it through. It has to become
    // 0, while 7.0 is cut to 5.0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double set, kept;
    } tolerances[] = {{-1.0, 0.0}, {0.25, 0.25}, {7.0, 5.0}, {nan, 0.0}};
    for (const auto& t : tolerances) {
        dialog.SetHealTol(t.set);
        dialog.SetStitchTol(t.set);
        EXPECT_DOUBLE_EQ(dialog.GetHealTol(), t.kept) << t.set;
        EXPECT_DOUBLE_EQ(dialog.GetStitchTol(), t.kept) << t.set;
    }
    // Out-of-range values are handled differently by the two options: 7 turns option 1 on, while 2
    // leaves option 3 at 0.
    dialog.SetOption1(7);
    EXPECT_EQ(dialog.GetOption1(), 1);
    dialog.SetOption3(2);
    EXPECT_EQ(dialog.GetOption3(), 0);
    dialog.SetOption3(1);
    EXPECT_EQ(dialog.GetOption3(), 1);
}

TEST_F(SurfCombineCmdTest, TolerancesTypedInTheOptionsHoldForTheRunAndResetAtTheNextStart) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    SurfCmd_JoinStart();
    gAppContext->SetCallback2(JoinCmd_CtrlHook);
    // Without a tap the hook does nothing.
    gAppContext->inputCells[kCellCtrl] = 0;
    EXPECT_EQ(JoinCmd_CtrlHook(0), 1);
    // Both start at the failing value, so a dialog that never opens or a missing third control is
    // noticed after the run.
    bool seen = false, thirdShown = true;
    std::string shown;
    // The dialog holds up the call that opens it, so its checks run from the idle callback while
    // it is on screen.
    driver().OnIdle([&] {
        w32::HWND w = w32::FindWindowA(nullptr, Text(2528).c_str());
        qenDialog* d = nullptr;
        // An ASSERT inside the lambda leaves only the lambda; the test itself goes on, which is
        // why it checks seen afterwards.
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(Win_GetWindowObject(w, &d));
        ASSERT_NE(d, nullptr);
        seen = true;
        char text[32] = {};
        d->GetItemText(qenStitchOptsDlgC::kHealTol, text, sizeof text);
        shown = text;
        if (qenControl* box = d->FindControl(qenStitchOptsDlgC::kOption3))
            thirdShown = w32::IsWindowVisible(box->GetSysObj()) != 0;
        // OK follows the tolerance typed last: off above 1 or for a text that is no number.
        qenControl* ok = d->FindControl(kIdOk);
        ASSERT_NE(ok, nullptr);
        // The order matters: 0.5 comes last, so OK is enabled when it is pressed and 0.5 is the
        // value that is kept. The 2 is refused here although SetHealTol accepts values up to 5.
        for (const char* typed : {"2", "abc", "-0.1", "0.5"}) {
            d->SetItemText(qenStitchOptsDlgC::kHealTol, typed);
            // The change event is built and delivered by hand, because the enabling of OK is
            // tested through the dialog's own handler.
            qenEvent change(kEvTextChange, kEvGroupEdit,
                            d->FindControl(qenStitchOptsDlgC::kHealTol));
            d->HandleItem(qenStitchOptsDlgC::kHealTol, &change);
            EXPECT_EQ(w32::IsWindowEnabled(ok->GetSysObj()) != 0, std::string(typed) == "0.5")
                << typed;
        }
        d->SetItemText(qenStitchOptsDlgC::kStitchTol, "0.25");
        if (auto* box = dynamic_cast<qenCheckBtnControl*>(d->FindControl(qenStitchOptsDlgC::kOption1)))
            box->SetCheck(1);
        qenEventPushBtn press(kEvPushed);
        d->HandleItem(kIdOk, &press);
    });
    // A value of -1 in the Ctrl cell counts as the tap; with 0 the same hook returned without
    // opening anything.
    gAppContext->inputCells[kCellCtrl] = -1;
    ASSERT_TRUE(session.Run([] { EXPECT_EQ(JoinCmd_CtrlHook(0), 1); }));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(thirdShown);
    // Compared as a number, so the count of decimals in the field does not matter.
    EXPECT_EQ(std::stod(shown), 0.1);
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().joinHeal, 0.5);
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().joinStitch, 0.25);
    EXPECT_EQ(SurfCmd_JoinOptions().option1, 1);
    // A later join of the run takes them.
    ASurfClass* a = Sheet(0, 0, 2, 2);
    ASurfClass* b = Sheet(2, 0, 4, 2);
    ASurfClass* joined = nullptr;
    ASSERT_GE(SurfCmd_JoinApply({a, b}, &joined), 1);
    EXPECT_DOUBLE_EQ(joined->JoinTolerance, 0.5);
    EXPECT_DOUBLE_EQ(joined->JoinTolerance2, 0.25);
    EXPECT_EQ(joined->JoinMode, 1);
    // The next start of Join.
    SurfCmd_JoinStart();
    // The start drops the typed 0.5 and 0.25 along with option 1; the values hold for one run, not
    // for the session.
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().joinHeal, 0.1);
    EXPECT_DOUBLE_EQ(SurfCmd_Settings().joinStitch, 0.0);
    EXPECT_EQ(SurfCmd_JoinOptions().option1, 0);
    EXPECT_EQ(SurfCmd_JoinOptions().option2, 1);
}

}  // namespace
}  // namespace zdtest
