// The View Properties dialog on a document window: a new view made on the first Apply and
// changed by the next, the three ways of entering the camera, the name checks, a standard view
// that only shows its camera, the perspective value 0, and the remembered way of entry.
#include "display/views/view_props_dlg.h"
#include "shell/ui_text.h"

#include "display/views/saved_views.h"
#include "display/view_tools_fixture.h"
#include "document/document.h"
#include "math/matrix3d.h"
#include "platform/plat/system_dialogs.h"
#include "platform/w32/controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "views/saved_view_record.h"

namespace zdtest {
namespace {

class ViewProps : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
    }
    // A user view with a camera, made the current view.
    ViewClass* UserView(const char* name, const Pt3D& eye, const Pt3D& ref, const Pt3D& up) {
        EXPECT_EQ(View_CreateNamedView(eye, ref, up, VIEW_SUBTYPE_NAMED, name), 1);
        return gCurrentView;
    }
    static void Push(qenDialog* dlg, int32_t id) {
        qenEventPushBtn e(kEvPushed, dlg->FindControl(id));
        dlg->HandleItem(id, &e);
    }
    static void Choose(qenViewPropsDlgC* dlg, int16_t index) {
        qenControl* list = dlg->FindControl(kViewPropsCreateBy);
        dynamic_cast<qenDropDownControl*>(list)->SetSelection(index);
        qenEvent e(kEvSelChange, kEvGroupList, list);
        dlg->HandleItem(kViewPropsCreateBy, &e);
    }
    static std::string Text(qenDialog* dlg, int32_t id) {
        char text[300] = {};
        dlg->GetItemText(id, text, sizeof text);
        return text;
    }
    static double Number(qenDialog* dlg, int32_t id) {
        double v = 1e300;
        dlg->GetItemDouble(id, &v);
        return v;
    }
    // Runs the dialog with a script run when it waits; answers its result.
    int16_t RunDialog(int16_t newView, ViewClass* view, std::function<void(qenViewPropsDlgC*)> script) {
        bool ran = false;
        driver().OnIdle([&] {
            qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
            ASSERT_NE(dlg, nullptr);
            ran = true;
            script(dlg);
            if (!dlg->IsEnded())
                dlg->End(0);
            w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
        });
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] { result = ViewPropsDlg_Run(newView, view); }));
        EXPECT_TRUE(ran);
        return result;
    }
    static size_t NamedViews() {
        size_t n = 0;
        for (const auto& v : gSavedViews)
            n += v && View_IsLiveSavedView(*v) && v->IsSubType(VIEW_SUBTYPE_NAMED);
        return n;
    }
};

TEST_F(ViewProps, NewViewNamesDropATrailingNumberAndCountUp) {
    UserView("Top-1", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    struct Case {
        const char* base;
        const char* proposed;
    };
    for (const Case& c : {Case{"Front", "Front-1"}, Case{"Top-3", "Top-2"}, Case{"Top", "Top-2"},
                          Case{"Side-x", "Side-x-1"}, Case{"", "-1"}})
        EXPECT_EQ(ViewPropsDlg_MakeUniqueName(c.base), c.proposed) << c.base;
}

// View command 150: the first Apply makes a user view from the current one, with its window;
// a second Apply changes that view; OK ends with 1.
TEST_F(ViewProps, TheFirstApplyMakesTheViewAndTheNextChangesIt) {
    ViewClass* start = UserView("Mine", Pt3D(10, -10, 10), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    const Pt3D lo = start->viewMin, hi = start->viewMax;
    const size_t before = NamedViews();
    ViewClass* made = nullptr;
    driver().OnIdle([&] {
        qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->IsNewView());
        EXPECT_EQ(Text(dlg, kViewPropsName), "Mine-1");
        EXPECT_EQ(dlg->Mode(), kViewPropsByCoordinates);
        EXPECT_NEAR(Number(dlg, kViewPropsEyeX), 10.0, 1e-9);
        dlg->SetItemText(kViewPropsEyeZ, "20");
        Push(dlg, kIdApply);
        made = gCurrentView;
        ASSERT_NE(made, start);
        EXPECT_EQ(made->name, "Mine-1");
        EXPECT_TRUE(made->IsSubType(VIEW_SUBTYPE_NAMED));
        // Fitting the window may slide the eye along the line of sight by a hair.
        ExpectNear(made->eyePt, Pt3D(10, -10, 20), 1e-6, "eye");
        EXPECT_NEAR(made->viewMin.x, lo.x, 1e-9) << "the window of the view it came from";
        EXPECT_NEAR(made->viewMin.y, lo.y, 1e-9);
        EXPECT_NEAR(made->viewMax.x, hi.x, 1e-9);
        EXPECT_NEAR(made->viewMax.y, hi.y, 1e-9);
        EXPECT_FALSE(dlg->IsNewView());
        EXPECT_EQ(NamedViews(), before + 1);
        // The second Apply changes the same view.
        dlg->SetItemText(kViewPropsName, "Second");
        dlg->SetItemText(kViewPropsEyeX, "5");
        Push(dlg, kIdApply);
        EXPECT_EQ(gCurrentView, made);
        EXPECT_EQ(made->name, "Second");
        ExpectNear(made->eyePt, Pt3D(5, -10, 20), 1e-6, "eye after the second Apply");
        EXPECT_EQ(NamedViews(), before + 1);
        Push(dlg, kIdOk);
        EXPECT_TRUE(dlg->IsEnded());
    });
    int16_t result = -1;
    ASSERT_TRUE(session.Run([&] { ViewClass::HandleViewCommand(nullptr, 150); result = 1; }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(View_FindSavedViewByName("Second"), made);
    EXPECT_EQ(ViewPropsDlg_Current(), nullptr);
}

// Rotation: the angles turn the eye and the up direction about the world axes through the
// reference point, X then Y then Z, composed; the angle fields read 0 after each Apply.
TEST_F(ViewProps, RotationAnglesTurnTheCameraComposedAndResetToZero) {
    struct Case {
        const char* x;
        const char* y;
        const char* z;
    };
    const Pt3D eye0(3, 4, 12), ref0(1, 2, 2), up0(0, 1, 0);
    for (const Case& c : {Case{"0", "90", "0"}, Case{"90", "90", "0"}, Case{"30", "0", "-45"}}) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
        ViewClass* v = UserView("Turned", eye0, ref0, up0);
        v->name = "Turned";
        const Pt3D eyeBefore = v->eyePt, upBefore = v->upPt;
        // Worked out here: each axis in turn by the negated angle, about the reference point.
        const double angles[3] = {std::atof(c.x), std::atof(c.y), std::atof(c.z)};
        const Pt3D axes[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        Pt3D eye = eyeBefore - ref0, up = upBefore;
        for (int i = 0; i < 3; ++i) {
            const double a = -angles[i] * M_PI / 180.0;
            const Pt3D& k = axes[i];
            auto turn = [&](const Pt3D& p) {
                return p * std::cos(a) + k.Cross(p) * std::sin(a) + k * (k.Dot(p) * (1 - std::cos(a)));
            };
            eye = turn(eye);
            up = turn(up);
        }
        eye = eye + ref0;
        EXPECT_EQ(RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
                      Choose(dlg, 2);
                      ASSERT_EQ(dlg->Mode(), kViewPropsByRotation);
                      dlg->SetItemText(kViewPropsEyeX, c.x);
                      dlg->SetItemText(kViewPropsEyeY, c.y);
                      dlg->SetItemText(kViewPropsEyeZ, c.z);
                      Push(dlg, kIdOk);
                      for (int32_t id : {kViewPropsEyeX, kViewPropsEyeY, kViewPropsEyeZ})
                          EXPECT_EQ(Number(dlg, id), 0.0) << id;
                  }),
                  1);
        ExpectNear(v->eyePt, eye, 1e-9, "eye");
        ExpectNear(v->refPt, ref0, 1e-9, "reference point");
        ExpectNear(v->upPt, SquareUp(v->eyePt, v->refPt, up), 1e-9, "up");
    }
}

// Azimuth and elevation: the eye at the old eye-to-reference distance in that direction from
// the origin, which becomes the reference point.
TEST_F(ViewProps, AzimuthAndElevationPlaceTheEyeAboutTheOrigin) {
    ViewClass* v = UserView("Angles", Pt3D(6, 2, 3), Pt3D(3, -2, 3), Pt3D(0, 0, 1));
    const double d = 5.0;
    EXPECT_EQ(RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
                  Choose(dlg, 1);
                  ASSERT_EQ(dlg->Mode(), kViewPropsByAngles);
                  dlg->SetItemText(kViewPropsEyeX, "0");
                  dlg->SetItemText(kViewPropsRefX, "90");
                  Push(dlg, kIdOk);
              }),
              1);
    ExpectNear(v->eyePt, Pt3D(0, 0, d), 1e-9, "eye on the Z axis");
    ExpectNear(v->refPt, Pt3D(0, 0, 0), 1e-12, "reference point");
    EXPECT_NEAR(v->upPt.z, 0.0, 1e-9) << "the up direction lies across the view";
}

// The name: empty, or another view's (also with other letter cases), says so and changes
// nothing; the view's own name in other letter cases is taken.
TEST_F(ViewProps, NamesMustBeGivenAndFreeExceptTheViewsOwn) {
    UserView("Other", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    ViewClass* v = UserView("Mine", Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    struct Case {
        const char* name;
        uint32_t message;  // 0: accepted
    };
    for (const Case& c : {Case{"", 3018}, Case{"other", 3019}, Case{"MINE", 0}}) {
        SCOPED_TRACE(c.name);
        const size_t asked = session.dialogs().Questions().size();
        if (c.message)
            session.dialogs().ScriptMessageBox(w32::IDOK);
        bool accepted = false;
        RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
            dlg->SetItemText(kViewPropsName, c.name);
            dlg->SetItemText(kViewPropsEyeX, "20");
            Push(dlg, kIdOk);
            accepted = dlg->IsEnded();
        });
        EXPECT_EQ(accepted, c.message == 0);
        if (c.message) {
            ASSERT_EQ(session.dialogs().Questions().size(), asked + 1);
            EXPECT_EQ(session.dialogs().Questions().back().text, Menu_Text(c.message));
            EXPECT_EQ(session.dialogs().Questions().back().title, Menu_Text(809));
            EXPECT_EQ(v->name, "Mine");
            EXPECT_NEAR(v->eyePt.x, 10.0, 1e-9) << "nothing changed";
        } else {
            EXPECT_EQ(v->name, "MINE");
            EXPECT_NEAR(v->eyePt.x, 20.0, 1e-9);
        }
    }
}

// A standard view only shows its camera; its perspective can change. A stored perspective of 0
// opens as off with distance 100.
TEST_F(ViewProps, AStandardViewKeepsItsCameraAndAZeroPerspectiveIsOff) {
    gMainView->SetStandardOrientation(7, 0);
    ViewClass* v = gCurrentView;
    ASSERT_FALSE(v->IsSubType(VIEW_SUBTYPE_NAMED));
    v->perspDistance = 0.0;
    const Pt3D eye = v->eyePt;
    EXPECT_EQ(RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
                  for (int32_t id : {kViewPropsCreateBy, kViewPropsName, kViewPropsEyeX,
                                     kViewPropsUpZ})
                      EXPECT_FALSE(w32::IsWindowEnabled(dlg->FindControl(id)->GetSysObj())) << id;
                  auto* box = dynamic_cast<qenCheckBtnControl*>(dlg->FindControl(kViewPropsPerspective));
                  EXPECT_FALSE(box->IsChecked());
                  EXPECT_NEAR(Number(dlg, kViewPropsDistance), 100.0, 1e-9);
                  dlg->SetItemText(kViewPropsEyeX, "99");  // cannot be typed; ignored if it were
                  box->SetCheck(1);
                  dlg->SetItemText(kViewPropsDistance, "40");
                  Push(dlg, kIdOk);
              }),
              1);
    EXPECT_TRUE(v->IsPerspective());
    EXPECT_NEAR(v->GetPerspectiveDistance(), 40.0, 1e-9);
    ExpectNear(v->eyePt, eye, 1e-9, "the camera stays");
}

// Cancel changes nothing and answers 0; the way of entry chosen at an accepted Apply is the
// one the next dialog opens with.
TEST_F(ViewProps, CancelChangesNothingAndTheWayOfEntryIsRemembered) {
    ViewClass* v = UserView("Mine", Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    EXPECT_EQ(RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
                  Choose(dlg, 1);
                  Push(dlg, kIdApply);
                  dlg->SetItemText(kViewPropsEyeX, "45");
                  Push(dlg, kIdCancel);
              }),
              0);
    ExpectNear(v->eyePt, Pt3D(10, 0, 0), 1e-9, "the Apply kept the camera; Cancel did nothing");
    EXPECT_EQ(RunDialog(0, v, [&](qenViewPropsDlgC* dlg) {
                  EXPECT_EQ(dlg->Mode(), kViewPropsByAngles);
                  EXPECT_NEAR(Number(dlg, kViewPropsEyeX), 0.0, 1e-9) << "azimuth";
              }),
              0);
}

// View > View Properties on the current view marks the document modified when confirmed.
TEST_F(ViewProps, TheViewMenusItemMarksTheDocumentModifiedWhenConfirmed) {
    UserView("Mine", Pt3D(10, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 0, 1));
    for (int32_t button : {kIdCancel, kIdOk}) {
        SetDocumentModified(false);
        driver().OnIdle([&] {
            qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
            ASSERT_NE(dlg, nullptr);
            Push(dlg, button);
            w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
        });
        ASSERT_TRUE(session.Run([] { View_EditProperties(); }));
        EXPECT_EQ(IsDocumentModified(), button == kIdOk);
    }
}

}  // namespace
}  // namespace zdtest
