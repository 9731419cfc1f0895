// The view-rotation panel in the running program on the headless host (a 1280 x 1024 screen,
// as the real check uses): the program started with a block document, View > Isometric, View >
// Zoom All and Window > Trackball, then a drag on the panel's ball (ten moves of 3, 2 pixels from
// its centre) turns the model window's view, and the block drawn in the window turns with it.
//
// tools/trackball_real_check.sh drives the real program (Qt host under Xvfb) through the same
// road and grabs the screen after the drag; with ZD_TRACKBALL_REAL_DOC (the document it opened)
// and ZD_TRACKBALL_REAL_GRAB (the grab) this test opens that document and compares its picture
// with the grab over the model window's drawing area, the palettes left out (they are windows of
// their own in the headless frame picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/app_context.h"
#include "app/command_line.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_table.h"
#include "display/trackball.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
const RGB8 kBlockPen(200, 200, 200);

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
            return false;
    return true;
}

class TrackballRoad : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    }
    // The program started as "zandor block.zd".
    int Run(const std::string& document) {
        ParseCommandLineFiles({document});
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        CmdLine_FreeFiles();
        return rc;
    }
    static HWND ModelWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    // The block pen's pixels in the model window's client area.
    static int BlockPixels(const plat::Image& img) {
        int n = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x)
                n += Near(img.Pixel(x, y), 0xFF000000u | (kBlockPen.red << 16) |
                                               (kBlockPen.green << 8) | kBlockPen.blue,
                          12)
                         ? 1
                         : 0;
        return n;
    }
    // The frame picture against the real grab over the model window's client area, less the
    // palettes' rectangles (with their captions and borders).
    static void CompareWithRealGrab(const plat::Image& frame, const char* grabPath) {
        const plat::Image grab = plat::Image::Load(grabPath);
        ASSERT_FALSE(grab.IsNull()) << grabPath;
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        RECT client{};
        HWND model = ModelWindow();
        GetClientRect(model, &client);
        POINT lo{client.left, client.top}, hi{client.right, client.bottom};
        ClientToScreen(model, &lo);
        ClientToScreen(model, &hi);
        std::vector<RECT> palettes;
        for (int16_t i = 0; i < DRAW_WINDOW_MAX; ++i) {
            const DrawWindow* w = gWindows[i];
            if (!w || w->kind == WINDOW_KIND_MODEL || w->kind == WINDOW_KIND_MESSAGE_LINE ||
                w->kind == WINDOW_KIND_MESSAGE_BAR || !IsWindowVisible(Win_GetAppWindow(w->id)))
                continue;
            int16_t l = 0, t = 0, r = 0, b = 0;
            if (Win_GetWindowRect16(w->id, &l, &t, &r, &b))
                palettes.push_back(RECT{l - 4, t - 14, r + 4, b + 4});
        }
        // The real panel was dragged elsewhere on the screen: its rectangle there too.
        if (const char* at = std::getenv("ZD_TRACKBALL_REAL_PANEL")) {
            int x = 0, y = 0;
            if (std::sscanf(at, "%d %d", &x, &y) == 2)
                palettes.push_back(RECT{x - 4, y - 4, x + kTrackballWidth + 8,
                                        y + kTrackballHeight + 20});
        }
        auto masked = [&](int x, int y) {
            for (const RECT& r : palettes)
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    return true;
            return false;
        };
        int compared = 0, off = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) {
                if (masked(x, y))
                    continue;
                const int fx = x - outer.left, fy = y - outer.top;
                if (fx < 0 || fy < 0 || fx >= frame.Width() || fy >= frame.Height() ||
                    x >= grab.Width() || y >= grab.Height())
                    continue;
                ++compared;
                off += Near(frame.Pixel(fx, fy), grab.Pixel(x, y), 24) ? 0 : 1;
            }
        std::fprintf(stderr, "road: %d of %d pixels differ from the real grab by more than 24\n",
                     off, compared);
        EXPECT_GT(compared, 500000);
        EXPECT_LE(off, compared / 1000) << "against " << grabPath;
    }
};

TEST_F(TrackballRoad, ADragOnThePanelTurnsTheBlockInTheModelWindowAsInTheRealProgram) {
    const char* realDoc = std::getenv("ZD_TRACKBALL_REAL_DOC");
    const std::string document = realDoc ? realDoc : dir.file("block.zd");
    if (!realDoc) {
        // The block the real check turns, saved before the program starts.
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(-2, -1, -0.5), Pt3D(2, 1, 0.5), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = kBlockPen;
        DocEntities()->Add(solid);
        ASSERT_TRUE(FILE_SaveDocumentAs(document, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    Pt3D eyeBefore;
    int pixelsBefore = 0;
    plat::Image before;
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 1) << "the document opened";
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Menu(Cmd(138, 12));  // Window > Trackball
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&] {
            ASSERT_TRUE(gTrackball);
            HWND panel = Win_GetAppWindow(gTrackball->windowId);
            ASSERT_TRUE(panel && IsWindowVisible(panel)) << "the panel is shown";
            eyeBefore = gCurrentView->eyePt - gCurrentView->refPt;
            before = ui::SnapshotClient(ModelWindow());
            pixelsBefore = BlockPixels(before);
            if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                ui::Snapshot(Win_FrameWindow()).SavePng(std::string(d) + "/trackball_road_before.png");
            // The drag of the real check, in the panel's client area.
            driver().Advance(1000).Move(panel, 50, 52).Press(panel, 50, 52);
            for (int i = 1; i <= 10; ++i)
                driver().Advance(150).Move(panel, 50 + 3 * i, 52 + 2 * i);
            driver().Advance(300).Release(panel, 80, 72);
            driver().Move(ModelWindow(), 5, 5);
            driver().OnIdle([&] {
                const Pt3D eye = gCurrentView->eyePt - gCurrentView->refPt;
                EXPECT_GT((eye - eyeBefore).Length(), 1e-3 * eye.Length()) << "the view turned";
                const plat::Image after = ui::SnapshotClient(ModelWindow());
                // The opened block is drawn, before and after the turn, and the turn moved it.
                EXPECT_GT(pixelsBefore, 500);
                EXPECT_GT(BlockPixels(after), 500);
                EXPECT_GT(ui::CountDifferences(before, after), 500);
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                    frame.SavePng(std::string(d) + "/trackball_road.png");
                if (const char* grab = std::getenv("ZD_TRACKBALL_REAL_GRAB"))
                    CompareWithRealGrab(frame, grab);
                SetDocumentModified(false);
                driver().Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
