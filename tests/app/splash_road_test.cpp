// The splash and the About box in the running program on the headless host: the start-up
// shows the splash (its picture, strip, name and version line where splash.ini's defaults put
// them) and closes it before the main loop; Help > About shows the About box, and a click
// outside its credits closes it; its Demos button opens the product demos dialog, whose Run
// hands the chosen movie to the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/general/demo_dlg.h"
#include "dialogs/general/splash.h"
#include "platform/plat/services.h"
#include "prefs/prefs_store.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

class SplashRoad : public ProgramRoadTest {
protected:
    void TearDown() override {
        Splash_SetPumpObserver(nullptr);
        ProgramRoadTest::TearDown();
    }
};

TEST_F(SplashRoad, TheStartUpShowsTheSplashAndHelpAboutTheAboutBox) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    static int pumps = 0;
    static plat::Image shot;
    static RECT client{};
    Splash_SetPumpObserver([](qenSplashDlgC* splash) {
        ++pumps;
        EXPECT_FALSE(splash->IsAbout());
        EXPECT_TRUE(IsWindowVisible(splash->GetSysObj()));
        GetClientRect(splash->GetSysObj(), &client);
        shot = ui::Snapshot(splash->GetSysObj());
    });
    WhenStarted([&] {
        EXPECT_GE(pumps, 1) << "the start-up repainted its splash";
        EXPECT_FALSE(Splash_IsShown()) << "and closed it before the main loop";
        EXPECT_EQ(client.right, 530);
        EXPECT_EQ(client.bottom, 350 + 73);
        ASSERT_FALSE(shot.IsNull());
        SavePicture(shot, "splash_startup.png");
        // The frame's border: the client area starts this far into the picture.
        const int ox = (shot.Width() - 530) / 2;
        const int oy = shot.Height() - ox - (350 + 73);
        const auto count = [&](int l, int t, int r, int b, auto is) {
            int n = 0;
            for (int y = oy + t; y < oy + b; ++y)
                for (int x = ox + l; x < ox + r; ++x)
                    n += is(shot.Pixel(x, y)) ? 1 : 0;
            return n;
        };
        const auto white = [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; };
        const auto info = [](uint32_t p) {
            return ((p >> 16) & 255) < 60 && ((p >> 8) & 255) < 110 && (p & 255) > 150;
        };
        EXPECT_EQ(count(0, 40, 530, 384, white), 0) << "the picture fills 0, 35 to W, H + 34";
        EXPECT_GT(count(0, 387, 529, 421, white), 12000) << "the strip below it";
        EXPECT_GT(count(8, 336 - 12, 220, 338, info), 40) << "the version line at 8, 336";
        EXPECT_EQ(count(8, 240, 220, 279, info), 0) << "nothing above the name";
        // Help > About: the About box; a click outside its credits closes it.
        driver().Menu(142 * 256 + 128);
        driver().OnIdle([&] {
            qenSplashDlgC* about = Splash_Window();
            ASSERT_NE(about, nullptr);
            EXPECT_TRUE(about->IsAbout());
            EXPECT_EQ(Dlg_ModalTop(), about->GetSysObj());
            RECT r{};
            GetClientRect(about->GetSysObj(), &r);
            EXPECT_EQ(r.bottom, 350 + 106);
            SavePicture(ui::Snapshot(about->GetSysObj()), "about.png");
            driver().Click(about->GetSysObj(), 265, 150);
            driver().OnIdle([] { EXPECT_EQ(Splash_Window(), nullptr) << "the click closed it"; });
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SplashRoad, TheAboutBoxsDemosButtonOpensTheDemosDialog) {
    InstallLanguage();
    const std::string root = qenDemoDlgC::DemoFolder();
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root + "Common");
    std::ofstream(root + "Common/tour.mov") << "movie";
    bool demos = false;
    WhenStarted([&] {
        plat::ResetServices();
        driver().Menu(142 * 256 + 128);
        driver().OnIdle([&] {
            qenSplashDlgC* about = Splash_Window();
            ASSERT_NE(about, nullptr);
            const HWND button = about->FindControl(qenSplashDlgC::kDemosButton)->GetSysObj();
            EXPECT_TRUE(IsWindowVisible(button));
            // The About box's loop ends first; then the demos dialog runs its own.
            auto probe = std::make_shared<std::function<void()>>();
            auto tries = std::make_shared<int>(0);
            *probe = [&, probe, tries] {
                qenDialog* d = nullptr;
                const HWND top = Dlg_ModalTop();
                auto* dialog = top && Win_GetWindowObject(top, &d) ? dynamic_cast<qenDemoDlgC*>(d) : nullptr;
                if (!dialog && ++*tries < 50) {
                    driver().Advance(20).OnIdle(*probe);
                    return;
                }
                ASSERT_NE(dialog, nullptr) << "the demos dialog is the modal one";
                EXPECT_EQ(Splash_Window(), nullptr) << "the About box made way";
                char title[32] = "";
                GetWindowTextA(top, title, sizeof title);
                EXPECT_STREQ(title, "Demo");
                EXPECT_EQ(dialog->Names(), std::vector<std::string>{"tour.mov"});
                demos = true;
                driver().OnIdle([&] {
                    EXPECT_EQ(plat::OpenRequests(), std::vector<std::string>{root + "Common/tour.mov"})
                        << "Run played the movie through the desktop";
                    CloseFrame();
                });
                SendMessageA(d->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                PostMessageA(d->GetSysObj(), WM_NULL, 0, 0);
            };
            driver().OnIdle(*probe);
            SendMessageA(button, BM_CLICK, 0, 0);
            PostMessageA(about->GetSysObj(), WM_NULL, 0, 0);  // the modal loop sees its end
        });
    });
    EXPECT_EQ(Run(), 0);
    std::filesystem::remove_all(root + "Common");
    EXPECT_TRUE(demos);
}

}  // namespace
}  // namespace zdtest
