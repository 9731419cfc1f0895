// The point-input loop driven through the program's windows: clicks, drags, Enter, Escape and
// finish requests reaching EVT_GetPoints and InputEvent::Collect.
#include "app/shell_fixture.h"

#include <string>
#include <vector>

#include "base/log.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"
#include "toolkit/input_str_dlg.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Plays scripted mouse and key events into the program's drawing window and checks which points
// its two readers, EVT_GetPoints and InputEvent::Collect, hand back. A test queues its script on
// driver() first and then calls session.Run, because the reader waits inside its own message loop
// and takes the script from there. Expected points come from the same pixels through At, so they
// follow whatever view SetUp opened. Results also travel through program-wide state, chiefly
// gBreakFlag, the pending-key cell and the phase list filled by Record, so that state has to be
// reset between runs.
class PointInputTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;  // the windows take their input as after start-up
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        DraftAsst::SetFlag(1, 0);  // the pixels' own points: the assistant snaps nothing
        gBreakFlag = 0;
        // Drains the messages left by creating the windows, so that a test's script is the first
        // input its reader sees.
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
    }
    // Several tests end with gBreakFlag raised, and the flag outlives the fixture object. It is
    // cleared here, with the point-input state, so that the next test does not start out
    // cancelled.
    void TearDown() override {
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Converts with the view as it stands at the call. Most tests call it after the run, so it
    // matches the clicked point as long as the view has not moved meanwhile. The check is an
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    static Pt3D At(int x, int y) {
        Pt3D p;
        EXPECT_TRUE(DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p));
        return p;
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b) {
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        EXPECT_NEAR(a.z, b.z, 1e-9);
    }
    plat::Image Picture() { return ui::SnapshotClient(window_); }
    HWND window_ = nullptr;
};

TEST_F(PointInputTest, TwoClicksGiveTwoPointsAndTheirCrossesGo) {
    const plat::Image before = Picture();
    plat::Image during;
    // The idle step sits between the two clicks, so its snapshot catches the first point's cross
    // while the reader still waits for the second.
    driver()
        .Move(window_, 100, 90)
        .Click(window_, 100, 90)
        .OnIdle([&] { during = Picture(); })
        .Move(window_, 220, 160)
        .Click(window_, 220, 160);
    // Count goes in as the number of points wanted and comes out as the number taken. With 2 the
    // reader ends by itself on the second click, so the script needs no Enter.
    int32_t count = 2;
    Pt3D points[4];
    int16_t button = 0;
    std::vector<int32_t> heard;
    // The callback is a plain function pointer, so its lambda may not capture the local list. A
    // static pointer can be used without capture, and it is set again on the next line at each
    // run.
    static std::vector<int32_t>* sink;
    sink = &heard;
    ASSERT_TRUE(session.Run([&] {
        EVT_GetPoints(&count, points, 1, &button, 0, [](int32_t n) { sink->push_back(n); });
    }));
    EXPECT_EQ(count, 2);
    ExpectNear(points[0], At(100, 90));
    ExpectNear(points[1], At(220, 160));
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
    EXPECT_GT(ui::CountDifferences(before, during), 4) << "the first cross was shown";
    EXPECT_EQ(ui::CompareImages(before, Picture()), "") << "the crosses are gone";
    EXPECT_EQ(gBreakFlag, 0);
}

TEST_F(PointInputTest, WithoutACountEnterEndsAndLeavesPendingKey13) {
    driver()
        .Click(window_, 100, 90)
        .Click(window_, 150, 120)
        .Click(window_, 180, 140)
        .Key(VK_RETURN);
    // Zero asks for no fixed number, so the reader goes on until Enter; the array must have room
    // for every click in the script, here 3 of 8.
    int32_t count = 0;
    Pt3D points[8];
    int16_t button = 0;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 1, &button, 0, nullptr); }));
    EXPECT_EQ(count, 3);
    // 13 is VK_RETURN: the key that ended the reading stays in the cell, where the caller can see
    // how it ended.
    EXPECT_EQ(gAppContext->inputCells[kCellPendingKey], 13);
    ExpectNear(points[2], At(180, 140));
}

TEST_F(PointInputTest, ModeZeroReadsOneEventIntoTheStartIndex) {
    driver().Move(window_, 130, 110);
    // The 5 and the 7 below are values the reader must overwrite. The start index 1 is the fifth
    // argument, so the point lands in points[1], and a mere move is enough to end the reading.
    int32_t count = 5;
    Pt3D points[4];
    int16_t button = 7;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 0, &button, 1, nullptr); }));
    EXPECT_EQ(count, 1) << "the index is not advanced";
    EXPECT_EQ(button, 0);
    ExpectNear(points[1], At(130, 110));
}

TEST_F(PointInputTest, EscapeRaisesTheBreakFlagAndRemovesTheCrosses) {
    const plat::Image before = Picture();
    driver().Click(window_, 100, 90).Key(VK_ESCAPE);
    int32_t count = 0;
    Pt3D points[4];
    int16_t button = 0;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 1, &button, 0, nullptr); }));
    EXPECT_EQ(gBreakFlag, 1);
    // The point clicked before Escape is still counted, so a caller must look at gBreakFlag, not
    // at the count, to know the reading was cancelled.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");
}

// What the feedback callback heard.
std::vector<int16_t> gPhases;
// Folds a run of phase 0 into one entry, since the number of hover calls is not what the tests
// check. Other phases are kept even when repeated: 0, 0, 1, 1, 0, 0 is stored as 0, 1, 1, 0. The
// list is global, so a test clears it before its run.
void Record(InputEvent*, Pt3D*, int16_t phase) {
    if (gPhases.empty() || phase != 0 || gPhases.back() != 0)
        gPhases.push_back(phase);
}

TEST_F(PointInputTest, ClickMoveClickGivesTwoPointsWithTheirPhases) {
    gPhases.clear();
    const plat::Image before = Picture();
    // The moves stop a few pixels short of each click, (96, 88) before (100, 90), so each press
    // falls on a new pixel and reports a phase of its own before the point is added.
    driver()
        .Move(window_, 96, 88)
        .Click(window_, 100, 90)
        .Move(window_, 160, 90)
        .Move(window_, 196, 128)
        .Click(window_, 200, 130);
    InputEvent event(2, 2);
    event.feedback = Record;
    ASSERT_TRUE(session.Run([&] { EXPECT_EQ(event.Collect(1), 0); }));
    ASSERT_EQ(event.count, 2);
    ExpectNear(event.RefPts(0), At(100, 90));
    ExpectNear(event.RefPts(1), At(200, 130));
    // Hover, press (a new pixel), added, click; the same for the second point (runs of hover
    // calls are folded).
    EXPECT_EQ(gPhases, (std::vector<int16_t>{0, 1, 1, 4, 0, 1, 1, 4}));
    EXPECT_EQ(ui::CompareImages(before, Picture()), "") << "the marks are gone";
}

TEST_F(PointInputTest, APressDraggedFarAndLongGivesThePressAndTheRelease) {
    gPhases.clear();
    // Both drag limits are passed: the clock advances 400 between press and move, and the pointer
    // travels 50 pixels. Phase 2 is then heard during the drag and phase 3 last, at the release.
    driver()
        .Move(window_, 100, 90)
        .Press(window_, 100, 90)
        .Advance(400)
        .Move(window_, 120, 95)
        .Move(window_, 150, 100)
        .Release(window_, 150, 100);
    InputEvent event(2, 2);
    event.feedback = Record;
    ASSERT_TRUE(session.Run([&] { event.Collect(1); }));
    ASSERT_EQ(event.count, 2);
    ExpectNear(event.RefPts(0), At(100, 90));
    ExpectNear(event.RefPts(1), At(150, 100));
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_GE(gPhases.size(), 4u);
    EXPECT_EQ(gPhases.back(), 3);
    EXPECT_NE(std::find(gPhases.begin(), gPhases.end(), 2), gPhases.end());
}

TEST_F(PointInputTest, AShortOrQuickDragIsAClick) {
    // Moved far but within 15 ticks, or long but within 6 pixels: one point per press.
    driver()
        .Press(window_, 100, 90)
        .Move(window_, 150, 90)
        .Release(window_, 150, 90)
        .Press(window_, 200, 90)
        .Advance(400)
        .Move(window_, 205, 95)
        .Release(window_, 205, 95);
    InputEvent event(2, 2);
    ASSERT_TRUE(session.Run([&] { event.Collect(1); }));
    ASSERT_EQ(event.count, 2);
    ExpectNear(event.RefPts(0), At(100, 90));
    ExpectNear(event.RefPts(1), At(200, 90));
}

TEST_F(PointInputTest, WithTheContinuationFlagADragMovesThePointJustPlaced) {
    driver()
        .Press(window_, 100, 90)
        .Advance(400)
        .Move(window_, 130, 90)
        .Move(window_, 160, 90)
        .Release(window_, 160, 90);
    InputEvent event(1, 3);
    // The press adds a point at index 1 and the drag carries that same point to (160, 90), so the
    // count ends at 2, not 3. The test does not set continuation itself, yet it reads 1
    // afterwards.
    event.count = 1;  // held a point before
    event.RefPts(0) = Pt3D(9, 9, 9);
    ASSERT_TRUE(session.Run([&] { event.Collect(3); }));
    EXPECT_EQ(event.continuation, 1);
    ASSERT_EQ(event.count, 2);
    ExpectNear(event.RefPts(1), At(160, 90));
}

TEST_F(PointInputTest, AFinishRequestBelowTheMinimumEndsTheCollection) {
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
        // The advance keeps this click from pairing with the previous pass's click as a double
        // click. Once the click is consumed, the idle step requests the finish and posts WM_NULL,
        // which does nothing itself but wakes the waiting loop so that it notices the request.
        driver().Advance(1000).Click(window_, 100 + 40 * mode, 90).OnIdle([] {
            EVT_RequestEnter();
            PostMessageA(Win_FrameWindow(), WM_NULL, 0, 0);
        });
        InputEvent event(3, 3);
        int16_t finished = 0;
        ASSERT_TRUE(session.Run([&] { finished = event.Collect(mode); })) << mode;
        // A result of 1 marks a collection ended early, here with 1 point of 3; one that reaches
        // its full count returns 0.
        EXPECT_EQ(finished, 1) << mode;
        EXPECT_EQ(event.count, 1) << mode;
        EXPECT_EQ(driver().Pending(), 0u);
    }
}

TEST_F(PointInputTest, ModeThreeTakesOneStepAndModeTwoEndsOnADoubleClick) {
    driver().Click(window_, 100, 90);
    InputEvent one(1, 5);
    ASSERT_TRUE(session.Run([&] { one.Collect(3); }));
    EXPECT_EQ(one.count, 1);

    // The clock is advanced before each press so that the click at 150 and the double click at 200
    // stay separate. The double click's first press adds the second point and its second press
    // ends the collection.
    driver().Advance(1000).Click(window_, 150, 90).Advance(1000).DoubleClick(window_, 200, 90);
    InputEvent many(1, 5);
    ASSERT_TRUE(session.Run([&] { EXPECT_EQ(many.Collect(2), 1); }));
    EXPECT_EQ(many.count, 2) << "the second press of the double click adds nothing";
    EXPECT_EQ(gAppContext->GetCallback6(), nullptr) << "the hook is taken away again";
}

TEST_F(PointInputTest, APlaneCollectionFlattensTheFourthAndFifthPoints) {
    InputEvent event(5, 5);
    const Pt3D given[5] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 2, 3),
                           Pt3D(-1, 4, -2)};
    // The point is written at index count before AddPoint moves the count on; the other way round
    // it would land one slot too far.
    for (const Pt3D& p : given) {
        event.RefPts(event.count) = p;
        event.AddPoint();
    }
    // The first three points span the plane z = 0. The later two drop straight onto it, so (-1, 4,
    // -2) becomes (-1, 4, 0) with its y untouched.
    event.FlattenOntoFirstPlane();
    EXPECT_NEAR(event.RefPts(3).z, 0.0, 1e-12);
    EXPECT_NEAR(event.RefPts(4).z, 0.0, 1e-12);
    EXPECT_NEAR(event.RefPts(4).y, 4.0, 1e-12);
}

// A pending point drag (a palette's drag onto the model, the button held) runs at the next
// read: every move in the drawing window is step 1, the release there step 3; Escape ends it
// with step 4. Either way the break flag is raised and the pick is gone.
TEST_F(PointInputTest, APendingPointPickRunsAtTheNextReadAndRaisesTheBreakFlag) {
    // Kind 3 and a null callback are both refused with 0, while kind 2 with a callback is accepted
    // with 1.
    EXPECT_EQ(EVT_SetPendingPick(3, Record, 0), 0);
    EXPECT_EQ(EVT_SetPendingPick(2, nullptr, 0), 0);
    for (bool escape : {false, true}) {
        EXPECT_EQ(EVT_SetPendingPick(2, Record, 7), 1);
        gPhases.clear();
        gBreakFlag = 0;
        driver().Press(window_, 90, 90).Move(window_, 95, 90).Move(window_, 100, 90);
        if (escape)
            driver().Key(VK_ESCAPE);
        driver().Release(window_, 100, 90);
        ASSERT_TRUE(session.Run([] { EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr); }));
        EXPECT_EQ(gBreakFlag, 1);
        EXPECT_EQ(EVT_GetPendingPick(), 0);
        ASSERT_GE(gPhases.size(), 2u) << escape;
        EXPECT_EQ(gPhases.front(), 1) << escape;
        EXPECT_EQ(gPhases.back(), escape ? 4 : 3);
        // The release is queued behind Escape, so the read may end before taking it; what is left
        // of the script is dropped here.
        driver().Clear();
    }
}

// Typed points: a number key while a tool takes points opens "Input XYZ" on the cursor's point
// with the key begun in the X field; after OK the typed point is the next point (a click there,
// never dragged), after Cancel nothing is added. Both readers take them: InputEvent::Collect and
// EVT_GetPoints.
TEST_F(PointInputTest, ANumberKeyTypesTheNextPointInInputXYZ) {
    ASSERT_TRUE(Win_RegisterDialogClasses());
    // Gives null when no modal dialog is open or the top one is of another class, which the check
    // in answer then reports.
    const auto prompt = [] {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenInputXYZDlgC*>(dialog);
    };
    // Runs from an idle step while the dialog's own modal loop is waiting. X is read before
    // anything is changed, to show what the key alone put there. The button event is dispatched
    // straight to the dialog, and the WM_NULL afterwards wakes the modal loop so that it can see
    // the dialog was answered.
    const auto answer = [&](const char* y, int32_t button, std::string* xShown) {
        qenInputXYZDlgC* d = prompt();
        ASSERT_NE(d, nullptr) << "the key opened Input XYZ";
        char x[32] = {};
        d->GetItemText(qenInputXYZDlgC::kXField, x, sizeof x);
        *xShown = x;
        EXPECT_EQ(GetFocus(), d->FindControl(qenInputXYZDlgC::kXField)->GetSysObj());
        d->SetItemText(qenInputXYZDlgC::kYField, y);
        qenEventPushBtn e(kEvPushed, d->FindControl(button));
        qenDialog::DispatchEvent(d, button, &e);
        PostMessageA(d->GetSysObj(), WM_NULL, 0, 0);
    };
    std::string shown[3];
    // A click, then 3 with Y 4 and OK, then 7 and Cancel, then 5 with Y -1 and OK.
    driver().Move(window_, 100, 90).Click(window_, 100, 90).Move(window_, 150, 120);
    driver().Key('3', ui::kNoMods, "3");
    driver().OnIdle([&] { answer("4", kIdOk, &shown[0]); });
    driver().Key('7', ui::kNoMods, "7");
    driver().OnIdle([&] { answer("8", kIdCancel, &shown[1]); });
    driver().Key('5', ui::kNoMods, "5");
    driver().OnIdle([&] { answer("-1", kIdOk, &shown[2]); });
    // Three points are needed and the script offers four: the click, (3, 4), the cancelled 7 and
    // (5, -1). The collection fills up only if Cancel adds nothing.
    InputEvent event(3, 3);
    ASSERT_TRUE(session.Run([&] { EXPECT_EQ(event.Collect(1), 0); }));
    EXPECT_EQ(shown[0], "3");
    EXPECT_EQ(shown[2], "5");
    ASSERT_EQ(event.count, 3);
    ExpectNear(event.RefPts(0), At(100, 90));
    EXPECT_NEAR(event.RefPts(1).x, 3.0, 1e-12);
    EXPECT_NEAR(event.RefPts(1).y, 4.0, 1e-12);
    EXPECT_NEAR(event.RefPts(2).x, 5.0, 1e-12);
    EXPECT_NEAR(event.RefPts(2).y, -1.0, 1e-12);
    EXPECT_FALSE(EVT_TypedPointPending());

    // EVT_GetPoints takes them the same way.
    driver().Clear();
    // No click is scripted, so the typed point (2, 6) alone has to satisfy the count of 1 and end
    // the reading.
    driver().Move(window_, 120, 100);
    driver().Key('2', ui::kNoMods, "2");
    driver().OnIdle([&] { answer("6", kIdOk, &shown[0]); });
    int32_t count = 1;
    Pt3D points[2];
    int16_t button = 0;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 1, &button, 0, nullptr); }));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(points[0].x, 2.0, 1e-12);
    EXPECT_NEAR(points[0].y, 6.0, 1e-12);
    // Outside a tool's point reading a number key opens nothing.
    EXPECT_FALSE(EVT_TypePoint('4'));
}

}  // namespace
}  // namespace zdtest
