// Typed-value input sets: the marked title label, the numeric check of the bound fields, the
// focus and selection rules, and picks driven through the drawing window filling the fields.
#include "app/shell_fixture.h"

#include <memory>
#include <string>

#include "input/draft_asst.h"
#include "input/input_set_kinds.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/point_geometry.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Builds a dialog with a title and four label and number field pairs, binds input sets to it, and
// checks what they do with labels, focus and picks. Mouse and key events are queued on the driver
// first; RunPick then runs the set's Pick inside the session, which plays them. Expected values
// come from the same pixel-to-model mapping that drafting uses. The set refers to the dialog's
// controls, so it must go before the dialog.
enum : int32_t {
    kIdDialog = 7100, kTitle = 10, kLabel1 = 11, kEdit1 = 12, kLabel2 = 13, kEdit2 = 14,
    kLabel3 = 15, kEdit3 = 16, kLabel4 = 17, kEdit4 = 18, kPlainEdit = 19
};

class InputSetTest : public ShellTest {
protected:
    // The order counts: strings and dialog classes are ready before any dialog is made, and the
    // model window is open before its handle is fetched.
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        // Messages left over from creating the windows are handled now, so that they do not mix
        // with the events a test queues.
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        dlg = std::make_unique<qenDialog>(kIdDialog, "Values", Rect16{0, 0, 300, 240}, 0, 0,
                                          nullptr);
        title = new qenTextControl(dlg.get(), kTitle, 0, "Position", Rect16{5, 5, 100, 20});
        dlg->AddControl(title);
        // Ids and positions follow from i: for i = 2 the label is 11 + 4 = 15, the field 12 + 4 =
        // 16, and both span y from 90 to 110. The enum must keep labels and fields alternating.
        for (int i = 0; i < 4; ++i) {
            const int16_t y = static_cast<int16_t>(30 + 30 * i);
            labels[i] = new qenTextControl(dlg.get(), kLabel1 + 2 * i, 0, "V",
                                           Rect16{5, y, 40, static_cast<int16_t>(y + 20)});
            edits[i] = new qenFloatControl(dlg.get(), kEdit1 + 2 * i, 0, 0.0,
                                           Rect16{50, y, 150, static_cast<int16_t>(y + 20)});
            dlg->AddControl(labels[i]);
            dlg->AddControl(edits[i]);
        }
        // A text field that is not a qenFloatControl, used to see what a set refuses.
        plain = new qenEditControl(dlg.get(), kPlainEdit, 0, "", Rect16{50, 200, 150, 220});
        dlg->AddControl(plain);
    }
    // Only the set and the dialog are released here. The raw control pointers are not deleted by
    // the fixture and must not be used once the dialog is gone.
    void TearDown() override {
        set.reset();
        dlg.reset();
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // Gives the model point drafting finds for a window pixel, so the tests need no fixed
    // coordinates and hold for whatever view the window opens with.
    static Pt3D At(int x, int y) {
        Pt3D p;
        EXPECT_TRUE(DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p));
        return p;
    }
    std::string TitleText() const {
        char text[80] = {};
        title->GetText(text, sizeof text);
        return text;
    }
    double Value(int i) const { return edits[i]->CurrentValue(); }
    // Events must be queued before this call. The result is 1 for a completed pick and 0 for a
    // cancelled one; -1 remains if Pick never returned a value.
    int16_t RunPick() {
        int16_t picked = -1;
        EXPECT_TRUE(session.Run([&] { picked = set->Pick(); }));
        return picked;
    }

    HWND window_ = nullptr;
    std::unique_ptr<qenDialog> dlg;
    std::unique_ptr<qenInputSet> set;  // destroyed before the dialog
    qenTextControl* title = nullptr;
    qenTextControl* labels[4] = {};
    qenFloatControl* edits[4] = {};
    qenEditControl* plain = nullptr;
};

// Marking is idempotent: a label that already ends in a star is left alone, and an empty one
// becomes just the star.
TEST_F(InputSetTest, TheTitleLabelGainsOneStar) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"Position", "Position*"}, {"Base*", "Base*"}, {"", "*"}};
    for (const auto& c : cases) {
        title->SetText(c.before);
        qenInputSet::MarkLabel(dlg.get(), kTitle);
        EXPECT_EQ(TitleText(), c.after) << c.before;
    }
    qenInputSet::MarkLabel(dlg.get(), 999);  // no such label: nothing happens
}

TEST_F(InputSetTest, ConstructionMarksTheTitleAndChecksTheFields) {
    const int beeps = MessageBeepCount();
    // The second pair is deliberately given the plain text field instead of a number field.
    auto* xyz = new qenInputSetXYZ(dlg.get(), 1, kTitle, kLabel1, kEdit1, kLabel2, kPlainEdit,
                                   kLabel3, kEdit3);
    set.reset(xyz);
    EXPECT_EQ(TitleText(), "Position*");
    EXPECT_EQ(xyz->pairs[0].edit, edits[0]);
    EXPECT_EQ(xyz->pairs[1].edit, nullptr) << "a plain text field is refused";
    // The beep counter keeps running, so only the difference from before the construction counts.
    EXPECT_EQ(MessageBeepCount() - beeps, 2);
    EXPECT_EQ(xyz->kind, 1);
    EXPECT_FALSE(xyz->Prompt().empty());
    // Refusing the field does not drop its label: the set still owns the second label, though not
    // the plain field.
    EXPECT_TRUE(xyz->OwnsControl(labels[1]));
    EXPECT_FALSE(xyz->OwnsControl(plain));
    EXPECT_TRUE(xyz->OwnsId(kEdit3));
    EXPECT_FALSE(xyz->OwnsId(kEdit4));
}

// The set's kind follows the field last selected: it is built as 2, becomes 3 when the third pair
// is chosen, and returns to 2 with the first.
TEST_F(InputSetTest, ALabelHitFocusesItsFieldAndTheLengthSetNotesTheDelta) {
    auto* length = new qenInputSetLength(dlg.get(), 2, kTitle, kLabel1, kEdit1, kLabel2, kEdit2,
                                         kLabel3, kEdit3, kLabel4, kEdit4);
    set.reset(length);
    // The dialog has to be shown before its fields can take the focus.
    dlg->Show(1);
    EXPECT_TRUE(length->SelectControl(labels[2]));
    EXPECT_TRUE(edits[2]->HasFocus());
    EXPECT_EQ(length->kind, 3) << "a delta field";
    EXPECT_TRUE(length->SelectById(kLabel1));
    EXPECT_TRUE(edits[0]->HasFocus());
    EXPECT_EQ(length->kind, 2);
    EXPECT_FALSE(length->SelectControl(plain));
    // The angle sets answer only for their first pair.
    auto* angle = new qenInputSetAngle(dlg.get(), 3, kTitle, kLabel1, kEdit1, kLabel2, kEdit2);
    // The angle set was built while the length set still existed; reset destroys the old set only
    // now. Owning a control and answering for it differ here: the second field is owned but cannot
    // be selected.
    set.reset(angle);
    EXPECT_TRUE(angle->OwnsControl(edits[1]));
    EXPECT_FALSE(angle->SelectControl(edits[1]));
    EXPECT_TRUE(angle->SelectControl(labels[0]));
}

TEST_F(InputSetTest, APositionPickFillsTheFields) {
    set = std::make_unique<qenInputSetXYZ>(dlg.get(), 1, kTitle, kLabel1, kEdit1, kLabel2, kEdit2,
                                           kLabel3, kEdit3);
    // The move puts the cursor on the pixel before the click, and the expected point is computed
    // from that same pixel.
    driver().Move(window_, 120, 100).Click(window_, 120, 100);
    ASSERT_EQ(RunPick(), 1);
    const Pt3D p = At(120, 100);
    EXPECT_NEAR(Value(0), p.x, 1e-9);
    EXPECT_NEAR(Value(1), p.y, 1e-9);
    EXPECT_NEAR(Value(2), p.z, 1e-9);
    Pt3D read;
    EXPECT_EQ(static_cast<qenInputSetXYZ*>(set.get())->GetPosition(&read), 1);
    // The position read back is held to 1e-3 only, against 1e-9 for the field values themselves.
    EXPECT_NEAR(read.x, p.x, 1e-3);
}

TEST_F(InputSetTest, ACancelledPickLeavesTheFields) {
    set = std::make_unique<qenInputSetLength>(dlg.get(), 2, kTitle, kLabel1, kEdit1, kLabel2,
                                              kEdit2, kLabel3, kEdit3, kLabel4, kEdit4);
    // The fields start as 7, 8, 9 and 10, so any write during the pick would show.
    for (int i = 0; i < 4; ++i)
        edits[i]->LoadValue(7.0 + i);
    // A length takes two points. Escape comes after the first, so the pick is broken off halfway
    // and that first point must not reach the fields.
    driver().Click(window_, 100, 90).Key(VK_ESCAPE);
    EXPECT_EQ(RunPick(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Value(i), 7.0 + i);
}

TEST_F(InputSetTest, ALengthPickShowsTheDistanceAndTheDeltas) {
    set = std::make_unique<qenInputSetLength>(dlg.get(), 2, kTitle, kLabel1, kEdit1, kLabel2,
                                              kEdit2, kLabel3, kEdit3, kLabel4, kEdit4);
    driver().Click(window_, 100, 90).Move(window_, 200, 150).Click(window_, 200, 150);
    ASSERT_EQ(RunPick(), 1);
    const Pt3D a = At(100, 90), b = At(200, 150);
    EXPECT_NEAR(Value(0), Pt3DDistance(a, b), 1e-9);
    // The deltas are signed, second point minus first; swapping the points would leave the
    // distance the same but fail here.
    EXPECT_NEAR(Value(1), b.x - a.x, 1e-9);
    EXPECT_NEAR(Value(2), b.y - a.y, 1e-9);
    EXPECT_NEAR(Value(3), b.z - a.z, 1e-9);
}

TEST_F(InputSetTest, AVectorOfTwoEqualPointsIsTheZeroVector) {
    set = std::make_unique<qenInputSetVector>(dlg.get(), 4, kTitle, kLabel1, kEdit1, kLabel2,
                                              kEdit2, kLabel3, kEdit3);
    // Loading 5.0 first proves that the zeros below were written by the pick and not just left
    // from the start.
    for (int i = 0; i < 3; ++i)
        edits[i]->LoadValue(5.0);
    // Time is advanced between the two clicks on one pixel so that they count as two single clicks
    // and not as a double click.
    driver().Click(window_, 100, 90).Advance(1000).Click(window_, 100, 90);
    ASSERT_EQ(RunPick(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Value(i), 0.0) << i;
    // Two different points give a unit direction.
    driver().Advance(1000).Click(window_, 100, 90).Move(window_, 160, 90).Click(window_, 160, 90);
    ASSERT_EQ(RunPick(), 1);
    EXPECT_NEAR(Value(0) * Value(0) + Value(1) * Value(1) + Value(2) * Value(2), 1.0, 1e-9);
    // Both clicks are at y = 90 and the second lies to the right, so the direction is nearly the
    // whole x axis. The length check above would also accept the opposite sign.
    EXPECT_GT(Value(0), 0.99);
}

TEST_F(InputSetTest, ActivateShowsThePromptAndClearsItAfterward) {
    set = std::make_unique<qenInputSetXYZ>(dlg.get(), 1, kTitle, kLabel1, kEdit1, kLabel2, kEdit2,
                                           kLabel3, kEdit3);
    // An earlier prompt is put up first, so that the end of the test can tell restoring the line
    // from merely emptying it.
    MsgLine_Show(1, 0, "Tool prompt");
    std::string during;
    // The line is read from the idle callback, while Activate is still waiting for its click;
    // after it returns the prompt is gone.
    driver().OnIdle([&] { during = MsgLine_GetShown(); }).Click(window_, 100, 90);
    int16_t picked = 0;
    ASSERT_TRUE(session.Run([&] { picked = set->Activate(); }));
    EXPECT_EQ(picked, 1);
    EXPECT_NE(during.find(set->Prompt()), std::string::npos) << during;
    // Converting to std::string compares the characters, not the pointers.
    EXPECT_EQ(std::string(MsgLine_GetShown()), "Tool prompt");
}

}  // namespace
}  // namespace zdtest
