// The point list of the Edit Object palette in the running program on the headless host: a
// B-spline of five through points drawn by clicks, picked, Window > Edit Object; the third point
// chosen in the list is marked on the screen, its Y raised by one unit, the first point chosen
// and the third again (marked at its old and its new place) and Apply pressed: the spline
// passes through the new point; Edit > Undo gives the old one back, and the markers
// leave the window as they found it. tests/app/real_edit_object_points_road.sh drives the same
// road in the real program; ZD_POINTS_REAL_GRAB=its grab compares the two pictures.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_kernel.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_point_list_pages.h"
#include "toolkit/list_controls.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

int CellY(int cell) { return 1 + cell * 24 + 12; }
constexpr int kSplinesCell = 6;
constexpr int kSelectCell = 0;
constexpr unsigned kWindowEditObject = 138 * 256 + 18;

class EditObjectPointsRoad : public RealRoad {
protected:
    static HWND Item(int32_t id) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        qenControl* c = palette ? palette->FindControl(id) : nullptr;
        return c ? c->GetSysObj() : nullptr;
    }
    // A line of the point list chosen as the list box reports a click.
    static void ChooseLine(int line) {
        HWND list = Item(qenSplineEditPage::kList);
        ASSERT_NE(list, nullptr);
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
        SendMessageA(EntEditDlg_Palette()->GetSysObj(), WM_COMMAND,
                     MAKEWPARAM(qenSplineEditPage::kList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    }
    // Prints where a control of the palette lies from the palette's corner, for the real
    // script (xdotool finds the palette window and adds these).
    static void NoteInPalette(const char* what, HWND control, int dy = 0) {
        RECT palette{}, r{};
        GetWindowRect(EntEditDlg_Palette()->GetSysObj(), &palette);
        GetWindowRect(control, &r);
        Note(what, POINT{(r.left + r.right) / 2 - palette.left,
                         (r.top + r.bottom) / 2 + dy - palette.top});
    }
    static std::string FieldText(int32_t id) {
        char text[64] = {};
        GetWindowTextA(Item(id), text, sizeof text);
        return text;
    }
    static void Type(int32_t id, const std::string& text) {
        HWND field = Item(id);
        ASSERT_NE(field, nullptr) << id;
        SetWindowTextA(field, text.c_str());
        SendMessageA(EntEditDlg_Palette()->GetSysObj(), WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                     reinterpret_cast<LPARAM>(field));
    }
    static void NoteLine(const char* what, int line) {
        HWND list = Item(qenSplineEditPage::kList);
        RECT r{}, box{};
        SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r));
        GetWindowRect(list, &box);
        NoteInPalette(what, list, r.top + (r.bottom - r.top) / 2 - (box.bottom - box.top) / 2);
    }
    static BSplClass* TheSpline() {
        const std::vector<BSplClass*> splines = Live<BSplClass>();
        return splines.size() == 1 ? splines[0] : nullptr;
    }
    static Pt3D PointOf(BSplClass* s, int i) {
        Pt3D p;
        s->GetPts(&p, i);
        return p;
    }
    static double OffEdge(BSplClass* s, const Pt3D& p) {
        Pt3D nearest, tangent;
        double t = 0.0;
        if (!GEI_ClosestPointOnEdge(s, p, &nearest, &tangent, &t))
            return 1e9;
        return (nearest - p).Length();
    }
};

TEST_F(EditObjectPointsRoad, AThroughPointMovedInTheListIsWhereTheSplineGoesUntilUndo) {
    InstallLanguage();
    plat::Image picked, marked, remarked, undone, left;
    Pt3D third, moved;
    WhenStarted([&] {
        driver().Click(tools_, 15, CellY(kSplinesCell));
        const std::vector<POINT> through = {{400, 300}, {460, 240}, {520, 300}, {580, 240}};
        for (const POINT p : through) {
            Note("spline point", Screen(window_, p.x, p.y));
            driver().Move(window_, p.x, p.y).Click(window_, p.x, p.y).Advance(600);
        }
        Note("spline end (double click)", Screen(window_, 640, 300));
        driver().Move(window_, 640, 300).DoubleClick(window_, 640, 300).Advance(600);
        driver().Key(VK_ESCAPE).Advance(300);
        driver().Click(tools_, 15, CellY(kSelectCell)).Advance(300);
        Note("the spline picked at", Screen(window_, 520, 300));
        driver().Move(window_, 516, 296).Move(window_, 520, 300).Click(window_, 520, 300);
        driver().Advance(600).OnIdle([&] {
            BSplClass* s = TheSpline();
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->CurvePointCount(), 5);
            ASSERT_EQ(gSelect->GetCount(), 1);
            third = PointOf(s, 2);
            // Window > Edit Object, drawn first with the pick alone.
            picked = ui::SnapshotClient(DocWindow());
        });
        driver().Menu(kWindowEditObject).Advance(600).OnIdle([&] {
            ASSERT_NE(EntEditDlg_Palette(), nullptr);
            ASSERT_EQ(EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(),
                      qenSplineEditPage::kKindId);
            marked = ui::SnapshotClient(DocWindow());
            NoteLine("point list, first line, from the palette", 0);
            NoteLine("point list, third line, from the palette", 2);
            NoteInPalette("Y field, from the palette", Item(qenSplineEditPage::kY));
            NoteInPalette("Apply, from the palette", Item(qenEntEditDlgC::kApply));
            ChooseLine(2);
        });
        driver().Advance(300).OnIdle([&] {
            remarked = ui::SnapshotClient(DocWindow());
            const POINT at = PixelOf(third);
            EXPECT_GT(ChangedAround(marked, remarked, at, 4), 0) << "the third point is marked";
            EXPECT_EQ(ChangedAround(marked, remarked, at, 12), ChangedAround(marked, remarked, at, 6))
                << "the marker is a small diamond about the point";
            // Back to the first point and again to the third: the same pixels, bit for bit.
            ChooseLine(0);
            EXPECT_EQ(ui::CountDifferences(ui::SnapshotClient(DocWindow()), marked), 0);
            ChooseLine(2);
            EXPECT_EQ(ui::CountDifferences(ui::SnapshotClient(DocWindow()), remarked), 0);
            // The spline with its marker, against the real program's grab of the same moment.
            CompareWithGrab("ZD_POINTS_REAL_GRAB", "edit_object_points_marked.png", 380, 260, 300,
                            160);
            // Y raised by one unit of the document: "+1" typed after the shown value; the
            // first point chosen and the third again before Apply.
            const std::string shown = FieldText(qenSplineEditPage::kY);
            moved = third;
            moved.y = UnitsToInches(std::stod(shown) + 1.0, -1);
            Note("the third point, moved, on the screen", Screen(window_, PixelOf(moved).x,
                                                                 PixelOf(moved).y));
            Type(qenSplineEditPage::kY, shown + "+1");
            ChooseLine(0);
            ChooseLine(2);
        });
        driver().Advance(300).OnIdle([&] {
            const plat::Image edited = ui::SnapshotClient(DocWindow());
            EXPECT_EQ(ChangedAround(remarked, edited, PixelOf(third), 6), 0)
                << "still marked at its loaded place";
            EXPECT_GT(ChangedAround(remarked, edited, PixelOf(moved), 6), 0)
                << "and at its edited place";
            BSplClass* s = TheSpline();
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR((PointOf(s, 2) - third).Length(), 0.0, 1e-12) << "untouched until Apply";
            SendMessageA(Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
        });
        driver().Advance(600).OnIdle([&] {
            BSplClass* s = TheSpline();
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR((PointOf(s, 2) - moved).Length(), 0.0, 1e-6);
            EXPECT_LT(OffEdge(s, moved), 1e-4) << "the edge passes through the new point";
            EXPECT_GT(OffEdge(s, third), 1e-3);
        });
        driver().Key('Z', ui::kCtrl).Advance(600).OnIdle([&] {
            BSplClass* s = TheSpline();
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR((PointOf(s, 2) - third).Length(), 0.0, 1e-9);
            EXPECT_LT(OffEdge(s, third), 1e-4);
            undone = ui::SnapshotClient(DocWindow());
        });
        // The palette hidden (Window > Edit Object again): what is left is the window's own
        // picture, as a full redraw gives it.
        driver().Menu(kWindowEditObject).Advance(600).OnIdle([&] {
            ASSERT_FALSE(EntEditDlg_Palette()->IsVisible());
            left = ui::SnapshotClient(DocWindow());
            EXPECT_GT(ChangedAround(undone, left, PixelOf(PointOf(TheSpline(), 0)), 6), 0)
                << "the reloaded page marked the first point, and hiding took the marker away";
            RedrawAllWindows(1);
        });
        driver().Advance(600).OnIdle([&] {
            EXPECT_EQ(ui::CountDifferences(ui::SnapshotClient(DocWindow()), left), 0)
                << "no marker left on the window";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
