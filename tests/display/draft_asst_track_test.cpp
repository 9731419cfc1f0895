// The drafting assistant in a document window: tracking the cursor onto cached points, curves,
// the grid and faces, inference lines and axis locks, and the feedback drawn by inversion.
#include "app/shell_fixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/istring.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "display/render_options.h"
#include "display/views/view_draw_target.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "input/draft_asst.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/work_plane_key.h"
#include "kernel/kernel_startup.h"
#include "prefs/grid_prefs_group.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

std::vector<int> gKeysDown;
int16_t FakeKeys(int vk) {
    for (int k : gKeysDown)
        if (k == vk)
            return 1;
    return 0;
}

// The face the stub ray pick reports, and whether it reports one.
Pt3D gFacePoint;
bool gFaceHit = false;
int16_t FakeRayPick(EntData*, int16_t, const double*, const double*, double, Pt3D* point,
                    Pt3D* vector, double*, double*, int32_t* id) {
    if (!gFaceHit)
        return 0;
    *point = gFacePoint;
    *vector = Pt3D(0, 0, 1);
    *id = 7;
    return 1;
}

class DraftAsstTrack : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        if (!gPrefsStore)
            PREFS_CreateStore();
        DraftAsst::ResetSettings();
        gKeysDown.clear();
        gFaceHit = false;
        DraftAsst_SetKeyState(FakeKeys);
        DraftAsst_SetRayPick(FakeRayPick);
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        ASSERT_NE(DocEntities(), nullptr);
        // The top view's work plane, not shown (so that its origin is no candidate).
        plane_ = std::make_unique<CPClass>(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 0, 1));
        gWorkPlane = plane_.get();
        gWorkPlane->UpdateWorkingFrame();
        // A grid of 60 pixels, so that grid points lie apart from the other candidates.
        const double unit = (At(1, 0) - At(0, 0)).Length();
        ASSERT_GT(unit, 0.0);
        if (qenGridPrefsGroup* grid = PREFS_GetGridGroup())
            grid->SetSnapSpacing(60 * unit, 60 * unit);
        unit_ = unit;
    }
    void TearDown() override {
        DraftAsst_SetKeyState(nullptr);
        DraftAsst_SetRayPick(nullptr);
        DraftAsst::ResetSettings();
        gWorkPlane = nullptr;
        MessageLine_Delete();
        EVT_ResetPointInput();
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }

    static Pt3D At(int x, int y) {
        Pt3D p;
        EXPECT_TRUE(DraftAsst::PixelPoint(static_cast<int16_t>(x), static_cast<int16_t>(y), &p));
        return p;
    }
    static void Pixel(const Pt3D& p, int* x, int* y) {
        int16_t px = 0, py = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &px, &py);
        *x = px;
        *y = py;
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    template <class E> E* Add(E* e) {
        DocEntities()->Add(e);
        DraftAsst::BuildSnapPoints(e);
        e->UpdateExtents(17);
        return e;
    }
    // A point entity with its definition points as vertices (kind 13).
    EntData* Points(const std::vector<Pt3D>& pts) {
        auto* e = new EntData();
        e->SetType(QEN_POINT);
        e->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
        return Add(e);
    }
    static void Track(int x, int y, uint8_t code = 0) {
        DraftAsst::Track(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, code);
    }
    static Pt3D Cursor() {
        Pt3D p;
        DraftAsst::GetCursorPoint(&p);
        return p;
    }
    // No grid and no face: only what a case sets up.
    static void NoGrid() { DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0); }
    plat::Image Picture() { return ui::SnapshotClient(window_); }
    HWND window_ = nullptr;
    double unit_ = 0.0;
    std::unique_ptr<CPClass> plane_;
};

TEST_F(DraftAsstTrack, TheNearestCachedPointWinsAndTheEyeDecidesCloseCalls) {
    NoGrid();
    const Pt3D a = At(203, 150);   // 9 squared pixels from (200, 150)
    const Pt3D b = At(200, 154);   // 16
    Points({a, b});
    // The pixel the view shows the cursor's own point at.
    int cx = 0, cy = 0;
    Pixel(At(200, 150), &cx, &cy);
    Track(cx, cy);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_VERTEX);
    ExpectNear(Cursor(), a);

    // A point at 10 comes within best + 2: it replaces the first only when nearer to the eye.
    const Pt3D towardsEye = gCurrentView->ViewDirection() * (5 * unit_);
    const Pt3D c = At(201, 153);
    EntData* farther = Points({c - towardsEye});
    Track(cx, cy, 1);
    ExpectNear(Cursor(), a);
    farther->SetDeleted(2);
    Points({c + towardsEye});
    Track(cx, cy, 2);
    ExpectNear(Cursor(), c + towardsEye);
}

TEST_F(DraftAsstTrack, CodeOneTwentySixSkipsAStepAtTheSamePixel) {
    NoGrid();
    const Pt3D a = At(150, 120);
    Points({a});
    Track(151, 121);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_VERTEX);
    gSCData->feedback.kind = 77;
    Track(151, 121, kTrackUnlessMoved);
    EXPECT_EQ(DraftAsst::GetState(), 77) << "skipped";
    Track(151, 121, 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_VERTEX) << "another code runs the step";
    gSCData->feedback.kind = 0;
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, WithTheAssistantOffTheCursorIsThePixelsPointAndNothingIsDrawn) {
    Points({At(150, 120)});
    DraftAsst::SetFlag(1, 0);
    const plat::Image before = Picture();
    Track(151, 121);
    EXPECT_EQ(DraftAsst::GetState(), 0);
    ExpectNear(Cursor(), At(151, 121));
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");
}

TEST_F(DraftAsstTrack, TheGridTakesPointsWithinTheCircularAperture) {
    Pt3D g = At(200, 150);
    gWorkPlane->SnapToGrid(&g.x, &g.y, &g.z);
    int gx = 0, gy = 0;
    Pixel(g, &gx, &gy);
    struct Case {
        int dx, dy;
        bool taken;
    } cases[] = {{9, 9, false}, {7, 7, true}, {11, 0, true}, {0, 12, true}, {0, 13, false}};
    for (const Case& c : cases) {
        DraftAsst::Reset(1);
        Track(gx + c.dx, gy + c.dy, 1);
        EXPECT_EQ(DraftAsst::GetState() == SNAP_GRID, c.taken) << c.dx << "," << c.dy;
        if (c.taken)
            ExpectNear(Cursor(), g);
    }
    DraftAsst::Reset(1);
}

// A grid point wins over a point found on an entity only when it is nearer to the cursor. At
// the same distance the found point stays: a raised vertex seen in front of a grid point (a
// cube's top corner in an iso view covers one) is what the user aims at.
TEST_F(DraftAsstTrack, TheGridTakesTheCursorOnlyFromAFartherPoint) {
    Pt3D g = At(200, 150);
    gWorkPlane->SnapToGrid(&g.x, &g.y, &g.z);
    int gx = 0, gy = 0;
    Pixel(g, &gx, &gy);
    const Pt3D up(0, 0, 40 * unit_);
    struct Case {
        int vertexDx;  // the raised vertex's pixel, right of the grid point's
        int cursorDx;  // the cursor's
        bool vertex;   // the vertex takes the cursor
    } cases[] = {{0, 0, true}, {2, 1, true}, {3, 1, false}, {4, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertexDx * 10 + c.cursorDx);
        const Pt3D v = g + Pt3D(c.vertexDx * unit_, 0, 0) + up;
        EntData* vertex = Points({v});
        DraftAsst::Reset(1);
        Track(gx + c.cursorDx, gy, 1);
        EXPECT_EQ(DraftAsst::GetState(), c.vertex ? SNAP_VERTEX : SNAP_GRID);
        ExpectNear(Cursor(), c.vertex ? v : g);
        vertex->SetDeleted(2);
    }
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, CurveHitsByTheFlagsOfKindsThreeAndEleven) {
    NoGrid();
    auto* line = Add(new LineClass(At(100, 150), At(300, 150)));
    // Kind 3 off: the hit counts but the point stays free.
    DraftAsst::SetSnapEnabled(-SNAP_ON_CURVE, 0, 0);
    Track(160, 153);
    EXPECT_EQ(DraftAsst::GetState(), 0);
    ExpectNear(Cursor(), At(160, 153));
    EXPECT_EQ(DraftAsst::GetHitEntity(), line);
    DraftAsst::ApplySnapSet();

    Track(160, 153, 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_ON_CURVE);
    EXPECT_NEAR((Cursor() - At(160, 150)).Length(), 0.0, 2 * unit_);

    // Kind 12 alone off does not stop the perpendicular foot from the previous point.
    DraftAsst::SetSnapEnabled(SNAP_PERPENDICULAR, 0, 1);
    DraftAsst::SetPreviousPoint(At(170, 60), 1);
    Track(168, 152, 2);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_PERPENDICULAR);
    const Pt3D foot = At(170, 150);
    EXPECT_NEAR((Cursor() - foot).Length(), 0.0, 1e-6 + unit_);
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, AFaceWinsOnlyInFrontOfTheSnappedPoint) {
    NoGrid();
    const Pt3D end = At(200, 150);
    Points({end});
    auto* solid = new EntData();
    solid->SetType(QEN_SOLID);
    const Pt3D box[2] = {At(150, 100), At(250, 200)};
    solid->AssignPts(box, 2);
    Add(solid);
    DraftAsst::SetSnapEnabled(-SNAP_FACE, 1, 0);
    const Pt3D towards = gCurrentView->ViewDirection();
    gFaceHit = true;

    gFacePoint = end - towards * 3.0;  // behind
    Track(201, 151);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_VERTEX);
    ExpectNear(Cursor(), end);

    gFacePoint = end + towards * 3.0;  // in front
    Track(201, 151, 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_FACE);
    ExpectNear(Cursor(), gFacePoint);
    Pt3D frame[3];
    ASSERT_EQ(DraftAsst::GetFaceFrame(frame), 1);
    ExpectNear(frame[2], Pt3D(0, 0, 1));
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, ASolidSnapsThroughItsEdgeCurvesAndStaysTheHitEntity) {
    NoGrid();
    ASSERT_TRUE(KernelStart());
    const double size = 60 * unit_;
    const Pt3D base = At(300, 200);  // the middle of the block's base
    auto* block = new BlockClass(base, size, size, size);
    Add(block);
    block->Tessellate(1, 0, 0);  // as its first drawing does
    block->UpdateExtents(17);
    ASSERT_GT(block->EdgeCurves.GetCount(), 0) << "the block's edges are drawn as curves";
    const auto isEdge = [&](EntData* e) {
        for (int32_t i = 0; i < block->EdgeCurves.GetCount(); ++i)
            if (block->EdgeCurves.GetItem(i) == e)
                return true;
        return false;
    };
    // The middle of the front edge along x (its top and bottom edges project onto one
    // another; either is the edge's midpoint under the cursor).
    const Pt3D middle = base + Pt3D(0, -size / 2, 0);
    int mx = 0, my = 0;
    Pixel(middle, &mx, &my);
    Track(mx + 1, my + 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_MIDPOINT);
    EXPECT_NEAR(Cursor().x, middle.x, 1e-9);
    EXPECT_NEAR(Cursor().y, middle.y, 1e-9);
    EXPECT_EQ(DraftAsst::GetHitEntity(), block);
    EXPECT_TRUE(isEdge(DraftAsst::GetHitTarget())) << "the edge curve is the hit target";

    // Along the edge, away from its points: on the curve, the solid still the hit entity.
    Pixel(middle + Pt3D(size / 4, 0, 0), &mx, &my);
    DraftAsst::Reset(1);
    Track(mx, my + 2, 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_ON_CURVE);
    EXPECT_NEAR(Cursor().y, middle.y, 1e-9);
    EXPECT_EQ(DraftAsst::GetHitEntity(), block);
    EXPECT_TRUE(isEdge(DraftAsst::GetHitTarget()));
    DraftAsst::Reset(1);
}

// A block three times as wide as high seen from (1, -1, 1): its bottom corner at the back, the
// bottom edges from it and the middle of its base (a definition point) lie behind the top face.
// Shaded, none is a snap candidate (the user cannot see them); in wireframe they are. The
// corner in front, the middle of a top edge and that of a vertical edge on the outline are
// seen, and snap in both modes.
TEST_F(DraftAsstTrack, PointsAndEdgesBehindAShadedFaceAreNoCandidates) {
    NoGrid();
    ASSERT_TRUE(KernelStart());
    DraftAsst_SetRayPick(nullptr);  // the kernel's ray pick decides what is hidden
    RenderOptions* savedOptions = gRenderOptions;
    gRenderOptions = new RenderOptions();
    DrawTarget* savedTarget = DrawOut_Install(&View_DrawTarget());
    const double s = 120 * unit_, h = 40 * unit_;
    const Pt3D base = At(300, 200);  // the middle of the block's base
    auto* block = new BlockClass(base, s, s, h);
    Add(block);
    const Pt3D centre = base + Pt3D(0, 0, h / 2);
    ASSERT_EQ(gCurrentView->SetCamera(centre + Pt3D(1, -1, 1) * (1000 * unit_), centre,
                                      Pt3D(0, 0, 1)),
              1);
    block->Tessellate(1, 0, 0);
    block->UpdateExtents(17);
    const Pt3D hidden = base + Pt3D(-s / 2, s / 2, 0);
    const Pt3D alongHiddenEdge = base + Pt3D(-s / 4, s / 2, 0);
    struct Seen {
        const char* what;
        Pt3D point;
        int16_t kind;
    };
    const Seen seen[] = {{"the corner in front", base + Pt3D(s / 2, -s / 2, h), SNAP_END},
                         {"a top edge's middle", base + Pt3D(0, -s / 2, h), SNAP_MIDPOINT},
                         {"an outline edge's middle", base + Pt3D(s / 2, s / 2, h / 2),
                          SNAP_MIDPOINT}};
    int x = 0, y = 0;
    for (const uint8_t mode : {uint8_t{1}, uint8_t{6}}) {
        SCOPED_TRACE(mode == 1 ? "wireframe" : "shaded");
        gRenderOptions->StaticMode = mode;
        for (const Seen& c : seen) {
            SCOPED_TRACE(c.what);
            Pixel(c.point, &x, &y);
            DraftAsst::Reset(1);
            Track(x + 1, y + 1, 1);
            EXPECT_EQ(DraftAsst::GetState(), c.kind);
            ExpectNear(Cursor(), c.point);
        }
        Pixel(hidden, &x, &y);
        DraftAsst::Reset(1);
        Track(x + 1, y + 1, 1);
        if (mode == 1) {
            EXPECT_EQ(DraftAsst::GetState(), SNAP_END);
            ExpectNear(Cursor(), hidden);
        } else {
            EXPECT_EQ(DraftAsst::GetState(), 0) << "the corner behind the top face";
            EXPECT_EQ(DraftAsst::GetHitEntity(), nullptr);
        }
        Pixel(alongHiddenEdge, &x, &y);
        DraftAsst::Reset(1);
        Track(x, y + 2, 1);
        if (mode == 1) {
            EXPECT_EQ(DraftAsst::GetState(), SNAP_ON_CURVE);
            EXPECT_NEAR(Cursor().z, base.z, 1e-9);
        } else {
            EXPECT_EQ(DraftAsst::GetState(), 0) << "an edge behind the top face";
        }
    }
    DraftAsst::Reset(1);
    DrawOut_Install(savedTarget);
    delete gRenderOptions;
    gRenderOptions = savedOptions;
}

// ---- inference -------------------------------------------------------------------------------

TEST_F(DraftAsstTrack, AngleLinesFromTheLastTrailPoint) {
    NoGrid();
    const Pt3D p = At(100, 150);
    DraftAsst::SetTrail(&p, 1);
    Track(250, 147);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_INFERENCE);
    ASSERT_GE(gSCData->lines.count, 1);
    EXPECT_EQ(gSCData->lines.code[0], kLineAngle);
    EXPECT_EQ(gSCData->lines.angle[0], 0.0);
    ExpectNear(Cursor(), p + (At(250, 150) - At(100, 150)), 1e-6);

    Track(200, 47, 1);  // about 46 degrees up and right
    EXPECT_EQ(DraftAsst::GetState(), SNAP_INFERENCE);
    ASSERT_GE(gSCData->lines.count, 1);
    EXPECT_EQ(gSCData->lines.angle[0], 45.0);
    for (int16_t i = 0; i < gSCData->lines.count; ++i)
        EXPECT_NE(gSCData->lines.code[i], kLineVertical) << "the view looks along the normal";
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, LinesWithinFiveDegreesAreTwinsAndOnlyTheNearerStays) {
    NoGrid();
    const Pt3D p = At(100, 150);
    PREFS_DraftAsstSettings().creationAngles[0] = 3.0;
    PREFS_DraftAsstSettings().creationCount = 1;
    PREFS_DraftAsstSettings().alignAngles[0] = 0.0;
    PREFS_DraftAsstSettings().alignCount = 1;
    struct Case {
        int dy;
        double angle;
    } cases[] = {{-2, 0.0}, {-9, 3.0}};
    for (const Case& c : cases) {
        DraftAsst::Reset(1);
        DraftAsst::SetTrail(&p, 1);
        Track(300, 150 + c.dy, 1);
        ASSERT_EQ(gSCData->lines.count, 1) << c.dy;
        EXPECT_EQ(gSCData->lines.angle[0], c.angle) << c.dy;
    }
    DraftAsst::Reset(1);
}

TEST_F(DraftAsstTrack, InferencePointsLinesLocksAndTheirLimit) {
    NoGrid();
    const Pt3D p = At(100, 150);
    DraftAsst::AddInferencePoint(p);
    Track(103, 152);
    EXPECT_EQ(gSCData->lines.count, 0) << "no line through the point under the cursor";
    EXPECT_NE(DraftAsst::GetState(), SNAP_INFERENCE);

    gKeysDown = {88};
    Track(260, 40, 1);
    EXPECT_EQ(DraftAsst::GetState(), SNAP_INFERENCE);
    ExpectNear(Cursor(), p + (At(260, 150) - At(100, 150)), 1e-6);
    ASSERT_EQ(gSCData->lines.count, 1);
    EXPECT_EQ(gSCData->lines.code[0], kLineAngle);
    EXPECT_EQ(gSCData->lines.angle[0], 0.0);
    gKeysDown = {89};
    Track(260, 40, 1);
    ExpectNear(Cursor(), p + (At(100, 40) - At(100, 150)), 1e-6);
    EXPECT_EQ(gSCData->lines.angle[0], 90.0);
    gKeysDown.clear();
    DraftAsst::Reset(1);

    for (int i = 0; i < 11; ++i)
        DraftAsst::AddInferencePoint(Pt3D(i, 0, 0));
    EXPECT_EQ(gSCData->inferenceCount, 10);
    EXPECT_EQ(gSCData->inferencePoints[0].x, 1.0);
    EXPECT_EQ(gSCData->inferencePoints[9].x, 10.0);
    DraftAsst::AddInferencePoint(Pt3D(5, 0, 0));
    EXPECT_EQ(gSCData->inferenceCount, 10) << "a point held already";
}

// ---- feedback -------------------------------------------------------------------------------

TEST_F(DraftAsstTrack, LabelsByCodeAndAngle) {
    char text[64];
    bool bold = true;
    EXPECT_STREQ(DraftAsst::LabelText(kLineAngle, 37.0, text, sizeof text, &bold), "align  37");
    EXPECT_FALSE(bold);
    EXPECT_STREQ(DraftAsst::LabelText(kLineAngle, 90.0, text, sizeof text, &bold),
                 gIString->GetString(3141));
    EXPECT_STREQ(DraftAsst::LabelText(SNAP_END, 0.0, text, sizeof text, &bold),
                 gIString->GetString(3124));
    EXPECT_TRUE(bold);
    EXPECT_STREQ(DraftAsst::LabelText(SNAP_INFERENCE, 0.0, text, sizeof text, &bold), "");
    EXPECT_STRNE(gIString->GetString(3124), "");
}

TEST_F(DraftAsstTrack, DrawingTheFeedbackTwiceRestoresTheWindow) {
    const plat::Image before = Picture();
    SCData& d = *gSCData;
    d.feedback.point = At(150, 120);
    d.feedback.kind = SNAP_END;
    d.feedback.snapX = 150;
    d.feedback.snapY = 120;
    d.lines.count = 1;
    d.lines.first[0] = At(100, 120);
    d.lines.second[0] = At(150, 120);
    d.lines.code[0] = kLineAngle;
    d.lines.angle[0] = 37.0;
    d.lines.intersectionShown = 1;
    DraftAsst::ShowFeedback(1);
    const plat::Image shown = Picture();
    EXPECT_GT(ui::CountDifferences(before, shown), 40);
    d.lines.intersectionShown = 0;
    DraftAsst::ShowFeedback(1);
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");
    // Erasing draws the shown copy once more.
    d.lines.intersectionShown = 1;
    DraftAsst::ShowFeedback(1);
    EXPECT_EQ(ui::CompareImages(shown, Picture()), "");
    DraftAsst::ShowFeedback(0);
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");
}

TEST_F(DraftAsstTrack, OutsideTheRectangleOnlyTheLabelAndCoincidentLinesOnlyTheirMarks) {
    const plat::Image before = Picture();
    SCData& d = *gSCData;
    const int bottom = gCurrentView->sMaxY;
    d.feedback.point = At(150, bottom + 1);
    d.feedback.kind = SNAP_END;
    d.feedback.snapX = 150;
    d.feedback.snapY = static_cast<int16_t>(bottom + 1);
    DraftAsst::ShowFeedback(1);
    const plat::Image labelOnly = Picture();
    EXPECT_GT(ui::CountDifferences(before, labelOnly), 0) << "the label is drawn";
    for (int x = 144; x <= 154; ++x)
        for (int y = bottom - 4; y < std::min(bottom + 5, before.Height()); ++y)
            EXPECT_EQ(before.Pixel(x, y), labelOnly.Pixel(x, y)) << x << "," << y;
    DraftAsst::ShowFeedback(0);
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");

    // A line whose ends coincide: its mark and label, no line.
    d.feedback.point = At(200, 100);
    d.feedback.kind = SNAP_INFERENCE;
    d.feedback.snapX = 200;
    d.feedback.snapY = 100;
    d.drawMarks = 0;
    d.lines.count = 1;
    d.lines.first[0] = d.lines.second[0] = At(120, 100);
    d.lines.code[0] = kLineAngle;
    d.lines.angle[0] = 0.0;
    DraftAsst::ShowFeedback(1);
    const plat::Image withLine = Picture();
    DraftAsst::ShowFeedback(0);
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");
    SelectDrawWindow(gAppContext->activeWindow, 0);
    DraftAsst::DrawMark(At(120, 100), SNAP_INFERENCE);
    DraftAsst::DrawLabel(At(120, 100), kLineAngle, 0.0, 0);
    DraftAsst::DrawLabel(At(200, 100), SNAP_ON_CURVE, 0.0, 0);
    EXPECT_EQ(ui::CompareImages(withLine, Picture()), "");
}

// ---- the work-plane key ------------------------------------------------------------------------

TEST_F(DraftAsstTrack, ThreePressesOfCMoveTheOriginThenStepThroughTheStandardPlanes) {
    struct Case {
        bool aerospace;
        Pt3D second, third;
    } cases[] = {{false, Pt3D(1, 0, 0), Pt3D(0, -1, 0)}, {true, Pt3D(0, -1, 0), Pt3D(-1, 0, 0)}};
    for (const Case& c : cases) {
        gPrefsStore->GeneralGroup()->SetAerospaceViewDefs(c.aerospace);
        gWorkPlane->SetBaseFrame(Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1));
        gWorkPlane->SetShown(0);
        // The cursor on the grid of empty space.
        const Pt3D cursor = At(230, 170);
        gSCData->feedback.point = cursor;
        gSCData->feedback.kind = SNAP_GRID;
        EXPECT_EQ(EVT_WorkPlaneKey('d'), 0);
        ASSERT_EQ(EVT_WorkPlaneKey('c'), 1);
        ExpectNear(gWorkPlane->baseOrigin, cursor);
        ExpectNear(gWorkPlane->baseNormal, Pt3D(0, 0, 1));
        EXPECT_EQ(gWorkPlane->IsShown(), 1);
        EVT_WorkPlaneKey('c');
        ExpectNear(gWorkPlane->baseNormal, c.second);
        ExpectNear(gWorkPlane->baseOrigin, cursor);
        EVT_WorkPlaneKey('c');
        ExpectNear(gWorkPlane->baseNormal, c.third);
    }
    // Without a snapped cursor the key does nothing.
    gSCData->feedback.kind = 0;
    EXPECT_EQ(EVT_WorkPlaneKey('c'), 0);
    gPrefsStore->GeneralGroup()->SetAerospaceViewDefs(false);
}

// ---- the road of a user: a line and a circle in the top view -----------------------------------

TEST_F(DraftAsstTrack, TheCursorSnapsOnALineAndACircleAndATwoPointToolGetsThePoints) {
    NoGrid();
    Add(new LineClass(At(80, 150), At(280, 150)));
    const double r = 60 * unit_;
    const Pt3D centre = At(220, 120);
    auto* circle = new CircleClass(centre, r);
    circle->Changed();
    Add(circle);
    // Where the line crosses the circle left of the centre.
    const Pt3D onRow = At(220, 150);
    const Pt3D left = (At(219, 150) - onRow).GetNormalized();
    const double half = std::sqrt(r * r - (onRow - centre).LengthSq());
    const Pt3D crossing = onRow + left * half;
    const plat::Image before = Picture();
    struct Stop {
        int x, y;
        int16_t kind;
        Pt3D point;
        const char* what;
    };
    const std::vector<Stop> stops = {
        {83, 152, SNAP_END, At(80, 150), "end"},
        {178, 147, SNAP_MIDPOINT, At(180, 150), "midpoint"},
        {218, 62, SNAP_QUADRANT, At(220, 60), "quadrant"},
        {167, 149, SNAP_INTERSECTION, crossing, "crossing"},
    };
    struct Seen {
        int16_t kind = -1;
        Pt3D point;
        plat::Image picture;
    };
    std::vector<Seen> seen(stops.size() + 1);
    ui::Driver& script = driver();
    for (size_t i = 0; i < stops.size(); ++i)
        script.Move(window_, stops[i].x, stops[i].y).OnIdle([&, i] {
            seen[i].kind = DraftAsst::GetState();
            seen[i].point = Cursor();
            seen[i].picture = Picture();
        });
    script.Move(window_, 40, 40).OnIdle([&] { seen.back().picture = Picture(); });
    script.Key(VK_ESCAPE);
    int32_t count = 0;
    Pt3D points[4];
    int16_t button = 0;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 1, &button, 0, nullptr); }));
    for (size_t i = 0; i < stops.size(); ++i) {
        EXPECT_EQ(seen[i].kind, stops[i].kind) << stops[i].what;
        EXPECT_NEAR((seen[i].point - stops[i].point).Length(), 0.0,
                    stops[i].kind == SNAP_INTERSECTION ? 1e-6 : 1e-9)
            << stops[i].what;
        EXPECT_GT(ui::CountDifferences(before, seen[i].picture), 10) << stops[i].what;
    }
    // Moving away leaves only the centre mark of the circle met, and the end of the tool takes
    // that too.
    EXPECT_LE(ui::CountDifferences(before, seen.back().picture), 14) << "moving away restores";
    EXPECT_EQ(ui::CompareImages(before, Picture()), "");

    // A two-point tool takes the snapped points.
    gBreakFlag = 0;
    DraftAsst::Reset(1);
    driver()
        .Move(window_, 279, 151)
        .Click(window_, 279, 151)
        .Move(window_, 221, 181)
        .Click(window_, 221, 181);
    count = 2;
    ASSERT_TRUE(session.Run([&] { EVT_GetPoints(&count, points, 1, &button, 0, nullptr); }));
    ASSERT_EQ(count, 2);
    ExpectNear(points[0], At(280, 150));
    ExpectNear(points[1], At(220, 180), 1e-6);
}

}  // namespace
}  // namespace zdtest
