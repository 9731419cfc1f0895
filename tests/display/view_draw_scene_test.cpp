// A whole scene through the view drawing: the work plane's grid, a red line, a dashed circle and
// a line with an arrowhead in a top view, drawn in an OpenGL frame and through the device into a
// captured picture; each is compared with its golden picture (tests/fixtures/display/, remade by
// tools/remake_display_goldens.sh) and the OpenGL frame with a real window on an X server.
#include "display/golden_pictures.h"
#include "display/view_draw_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "display/analysis/analysis_display.h"
#include "display/views/view_redraw.h"
#include "drafting/page_setup_record.h"
#include "platform/plat/services.h"
#include "prefs/prefs_store.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

constexpr int kWidth = 200, kHeight = 150;
const RGB8 kRed(255, 0, 0);

class ViewDrawSceneTest : public ViewDrawFixture {
protected:
    void SetUp() override {
        ViewDrawFixture::SetUp();
        plane_ = std::make_unique<CPClass>(CPClass::kGlobalPlane);
        gWorkPlane = plane_.get();
        qenGridPrefsGroup& grid = *PREFS_GetGridGroup();
        grid.SetGridSpacing(0.5, 0.5);
        grid.SetSnapSpacing(0.25, 0.25);
        grid.SetSize(2, 2);
        grid.SetGridColor(RGB8(160, 160, 160));
        Colours().SetBackground(RGB8(255, 255, 255));
        const double dash[2] = {0.12, -0.06};
        dashed_.pattern = static_cast<uint8_t>(AddPattern(dash, 2));
        arrowed_.arrowEnd = static_cast<uint8_t>(0x80 | 2);
        arrowed_.arrowLength = 0.15f;
        arrowed_.arrowWidth = 0.1f;
    }
    void TearDown() override {
        gWorkPlane = nullptr;
        ViewDrawFixture::TearDown();
    }
    void Window(const char* title = "gl") {
        Open(kWidth, kHeight, title);
        TopView();
        view_.viewNorm = Pt3D(0, 0, 1);
    }
    void DrawScene() {
        plane_->DrawGrid();
        W2D_SetColor(&kRed);
        const Pt3D red[2] = {Pt3D(-0.8, -0.6, 0), Pt3D(0.8, 0.4, 0)};
        ViewDrawPolyline(2, red, nullptr, 2);
        const RGB8 blue(0, 0, 255);
        W2D_SetColor(&blue);
        std::vector<Pt3D> circle;
        for (int i = 0; i <= 72; ++i) {
            const double a = 2 * M_PI * i / 72;
            circle.emplace_back(0.5 * std::cos(a), 0.5 * std::sin(a), 0.0);
        }
        ViewDrawPolyline(static_cast<int32_t>(circle.size()), circle.data(), &dashed_, 2);
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&black);
        const Pt3D arrow[2] = {Pt3D(-0.7, 0.6, 0), Pt3D(0.3, 0.6, 0)};
        ViewDrawPolyline(2, arrow, &arrowed_, 2);
    }
    plat::Image DrawGLScene(const char* title = "gl") {
        Window(title);
        gAppContext->printing = 0;
        EXPECT_TRUE(Begin(1));
        gAppContext->glDrawing = 1;
        DrawScene();
        gAppContext->glDrawing = 0;
        return End();
    }
    plat::Image DrawDeviceScene() {
        OpenDevice(kWidth, kHeight);
        view_.viewNorm = Pt3D(0, 0, 1);
        DrawScene();
        plat::Image img(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const w32::COLORREF c = w32::GetPixel(mem_, x, y);
                img.SetPixel(x, y, 0xFF000000u | (uint32_t(w32::GetRValue(c)) << 16) |
                                       (uint32_t(w32::GetGValue(c)) << 8) | w32::GetBValue(c));
            }
        return img;
    }
    // Every red pixel lies on the red line's projection (within a pixel and a half), and the
    // line is drawn along its whole length.
    void ExpectRedLineOnItsProjection(const plat::Image& img) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        const Pt3D a(-0.8, -0.6, 0), b(0.8, 0.4, 0);
        view_.WorldToPixelF(&a, &ax, &ay);
        view_.WorldToPixelF(&b, &bx, &by);
        const double len = std::hypot(bx - ax, by - ay);
        int red = 0;
        for (int y = 0; y < img.Height(); ++y)
            for (int x = 0; x < img.Width(); ++x) {
                const uint32_t p = img.Pixel(x, y);
                if (!(Red(p) > 200 && Green(p) < 80 && Blue(p) < 80))
                    continue;
                ++red;
                const double d =
                    std::fabs((bx - ax) * (ay - (y + 0.5)) - (ax - (x + 0.5)) * (by - ay)) / len;
                EXPECT_LE(d, 1.5) << x << "," << y;
            }
        EXPECT_NEAR(red, std::max(std::fabs(bx - ax), std::fabs(by - ay)), 4);
        // Background where nothing is drawn: the corners.
        for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}})
            EXPECT_EQ(img.Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;
    }
    std::unique_ptr<CPClass> plane_;
    dsLineFont dashed_, arrowed_;
};

TEST_F(ViewDrawSceneTest, TheSceneInAnOpenGLFrameMatchesItsGoldenPicture) {
    const plat::Image img = DrawGLScene();
    ExpectRedLineOnItsProjection(img);
    ExpectGoldenPicture(img, "view_scene_gl.png");
}

TEST_F(ViewDrawSceneTest, TheSceneThroughTheDeviceMatchesItsGoldenPicture) {
    const plat::Image img = DrawDeviceScene();
    ExpectRedLineOnItsProjection(img);
    ExpectGoldenPicture(img, "view_scene_device.png");
}

// The view's own OpenGL pass (what a document window's paint runs): the triad is drawn into the
// frame, so the picture read back into the window shows it; the pass leaves the
// drawing-through-OpenGL word as it found it.
TEST_F(ViewDrawSceneTest, TheOpenGLPassDrawsTheTriadIntoTheFrameTheWindowShows) {
    Window();
    gAppContext->printing = 0;
    gAppContext->glDrawing = 0;
    gPrefsStore->GeneralGroup()->SetTriadShown(true);
    ViewClass* savedMain = gMainView;
    gMainView = &view_;
    View_DrawOpenGLPass(&view_, 16, 0, nullptr);
    gMainView = savedMain;
    EXPECT_EQ(gAppContext->glDrawing, 0);
    EXPECT_EQ(gAppContext->glFrameOpen, 0);
    const plat::Image img = ui::SnapshotClient(window_);
    ASSERT_FALSE(img.IsNull());
    // The X axis (red) and the Y axis (in a top view the Z axis is a point) show in the
    // window: ink near each beyond the work plane's triangle, the X axis in red.
    Pt3D t[4];
    view_.GetTriadPoints(-1, -1, t);
    auto inkNear = [&](const Pt3D& p, bool red) {
        double px = 0, py = 0;
        view_.WorldToPixelF(&p, &px, &py);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(px) + dx, y = static_cast<int>(py) + dy;
                if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height())
                    continue;
                const uint32_t c = img.Pixel(x, y);
                if (red ? (Red(c) > 200 && Green(c) < 80 && Blue(c) < 80)
                        : (c & 0xFFFFFF) != 0xFFFFFFu)
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(inkNear(t[0] + (t[1] - t[0]) * 0.9, true)) << "the X axis";
    EXPECT_TRUE(inkNear(t[0] + (t[2] - t[0]) * 0.8, false)) << "the Y axis";
}

// The OpenGL analysis pass draws the same aids under the shaded model as the ordinary pass:
// the grid, the triad and the page frame, each only while it is switched on.
TEST_F(ViewDrawSceneTest, TheAnalysisPassDrawsTheGridTriadAndPageFrameThatAreSwitchedOn) {
    WindowPageSetup setup;
    setup.sheetWidth = 1.0;
    setup.sheetHeight = 0.5;
    setup.switches[0] = 1;
    ViewClass* savedMain = gMainView;
    gMainView = &view_;
    qenGridPrefsGroup& grid = *PREFS_GetGridGroup();
    auto pass = [&](bool on) {
        Window();
        gAppContext->printing = 0;
        gAppContext->glDrawing = 0;
        grid.SetGridShown(on);
        gPrefsStore->GeneralGroup()->SetTriadShown(on);
        gCurrentPageSetup = on ? &setup : nullptr;
        RENDER_DrawAnalysisPass(3);
        EXPECT_EQ(gAppContext->glFrameOpen, 0);
        return ui::SnapshotClient(window_);
    };
    const plat::Image off = pass(false), on = pass(true);
    gCurrentPageSetup = nullptr;
    gMainView = savedMain;
    ASSERT_FALSE(on.IsNull());
    ASSERT_FALSE(off.IsNull());
    auto pixelOf = [&](const Pt3D& p) {
        double px = 0, py = 0;
        view_.WorldToPixelF(&p, &px, &py);
        return std::pair<int, int>(static_cast<int>(px), static_cast<int>(py));
    };
    auto inkNear = [](const plat::Image& img, std::pair<int, int> at, auto test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = at.first + dx, y = at.second + dy;
                if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height() && test(img.Pixel(x, y)))
                    return true;
            }
        return false;
    };
    auto anyInk = [](uint32_t c) { return (c & 0xFFFFFF) != 0xFFFFFFu; };
    auto red = [](uint32_t c) { return Red(c) > 200 && Green(c) < 80 && Blue(c) < 80; };
    Pt3D t[4];
    view_.GetTriadPoints(-1, -1, t);
    struct Probe {
        const char* what;
        Pt3D at;
        bool redOnly;
    };
    const Probe probes[] = {
        {"a grid line away from the axes", Pt3D(-0.5, -0.8, 0), false},
        {"the triad's X axis", t[0] + (t[1] - t[0]) * 0.9, true},
        {"the sheet's right edge", Pt3D(1.0, 0.25, 0), false},
    };
    for (const Probe& p : probes) {
        const auto at = pixelOf(p.at);
        if (p.redOnly) {
            EXPECT_TRUE(inkNear(on, at, red)) << p.what;
            EXPECT_FALSE(inkNear(off, at, red)) << p.what;
        } else {
            EXPECT_TRUE(inkNear(on, at, anyInk)) << p.what;
            EXPECT_FALSE(inkNear(off, at, anyInk)) << p.what;
        }
    }
}

// The real check: the OpenGL scene in a window of the Qt host on an X server (Xvfb), grabbed
// from the screen by the window probe, equals the headless picture.
TEST_F(ViewDrawSceneTest, TheSceneInARealWindowEqualsTheHeadlessPicture) {
    constexpr const char* kTitle = "Zandor view drawing check";
    if (std::getenv("ZD_REAL_GL_CHILD")) {
        DrawGLScene(kTitle);
        gGlTestQuitOnDestroy = true;
        w32::MSG m;
        while (w32::GetMessageA(&m, nullptr, 0, 0) > 0) {
            w32::TranslateMessage(&m);
            w32::DispatchMessageA(&m);
        }
        gGlTestQuitOnDestroy = false;
        window_ = nullptr;  // destroyed by the probe's close request
        return;
    }
#ifndef ZD_WINDOW_PROBE
    GTEST_SKIP() << "no X client library to build the window probe";
#else
    if (!std::filesystem::exists("/usr/bin/xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    const plat::Image headless = DrawGLScene();
    TempDir dir;
    const std::string shown = dir.file("shown.png");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"-a", "-s", "-screen 0 1280x1024x24", "/usr/bin/env",
                                     "-u", "QT_QPA_PLATFORM", "ZD_REAL_GL_CHILD=1",
                                     ZD_WINDOW_PROBE, kTitle, shown, "1", self,
                                     "--gtest_filter=ViewDrawSceneTest."
                                     "TheSceneInARealWindowEqualsTheHeadlessPicture"};
    plat::ProcessOptions options;
    options.wait = true;
    ASSERT_EQ(plat::StartProcess("/usr/bin/xvfb-run", args, options), 0);
    const plat::Image grabbed = plat::Image::Load(shown);
    ASSERT_FALSE(grabbed.IsNull());
    EXPECT_EQ(ui::CompareImagesWithin(grabbed, headless, 3, 20), "");
#endif
}

}  // namespace
}  // namespace zdtest
