// The Perspective Distance dialog (the field and the slider following each other, the values
// taken, the invalid ones refused, the views refitted while they draw in perspective) and the
// View Rotation Options dialog (its two styles, the centre typed, taken from the model or
// picked in the view).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/document_units.h"
#include "common/ui/session.h"
#include "curves/line_class.h"
#include "display/view_tools_fixture.h"
#include "display/views/perspective_dist_dlg.h"
#include "display/views/view_rotation_dlg.h"
#include "document/doc_extents.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

// Runs the perspective distance and view rotation dialogs modally over a document holding one
// line, and drives them with scripted input. A test first queues its steps on the driver, as idle
// callbacks, typed text or clicks. They run in that order once session.Run enters the modal loop,
// so a step queued after that call would come too late. The helpers find controls by id and send
// events straight to the dialog's dispatcher. The dialogs and tests share gCurrentView, the
// perspective values in gAppContext and the unit in the prefs store, so these must be in a known
// state before and after a test.
class ViewOptionDialogs : public ViewToolsTest {
protected:
    // The line spans 4 by 2 by 1 inches from the origin, so its box has its centre at (2, 1, 0.5).
    // The refit and model centre tests rely on those numbers, and updating the extents after the
    // Add makes the box current.
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gPrefsStore)
            PREFS_CreateStore();
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(4, 2, 1));
        DocEntities()->Add(line);
        line->UpdateExtents(17);
        UpdateAllExtents(1);
    }
    // The unit and perspective values are global and outlive a test. 0.8 is also the distance the
    // first perspective test expects to find in the field when its dialog opens.
    void TearDown() override {
        gPrefsStore->UnitGroup()->SetUnitType(kUnitInches);
        gAppContext->perspectiveFlag = 0;
        gAppContext->perspectiveDistance = 0.8;
        ViewToolsTest::TearDown();
    }
    // Gives the dialog on top of the modal stack, or null when none is running. Tests need it
    // where the dialog is created inside the code they call and they hold no variable for it.
    static qenDialog* ModalDialog() {
        qenDialog* dialog = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dialog;
    }
    // Calls the dispatcher directly instead of clicking, so no message need pass through the
    // queue. The posted WM_NULL does nothing by itself, but it wakes a loop that is waiting for a
    // message, letting it notice that the dialog has ended.
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        qenDialog::DispatchEvent(dlg, id, &e);
        w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
    }
    static bool Enabled(qenDialog* dlg, int32_t id) {
        return w32::IsWindowEnabled(dlg->FindControl(id)->GetSysObj()) != 0;
    }
    // Replaces the field's text as typing does.
    void TypeInto(int32_t field, const std::string& text) {
        // Focus and selection must come before the keys, or the text would go elsewhere or be
        // added to the old value. The id is captured by value because the step runs after TypeInto
        // has returned. A failed ASSERT leaves this step only; the queued typing still follows.
        driver().OnIdle([field] {
            qenDialog* dlg = ModalDialog();
            ASSERT_NE(dlg, nullptr);
            auto* edit = dynamic_cast<qenEditControl*>(dlg->FindControl(field));
            ASSERT_NE(edit, nullptr);
            w32::SetFocus(edit->GetSysObj());
            edit->SelectAll();
        });
        driver().Type(text);
    }
    // Null for a dialog without this slider. The callers use the result unchecked, so they must be
    // given a perspective distance dialog.
    static qenSliderControl* Slider(qenDialog* dlg) {
        return dynamic_cast<qenSliderControl*>(dlg->FindControl(qenPerspectiveDistDlgC::kSliderId));
    }
    static uint16_t SliderPos(qenDialog* dlg) {
        uint16_t pos = 0;
        Slider(dlg)->GetPos(&pos);
        return pos;
    }
    // The slider moved to a position by the user.
    static void MoveSlider(qenDialog* dlg, int32_t position) {
        // The control is moved first and the event sent second, so the dialog reads the new
        // position when it handles the event.
        Slider(dlg)->MoveTo(position);
        qenEventSlider e(2308, Slider(dlg));
        qenDialog::DispatchEvent(dlg, qenPerspectiveDistDlgC::kSliderId, &e);
    }
    static double Shown(qenDialog* dlg, int32_t id) {
        // No test expects -1, so a read that leaves v untouched fails the comparison. The number
        // is in the unit on display: 1 inch reads as 25.4 in millimetres.
        double v = -1;
        dlg->GetItemDouble(id, &v);
        return v;
    }
};

TEST_F(ViewOptionDialogs, PerspectiveTypedValuesAreTakenOrRefusedAndTheSliderFollows) {
    gCurrentView->SetPerspective(1);
    gAppContext->perspectiveFlag = 1;
    gCurrentView->SetViewWindow(-500, -500, -500, 500, 500, 500);  // far from the model's box
    qenPerspectiveDistDlgC dlg(0, kDlgModal);
    ASSERT_NE(dlg.GetSysObj(), nullptr);
    driver().OnIdle([&] {
        EXPECT_NEAR(Shown(&dlg, qenPerspectiveDistDlgC::kFieldId), 0.8, 1e-9);
        // (0.8 - 0.001) / 0.999 * 180 is 143.96, and the tolerance of 1 covers rounding either
        // way.
        EXPECT_NEAR(SliderPos(&dlg), 144, 1) << "0.8 of 0.001..1 over 180 positions";
        char group[64] = {};
        dlg.GetItemText(qenPerspectiveDistDlgC::kGroupId, group, sizeof group);
        EXPECT_EQ(std::string(group), Menu_Text(2678));
    });
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "0.5");
    driver().OnIdle([&] {
        EXPECT_NEAR(SliderPos(&dlg), 90, 1) << "the middle";
        EXPECT_DOUBLE_EQ(gAppContext->perspectiveDistance, 0.5);
        EXPECT_DOUBLE_EQ(gCurrentView->GetPerspectiveDistance(), PerspectiveDist_ViewDistance(0.5));
        // The window set above is 1000 wide, so a width under 100 can only come from a refit.
        EXPECT_LT(Width(gCurrentView), 100) << "refitted to the model";
        EXPECT_TRUE(gCurrentView->IsPerspective());
    });
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "2.5");
    driver().OnIdle([&] {
        // 2.5 lies beyond the slider's range, so the slider stops at its end while the typed
        // distance is kept in full.
        EXPECT_EQ(SliderPos(&dlg), 180);
        EXPECT_DOUBLE_EQ(dlg.Distance(), 2.5);
        EXPECT_TRUE(Enabled(&dlg, kIdOk));
        EXPECT_TRUE(Enabled(&dlg, kIdApply));
    });
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "0.0005");
    driver().OnIdle([&] {
        EXPECT_EQ(SliderPos(&dlg), 0);
        EXPECT_DOUBLE_EQ(dlg.Distance(), 2.5) << "kept";
        EXPECT_FALSE(Enabled(&dlg, kIdOk));
        EXPECT_FALSE(Enabled(&dlg, kIdApply));
    });
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "0.001");
    // The lower bound behaves differently by route: typed, 0.001 enables OK but leaves 2.5 in
    // place, while the slider's bottom position below does set 0.001.
    driver().OnIdle([&] {
        EXPECT_TRUE(Enabled(&dlg, kIdOk)) << "no longer invalid";
        EXPECT_DOUBLE_EQ(dlg.Distance(), 2.5) << "but not taken either";
    });
    // Typed again because 0.001 has just enabled OK, and the next step needs it disabled. Position
    // 90 then gives 0.001 + 90 * 0.999 / 180 = 0.5005, hence the tolerance of 0.01.
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "0.0005");
    driver().OnIdle([&] {
        // A slider move after an invalid value writes the field and the distance; OK stays off.
        MoveSlider(&dlg, 90);
        EXPECT_NEAR(Shown(&dlg, qenPerspectiveDistDlgC::kFieldId), 0.5, 0.01);
        EXPECT_NEAR(dlg.Distance(), 0.5, 0.01);
        EXPECT_NEAR(gAppContext->perspectiveDistance, 0.5, 0.01);
        EXPECT_FALSE(Enabled(&dlg, kIdOk));
        MoveSlider(&dlg, 0);
        EXPECT_DOUBLE_EQ(dlg.Distance(), 0.001) << "the slider's bottom";
        Push(&dlg, kIdCancel);
    });
    // Starts at neither 0 (Cancel) nor 1 (OK), so the check shows that DoModal really answered.
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(gAppContext->perspectiveDistance, 0.001) << "Cancel keeps the moved value";
}

TEST_F(ViewOptionDialogs, PerspectiveRunnerStoresTheValueAfterOkAndApplyNeedsAView) {
    gCurrentView->SetPerspective(0);
    double out = 0;
    TypeInto(qenPerspectiveDistDlgC::kFieldId, "0.4");
    driver().OnIdle([&] {
        qenDialog* dlg = ModalDialog();
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(gAppContext->perspectiveFlag, 0) << "the flag follows the view";
        ViewClass* view = gCurrentView;
        // Taken away only for one slider move, after which Apply is checked. It must be put back
        // before OK, since the checks after the run use it.
        gCurrentView = nullptr;
        MoveSlider(dlg, 100);
        EXPECT_FALSE(Enabled(dlg, kIdApply)) << "no current view";
        EXPECT_TRUE(Enabled(dlg, kIdOk));
        gCurrentView = view;
        MoveSlider(dlg, 72);
        Push(dlg, kIdOk);
    });
    bool ok = false;
    ASSERT_TRUE(session.Run([&] { ok = View_EditPerspectiveDistance(&out); }));
    EXPECT_TRUE(ok);
    // Position 72 gives 0.4006. The tight tolerance tells it from the typed 0.4, so it is the last
    // slider move that is stored.
    EXPECT_NEAR(out, 0.001 + 72 * 0.999 / 180, 1e-9);
    EXPECT_DOUBLE_EQ(gAppContext->perspectiveDistance, out);
    EXPECT_NEAR(gCurrentView->GetPerspectiveDistance(), PerspectiveDist_ViewDistance(out), 1e-9);
    EXPECT_FALSE(gCurrentView->IsPerspective()) << "turned off as it was";
    EXPECT_DOUBLE_EQ(PerspectiveDist_ViewDistance(0.8), 100.0) << "the views' default";
    EXPECT_LT(PerspectiveDist_ViewDistance(2.0), 100.0) << "stronger";
    // Cancel answers false.
    driver().OnIdle([&] { Push(ModalDialog(), kIdCancel); });
    // ok is still true from the first run, so false must come from this one.
    ASSERT_TRUE(session.Run([&] { ok = View_EditPerspectiveDistance(&out); }));
    EXPECT_FALSE(ok);
}

// ---- View Rotation Options -------------------------------------------------------------------

TEST_F(ViewOptionDialogs, RotationOptionsStyleOneKeepsKindAndStepStyleTwoReadsThem) {
    // Both rounds start with kind 2 and step 7.5. Style 1 disables the kind and hides the step, so
    // both come back unchanged; style 2 returns the chosen kind 1 and the typed step.
    for (int16_t style : {1, 2}) {
        qenViewRotationDlgC dlg(2, 1, Pt3D(1, 2, 3), 7.5, style, kDlgModal);
        driver().OnIdle([&, style] {
            char title[64] = {};
            dlg.GetText(title, sizeof title);
            EXPECT_EQ(std::string(title), Menu_Text(style == 1 ? 2548 : 2549));
            auto* view = dynamic_cast<qenRadioBtnControl*>(dlg.FindControl(qenViewRotationDlgC::kKindView));
            ASSERT_NE(view, nullptr);
            if (style == 1) {
                EXPECT_FALSE(view->IsChecked());
                EXPECT_FALSE(w32::IsWindowEnabled(view->GetSysObj()));
                EXPECT_FALSE(w32::IsWindowVisible(dlg.FindControl(qenViewRotationDlgC::kStepField)->GetSysObj()));
                EXPECT_FALSE(w32::IsWindowVisible(dlg.FindControl(qenViewRotationDlgC::kStepGroup)->GetSysObj()));
            } else {
                EXPECT_TRUE(view->IsChecked());
                // Degrees and minutes: 12 + 30 / 60 = 12.5.
                dlg.SetItemText(qenViewRotationDlgC::kStepField, "12d30m");
                qenEventRadioBtn e(kEvRadioClicked, dlg.FindControl(qenViewRotationDlgC::kKindModel));
                qenDialog::DispatchEvent(&dlg, qenViewRotationDlgC::kKindModel, &e);
            }
            EXPECT_DOUBLE_EQ(Shown(&dlg, qenViewRotationDlgC::kXField), 1.0);
            EXPECT_DOUBLE_EQ(Shown(&dlg, qenViewRotationDlgC::kZField), 3.0);
            // The field accepts an expression, so the centre's y comes back as 8.
            dlg.SetItemText(qenViewRotationDlgC::kYField, "2*4");
            Push(&dlg, kIdOk);
        });
        int16_t result = -1;
        ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(dlg.rotationKind, style == 1 ? 2 : 1) << style;
        EXPECT_DOUBLE_EQ(dlg.stepAngle, style == 1 ? 7.5 : 12.5) << style;
        EXPECT_EQ(dlg.centreMode, 1);
        EXPECT_DOUBLE_EQ(dlg.centre.y, 8.0);
    }
}

TEST_F(ViewOptionDialogs, RotationCentreFromTheModelStaysWhenSwitchedBackAndIsShownInTheUnit) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    qenViewRotationDlgC dlg(1, 1, Pt3D(1, 1, 1), 5.0, 2, kDlgModal);
    // The dispatched event bypasses the radio button itself, so both check marks of the pair are
    // set by hand before the dialog is told.
    auto click = [&dlg](int32_t id) {
        static_cast<qenRadioBtnControl*>(dlg.FindControl(id))->SetChecked(1);
        static_cast<qenRadioBtnControl*>(dlg.FindControl(id == 106 ? 107 : 106))->SetChecked(0);
        qenEventRadioBtn e(kEvRadioClicked, dlg.FindControl(id));
        qenDialog::DispatchEvent(&dlg, id, &e);
    };
    auto label = [&dlg](int32_t id) {
        char text[32] = {};
        dlg.GetItemText(id, text, sizeof text);
        return std::string(text);
    };
    driver().OnIdle([&] {
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kXField), 25.4, 1e-9) << "in millimetres";
        EXPECT_EQ(label(qenViewRotationDlgC::kXLabel), Menu_Text(2546));
        click(qenViewRotationDlgC::kCentreModel);
        EXPECT_EQ(dlg.centreMode, 2);
        EXPECT_EQ(label(qenViewRotationDlgC::kXLabel), Menu_Text(134));
        EXPECT_EQ(label(qenViewRotationDlgC::kZLabel), Menu_Text(136));
        // The line's box is 0..4, 0..2, 0..1 inches.
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kXField), 2 * 25.4, 1e-6);
        // Half of the box's 1 inch depth, shown as 12.7.
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kZField), 0.5 * 25.4, 1e-6);
        click(qenViewRotationDlgC::kCentrePoint);
        EXPECT_EQ(label(qenViewRotationDlgC::kXLabel), Menu_Text(2546));
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kXField), 2 * 25.4, 1e-6) << "kept";
        Push(&dlg, kIdOk);
    });
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(dlg.centreMode, 1);
    // After OK the centre holds the displayed unit, 50.8 millimetres, although the constructor was
    // given inches.
    EXPECT_NEAR(dlg.centre.x, 2 * 25.4, 1e-6);
    EXPECT_NEAR(dlg.centre.y, 25.4, 1e-6);
}

TEST_F(ViewOptionDialogs, RotationCentreTakesAPointClickedInTheView) {
    TopWindow(10, 10);
    qenViewRotationDlgC dlg(1, 1, Pt3D(0, 0, 0), 5.0, 1, kDlgModal);
    double px = 0, py = 0;
    // The pixel is worked out from the view window set just above, so that call has to come first.
    // The casts below drop the fraction of a pixel, which the tolerance of 0.1 allows for.
    gCurrentView->WorldToPixelF(3, 4, 0, &px, &py);
    driver().Click(hwnd, static_cast<int>(px), static_cast<int>(py));
    driver().OnIdle([&] {
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kXField), 3.0, 0.1);
        EXPECT_NEAR(Shown(&dlg, qenViewRotationDlgC::kYField), 4.0, 0.1);
        Push(&dlg, kIdOk);
    });
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { result = dlg.DoModal(); }));
    EXPECT_EQ(result, 1);
    EXPECT_NEAR(dlg.centre.x, 3.0, 0.1);
    EXPECT_NEAR(dlg.centre.y, 4.0, 0.1);
}

}  // namespace
}  // namespace zdtest
