// The equations palette in the running program on the headless host: Window > Equations opens
// it, a click in the empty row's name cell and "W" typed make a user variable, a click in its
// expression cell and "2*3" typed give it the value 6, which the row shows.
#include <gtest/gtest.h>

#include "common/ui/program_road.h"
#include "constraints/equation_record.h"
#include "dialogs/equation_dlg.h"
#include "menus/menu_bar.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class EquationsRoadTest : public ProgramRoadTest {};

TEST_F(EquationsRoadTest, WindowEquationsOpensThePaletteAndAVariableIsTypedIntoTheGrid) {
    InstallLanguage();
    WhenStarted([&] {
        driver().Menu(Cmd(138, 21));
        driver().OnIdle([&] {
            qenEquationDlgC* palette = EquationDlg_Palette();
            ASSERT_NE(palette, nullptr) << "Window > Equations opens the palette";
            EXPECT_TRUE(palette->IsOpen());
            HWND grid = palette->Grid()->GetSysObj();
            ASSERT_NE(grid, nullptr);
            driver().Click(grid, 30, 10).Advance(300).Type("W").Key(VK_RETURN);
            driver().OnIdle([&, grid] {
                EquationList* list = EquationList_Current();
                ASSERT_NE(list, nullptr);
                ASSERT_EQ(list->Count(), 1);
                EXPECT_EQ(list->At(0)->name, "W");
                driver().Click(grid, 150, 10).Advance(300).Type("2*3").Key(VK_RETURN);
                driver().OnIdle([&] {
                    EquationList* l = EquationList_Current();
                    ASSERT_EQ(l->Count(), 1);
                    EXPECT_EQ(l->At(0)->expression, "2*3");
                    EXPECT_DOUBLE_EQ(l->At(0)->value, 6.0);
                    qenEquationGridControl* g = EquationDlg_Palette()->Grid();
                    EXPECT_EQ(g->GetRowCount(), 1);
                    EXPECT_EQ(g->CellText(0, qenGridControl::kColumnName), "W");
                    // The row's value cell carries text (the number) on the grid's face.
                    const plat::Image shot = ui::SnapshotClient(g->GetSysObj());
                    const plat::Image cell = road::Crop(shot, 62, 1, 56, 18);
                    const uint32_t face = cell.Pixel(cell.Width() - 1, 0);
                    int ink = 0;
                    for (int y = 0; y < cell.Height(); ++y)
                        for (int x = 0; x < cell.Width(); ++x)
                            ink += cell.Pixel(x, y) != face ? 1 : 0;
                    EXPECT_GT(ink, 10) << "the value 6.00 is drawn";
                    road::SavePicture(shot, "ZD_EQUATIONS_PICTURES_OUT", "equations_grid.png");
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
