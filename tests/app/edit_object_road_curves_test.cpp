// The curve tabs of the Edit Object palette in the running program on the headless host: a line
// and a circle drawn, the line picked, Window > Edit Object; length 5 typed on the line tab and
// Apply: the line ends 5 from its start on the screen, Edit > Undo gives it back; the circle
// picked, diameter 2 and Apply: its radius is 1.
#include <string>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/selection/select_set.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class EditObjectCurveRoad : public InchPerPixelRoad {
protected:
    static HWND Item(int32_t id) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        qenControl* c = palette ? palette->FindControl(id) : nullptr;
        return c ? c->GetSysObj() : nullptr;
    }
    // Types into a field of the palette as the keyboard does: the text replaced, then Apply.
    static void TypeAndApply(int32_t id, const char* text) {
        HWND field = Item(id);
        ASSERT_NE(field, nullptr) << id;
        SetWindowTextA(field, text);
        SendMessageA(EntEditDlg_Palette()->GetSysObj(), WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                     reinterpret_cast<LPARAM>(field));
        HWND apply = Item(qenEntEditDlgC::kApply);
        ASSERT_NE(apply, nullptr);
        SendMessageA(apply, BM_CLICK, 0, 0);
    }
    bool DrawnAt(const plat::Image& empty, const Pt3D& p) const {
        return ChangedAround(empty, ui::SnapshotClient(DocWindow()), PixelOf(p), 2) > 0;
    }
    static int32_t CurrentPage() {
        return EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId();
    }
};

TEST_F(EditObjectCurveRoad, ALineTakesATypedLengthAndACircleATypedDiameter) {
    InstallLanguage();
    plat::Image empty;
    double drawn = 0.0;
    WhenStarted([&] {
        driver().OnIdle([&] { empty = ui::SnapshotClient(DocWindow()); });
        ChooseLineTool(0);
        ClickOn(Pt3D(-150, -60, 0), "line start");
        driver().Advance(600);
        ClickOn(Pt3D(-50, -60, 0), "line end");
        driver().Advance(600);
        driver().Key(VK_ESCAPE).Advance(300);
        driver().OnIdle([&] {
            ClickAt(tools_, 15, 157);  // the Circles cell
            ClickOn(Pt3D(80, 40, 0), "circle centre");
            const POINT rim = ScreenOf(Pt3D(120, 40, 0));
            MoveAt(window_, rim.x - 10, rim.y);
            ClickOn(Pt3D(120, 40, 0), "circle rim");
            driver().Key(VK_ESCAPE).Advance(300).Key(VK_ESCAPE).Advance(600);
            driver().OnIdle([&] {
                ASSERT_EQ(Live<LineClass>().size(), 1u);
                drawn = Live<LineClass>()[0]->GetLength();
                ASSERT_EQ(Live<CircleClass>().size(), 1u);
                EXPECT_TRUE(DrawnAt(empty, Pt3D(-60, -60, 0))) << "the line's far end";
                ClickAt(tools_, 15, 85);  // the Select cell
                driver().Advance(300);
                ClickOn(Pt3D(-100, -60, 0), "the line");
                driver().Advance(300);
                // Window > Edit Object (menu 138, item 18).
                driver().Menu(138 * 256 + 18).Advance(600).OnIdle([&] {
                    ASSERT_NE(EntEditDlg_Palette(), nullptr);
                    ASSERT_EQ(gSelect->GetCount(), 1);
                    ASSERT_EQ(CurrentPage(), qenLineEditPage::kKindId);
                    TypeAndApply(qenLineEditPage::kLength, "5");
                });
                driver().Advance(600).OnIdle([&] {
                    ASSERT_EQ(Live<LineClass>().size(), 1u);
                    EXPECT_NEAR(Live<LineClass>()[0]->GetLength(), 5.0, 1e-9);
                    EXPECT_TRUE(DrawnAt(empty, Pt3D(-146, -60, 0))) << "the new end";
                    EXPECT_FALSE(DrawnAt(empty, Pt3D(-100, -60, 0))) << "the old middle is gone";
                });
                driver().Key('Z', ui::kCtrl).Advance(600).OnIdle([&] {
                    EXPECT_NEAR(Live<LineClass>()[0]->GetLength(), drawn, 1e-9);
                    EXPECT_TRUE(DrawnAt(empty, Pt3D(-60, -60, 0))) << "undone on the screen";
                });
                ClickOn(Pt3D(80, 0, 0), "the circle");
                driver().Advance(600).OnIdle([&] {
                    ASSERT_EQ(gSelect->GetCount(), 1);
                    EXPECT_EQ(gSelect->ItemEntity(0)->IsType(0), QEN_CIRCLE);
                });
                // The open palette follows the new pick by itself.
                driver().OnIdle([&] {
                    ASSERT_EQ(CurrentPage(), qenCircleEditPage::kKindId);
                    TypeAndApply(qenCircleEditPage::kDiameter, "2");
                });
                driver().Advance(600).OnIdle([&] {
                    EXPECT_NEAR(Live<CircleClass>()[0]->GetRadius(), 1.0, 1e-9);
                });
                driver().Key(VK_ESCAPE);
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
