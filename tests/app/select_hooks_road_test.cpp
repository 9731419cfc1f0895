// The Select tool's clicks in the running program on the headless host: a double click on a
// line opens the Edit Object palette on it, showing its length; a Shift-click adds the other
// line; a double click with two selected, or on empty space, opens nothing.
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/selection/select_set.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class SelectHooksRoad : public InchPerPixelRoad {
protected:
    static LineClass* AddLine(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        line->Changed();
        return line;
    }
    static bool PaletteShown() {
        return EntEditDlg_Palette() && IsWindowVisible(EntEditDlg_Palette()->GetSysObj());
    }
    static std::string LengthShown() {
        qenControl* c = EntEditDlg_Palette()->FindControl(qenLineEditPage::kLength);
        char text[64] = {};
        if (c && c->GetSysObj())
            GetWindowTextA(c->GetSysObj(), text, sizeof text);
        return text;
    }
    // Two clicks a tenth of a second apart, as a hand gives them.
    void DoubleClickOn(const Pt3D& p) {
        const POINT at = PixelOf(p);
        driver().Move(window_, at.x - 6, at.y - 6).Advance(300);
        driver().Click(window_, at.x, at.y).Advance(100);
        driver().Click(window_, at.x, at.y).Advance(600);
    }
};

TEST_F(SelectHooksRoad, ADoubleClickEditsTheLineAndShiftClickAdds) {
    InstallLanguage();
    LineClass *a = nullptr, *b = nullptr;
    WhenStarted([&] {
        a = AddLine(Pt3D(-150, -60, 0), Pt3D(-30, -60, 0));  // 120 long
        b = AddLine(Pt3D(-150, 40, 0), Pt3D(-100, 40, 0));
        ViewClass::HandleViewCommand(nullptr, 1000);
        driver().Advance(300);
        // Nothing selected: a double click on empty space opens nothing.
        DoubleClickOn(Pt3D(100, 100, 0));
        driver().OnIdle([&] {
            EXPECT_EQ(gSelect->GetCount(), 0);
            EXPECT_FALSE(PaletteShown());
        });
        DoubleClickOn(Pt3D(-90, -60, 0));
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), a);
            ASSERT_TRUE(PaletteShown()) << "the double click opens Edit Object";
            EXPECT_EQ(EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(),
                      qenLineEditPage::kKindId);
            EXPECT_NEAR(std::atof(LengthShown().c_str()), 120.0, 1e-6) << LengthShown();
            EntEditDlg_Command(-1);
        });
        // Shift-click adds the second line; a double click then edits neither.
        driver().OnIdle([&] {
            const POINT at = PixelOf(Pt3D(-125, 40, 0));
            driver().Move(window_, at.x - 6, at.y - 6).Advance(600);
            driver().KeyDown(VK_SHIFT).Click(window_, at.x, at.y).KeyUp(VK_SHIFT).Advance(600);
            driver().OnIdle([&] {
                EXPECT_EQ(gSelect->GetCount(), 2) << "Shift-click adds";
                EXPECT_NE(b->Header.highlight, 0);
                EXPECT_NE(a->Header.highlight, 0);
            });
            DoubleClickOn(Pt3D(-90, -60, 0));
            driver().OnIdle([&] {
                EXPECT_FALSE(PaletteShown()) << "two selected: nothing to edit";
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
