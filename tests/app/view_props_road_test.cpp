// The View Properties dialog in the running program on the headless host (a 1280 x 1024 screen,
// as the real check uses), through pointer and key events only: the program started with a
// block document, View > Isometric and View > Zoom All; View > New View..., an eye point typed
// into the three eye fields, Apply (the new view is made and shown), OK; then View > View
// Properties... on that view, another eye height typed, OK. The window shows the block from each
// eye typed, and the dialog has every control inside its window and none over another (its
// drop-down as tall as its field, with no scroll bar).
//
// tests/app/real_view_props_road.sh drives the real program (Qt host under Xvfb) through the same
// road, grabbing the screen with the dialog open and at the end and saving the document; with
// ZD_VIEWPROPS_REAL_DOC (the document it opened), ZD_VIEWPROPS_REAL_GRABS (the grabs' name,
// "-dialog.png" and "-end.png" appended) and ZD_VIEWPROPS_REAL_AFTER (the document it saved)
// this test opens that document, compares its pictures with the grabs and its view with the
// saved one. The screen points it prints ("road: ...") are the real check's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "display/views/saved_views.h"
#include "display/views/view_props_dlg.h"
#include "display/view_tools_fixture.h"
#include "document/selection/select_set.h"
#include "files/open_dispatcher.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

class ViewPropsRoad : public OpenedDocumentRoad {
protected:
    static HWND Field(qenViewPropsDlgC* dlg, int32_t id) {
        qenControl* c = dlg->FindControl(id);
        return c ? c->GetSysObj() : nullptr;
    }
    // The screen point of a control's centre, printed for the real check.
    static POINT Centre(HWND control, const char* what) {
        RECT r{};
        GetClientRect(control, &r);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(control, &p);
        std::fprintf(stderr, "road: %s at %ld %ld\n", what, static_cast<long>(p.x),
                     static_cast<long>(p.y));
        return p;
    }
    // A click in the field, End, its text rubbed out (twelve Backspaces) and the text typed.
    void TypeInto(qenViewPropsDlgC* dlg, int32_t id, const char* what, const std::string& text) {
        HWND field = Field(dlg, id);
        ASSERT_NE(field, nullptr) << what;
        Centre(field, what);
        RECT r{};
        GetClientRect(field, &r);
        driver().Click(field, r.right / 2, r.bottom / 2).Key(VK_END);
        for (int i = 0; i < 12; ++i)
            driver().Key(VK_BACK);
        driver().Type(text);
    }
    void Push(qenViewPropsDlgC* dlg, int32_t id, const char* what) {
        HWND button = Field(dlg, id);
        ASSERT_NE(button, nullptr) << what;
        Centre(button, what);
        RECT r{};
        GetClientRect(button, &r);
        driver().Click(button, r.right / 2, r.bottom / 2);
    }
    // Every control of the dialog lies inside its client area, and no two overlap (a group box
    // holds its controls; a drop-down counts with its closed height).
    static void ExpectLaidOut(qenViewPropsDlgC* dlg) {
        HWND window = dlg->GetSysObj();
        RECT client{};
        GetClientRect(window, &client);
        std::vector<std::pair<int32_t, RECT>> boxes;
        for (int32_t id : std::initializer_list<int32_t>{kViewPropsName, kViewPropsCreateBy, kViewPropsEyeX, kViewPropsEyeY,
                           kViewPropsEyeZ, kViewPropsRefX, kViewPropsRefY, kViewPropsRefZ,
                           kViewPropsUpX, kViewPropsUpY, kViewPropsUpZ, kViewPropsPerspective,
                           kViewPropsDistance, kIdOk, kIdCancel, kIdApply}) {
            HWND c = Field(dlg, id);
            ASSERT_NE(c, nullptr) << id;
            RECT r{};
            GetWindowRect(c, &r);
            POINT lo{r.left, r.top}, hi{r.right, r.bottom};
            ScreenToClient(window, &lo);
            ScreenToClient(window, &hi);
            const RECT in{lo.x, lo.y, hi.x, hi.y};
            EXPECT_TRUE(in.left >= 0 && in.top >= 0 && in.right <= client.right &&
                        in.bottom <= client.bottom)
                << "control " << id << " at " << in.left << "," << in.top << " .. " << in.right
                << "," << in.bottom << " leaves the dialog of " << client.right << " x "
                << client.bottom;
            boxes.emplace_back(id, in);
        }
        // The drop-down's field has no scroll bar beside it.
        RECT outer{}, inner{};
        GetWindowRect(Field(dlg, kViewPropsCreateBy), &outer);
        GetClientRect(Field(dlg, kViewPropsCreateBy), &inner);
        EXPECT_EQ(inner.right - inner.left, outer.right - outer.left) << "the drop-down's width";
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const RECT& a = boxes[i].second;
                const RECT& b = boxes[j].second;
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                             b.top < a.bottom)
                    << "controls " << boxes[i].first << " and " << boxes[j].first << " overlap";
            }
    }
    // The dialog's picture (the frame's with the dialog drawn over it at its place) against
    // the real grab with the dialog open.
    static void CompareDialogWithRealGrab(qenViewPropsDlgC* dlg, const std::string& grabPath) {
        const plat::Image grab = plat::Image::Load(grabPath);
        ASSERT_FALSE(grab.IsNull()) << grabPath;
        const plat::Image picture = ui::Snapshot(dlg->GetSysObj());
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            picture.SavePng(std::string(d) + "/view_props_dialog.png");
        RECT r{};
        GetWindowRect(dlg->GetSysObj(), &r);
        int off = 0, compared = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                if (r.left + x >= grab.Width() || r.top + y >= grab.Height())
                    continue;
                ++compared;
                off += Near(picture.Pixel(x, y), grab.Pixel(r.left + x, r.top + y), 40) ? 0 : 1;
            }
        std::fprintf(stderr, "road: the dialog: %d of %d pixels differ from the real grab by more than 40\n",
                     off, compared);
        EXPECT_GT(compared, 50000);
        // The texts are drawn by two font engines.
        EXPECT_LE(off, compared / 25) << "the dialog against " << grabPath;
    }
};

TEST_F(ViewPropsRoad, NewViewAndViewPropertiesTakeTypedEyePointsThroughRealInput) {
    const std::string document = RoadDocument("ZD_VIEWPROPS_REAL_DOC");
    const char* grabs = std::getenv("ZD_VIEWPROPS_REAL_GRABS");
    const Pt3D firstEye(6, -8, 5), secondEye(6, -8, 9);
    std::string madeName;
    ViewClass* made = nullptr;
    Pt3D ref;
    plat::Image iso;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&] {
            ref = gCurrentView->refPt;
            iso = ui::SnapshotClient(ModelWindow());
            driver().Menu(Cmd(132, 17));  // View > New View...
            driver().OnIdle([&] {
                qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
                ASSERT_NE(dlg, nullptr) << "New View opens the dialog";
                EXPECT_TRUE(dlg->IsNewView());
                ExpectLaidOut(dlg);
                if (grabs)
                    CompareDialogWithRealGrab(dlg, std::string(grabs) + "-dialog.png");
                TypeInto(dlg, kViewPropsEyeX, "eye x", "6");
                TypeInto(dlg, kViewPropsEyeY, "eye y", "-8");
                TypeInto(dlg, kViewPropsEyeZ, "eye z", "5");
                Push(dlg, kIdApply, "Apply");
                driver().OnIdle([&] {
                    qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
                    ASSERT_NE(dlg, nullptr) << "Apply leaves the dialog open";
                    made = gCurrentView;
                    ASSERT_TRUE(made && made->IsSubType(VIEW_SUBTYPE_NAMED)) << "Apply made the view";
                    madeName = made->name;
                    ExpectNear(made->eyePt, firstEye, 1e-6, "the eye typed");
                    ExpectNear(made->refPt, ref, 1e-9, "the reference point kept");
                    EXPECT_GT(ui::CountDifferences(iso, ui::SnapshotClient(ModelWindow())), 500)
                        << "the window shows the new view";
                    Push(dlg, kIdOk, "OK");
                    driver().OnIdle([&] {
                        EXPECT_EQ(ViewPropsDlg_Current(), nullptr) << "OK ended the dialog";
                        EXPECT_EQ(gCurrentView, made);
                        driver().Menu(Cmd(132, 20));  // View > View Properties...
                        driver().OnIdle([&] {
                            qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
                            ASSERT_NE(dlg, nullptr) << "View Properties opens the dialog";
                            EXPECT_FALSE(dlg->IsNewView());
                            EXPECT_EQ(dlg->View(), made);
                            TypeInto(dlg, kViewPropsEyeZ, "eye z", "9");
                            Push(dlg, kIdOk, "OK");
                            driver().Move(ModelWindow(), 5, 5);
                            driver().OnIdle([&] {
                                EXPECT_EQ(ViewPropsDlg_Current(), nullptr);
                                ASSERT_EQ(gCurrentView, made);
                                ExpectNear(made->eyePt, secondEye, 1e-6, "the second eye");
                                const plat::Image end = ui::SnapshotClient(ModelWindow());
                                EXPECT_GT(PixelsOf(end, kBlockArgb), 500) << "the block is drawn";
                                const plat::Image frame = FramePicture("view_props_road.png");
                                if (grabs)
                                    CompareWithRealGrab(frame, (std::string(grabs) + "-end.png").c_str());
                                const Pt3D eye = made->eyePt, at = made->refPt, up = made->upPt;
                                // The real program's saved document holds the same view.
                                if (const char* after = std::getenv("ZD_VIEWPROPS_REAL_AFTER")) {
                                    FileSpec spec(after);
                                    ASSERT_EQ(FILE_OpenNativeDocument(&spec, 1, 101), 1) << after;
                                    ViewClass* saved = View_FindSavedViewByName(madeName.c_str());
                                    ASSERT_NE(saved, nullptr) << madeName << " in " << after;
                                    ExpectNear(saved->eyePt, eye, 1e-6, "the real program's eye");
                                    ExpectNear(saved->refPt, at, 1e-6, "its reference point");
                                    ExpectNear(SquareUp(saved->eyePt, saved->refPt, saved->upPt),
                                               SquareUp(eye, at, up), 1e-6, "its up");
                                }
                                SetDocumentModified(false);
                                driver().Key(VK_ESCAPE).Quit();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// Ctrl+A, C, V, X and Z typed into a field of the dialog edit the field; the Edit menu's keys
// (Select All, Copy, Paste, Cut, Undo) leave the model alone while the field has the focus (the
// block copied before is not pasted), and Ctrl+V pastes it again once the dialog is gone.
TEST_F(ViewPropsRoad, TheEditingKeysInAFieldEditTheField) {
    const std::string document = RoadDocument("ZD_VIEWPROPS_REAL_DOC");
    auto text = [](HWND h) {
        char b[64] = {};
        GetWindowTextA(h, b, sizeof b);
        return std::string(b);
    };
    auto solids = [] {
        int n = 0;
        for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
            n += e->GetEnt() && e->GetEnt()->IsType(QEN_SOLID) && e->GetEnt()->Header.deleted == 0;
        return n;
    };
    struct Step {
        std::vector<std::pair<int, unsigned>> keys;  // virtual key and modifiers
        std::string typed;
        const char* field;  // the field's text afterwards
    };
    const std::vector<Step> steps = {
        {{{'A', ui::kCtrl}}, "6", "6"},  // all of it replaced
        {{{'A', ui::kCtrl}, {'C', ui::kCtrl}, {VK_END, 0}, {'V', ui::kCtrl}}, "", "66"},
        {{{'Z', ui::kCtrl}}, "", "6"},  // the paste undone
        {{{VK_HOME, 0}, {VK_RIGHT, ui::kShift}, {'X', ui::kCtrl}}, "", ""},
        {{{'V', ui::kCtrl}, {'V', ui::kCtrl}}, "", "66"},
    };
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        // The block picked and copied (Edit > Copy).
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(0, 0, 0.5, &x, &y);
        POINT block{x, y};
        ClientToScreen(ModelWindow(), &block);
        std::fprintf(stderr, "road: the block at %ld %ld\n", static_cast<long>(block.x),
                     static_cast<long>(block.y));
        driver().Move(ModelWindow(), x - 3, y - 3).Click(ModelWindow(), x, y);
        driver().Menu(Cmd(130, 5));
        driver().Menu(Cmd(132, 17));  // View > New View...
        driver().OnIdle([&] {
            ASSERT_EQ(solids(), 1);
            qenViewPropsDlgC* dlg = ViewPropsDlg_Current();
            ASSERT_NE(dlg, nullptr);
            HWND field = Field(dlg, kViewPropsEyeX);
            ASSERT_NE(field, nullptr);
            ASSERT_EQ(text(field), "0.0");
            Centre(field, "eye x");
            RECT r{};
            GetClientRect(field, &r);
            driver().Click(field, r.right / 2, r.bottom / 2);
            for (const Step& step : steps) {
                for (const auto& [vk, mods] : step.keys)
                    driver().Key(vk, mods);
                driver().Type(step.typed);
                driver().OnIdle([&, dlg, field, step] {
                    SCOPED_TRACE(step.field);
                    EXPECT_EQ(GetFocus(), field);
                    EXPECT_EQ(text(field), step.field);
                    EXPECT_EQ(solids(), 1) << "nothing pasted into the model";
                    EXPECT_EQ(ViewPropsDlg_Current(), dlg);
                });
            }
            // The real program's screen with the dialog open after the last step.
            driver().OnIdle([dlg] {
                if (const char* grab = std::getenv("ZD_VIEWPROPS_REAL_FIELD"))
                    CompareDialogWithRealGrab(dlg, grab);
            });
            Push(dlg, kIdCancel, "Cancel");
            driver().Move(ModelWindow(), 5, 5).Key('V', ui::kCtrl);
            driver().OnIdle([&] {
                EXPECT_EQ(ViewPropsDlg_Current(), nullptr);
                EXPECT_EQ(solids(), 2) << "Ctrl+V in the drawing pastes the block";
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
