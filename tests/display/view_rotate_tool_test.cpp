// The view rotation tool: the trackball's sphere and transform, one drag and its amplification,
// the jitter that does not turn, the end after one drag unless Shift is held, and typed angles.
// Expected cameras are computed here from the trackball's formulas, independently of the tool.
#include "display/views/view_rotate_tool.h"
#include "shell/ui_text.h"

#include "base/run_state.h"
#include "display/views/view_tools.h"
#include "display/view_tools_fixture.h"
#include "document/doc_extents.h"
#include "input/entry_bar.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

using plat::MouseButton;

// ---- the trackball by its formulas, written out here -------------------------------------------

Pt3D Sphere(double px, double py, double cx, double cy, double r) {
    double x = (px - cx) / r, y = (cy - py) / r;
    const double d = x * x + y * y;
    if (d >= 1)
        return Pt3D(x / std::sqrt(d), y / std::sqrt(d), 0);
    return Pt3D(x, y, std::sqrt(1 - d));
}

// Rodrigues: the rotation taking unit a onto unit b, applied to v.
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

struct Camera {
    Pt3D eye, ref, up;
};

// One drag step: the sphere point under `cur` is turned back onto the one under `prev` in view
// space about the centre, and the camera goes with it.
Camera ExpectedDrag(const ViewClass& v, const Pt3D& centre, double prevX, double prevY,
                    double curX, double curY, double cx, double cy, double r) {
    const Pt3D from = Sphere(curX, curY, cx, cy, r), to = Sphere(prevX, prevY, cx, cy, r);
    auto point = [&](const Pt3D& p) {
        const Pt3D q = TransformPoint(&p, &v.viewMatrix);
        const Pt3D t = TurnOnto(from, to, q - centre) + centre;
        return TransformPoint(&t, &v.viewInverse);
    };
    Camera c{point(v.eyePt), point(v.refPt), Pt3D()};
    const Pt3D tip = v.refPt + v.upPt;
    c.up = point(tip) - c.ref;
    c.up.Normalize();
    return c;
}

void ExpectCamera(const ViewClass& v, const Camera& c, double tol) {
    ExpectNear(v.eyePt, c.eye, tol, "eye");
    ExpectNear(v.refPt, c.ref, tol, "reference");
    ExpectNear(SquareUp(v.eyePt, v.refPt, v.upPt), SquareUp(c.eye, c.ref, c.up), tol, "up");
}

class ViewRotate : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        gMainView->SetStandardOrientation(7, 0);
        gMainView->SetViewWindow(-5, -4, -100, 5, 4, 100);
    }
    // The set-up's centre, pixel and radius (it keeps the user view, which the tool also does).
    void SetUpTool() {
        ASSERT_EQ(ViewRotate_Setup(&centre, &cx, &cy, &radius), 1);
    }
    Pt3D centre;
    int16_t cx = 0, cy = 0, radius = 0;
};

TEST_F(ViewRotate, PixelsMapOntoTheSphereAndOntoItsRimOutsideTheCircle) {
    struct Case {
        int16_t x, y;
        Pt3D expected;
    };
    for (const Case& c : {Case{100, 100, Pt3D(0, 0, 1)}, Case{120, 100, Pt3D(0.5, 0, std::sqrt(0.75))},
                          Case{100, 60, Pt3D(0, 1, 0)}, Case{300, 100, Pt3D(1, 0, 0)},
                          Case{0, 200, Pt3D(-std::sqrt(0.5), -std::sqrt(0.5), 0)}}) {
        Pt3D p;
        ViewRotate_PixelToSphere(c.x, c.y, 100, 100, 40, &p);
        ExpectNear(p, c.expected, 1e-12, "sphere point");
        EXPECT_NEAR(p.Length(), 1.0, 1e-12);
    }
    // Two pixels outside the circle turn about the viewing axis only.
    Matrix3D m;
    const Pt3D centre(1, 2, 3);
    ViewRotate_TrackballMatrix(200, 100, 100, 0, 100, 100, 40, centre, &m);
    Pt3D axis(0, 0, 1);
    TransformVectors(1, &axis, &m);
    ExpectNear(axis, Pt3D(0, 0, 1), 1e-12, "viewing axis");
    ExpectNear(TransformPoint(&centre, &m), centre, 1e-12, "centre");
    const Pt3D x = centre + Pt3D(1, 0, 0);
    ExpectNear(TransformPoint(&x, &m), centre + Pt3D(0, 1, 0), 1e-12, "a quarter turn");
}

TEST_F(ViewRotate, ATenPixelDragTurnsTheCameraAsAFiftyPixelTrackballDrag) {
    SetUpTool();
    ViewClass before;
    before.CopyFields(*gCurrentView);
    const Camera expected = ExpectedDrag(before, centre, 100, 80, 150, 80, cx, cy, radius);
    driver().Press(hwnd, 100, 80).Move(hwnd, 110, 80).Release(hwnd, 110, 80);
    ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
    ExpectCamera(*gCurrentView, expected, 1e-9);
    EXPECT_EQ(gCurrentView->name, Menu_Text(kTextUserView));
    EXPECT_EQ(gRenderOptions->InMotion, 0);
    EXPECT_EQ(gAppContext->GetCallback4(), nullptr);
}

TEST_F(ViewRotate, NoMotionAndSmallSidewaysMovesLeaveTheCamera) {
    gRenderOptions->StaticMode = 3;  // a static redraw would show in the count
    SetUpTool();
    for (int jitter : {0, 1, 2}) {
        SCOPED_TRACE(jitter);
        const Pt3D eye = gCurrentView->eyePt, up = gCurrentView->upPt;
        View_ResetCommandLog();
        driver().Press(hwnd, 100, 80);
        for (int i = 1; i <= jitter; ++i)
            driver().Move(hwnd, 100 + i, 80);
        driver().Release(hwnd, 100 + jitter, 80);
        ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
        ExpectNear(gCurrentView->eyePt, eye, 0, "eye");
        ExpectNear(gCurrentView->upPt, up, 0, "up");
        EXPECT_EQ(View_DrawViewCount(), 0);
    }
}

TEST_F(ViewRotate, TheToolEndsAfterOneDragUnlessShiftIsHeld) {
    SetUpTool();
    ViewClass before;
    before.CopyFields(*gCurrentView);
    Camera first = ExpectedDrag(before, centre, 100, 80, 100, 130, cx, cy, radius);
    // Without Shift: one drag, then the tool has ended (the second drag is not its).
    driver()
        .Press(hwnd, 100, 80, MouseButton::Right)
        .Move(hwnd, 100, 90)
        .Release(hwnd, 100, 90, MouseButton::Right);
    ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
    ExpectCamera(*gCurrentView, first, 1e-9);

    // With Shift held at the release it waits for another press until Shift goes up.
    before.CopyFields(*gCurrentView);
    first = ExpectedDrag(before, centre, 100, 80, 100, 130, cx, cy, radius);
    ViewClass afterFirst;
    afterFirst.CopyFields(before);
    afterFirst.SetCamera(first.eye, first.ref, first.up);
    const Camera second = ExpectedDrag(afterFirst, centre, 60, 60, 110, 60, cx, cy, radius);
    driver()
        .KeyDown(w32::VK_SHIFT)
        .Press(hwnd, 100, 80)
        .Move(hwnd, 100, 90)
        .Release(hwnd, 100, 90)
        .Advance(1000)
        .Press(hwnd, 60, 60)
        .Move(hwnd, 70, 60)
        .Release(hwnd, 70, 60)
        .KeyUp(w32::VK_SHIFT)
        .Move(hwnd, 10, 10);
    ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
    ExpectCamera(*gCurrentView, second, 1e-9);
    EXPECT_EQ(gBreakFlag, 0);
}

TEST_F(ViewRotate, TypedAnglesTurnAboutTheModelAxesInTheOrderXYZ) {
    auto rotX = [](const Pt3D& v, double a) {
        const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        return Pt3D(v.x, c * v.y - s * v.z, s * v.y + c * v.z);
    };
    auto rotY = [](const Pt3D& v, double a) {
        const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        return Pt3D(c * v.x + s * v.z, v.y, -s * v.x + c * v.z);
    };
    auto rotZ = [](const Pt3D& v, double a) {
        const double c = std::cos(a * M_PI / 180), s = std::sin(a * M_PI / 180);
        return Pt3D(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
    };
    struct Case {
        const char *x, *y, *z;
        double ax, ay, az;
    };
    for (const Case& c : {Case{"0", "0", "0", 0, 0, 0}, Case{"90", "0", "0", 90, 0, 0},
                          Case{"90", "90", "0", 90, 90, 0}, Case{"30", "-45", "60", 30, -45, 60},
                          Case{"x", "0", "15", 0, 0, 15}}) {
        SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
        gMainView->SetCamera(Pt3D(3, -7, 5), Pt3D(1, 1, 1), Pt3D(0, 0, 1));
        ViewClass* v = gMainView;
        const Pt3D ref = v->refPt;
        Pt3D eye = v->eyePt - ref, up = v->upPt;
        eye = rotZ(rotY(rotX(eye, c.ax), c.ay), c.az) + ref;
        up = rotZ(rotY(rotX(up, c.ax), c.ay), c.az);
        up.Normalize();
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        std::snprintf(texts, kEntryBarTextSize, "%s", c.x);
        std::snprintf(texts + kEntryBarTextSize, kEntryBarTextSize, "%s", c.y);
        std::snprintf(texts + 2 * kEntryBarTextSize, kEntryBarTextSize, "%s", c.z);
        View_ResetCommandLog();
        ViewRotate_ApplyTypedAngles(texts, nullptr, 0, 0);
        EXPECT_EQ(View_DrawViewCount(), 1);  // redrawn even when nothing turned
        ExpectNear(v->eyePt, eye, 1e-9, "eye");
        ExpectNear(v->refPt, ref, 1e-12, "reference");
        Pt3D vu = v->upPt;
        vu.Normalize();
        ExpectNear(vu, up, 1e-9, "up");
    }
    // A commit by a click elsewhere (reason 1) does nothing.
    const Pt3D eye = gMainView->eyePt;
    char texts[kEntryBarTextSize * kEntryBarFields] = {'4', '5'};
    ViewRotate_ApplyTypedAngles(texts, nullptr, 0, 1);
    ExpectNear(gMainView->eyePt, eye, 0, "eye");
}

// The turn is about the middle of the shown entities' box in view space (a hidden one does not
// count); in a shaded dynamic mode a faceting that was interrupted ends the tool at once with
// the camera as it was and nothing drawn.
TEST_F(ViewRotate, TheCentreIsTheShownEntitiesMiddleAndAnInterruptedFacetingEndsTheTool) {
    ASSERT_TRUE(KernelStart());
    auto add = [](const Pt3D& lo, const Pt3D& hi, bool shown) {
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        if (!shown)
            s->Header.shown = 0;
    };
    add(Pt3D(0, 0, 0), Pt3D(2, 1, 1), true);
    add(Pt3D(3, 2, -1), Pt3D(4, 4, 2), true);
    add(Pt3D(-40, -40, -40), Pt3D(-39, -39, -39), false);
    UpdateAllExtents(1);
    SetUpTool();
    // Worked out here: the view-space box of the shown blocks' corners.
    Pt3D lo(1e9, 1e9, 1e9), hi(-1e9, -1e9, -1e9);
    for (const auto& [a, b] : {std::pair{Pt3D(0, 0, 0), Pt3D(2, 1, 1)},
                               std::pair{Pt3D(3, 2, -1), Pt3D(4, 4, 2)}})
        for (int k = 0; k < 8; ++k) {
            Pt3D p((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z);
            gCurrentView->ProjectPoints(1, &p, 0);
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    ExpectNear(centre, (lo + hi) * 0.5, 1e-6, "centre");

    gRenderOptions->DynamicMode = 3;
    const Pt3D eye = gMainView->eyePt;
    gRunState.errorCode = 333;  // what an Escape during the faceting leaves
    View_ResetCommandLog();
    // Nothing is queued: a tool that waited for a drag would fail the session.
    ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
    EXPECT_EQ(gRunState.errorCode, 0);
    EXPECT_EQ(View_DrawViewCount(), 0);
    ExpectNear(gMainView->eyePt, eye, 0, "eye");
}

TEST_F(ViewRotate, TheToolResetsTheRememberedFacetLevels) {
    auto* solid = new SolidClass();
    solid->DisplayFacetLevel = 3;
    DocEntities()->Add(solid);
    driver().Click(hwnd, 100, 80);
    ASSERT_TRUE(session.Run([] { ViewRotateTool(2); }));
    EXPECT_EQ(solid->DisplayFacetLevel, 255);
}

}  // namespace
}  // namespace zdtest
