// Screen details a new user meets in the running program on the headless host, on the road
// tests/app/real_screen_details_road.sh takes in the real program under Xvfb (a 1280 x 1024
// screen): File > Preferences opens on the Colors page with its swatches and its preview drawn
// (the gradient from white to 0,64,128 with the sample text), where the page drew nothing; and
// Window > Solids leaves the view's axes glyph (the triad) in sight right of the palettes, where
// the Solids palette covered it.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/prefs/color_prefs_page.h"
#include "dialogs/prefs/prefs_dlg.h"
#include "display/views/view_palette.h"
#include "menus/main_tool_palette.h"
#include "solidcmds/solid_tools.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class ScreenDetailsRoad : public RealRoad {
protected:
    static qenPrefsDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPrefsDlgC*>(dialog);
    }
};

uint32_t Argb(int r, int g, int b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

// File > Preferences and Home (the Colors page, the defaults: white to 0,64,128, black text):
// the three swatches show their colours and the preview its gradient inside the group boxes.
// ZD_SCREEN_REAL_COLOURS names the real program's grab of the dialog, compared with it.
TEST_F(ScreenDetailsRoad, TheColoursPageDrawsItsSwatchesAndPreview) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&] {
        driver().Menu(129 * 256 + 14);
        driver().Key(VK_HOME);
        driver().OnIdle([&] {
            qenPrefsDlgC* dlg = Modal();
            ASSERT_NE(dlg, nullptr);
            auto* page = dynamic_cast<qenColorPrefsPage*>(dlg->Pages()->PageMgr()->CurrentPage());
            ASSERT_NE(page, nullptr) << "the Colors page first";
            const plat::Image picture = ui::SnapshotClient(dlg->GetSysObj());
            SavePicture(picture, "colours_page.png");
            const auto middle = [&](int which) {
                const Rect16 r = page->SwatchRect(which);
                return picture.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            };
            EXPECT_TRUE(road::Near(middle(0), Argb(255, 255, 255), 2)) << std::hex << middle(0);
            EXPECT_TRUE(road::Near(middle(1), Argb(0, 64, 128), 2)) << std::hex << middle(1);
            EXPECT_TRUE(road::Near(middle(2), Argb(0, 0, 0), 2)) << std::hex << middle(2);
            const Rect16 preview = page->SwatchRect(3);
            const uint32_t top = picture.Pixel(preview.left + 4, preview.top + 1);
            const uint32_t foot = picture.Pixel(preview.left + 4, preview.bottom - 2);
            EXPECT_TRUE(road::Near(top, Argb(255, 255, 255), 12)) << std::hex << top;
            EXPECT_TRUE(road::Near(foot, Argb(0, 64, 128), 12)) << std::hex << foot;
            int text = 0;  // the sample text's black in the middle band
            const int mid = (preview.top + preview.bottom) / 2;
            for (int y = mid - 4; y <= mid + 4; ++y)
                for (int x = preview.left; x < preview.right; ++x)
                    text += road::Near(picture.Pixel(x, y), Argb(0, 0, 0), 40);
            EXPECT_GT(text, 40) << "the sample text";
            if (const char* real = std::getenv("ZD_SCREEN_REAL_COLOURS")) {
                const plat::Image whole = ui::Snapshot(dlg->GetSysObj());
                road::ExpectLikeGrab(whole, real, 0, 0, whole.Width(), whole.Height(), 24,
                                     whole.Width() * whole.Height() / 50, "the Colors page");
            }
        });
        driver().Key(VK_ESCAPE);
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

// The screen rectangles of the shown standing palettes (Tools, Solids, view palette).
std::vector<RECT> PaletteRects() {
    std::vector<RECT> rects;
    for (PopUpClass* p : {PopUp_MainToolPalette(), SolidMenus_Palette(), gViewPalette}) {
        HWND h = p ? Win_GetAppWindow(p->WindowId) : nullptr;
        RECT r;
        if (h && IsWindowVisible(h) && GetWindowRect(h, &r))
            rects.push_back(r);
    }
    return rects;
}

// The pixels of the triad's axes (red X, blue Y) in the upper left of the frame's picture that
// no palette stands over.
struct AxisInk {
    int red = 0, blue = 0;
};
AxisInk VisibleAxes(const plat::Image& frame) {
    const std::vector<RECT> palettes = PaletteRects();
    AxisInk ink;
    for (int y = 60; y < 260; ++y)
        for (int x = 0; x < 400; ++x) {
            bool covered = false;
            for (const RECT& r : palettes)
                covered = covered || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            if (covered)
                continue;
            const uint32_t c = frame.Pixel(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            ink.red += r > 180 && g < 80 && b < 80;
            ink.blue += b > 180 && r < 80 && g < 80;
        }
    return ink;
}

// Window > Solids: the triad moves right of the Tools and Solids palettes, its axes in sight;
// with the Tools palette alone it stands where it always did. ZD_SCREEN_REAL_TRIAD names the
// real program's grab after Window > Solids, compared over the window's upper left.
TEST_F(ScreenDetailsRoad, TheSolidsPaletteLeavesTheAxesGlyphInSight) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    AxisInk alone, beside;
    WhenStarted([&] {
        driver().OnIdle([&] { alone = VisibleAxes(ui::Snapshot(Win_FrameWindow())); });
        ShowSolidsPalette();
        MoveAt(window_, 800, 600);
        driver().OnIdle([&] {
            ASSERT_NE(SolidMenus_Palette(), nullptr);
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "triad_beside_palettes.png");
            beside = VisibleAxes(frame);
            if (const char* real = std::getenv("ZD_SCREEN_REAL_TRIAD"))
                road::ExpectLikeGrab(frame, real, 82, 90, 200, 120, 24, 60,
                                     "the triad right of the palettes");
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_GT(alone.red, 20) << "the X axis beside the Tools palette";
    EXPECT_GT(alone.blue, 20) << "the Y axis";
    EXPECT_GT(beside.red, 20) << "the X axis right of the Solids palette";
    EXPECT_GT(beside.blue, 20) << "the Y axis right of the Solids palette";
}

}  // namespace
}  // namespace zdtest
