// The Grid page in the running program on the headless host, the road that
// tests/app/real_grid_prefs_road.sh takes under Xvfb: millimetres, File > Preferences, the Grid
// page, a spacing of 5 mm and the grid on at start, OK; the work plane menu's grid item then
// shows the grid (its check mark with it) with lines 5 mm apart in the top view, and takes it
// away again. A second start with the saved settings shows the grid at once; its frame is
// compared with the real program's grab (ZD_GRID_PREFS_REAL_GRAB).
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "dialogs/prefs/grid_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "menus/menu_bar.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kMm = 1.0 / 25.4;

class GridPrefsRoad : public ProgramRoadTest {
protected:
    GridPrefsRoad()
        : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
        Settings("[Units]\nUnitType=4\n");
    }
    // More of the user's settings, before the start.
    void Settings(const std::string& text) {
        std::string user;
        FILE_GetIniFilePath(user, 2, 0);
        std::string bytes = ReadFileBytes(user) + text;
        ASSERT_TRUE(WriteFileBytes(user, bytes));
    }
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
    static bool Marked() { return qenMenuBar::IsItemChecked(133, 17); }
    // How many of the model window's pixels near a model point are dark (the grid is black
    // on the white background).
    int DarkNear(const plat::Image& frame, const Pt3D& p) const {
        const POINT s = ScreenOf(p);
        const POINT at = Local(window_, s.x, s.y);
        int dark = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t c = frame.Pixel(at.x + dx, at.y);
            if (((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128)
                ++dark;
        }
        return dark;
    }
    // Grid lines stand at every 5 mm along X and Y, none halfway between (away from the axes
    // and the glyph at the origin).
    void ExpectGridLines(const plat::Image& frame, bool shown) {
        for (int k = 3; k <= 6; ++k) {
            const double off = (2 * 2 + 1) * 2.5 * kMm;  // between the lines of the other axis
            EXPECT_EQ(DarkNear(frame, Pt3D(k * 5 * kMm, off, 0)) > 0, shown) << "x line " << k;
            EXPECT_EQ(DarkNear(frame, Pt3D((k + 0.5) * 5 * kMm, off, 0)), 0) << "between " << k;
        }
    }
};

TEST_F(GridPrefsRoad, TheGridPageSpacingShowsThroughTheWorkPlaneMenuAndTheStartFlagIsSaved) {
    // Steps added while a step runs go to the end: each phase queues the next one last.
    std::function<void()> dialogShown, pageShown, boxClicked, dialogEnded, gridOn, gridOff;
    WhenStarted([&] {
        // File > Preferences; the page list's Grid row clicked.
        driver().Menu(Cmd(129, 14));
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            int16_t index = -1;
            for (int16_t i = 0; i < 20 && index < 0; ++i) {
                char title[64] = {};
                if (dlg->Pages()->GetItemText(i, title, sizeof title) && std::string(title) == "Grid")
                    index = i;
            }
            ASSERT_GE(index, 0);
            Rect16 row{};
            ASSERT_TRUE(dlg->Pages()->GetItemRect(index, &row));
            HWND list = dlg->Pages()->GetSysObj();
            const POINT at = Screen(list, (row.left + row.right) / 2, (row.top + row.bottom) / 2);
            Note("the Grid row", at);
            ClickAt(list, at.x, at.y);
            driver().OnIdle(pageShown);
        });
    });
    // The spacing field takes the focus with its text selected: 5, Tab, 5 for the other
    // axis, then the box of the grid at start clicked.
    pageShown = [&] {
        qenPrefsDlgC* dlg = Modal();
        ASSERT_NE(dlg, nullptr);
        EXPECT_STREQ(dlg->Pages()->PageMgr()->CurrentPage()->GetTitle(nullptr, 0), "Grid");
        EXPECT_EQ(GetFocus(), dlg->FindControl(qenGridPrefsPage::kGridDX)->GetSysObj());
        driver().Type("5").Key(VK_TAB).Type("5");
        qenControl* box = dlg->FindControl(qenGridPrefsPage::kGridOnAtStart);
        Rect16 r{};
        box->GetRect(&r, 0);
        const POINT at = Screen(box->GetSysObj(), 8, (r.bottom - r.top) / 2);
        Note("the grid-at-start box", at);
        ClickAt(box->GetSysObj(), at.x, at.y);
        driver().OnIdle(boxClicked);
    };
    // Return is OK.
    boxClicked = [&] {
        qenPrefsDlgC* dlg = Modal();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(static_cast<qenCheckBtnControl*>(
                        dlg->FindControl(qenGridPrefsPage::kGridOnAtStart))
                        ->IsChecked());
        driver().Key(VK_RETURN);
        driver().OnIdle(dialogEnded);
    };
    // The grid waits for the next start; Ctrl+G (the work plane menu's grid item) shows it.
    dialogEnded = [&] {
        EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
        qenGridPrefsGroup* grid = PREFS_GetGridGroup();
        EXPECT_NEAR(grid->GetGridDX(), 5 * kMm, 1e-12);
        EXPECT_NEAR(grid->GetGridDY(), 5 * kMm, 1e-12);
        EXPECT_NEAR(grid->GetSnapDX(), 0.5 * kMm, 1e-12) << "ten snap steps still";
        EXPECT_TRUE(grid->GetGridOnAtStart());
        EXPECT_EQ(grid->IsGridShown(), 0) << "on at the next start";
        EXPECT_FALSE(Marked());
        ExpectGridLines(ui::SnapshotClient(window_), false);
        driver().Key('G', ui::kCtrl);
        driver().OnIdle(gridOn);
    };
    gridOn = [&] {
        EXPECT_EQ(PREFS_GetGridGroup()->IsGridShown(), 1);
        EXPECT_TRUE(Marked());
        const plat::Image frame = ui::SnapshotClient(window_);
        SavePicture(frame, "grid_prefs_on.png");
        ExpectGridLines(frame, true);
        driver().Key('G', ui::kCtrl);
        driver().OnIdle(gridOff);
    };
    gridOff = [&] {
        EXPECT_EQ(PREFS_GetGridGroup()->IsGridShown(), 0);
        EXPECT_FALSE(Marked());
        ExpectGridLines(ui::SnapshotClient(window_), false);
        std::string path;
        FILE_GetIniFilePath(path, 2, 0);
        ResetIniFileDocuments();
        IniFile user(path, false);
        EXPECT_NEAR(user.GetDFLOAT("Grid", "GridDX", 0), 5 * kMm, 1e-12);
        EXPECT_TRUE(user.GetBOOL("Grid", "GridOnAtStart", false));
        CloseFrame();
    };
    EXPECT_EQ(Run(), 0);
}

// The next start, with what the page saved (and the grey of the shipped factory file): the
// grid is on and its item marked.
TEST_F(GridPrefsRoad, AfterARestartTheGridIsOn) {
    Settings("[Grid]\nGridDX=0.1968503937007874\nGridDY=0.1968503937007874\n"
             "SnapDX=0.0196850393700787\nSnapDY=0.0196850393700787\nGridOnAtStart=TRUE\n"
             "GridColor=192,192,192\n");
    WhenStarted([&] {
        driver().OnIdle([&] {
            EXPECT_EQ(PREFS_GetGridGroup()->IsGridShown(), 1);
            EXPECT_TRUE(Marked());
            // The grey lines on white.
            const plat::Image frame = ui::SnapshotClient(window_);
            const POINT s = ScreenOf(Pt3D(15 * kMm, 12.5 * kMm, 0));
            const POINT at = Local(window_, s.x, s.y);
            bool grey = false;
            for (int dx = -1; dx <= 1; ++dx)
                grey = grey || road::Near(frame.Pixel(at.x + dx, at.y), 0xFFC0C0C0u, 8);
            EXPECT_TRUE(grey);
            // The right half of the grid, clear of the palettes and the coordinates.
            CompareWithGrab("ZD_GRID_PREFS_REAL_GRAB", "grid_prefs_restart.png", 640, 120, 260,
                            780);
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
