// The view keys on the program's windows with a shaded block in view 7, while a tool reads its
// input: Alt with a right drag of 20 pixels to the right, a middle-button drag and Ctrl with a
// right drag to the left. After each the view equals the one computed here from the tools'
// formulas (1e-9) and the window's picture its golden picture (tests/fixtures/display/, remade
// by tools/remake_display_goldens.sh).
#include "display/golden_pictures.h"
#include "display/sys_gl.h"
#include "display/view_draw_target.h"
#include "display/view_rotate_tool.h"
#include "display/view_tools.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "input/point_input.h"
#include "input/tool_keys.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using plat::MouseButton;

// The sphere point and the rotation that takes unit a onto unit b (written out here).
Pt3D Sphere(double px, double py, double cx, double cy, double r) {
    double x = (px - cx) / r, y = (cy - py) / r;
    const double d = x * x + y * y;
    if (d >= 1)
        return Pt3D(x / std::sqrt(d), y / std::sqrt(d), 0);
    return Pt3D(x, y, std::sqrt(1 - d));
}
Pt3D TurnOnto(const Pt3D& a, const Pt3D& b, const Pt3D& v) {
    Pt3D k(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    const double s = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
    const double c = a.x * b.x + a.y * b.y + a.z * b.z;
    if (s < 1e-12)
        return v;
    k = Pt3D(k.x / s, k.y / s, k.z / s);
    const double kv = k.x * v.x + k.y * v.y + k.z * v.z;
    const Pt3D kxv(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
    return Pt3D(v.x * c + kxv.x * s + k.x * kv * (1 - c), v.y * c + kxv.y * s + k.y * kv * (1 - c),
                v.z * c + kxv.z * s + k.z * kv * (1 - c));
}

void ExpectMatrix(const Matrix3D& a, const Matrix3D& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-9) << r << "," << c;
}

class ViewToolsScene : public ViewToolsTest {
protected:
    void SetUp() override {
        withOpenGL = true;
        ViewToolsTest::SetUp();
        if (!gAppContext->glAvailable)
            GTEST_SKIP() << "OpenGL is not available on this machine";
        if (gPrefsStore && gPrefsStore->ColorGroup())
            gPrefsStore->ColorGroup()->SetBackground(RGB8(255, 255, 255));
        if (gPrefsStore)
            gPrefsStore->GeneralGroup()->SetTriadShown(false);
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 10), &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(0, 96, 192);
        DocEntities()->Add(solid);
        UpdateAllExtents(1);
        gRenderOptions->StaticMode = 3;
        gRenderOptions->DynamicMode = 3;
        gMainView->SetStandardOrientation(7, 0);
        gMainView->ZoomExtents(0, 0);
        ViewClass::DrawView(gMainView, 3, 1, 1, nullptr);
    }
    // Queues the gesture, then runs a tool's input loop until the script is used up.
    void Gesture(int modifier, plat::MouseButton button, int x0, int y0, int x1, int y1) {
        driver().Advance(1000).Move(hwnd, x0, y0);
        if (modifier)
            driver().KeyDown(modifier);
        driver().Press(hwnd, x0, y0, button).Move(hwnd, x1, y1).Release(hwnd, x1, y1, button);
        if (modifier)
            driver().KeyUp(modifier);
        driver().Advance(1000).Click(hwnd, 5, 5);  // the tool's own click ends the script
        ASSERT_TRUE(session.Run([&] {
            while (driver().Pending() > 0 && !gBreakFlag) {
                uint8_t key = kKeyNone;
                int16_t b = 0;
                EVT_ReadInput(nullptr, nullptr, &key, &b, 0, nullptr);
            }
        }));
        EXPECT_EQ(EVT_ViewKeysActive(), 0);
    }
    // The window drawn again and its picture against the golden one.
    void ExpectGolden(const char* name) {
        Win_InvalidateAppWindow(window, 0, 0, -1, -1);
        PumpAllPending();
        ExpectGoldenPicture(ui::SnapshotClient(hwnd), name);
    }
};

TEST_F(ViewToolsScene, AltRightMiddleAndCtrlRightDragsMatchTheirFormulasAndPictures) {
    // The turn: a right drag of 20 pixels in one move, amplified five times.
    Pt3D centre;
    int16_t cx = 0, cy = 0, radius = 0;
    ASSERT_EQ(ViewRotate_Setup(&centre, &cx, &cy, &radius), 1);
    ViewClass* v = gCurrentView;
    const int16_t x0 = 150, y0 = 120;
    Pt3D eye, ref, up;
    {
        const Pt3D from = Sphere(x0 + 100, y0, cx, cy, radius), to = Sphere(x0, y0, cx, cy, radius);
        auto turn = [&](const Pt3D& p) {
            const Pt3D q = TransformPoint(&p, &v->viewMatrix);
            const Pt3D t = TurnOnto(from, to, q - centre) + centre;
            return TransformPoint(&t, &v->viewInverse);
        };
        eye = turn(v->eyePt);
        ref = turn(v->refPt);
        up = turn(v->refPt + v->upPt) - ref;
    }
    ViewClass expected;
    expected.CopyFields(*v);
    ASSERT_EQ(expected.SetCamera(eye, ref, up), 1);
    Gesture(w32::VK_MENU, MouseButton::Right, x0, y0, x0 + 20, y0);
    EXPECT_EQ(gCurrentView, gMainView);
    ExpectMatrix(gCurrentView->viewMatrix, expected.viewMatrix);
    ExpectGolden("view_tools_turned.png");

    // The pan: the window moves by the drag's view distance.
    double ax, ay, az, bx, by, bz;
    gMainView->PixelToView(100, 100, &ax, &ay, &az);
    gMainView->PixelToView(160, 130, &bx, &by, &bz);
    const Pt3D lo = gMainView->viewMin, hi = gMainView->viewMax;
    const Matrix3D turned = gMainView->viewMatrix;
    Gesture(0, MouseButton::Middle, 100, 100, 160, 130);
    ExpectMatrix(gMainView->viewMatrix, turned);
    EXPECT_NEAR(gMainView->viewMin.x, lo.x - (bx - ax), 1e-9);
    EXPECT_NEAR(gMainView->viewMax.y, hi.y - (by - ay), 1e-9);
    ExpectGolden("view_tools_panned.png");

    // The zoom: one step in (2.5 percent on each side) about the window's middle.
    const double w = gMainView->viewMax.x - gMainView->viewMin.x;
    const double mx = (gMainView->viewMin.x + gMainView->viewMax.x) / 2;
    Gesture(w32::VK_CONTROL, MouseButton::Right, 200, 100, 180, 100);
    EXPECT_NEAR(gMainView->viewMax.x - gMainView->viewMin.x, 0.95 * w, 1e-9);
    EXPECT_NEAR((gMainView->viewMin.x + gMainView->viewMax.x) / 2, mx, 1e-9);
    ExpectMatrix(gMainView->viewMatrix, turned);
    ExpectGolden("view_tools_zoomed.png");
}

}  // namespace
}  // namespace zdtest


