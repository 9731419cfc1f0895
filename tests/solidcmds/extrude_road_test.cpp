// The road of the Extrude command in the running program on the headless host, the one tests/solidcmds/real_extrude_road.sh drives in the real program under
// Xvfb, through the same screen points and keys: the Circles cell and two clicks draw a circle
// in the top view, the Isometric View and Zoom All keys, the view palette's Shaded cell, Window >
// Solids through the keyboard, the Profiles cell held and Extrude chosen on its pop-out, the
// message line's method field set to "along the normal" through its pop-up list, a length typed
// in and a click on the circle give a shaded cylinder. ZD_ROAD_PICTURES=folder writes the
// frame's picture; ZD_EXTRUDE_REAL_PICTURE=file (the real program's window grab) is compared
// with it over the drawing area. Edit > Undo then takes the cylinder away and leaves the
// circle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_layer.h"
#include "app/win_table.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/circle_class.h"
#include "curves/tool_opts.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "input/message_line.h"
#include "menus/popup_class.h"
#include "menus/tool_palettes.h"
#include "kernel/body_queries.h"
#include "model/gei_queries.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/feature_regen.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr double kPi = 3.14159265358979323846;

class ExtrudeRoad : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        ShellTest::TearDown();
    }
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
                window_ = Win_GetAppWindow(gAppContext->activeWindow);
                SelectDrawWindow(gAppContext->activeWindow, 0);
                action();
            } else if (tries > 0) {
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
    static POINT Local(HWND window, int x, int y) {
        POINT o{0, 0};
        ClientToScreen(window, &o);
        return {x - o.x, y - o.y};
    }
    static POINT Screen(HWND window, int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    void ClickAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y).Click(window, p.x, p.y);
    }
    void MoveAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y);
    }
    // The model point's place on the screen.
    POINT ScreenOf(const Pt3D& p) const {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return Screen(window_, x, y);
    }
    static std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
    static std::vector<CircleClass*> Circles() {
        std::vector<CircleClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* c = dynamic_cast<CircleClass*>(n->GetEnt()); c && c->IsDeleted(255) == 0)
                out.push_back(c);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    // The model point's pixel in the drawing window.
    POINT PixelOf(const Pt3D& p) const {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    HWND tools_ = nullptr;
    HWND window_ = nullptr;
    plat::Image before_;
};

TEST_F(ExtrudeRoad, TheExtrudeRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        // The Circles cell: a centre-point circle, centre and a point of its rim.
        ClickAt(tools_, 15, 157);
        ClickAt(window_, 500, 400);
        MoveAt(window_, 550, 400);
        MoveAt(window_, 600, 400);
        ClickAt(window_, 620, 400);
        // The Isometric View key, then Zoom All (the standard view keeps the window size it was
        // made for; Zoom All fits the circle to the window as it is now).
        driver().Key('F').Key('E');
        driver().OnIdle([&] {
            ASSERT_EQ(Circles().size(), 1u);
            EXPECT_EQ(gCurrentView->Header.subtype, 7) << "the isometric view";
            int16_t sx = 0, sy = 0;
            ASSERT_NE(gViewPalette, nullptr);
            gViewPalette->GetItemPos(kViewItemShaded, &sx, &sy);
            HWND views = Win_GetAppWindow(gViewPalette->WindowId);
            const POINT shaded = Screen(views, sx + 15, sy + 12);
            std::fprintf(stderr, "road: Shaded cell at %ld %ld\n", static_cast<long>(shaded.x),
                         static_cast<long>(shaded.y));
            ClickAt(views, shaded.x, shaded.y);
            // Window > Solids through the keyboard.
            driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
            driver().OnIdle([&] {
                PopUpClass* palette = SolidMenus_Palette();
                ASSERT_NE(palette, nullptr);
                HWND cells = Win_GetAppWindow(palette->WindowId);
                int16_t cx = 0, cy = 0;
                palette->GetItemPos(1, &cx, &cy);
                const POINT at = Screen(cells, cx + 15, cy + 12);
                std::fprintf(stderr, "road: Profiles cell at %ld %ld\n", static_cast<long>(at.x),
                             static_cast<long>(at.y));
                driver().Press(cells, cx + 15, cy + 12).Advance(300);
                driver().OnIdle([&, cells] {
                    PopUpClass* profiles = SolidMenus_PopUp(1);
                    ASSERT_NE(profiles, nullptr);
                    HWND out = Win_GetAppWindow(profiles->WindowId);
                    int16_t px = 0, py = 0;
                    profiles->GetItemPos(1, &px, &py);
                    const POINT item = Screen(out, px + 15, py + 12);
                    std::fprintf(stderr, "road: Extrude item at %ld %ld\n",
                                 static_cast<long>(item.x), static_cast<long>(item.y));
                    const POINT over = Local(cells, item.x, item.y);
                    driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                    driver().Release(cells, over.x, over.y);
                    driver().OnIdle([&] {
                        EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                        EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 1);
                        ASSERT_NE(gMsgLine, nullptr);
                        // The method field of the message line and its list's first item.
                        const MessageLine::Rect16 f = gMsgLine->fields[0];
                        HWND line = Win_GetAppWindow(gMsgLineWindow);
                        // Near its right end: the palettes float over its left part.
                        const POINT field = Screen(line, f.right - 12, (f.top + f.bottom) / 2);
                        std::fprintf(stderr, "road: method field at %ld %ld\n",
                                     static_cast<long>(field.x), static_cast<long>(field.y));
                        ClickAt(line, field.x, field.y);
                        driver().Key(VK_DOWN).Key(VK_RETURN);
                        // 20 typed into the length field (the bar's current field) and Enter.
                        driver().Key('2').Key('0').Key(VK_RETURN);
                        driver().OnIdle([&] {
                            EXPECT_EQ(gLastExtrudeSelect, 1) << "along the profile's normal";
                            EXPECT_DOUBLE_EQ(SolidCrv_Values().length, 20.0);
                            // The circle's rim on the screen, nearest the viewer.
                            CircleClass* circle = Circles()[0];
                            Pt3D centre;
                            circle->GetPts(&centre, 0);
                            const double r = circle->GetRadius();
                            const POINT rim = ScreenOf(centre + Pt3D(0, -r, 0));
                            std::fprintf(stderr, "road: circle rim at %ld %ld (radius %g)\n",
                                         static_cast<long>(rim.x), static_cast<long>(rim.y), r);
                            before_ = ui::SnapshotClient(window_);
                            ClickAt(window_, rim.x, rim.y);
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([&, r] {
                                const std::vector<SolidClass*> solids = Solids();
                                ASSERT_EQ(solids.size(), 1u);
                                EXPECT_EQ(solids[0]->GetKind(), SOLID_KIND_EXTRUDE);
                                EXPECT_EQ(solids[0]->S2, 1);
                                EXPECT_NEAR(Volume(solids[0]),
                                            kPi * r * r * SolidCrv_Values().length, 1e-6);
                                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                                if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                                    frame.SavePng(std::string(d) + "/extrude_road.png");
                                if (const char* real = std::getenv("ZD_EXTRUDE_REAL_PICTURE")) {
                                    const plat::Image grab = plat::Image::Load(real);
                                    ASSERT_FALSE(grab.IsNull()) << real;
                                    auto crop = [](const plat::Image& im) {
                                        plat::Image c(600, 500);
                                        for (int y = 0; y < 500; ++y)
                                            for (int x = 0; x < 600; ++x)
                                                c.SetPixel(x, y, im.Pixel(380 + x, 120 + y));
                                        return c;
                                    };
                                    EXPECT_EQ(
                                        ui::CompareImagesWithin(crop(frame), crop(grab), 16, 40),
                                        "");
                                }
                            });
                            driver().Key(VK_ESCAPE);
                            driver().Menu(130 * 256 + 1);
                            driver().OnIdle([&, r] {
                                EXPECT_TRUE(Solids().empty());
                                ASSERT_EQ(Circles().size(), 1u) << "the circle stays";
                                Pt3D centre;
                                Circles()[0]->GetPts(&centre, 0);
                                const POINT top = PixelOf(centre + Pt3D(0, 0, 20));
                                const POINT side = PixelOf(centre + Pt3D(0, -r, 10));
                                const plat::Image undone = ui::SnapshotClient(window_);
                                for (POINT at : {top, side})
                                    EXPECT_EQ(ChangedAround(before_, undone, at, 3), 0)
                                        << "Undo takes the cylinder away";
                            });
                            driver()
                                .OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); })
                                .Quit();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
