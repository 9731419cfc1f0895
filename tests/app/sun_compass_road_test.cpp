// The sun compass in the running program on the headless host, on the road of its real run
// (tests/app/real_sun_compass_road.sh): a new document, Render > Sun switched on in the
// wireframe view draws the compass at the lower left; the Shaded cell draws the same compass
// over the shaded view, and Render > Sun again takes it away. ZD_SUN_REAL_GRAB names the real
// run's grab of the wireframe view with the compass, compared with the headless frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ui/program_road.h"
#include "menus/menu_bar.h"
#include "renderdata/sun_settings.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr int kRenderMenu = 139;
constexpr int kSunItem = 13;

class SunCompassRoad : public ProgramRoadTest {
protected:
    SunCompassRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}

    // The middle of each quarter of the compass (N, E, S, W), in the model window's pixels.
    static std::vector<POINT> QuarterMiddles() {
        Pt3D p[10];
        gMainView->GetSunGlyphPoints(-1, -1, p);
        std::vector<POINT> out;
        for (int q = 0; q < 4; ++q) {
            const Pt3D m = (p[0] + p[1 + 2 * q] + p[2 + 2 * q] + p[3 + 2 * q]) * 0.25;
            out.push_back(PixelOf(m));
        }
        return out;
    }
};

TEST_F(SunCompassRoad, RenderSunDrawsTheCompassInTheWireframeAndTheShadedView) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    WhenStarted([&, this] {
        driver().Move(window_, 600, 400);
        driver().OnIdle([&, this] {
            const plat::Image plain = ui::SnapshotClient(window_);
            driver().Menu(Cmd(kRenderMenu, kSunItem));  // Render > Sun
            driver().Move(window_, 600, 401);
            driver().OnIdle([&, this, plain] {
                ASSERT_NE(RENU_GetModelSunSettings(0), nullptr);
                EXPECT_EQ(RENU_GetModelSunSettings(0)->is_on, 1);
                EXPECT_TRUE(qenMenuBar::IsItemChecked(kRenderMenu, kSunItem));
                const plat::Image wire = ui::SnapshotClient(window_);
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                SavePicture(frame, "sun_compass_wireframe.png");
                const std::vector<POINT> middles = QuarterMiddles();
                for (size_t q = 0; q < middles.size(); ++q)
                    EXPECT_GT(ChangedAround(plain, wire, middles[q], 2), 20)
                        << "quarter " << q << " of the compass in the wireframe view";
                if (const char* grab = std::getenv("ZD_SUN_REAL_GRAB")) {
                    // The compass and the view about it, at the window's lower left.
                    const POINT at = Screen(window_, 0, 0);
                    road::ExpectLikeGrab(frame, grab, at.x, at.y + middles[0].y - 80, 160, 160,
                                         24, 60, "the compass");
                }
                ClickShaded();
                driver().Move(window_, 600, 402);
                driver().OnIdle([&, this, wire, middles] {
                    const plat::Image shaded = ui::SnapshotClient(window_);
                    SavePicture(ui::Snapshot(Win_FrameWindow()), "sun_compass_shaded.png");
                    for (size_t q = 0; q < middles.size(); ++q) {
                        const POINT m = middles[q];
                        EXPECT_TRUE(road::Near(shaded.Pixel(m.x, m.y), wire.Pixel(m.x, m.y), 12))
                            << "quarter " << q << " in the same colour over the shaded view: "
                            << std::hex << shaded.Pixel(m.x, m.y) << " " << wire.Pixel(m.x, m.y);
                    }
                    driver().Menu(Cmd(kRenderMenu, kSunItem));  // Render > Sun, off
                    driver().Move(window_, 600, 403);
                    driver().OnIdle([&, this, shaded, middles] {
                        const plat::Image off = ui::SnapshotClient(window_);
                        for (size_t q = 0; q < middles.size(); ++q)
                            EXPECT_GT(ChangedAround(shaded, off, middles[q], 2), 20)
                                << "quarter " << q << " gone with the sun switched off";
                        QuitWithoutSaving();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
