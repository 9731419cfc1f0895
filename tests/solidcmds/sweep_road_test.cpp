// The road of the Sweep and Pipe commands in the running program on the headless host: a line
// 10 long and a circle of radius 1 across its start, Shaded, Window > Solids, the Profiles cell
// on Sweep, a click on the circle and one on the line give a shaded sweep; the Profiles cell on
// Pipe and a box around two polylines give two pipes 10 mm across in one undo step; Edit > Undo
// takes both pipes, Undo again the sweep.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "base/document_units.h"
#include "common/scripted_alerts.h"
#include "curves/circle_class.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/document_stream.h"
#include "document/ent_list.h"
#include "files/doc_writer.h"
#include "kernel/body_queries.h"
#include "menus/popup_class.h"
#include "menus/tool_palettes.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "select/palette_tools.h"
#include "model/gei_queries.h"
#include "platform/w32/user.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "solids/sweep_regen.h"
#include "views/view_class.h"
#include "common/test_support.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kPi = 3.14159265358979323846;

class SweepRoadTest : public ShellTest {
protected:
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    void CloseFrame() {
        driver().OnIdle([] {
            plat::HostEvent e;
            e.kind = plat::HostEvent::Close;
            e.window = Win_FrameWindow();
            InjectHostEvent(e);
        });
    }
    static HWND DocWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // The live solids of the kind (255: of every kind).
    static std::vector<SolidClass*> Solids(int kind = 255) {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt());
                s && s->IsDeleted(255) == 0 && (kind == 255 || s->GetKind() == kind))
                out.push_back(s);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    static void Save(const plat::Image& image, const char* name) {
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            image.SavePng(std::string(d) + "/" + name);
    }
    // Chooses the Profiles pop-out's item and clicks the palette's Profiles cell.
    void RunProfileItem(int16_t item) {
        PopUpClass* palette = SolidMenus_Palette();
        ASSERT_NE(palette, nullptr);
        PopUpClass* profiles = SolidMenus_PopUp(1);
        ASSERT_NE(profiles, nullptr);
        profiles->SetCurrentItem(item);
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(1, &cx, &cy);
        // Well after the last click on the cell, so that it is no double click.
        driver().Advance(1000).Click(Win_GetAppWindow(palette->WindowId), cx + 15, cy + 12);
    }
    HWND window_ = nullptr;
};

TEST_F(SweepRoadTest, ASweepAndTwoPipesThenUndoneInTwoSteps) {
    InstallLanguage();
    plat::Image empty, swept, piped, unpiped, unswept;
    POINT middle{0, 0};
    POINT pipeA{0, 0}, pipeB{0, 0};
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        // The line along X and the circle across its start.
        DocEntities()->Add(new LineClass(Pt3D(-5, 0, 0), Pt3D(5, 0, 0)));
        DocEntities()->Add(new CircleClass(Pt3D(-5, 0, 0), 1.0, Pt3D(1, 0, 0)));
        // Two polylines beside it in the ground plane.
        const Pt3D a[3] = {Pt3D(-4, 3, 0), Pt3D(-1, 3, 0), Pt3D(-1, 5, 0)};
        const Pt3D b[3] = {Pt3D(1, 3, 0), Pt3D(4, 3, 0), Pt3D(4, 5, 0)};
        DocEntities()->Add(new LineClass(a, 3));
        DocEntities()->Add(new LineClass(b, 3));
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            n->GetEnt()->Changed();
        if (const char* d = std::getenv("ZD_ROAD_PICTURES")) {
            const std::string file = std::string(d) + "/sweep.zd";
            if (DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE,
                                                  file.c_str(), nullptr, 1))
                FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT);
        }
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            gLastStyleSelect = 1;
            gLastTermSelect = 1;
            empty = ui::SnapshotClient(window_);
            RunProfileItem(2);
            const POINT rim = PixelOf(Pt3D(-5, 0, 1));
            const POINT on = PixelOf(Pt3D(2, 0, 0));
            driver().Move(window_, rim.x, rim.y).Click(window_, rim.x, rim.y);
            driver().Move(window_, on.x, on.y).Click(window_, on.x, on.y);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                const std::vector<SolidClass*> sweeps = Solids(SOLID_KIND_SWEEP);
                ASSERT_EQ(sweeps.size(), 1u);
                EXPECT_NEAR(Volume(sweeps[0]), 10 * kPi, 1e-6);
                middle = PixelOf(Pt3D(0, 0, 1));
                swept = ui::SnapshotClient(window_);
                Save(empty, "sweep_empty.png");
                Save(swept, "sweep_shaded.png");
                EXPECT_GT(ChangedAround(empty, swept, middle, 3), 40) << "the sweep is drawn";
            });
            driver().Key(VK_ESCAPE);
            // Pipe, 10 mm across, on both polylines boxed in one pick.
            driver().OnIdle([&] {
                SolidCrv_Values().pipeFirstRun = false;
                SolidCrv_Values().pipeOuter = UnitsToInches(5.0, 4);
                SolidCrv_Values().pipeInner = 0.0;
                RunProfileItem(7);
                // The box around the polylines' corners on the screen.
                POINT from{10000, 10000}, to{-10000, -10000};
                for (const Pt3D& p : {Pt3D(-4, 3, 0), Pt3D(-1, 3, 0), Pt3D(-1, 5, 0),
                                      Pt3D(1, 3, 0), Pt3D(4, 3, 0), Pt3D(4, 5, 0)}) {
                    const POINT px = PixelOf(p);
                    from = {std::min(from.x, px.x - 8), std::min(from.y, px.y - 8)};
                    to = {std::max(to.x, px.x + 8), std::max(to.y, px.y + 8)};
                }
                pipeA = PixelOf(Pt3D(-2.5, 3, 0));
                pipeB = PixelOf(Pt3D(2.5, 3, 0));
                driver().Move(window_, from.x, from.y).Drag(window_, from.x, from.y, to.x, to.y);
                driver().Move(window_, 5, 5);
                driver().OnIdle([&] {
                    const std::vector<SolidClass*> pipes = Solids(SOLID_KIND_PIPE);
                    ASSERT_EQ(pipes.size(), 2u);
                    for (SolidClass* pipe : pipes)
                        EXPECT_NEAR(pipe->Dim[0] * 2.0, UnitsToInches(10.0, 4), 1e-12);
                    piped = ui::SnapshotClient(window_);
                    Save(piped, "pipe_shaded.png");
                    EXPECT_GT(ChangedAround(swept, piped, pipeA, 1), 4) << "the first pipe";
                    EXPECT_GT(ChangedAround(swept, piped, pipeB, 1), 4) << "the second pipe";
                });
                driver().Key(VK_ESCAPE);
                driver().Menu(Cmd(130, 1));
                driver().OnIdle([&] {
                    // The history is flattened between commands: the sweep is a body now.
                    EXPECT_EQ(Solids().size(), 1u) << "one Undo takes both pipes";
                    unpiped = ui::SnapshotClient(window_);
                    EXPECT_EQ(ChangedAround(swept, unpiped, pipeA, 1), 0);
                });
                driver().Menu(Cmd(130, 1));
                driver().OnIdle([&] {
                    EXPECT_TRUE(Solids().empty());
                    unswept = ui::SnapshotClient(window_);
                    EXPECT_EQ(ChangedAround(empty, unswept, middle, 3), 0) << "Undo clears it";
                    SetDocumentModified(false);
                });
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The Pipe road as tests/solidcmds/real_pipe_road.sh drives it in the real program under Xvfb,
// through the same screen points: Connected Line (the Lines cell's pop-out) draws a polyline of
// two segments, Window > Solids, the Profiles cell held and Pipe chosen on its pop-out, and a box
// dragged around the polyline gives one pipe along it. ZD_ROAD_PICTURES=folder writes the
// frame's picture; ZD_PIPE_REAL_PICTURE=file (the real program's window grab) is compared with
// it over the drawing area.
class PipeRealRoad : public SweepRoadTest {
protected:
    void SetUp() override {
        SweepRoadTest::SetUp();
        SetBitmapFolder(zdtest::SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        SetBitmapFolder(std::string());
        SweepRoadTest::TearDown();
    }
    void WhenStarted(std::function<void()> action, int tries = 20) {
        driver().OnIdle([this, action, tries] {
            if (PopUp_MainToolPalette() && gStartupDone && *PaletteTools_Running()) {
                tools_ = Win_GetAppWindow(PopUp_MainToolPalette()->WindowId);
                window_ = DocWindow();
                SelectDrawWindow(gAppContext->activeWindow, 0);
                action();
            } else if (tries > 0) {
                WhenStarted(action, tries - 1);
            } else {
                ADD_FAILURE() << "the program never waited in its main loop";
            }
        });
    }
    // Steps at screen points.
    static POINT Local(HWND window, int x, int y) {
        POINT o{0, 0};
        ClientToScreen(window, &o);
        return {x - o.x, y - o.y};
    }
    void ClickAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y).Click(window, p.x, p.y);
    }
    void MoveAt(HWND window, int x, int y) {
        const POINT p = Local(window, x, y);
        driver().Move(window, p.x, p.y);
    }
    HWND tools_ = nullptr;
};

TEST_F(PipeRealRoad, ThePipeRoadOfTheRealProgram) {
    InstallLanguage();
    WhenStarted([&] {
        // Connected Line: the Lines cell held, its pop-out's third item.
        const POINT cell = Local(tools_, 15, 109);
        const POINT item = Local(tools_, 107, 109);
        driver().Press(tools_, cell.x, cell.y).Advance(300).Move(tools_, item.x - 47, item.y);
        driver().Move(tools_, item.x - 1, item.y).Move(tools_, item.x, item.y);
        driver().Release(tools_, item.x, item.y);
        ClickAt(window_, 400, 300);
        MoveAt(window_, 500, 300);
        ClickAt(window_, 600, 300);
        MoveAt(window_, 600, 400);
        ClickAt(window_, 600, 450);
        driver().Key(VK_RETURN);
        // Window > Solids through the keyboard.
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(1, &cx, &cy);
            POINT at{cx + 15, cy + 12};
            ClientToScreen(cells, &at);
            std::fprintf(stderr, "road: Profiles cell at %ld %ld\n", static_cast<long>(at.x),
                         static_cast<long>(at.y));
            driver().Press(cells, cx + 15, cy + 12).Advance(300);
            driver().OnIdle([&, cells] {
                PopUpClass* profiles = SolidMenus_PopUp(1);
                ASSERT_NE(profiles, nullptr);
                HWND out = Win_GetAppWindow(profiles->WindowId);
                int16_t px = 0, py = 0;
                profiles->GetItemPos(7, &px, &py);
                POINT pipe{px + 15, py + 12};
                ClientToScreen(out, &pipe);
                std::fprintf(stderr, "road: Pipe item at %ld %ld\n", static_cast<long>(pipe.x),
                             static_cast<long>(pipe.y));
                const POINT over = Local(cells, pipe.x, pipe.y);
                driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                driver().Release(cells, over.x, over.y);
                driver().OnIdle([] {
                    EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                    EXPECT_EQ(SolidMenus_PopUp(1)->GetCurrentItem(), 7);
                });
                // A box around the polyline.
                const POINT a = Local(window_, 370, 270), b = Local(window_, 630, 480);
                driver().Move(window_, a.x, a.y).Drag(window_, a.x, a.y, b.x, b.y);
                MoveAt(window_, 900, 800);
                driver().OnIdle([&] {
                    const std::vector<SolidClass*> pipes = Solids(SOLID_KIND_PIPE);
                    ASSERT_EQ(pipes.size(), 1u);
                    EXPECT_EQ(Solids().size(), 1u);
                    const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                    if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                        frame.SavePng(std::string(d) + "/pipe_road.png");
                    if (const char* real = std::getenv("ZD_PIPE_REAL_PICTURE")) {
                        const plat::Image grab = plat::Image::Load(real);
                        ASSERT_FALSE(grab.IsNull()) << real;
                        // The drawing area around the polyline, right of the view palette (the
                        // palettes are windows of
                        // their own in the headless frame picture).
                        auto crop = [](const plat::Image& im) {
                            plat::Image c(500, 400);
                            for (int y = 0; y < 400; ++y)
                                for (int x = 0; x < 500; ++x)
                                    c.SetPixel(x, y, im.Pixel(380 + x, 200 + y));
                            return c;
                        };
                        EXPECT_EQ(ui::CompareImagesWithin(crop(frame), crop(grab), 16, 40), "");
                    }
                });
                driver().Key(VK_ESCAPE);
                driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); }).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
