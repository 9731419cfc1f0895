// The 3D mouse in a document window, with a stand-in for libspnav: the motion of the cap
// zooms, pans and turns the current view by the device factors and sensitivities, the zero
// event ends the dynamic drawing, an axis key turns whole steps, and without a daemon the
// message path takes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

#include "display/views/space_mouse_view.h"
#include "display/views/view_tools.h"
#include "display/view_tools_fixture.h"
#include "math/matrix3d.h"
#include "platform/plat/space_mouse.h"
#include "platform/w32/user.h"
#include "shell/event_pump.h"
#include "shell/space_mouse_manager.h"

namespace zdtest {
namespace {

struct FakeSpnav {
    void* lib = dlopen(ZD_FAKE_SPNAV, RTLD_NOW | RTLD_LOCAL);
    void (*push)(int, int, int, int, int, int, int, unsigned) =
        reinterpret_cast<void (*)(int, int, int, int, int, int, int, unsigned)>(
            dlsym(lib, "fake_spnav_push"));
    void (*failOpen)(int) = reinterpret_cast<void (*)(int)>(dlsym(lib, "fake_spnav_fail_open"));
    ~FakeSpnav() {
        if (failOpen)
            failOpen(0);
        dlclose(lib);
    }
};

class SpaceMouseTest : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_NE(fake.lib, nullptr);
        SpaceMouseManager::Instance().Reset();
    }
    void TearDown() override {
        SpaceMouseManager::Instance().Reset();
        ViewToolsTest::TearDown();
    }
    // Opens the stand-in and the manager on the document window.
    void Open() {
        ASSERT_TRUE(plat::SpaceMouse::Instance().Open(ZD_FAKE_SPNAV));
        SpaceMouseManager::Instance().Enable();
        ASSERT_TRUE(SpaceMouseManager::Instance().IsOpen());
    }
    // What the socket notifier does when the daemon writes, then the pumps take the messages.
    static void Deliver() {
        plat::SpaceMouse::Instance().PostWaiting();
        PumpAllPending();
    }

    FakeSpnav fake;
};

// The factors of one motion, by the inversions and sensitivities.
TEST_F(SpaceMouseTest, AMotionGivesZoomPanAndRotationByTheSignsAndSensitivities) {
    SpaceMouseManager& m = SpaceMouseManager::Instance();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.Sign(i), -1.0f) << "every inversion off: " << i;
    m.SetPanSensitivity(0.05);
    m.SetZoomSensitivity(0.05);
    struct Case {
        const char* what;
        double orbital;
        bool invert[4];
        int t[3], r[3];
        double zoom, panX, panY;
        Pt3D rotation;
    };
    const Case cases[] = {
        {"nothing inverted", 0.1, {}, {60, -30, 100}, {200, -400, 1000}, (-1 * 50 * 0.05 + 100) / 100,
         -1 * 30 / 30.0 * 0.05, -1 * -15 / 30.0 * 0.05, Pt3D(0.1, -0.2, -0.5)},
        {"everything inverted: only the turn about z changes", 0.1, {true, true, true, true},
         {60, -30, 100}, {200, -400, 1000}, (50 * 0.05 + 100) / 100, 30 / 30.0 * 0.05,
         -15 / 30.0 * 0.05, Pt3D(0.1, -0.2, 0.5)},
        {"no translation: a factor of exactly 1, no pan", 0.1, {}, {0, 0, 0}, {0, 0, 100}, 1.0, 0.0,
         0.0, Pt3D(0, 0, -0.05)},
        {"a turn under 0.0001 is none", 0.01, {}, {0, 0, 2}, {0, 1, 0}, (-1 * 1 * 0.05 + 100) / 100,
         0.0, 0.0, Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        m.SetOrbitalSensitivity(c.orbital);
        m.SetInvertRotation(c.invert[0]);
        m.SetInvertZoom(c.invert[1]);
        m.SetInvertXPan(c.invert[2]);
        m.SetInvertYPan(c.invert[3]);
        const SpaceMouseMotion got = m.MotionOf(c.t[0], c.t[1], c.t[2], c.r[0], c.r[1], c.r[2]);
        EXPECT_DOUBLE_EQ(got.zoomFactor, c.zoom) << c.what;
        EXPECT_DOUBLE_EQ(got.panX, c.panX) << c.what;
        EXPECT_DOUBLE_EQ(got.panY, c.panY) << c.what;
        ExpectNear(got.rotation, c.rotation, 1e-12, c.what);
    }
}

TEST_F(SpaceMouseTest, TheCapZoomsPansAndTurnsTheViewAndLettingGoEndsTheDynamicDrawing) {
    TopWindow(200, 100);
    SpaceMouseManager& m = SpaceMouseManager::Instance();
    m.SetOrbitalSensitivity(0.1);
    m.SetPanSensitivity(0.05);
    m.SetZoomSensitivity(0.05);
    Open();
    EXPECT_EQ(m.BoundWindow(), hwnd);
    // A push along z: the window grows to 1/f about its centre; no turn.
    const double w0 = Width(gMainView), h0 = Height(gMainView);
    const double cx0 = 0.5 * (gMainView->viewMin.x + gMainView->viewMax.x);
    const Pt3D dir0 = gMainView->ViewDirection();
    fake.push(1, 0, 0, 400, 0, 0, 0, 16);
    Deliver();
    ViewClass* v = gCurrentView;
    ASSERT_NE(v, nullptr);
    const double f = (-1 * 200 * 0.05 + 100) / 100;
    EXPECT_NEAR(Width(v), w0 / f, 1e-6 * w0);
    EXPECT_NEAR(Height(v), h0 / f, 1e-6 * h0);
    ExpectNear(v->ViewDirection(), dir0, 1e-12, "no rotation");
    EXPECT_EQ(gRenderOptions->InMotion, 1) << "the dynamic drawing goes on while the cap moves";
    // A push along x: the window moves by half its width times the pan.
    const double w1 = Width(v), cx1 = 0.5 * (v->viewMin.x + v->viewMax.x);
    fake.push(1, 600, 0, 0, 0, 0, 0, 16);
    Deliver();
    const double h = -1 * 300 / 30.0 * 0.05;
    EXPECT_NEAR(0.5 * (v->viewMin.x + v->viewMax.x), cx1 + w1 * h / 2, 1e-6 * w1);
    EXPECT_DOUBLE_EQ(cx1, cx0) << "the zoom keeps the window's centre";
    // A twist about z turns the camera about the viewing direction by the angle.
    const Pt3D up0 = v->upPt;
    fake.push(1, 0, 0, 0, 0, 0, 1000, 16);
    Deliver();
    const double angle = 0.5 * 0.01 * 0.1 * 1000;
    ExpectNear(v->ViewDirection(), dir0, 1e-9, "a turn about the viewing direction");
    Pt3D up = SquareUp(v->eyePt, v->refPt, v->upPt), upBefore = up0;
    upBefore.Normalize();
    EXPECT_NEAR(up.x * upBefore.x + up.y * upBefore.y + up.z * upBefore.z, std::cos(angle), 1e-9);
    // Nothing more from the daemon: the zero event ends the dynamic drawing.
    Deliver();
    EXPECT_EQ(gRenderOptions->InMotion, 0);
    // Closed while the cap moves: the dynamic drawing ends all the same.
    fake.push(1, 0, 0, 40, 0, 0, 0, 16);
    Deliver();
    ASSERT_EQ(gRenderOptions->InMotion, 1);
    m.Disable();
    EXPECT_EQ(gRenderOptions->InMotion, 0);
    m.Enable();
    ASSERT_TRUE(m.IsOpen());
    // Closed: the device is not read, and an event already queued is not the manager's.
    m.Disable();
    EXPECT_FALSE(plat::SpaceMouse::Instance().IsOpen());
    w32::MSG msg;
    msg.message = SpaceMouseManager::kEventMessage;
    EXPECT_EQ(SpaceMouseManager::FilterMessage(&msg), 0);
}

TEST_F(SpaceMouseTest, HoldingXTurnsFiveDegreeStepsInsteadOfFollowingTheCap) {
    TopWindow(200, 100);
    Open();
    gCurrentView = View_SaveAsNamedView();
    const Pt3D eye0 = gCurrentView->eyePt, ref0 = gCurrentView->refPt;
    const double w0 = Width(gCurrentView);
    bool done = false;
    driver()
        .KeyDown('X')
        .OnIdle([&] { fake.push(1, 0, 0, 400, -100, 0, 0, 16); plat::SpaceMouse::Instance().PostWaiting(); })
        .OnIdle([&] { done = true; })
        .KeyUp('X')
        .Quit();
    ASSERT_TRUE(session.Run([&] {
        while (!gBreakFlag)
            Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }));
    gBreakFlag = 0;
    ASSERT_TRUE(done);
    ViewClass* v = gCurrentView;
    EXPECT_NEAR(Width(v), w0, 1e-9 * w0) << "the zoom of the cap is ignored";
    // The last rotation about x was below 0: +5 degrees about the view's X axis.
    const Pt3D d0 = eye0 - ref0, d1 = v->eyePt - v->refPt;
    const double cosTurn = (d0.x * d1.x + d0.y * d1.y + d0.z * d1.z) /
                           (std::sqrt(d0.x * d0.x + d0.y * d0.y + d0.z * d0.z) *
                            std::sqrt(d1.x * d1.x + d1.y * d1.y + d1.z * d1.z));
    EXPECT_NEAR(cosTurn, std::cos(5.0 * 3.14159265358979323846 / 180.0), 1e-9);
}

TEST_F(SpaceMouseTest, WithoutADaemonNothingOpensAndTheMessagePathTakesNothing) {
    fake.failOpen(1);
    ASSERT_FALSE(plat::SpaceMouse::Instance().Open(ZD_FAKE_SPNAV));
    SpaceMouseManager& m = SpaceMouseManager::Instance();
    m.SetInUse(true);
    m.Enable();
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(m.BoundWindow(), nullptr);
    // The stand-in aborts if it is polled without a connection.
    w32::PostMessageA(nullptr, SpaceMouseManager::kEventMessage, 0, 0);
    PumpAllPending();
    EXPECT_EQ(plat::SpaceMouse::Instance().PostWaiting(), 0);
    fake.failOpen(0);
    // No drawing window: nothing opens either, until there is one.
    SpaceMouseView* before = SpaceMouse_InstallView(nullptr);
    ASSERT_TRUE(plat::SpaceMouse::Instance().Open(ZD_FAKE_SPNAV));
    m.Enable();
    EXPECT_FALSE(m.IsOpen());
    SpaceMouse_InstallView(before);
    m.Enable();
    EXPECT_TRUE(m.IsOpen());
}

}  // namespace
}  // namespace zdtest
