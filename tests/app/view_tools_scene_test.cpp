// The view keys on the program's windows with a shaded block in view 7, while a tool reads its
// input: Alt with a right drag of 20 pixels to the right, a middle-button drag and Ctrl with a
// right drag to the left. After each the view equals the one computed here from the tools'
// formulas (1e-9) and the window's picture its golden picture (tests/fixtures/display/, remade
// by tools/remake_display_goldens.sh).
#include "display/golden_pictures.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw_target.h"
#include "display/views/view_rotate_tool.h"
#include "display/views/view_tools.h"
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
#include "display/views/space_mouse_view.h"
#include "shell/space_mouse_manager.h"
#include "app/tool_key_actions.h"
#include <functional>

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

// Spheres beside the block: their automatic silhouettes belong to the view's camera and
// wait for the end of a drag; the document's box the depth range is drawn from holds them.
class ViewToolsSpheres : public ViewToolsScene {
protected:
    void SetUp() override {
        ViewToolsScene::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const struct {
            Pt3D centre;
            double radius;
        } balls[] = {{Pt3D(20, 5, 5), 5}, {Pt3D(-6, 14, 12), 3}, {Pt3D(6, -8, -4), 4}};
        for (const auto& b : balls) {
            auto* sphere = new SolidClass();
            sphere->SetKind(SOLID_KIND_BODY);
            BodyData* body = nullptr;
            ASSERT_TRUE(KernelMakeSphere(b.centre, b.radius, &body).ok());
            GEI_SetEntity(sphere, body, 1);
            sphere->SetSilhouette(SOLID_SILHOUETTE_AUTO);
            DocEntities()->Add(sphere);
            spheres.push_back({sphere, b.centre, b.radius});
        }
        UpdateAllExtents(1);
        gMainView->ZoomExtents(0, 0);
        ViewClass::DrawView(gMainView, 3, 1, 1, nullptr);
    }
    // The largest distance of a sphere's silhouette points from the circle the view sees: in
    // the plane through the centre across the view's direction, at the radius.
    double SilhouetteOffCircle(size_t i) const {
        const Ball& b = spheres[i];
        Pt3D d = gMainView->ViewDirection();
        d.Normalize();
        double worst = b.solid->SilhouetteCurves.GetCount() > 0 ? 0.0 : 1e9;
        int32_t points = 0;
        for (int32_t k = 0; k < b.solid->SilhouetteCurves.GetCount(); ++k) {
            auto* c = static_cast<EntData*>(b.solid->SilhouetteCurves.GetItem(k));
            for (int32_t j = 0; c && c->DPts && j < c->NumDPts; ++j) {
                const Pt3D r = Pt3D(&c->DPts[j]) - b.centre;
                ++points;
                worst = std::max({worst, std::fabs(r.x * d.x + r.y * d.y + r.z * d.z),
                                  std::fabs(r.Length() - b.radius)});
            }
        }
        return points > 0 ? worst : 1e9;
    }
    // What the window shows against what Redraw Screen then draws.
    int64_t DifferenceFromRedrawScreen() {
        const plat::Image shown = ui::SnapshotClient(hwnd);
        Pt3D lo, hi;
        View_GetModelBox(&lo, &hi);
        ViewClass::HandleViewCommand(nullptr, 1000);  // Redraw Screen
        PumpAllPending();
        Pt3D lo2, hi2;
        View_GetModelBox(&lo2, &hi2);
        // The box the depth range came from is the same both times.
        EXPECT_LT(std::max((lo2 - lo).Length(), (hi2 - hi).Length()), 1e-9);
        return ui::CountDifferences(shown, ui::SnapshotClient(hwnd));
    }
    struct Ball {
        SolidClass* solid;
        Pt3D centre;
        double radius;
    };
    std::vector<Ball> spheres;
};

TEST_F(ViewToolsSpheres, EachViewDragDrawsItsStillPictureOnceAsRedrawScreenDrawsIt) {
    // One move in each drag: one moving frame, then the still picture, whether the view moves
    // in the still mode or in another. Two turns in a row turn the same user view.
    struct Case {
        const char* name;
        int modifier;
        MouseButton button;
        int x0, y0, x1, y1;
        int16_t dynamicMode;
    };
    // Moves from the window's middle (a turn's press inside its trackball).
    const Case cases[] = {
        {"turn", w32::VK_MENU, MouseButton::Right, 0, 0, 20, 0, 2},
        {"pan", 0, MouseButton::Middle, -20, -10, 10, 5, 2},
        {"second turn", w32::VK_MENU, MouseButton::Right, 0, 0, -5, 15, 2},
        {"zoom", w32::VK_CONTROL, MouseButton::Right, 20, 0, 0, 0, 2},
        {"turn in the still mode", w32::VK_MENU, MouseButton::Right, 5, 5, -10, -5, 3},
    };
    // The model box (Zoom All's and the depth range's) is the solids' own: the silhouettes each
    // turn makes do not change it.
    Pt3D boxLo, boxHi;
    View_GetModelBox(&boxLo, &boxHi);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRenderOptions->DynamicMode = c.dynamicMode;
        const int32_t before = View_DrawViewCount();
        const Pt3D was = gMainView->ViewDirection();
        const int mx = (gMainView->sMinX + gMainView->sMaxX) / 2;
        const int my = (gMainView->sMinY + gMainView->sMaxY) / 2;
        Gesture(c.modifier, c.button, mx + c.x0, my + c.y0, mx + c.x1, my + c.y1);
        const bool turn = c.modifier == w32::VK_MENU;
        EXPECT_EQ((gMainView->ViewDirection() - was).Length() > 1e-3, turn);
        EXPECT_EQ(View_DrawViewCount() - before, 2);
        for (size_t i = 0; i < spheres.size(); ++i) {
            EXPECT_TRUE(spheres[i].solid->SilhouettesFitTheView()) << i;
            EXPECT_LT(SilhouetteOffCircle(i), 1e-4) << i;
        }
        EXPECT_EQ(DifferenceFromRedrawScreen(), 0);
        Pt3D lo, hi;
        View_GetModelBox(&lo, &hi);
        EXPECT_LT(std::max((lo - boxLo).Length(), (hi - boxHi).Length()), 1e-9);
    }
}

TEST_F(ViewToolsSpheres, ATurnInPlaceBringsTheSilhouettesToTheNewCamera) {
    // Turns of the view without a drag: the 3D mouse's motion and its end, and Shift with an
    // arrow key. The still picture after each has the new direction's silhouettes and equals
    // Redraw Screen's.
    auto spaceMouse = [] {
        SpaceMouseMotion motion;
        motion.rotation = Pt3D(0.3, 0.2, 0.0);
        ASSERT_TRUE(SpaceMouse_MoveView(motion));
        SpaceMouse_EndMotion();
    };
    auto shiftArrow = [] {
        gAppContext->inputCells[3] = 1;
        EVT_ArrowKeys(kKeyLeft);
        gAppContext->inputCells[3] = 0;
    };
    const struct {
        const char* name;
        std::function<void()> turn;
    } cases[] = {{"3D mouse", spaceMouse}, {"Shift + arrow", shiftArrow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pt3D was = gMainView->ViewDirection();
        c.turn();
        ASSERT_GT((gMainView->ViewDirection() - was).Length(), 1e-3);
        for (size_t i = 0; i < spheres.size(); ++i) {
            EXPECT_EQ(spheres[i].solid->SilhouetteView, gMainView->Header.subtype) << i;
            EXPECT_LT(SilhouetteOffCircle(i), 1e-4) << i;
        }
        EXPECT_EQ(DifferenceFromRedrawScreen(), 0);
    }
}

}  // namespace
}  // namespace zdtest


