// Tests of the plane entity's edits: picking it, copies, moves, the push and tilt drags of its
// handles, the handle under the cursor with its cursor, and the handle gizmos.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/recording_draw.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_drag.h"
#include "document/entity_test_support.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "math/matrix3d.h"
#include "views/view_class.h"

namespace {

using zdtest::EntityTest;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

Matrix3D Move(const Pt3D& v) {
    Matrix3D m;
    m.Translate(v.x, v.y, v.z);
    m.SetType(MATRIX_TRANSLATION);
    return m;
}

class SurfPlaneEditTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // 400 x 400 pixels over -10..10 seen from the top: 20 pixels to the unit, 10 pixels
        // are 0.5 units.
        view_.SetPixelRect(0, 0, 400, 400);
        view_.SetViewWindow(-10, -10, 0, 10, 10, 0);
        gCurrentView = &view_;
    }
    void TearDown() override {
        Doc_EndEntityDrag();
        gCurrentView = nullptr;
        EntityTest::TearDown();
    }
    // A plane in the document at the centre with normal +Z, size mode 3 (half-size 7.5).
    SurfClass* AddPlane(const Pt3D& centre = Pt3D(0, 0, 0), int16_t sizeMode = 3) {
        auto* plane = new SurfClass();
        plane->PlaneNormal = Pt3D(0, 0, 1);
        plane->AssignPts(&centre, 1);
        EXPECT_EQ(plane->SetSizeMode(sizeMode), 1);
        plane->ResetReferenceFrame();
        DocEntities()->Add(plane);
        return plane;
    }
    // The pick box of a click at a model point (x, y): 8 pixels square around it.
    static std::vector<double> BoxAt(double x, double y) {
        return {x - 0.2, y - 0.2, x + 0.2, y + 0.2};
    }
    // The model point over a window pixel (top view: z 0).
    Pt3D AtPixel(double px, double py) const {
        Pt3D p;
        view_.PixelToViewF(px, py, &p);
        p.z = 0;
        return p;
    }
    // One event of a drag of the plane with the cursor at the window pixel.
    void DragEvent(SurfClass* plane, double px, double py, bool shift = false) {
        const Pt3D at = AtPixel(px, py);
        Doc_SetEntityDragCursor(at, shift);
        const Matrix3D step = Move(Pt3D(0.01, 0, 0));
        plane->Transform(XFORM_REFS_ONLY, &step);
    }
    // The normal a plane gets from its reference frame tilted by the angles it holds.
    static Pt3D NormalOfAngles(const SurfClass& plane) {
        SurfClass fresh;
        fresh.PlaneNormal = plane.baseNormal;
        fresh.xAxis = plane.baseXAxis;
        fresh.yAxis = plane.baseYAxis;
        fresh.baseNormal = plane.baseNormal;
        fresh.baseXAxis = plane.baseXAxis;
        fresh.baseYAxis = plane.baseYAxis;
        const Pt3D centre = plane.Pts[0];
        fresh.AssignPts(&centre, 1);
        fresh.SetSizeMode(3);
        fresh.TransformFrame(plane.angleX, plane.angleY);
        return fresh.PlaneNormal;
    }

    ViewClass view_;
};

TEST_F(SurfPlaneEditTest, APickHitsTheSquareOrTheMarkerAtTheCentre) {
    SurfClass* sized = AddPlane(Pt3D(0, 0, 0), 3);
    SurfClass* marker = AddPlane(Pt3D(0, 0, 0), 0);
    const struct {
        SurfClass* plane;
        double x, y;
        bool hit;
        const char* what;
    } cases[] = {
        {sized, 5, -5, true, "inside the triangle of corners 1, 2, 3"},
        {sized, -5, 5, true, "inside the triangle of corners 1, 3, 4"},
        {sized, 3, 3, true, "on the diagonal the triangles share"},
        {sized, 7.3, 0, true, "just inside an edge"},
        {sized, 9, 0, false, "outside the square"},
        {sized, 0, 8, false, "outside beyond an edge"},
        {marker, 0.8, 0, true, "inside the marker (10 pixels each way)"},
        {marker, -0.3, 0.9, true, "inside the marker, up and left"},
        {marker, 1.6, 0, false, "beyond the marker"},
        {marker, 5, 5, false, "a marker has no square"},
    };
    for (const auto& c : cases) {
        SelFilter filter;
        SelHit hit;
        const std::vector<double> box = BoxAt(c.x, c.y);
        const int16_t result = c.plane->HitTest(&filter, box.data(), &hit);
        EXPECT_EQ(result, c.hit ? 1 : 0) << c.what;
        if (!c.hit || !result)
            continue;
        EXPECT_EQ(hit.kind, 2) << c.what;
        EXPECT_EQ(hit.entity, c.plane) << c.what;
        ASSERT_EQ(hit.IndexCount(), 1) << c.what;
        EXPECT_EQ(hit.Index(0), 0) << c.what;
        ExpectNear(hit.points[0], Pt3D(0, 0, 0), 1e-12, c.what);
    }
}

TEST_F(SurfPlaneEditTest, AVertexPickAndTheSketchPlaneHitPoints) {
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    SelFilter vertices;
    vertices.pickVertices = 1;
    SelHit hit;
    // Corner 2 is O + X - Y = (7.5, -7.5).
    const std::vector<double> corner = BoxAt(7.5, -7.5);
    ASSERT_EQ(plane->HitTest(&vertices, corner.data(), &hit), 1);
    EXPECT_EQ(hit.kind, 1);
    EXPECT_EQ(hit.Index(0), 2);

    // A sketch plane is hit only at its points.
    SurfClass sketch;
    sketch.SetSubType(kSurfSketchPlaneSubtype);
    const Pt3D pts[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    sketch.AssignPts(pts, 3);
    SelFilter filter;
    SelHit onPoint, between;
    const std::vector<double> at = BoxAt(1, 0), off = BoxAt(0.5, 0.5);
    EXPECT_EQ(sketch.HitTest(&filter, at.data(), &onPoint), 1);
    EXPECT_EQ(onPoint.Index(0), 1);
    EXPECT_EQ(sketch.HitTest(&filter, off.data(), &between), 0);
}

TEST_F(SurfPlaneEditTest, ACopyIsTheWholePlaneMovedAndTheSourceStays) {
    SurfClass* plane = AddPlane(Pt3D(1, 2, 3), 3);
    plane->clipping = 1;
    plane->capHighlightedOnly = 1;
    plane->AuxByte = 0;  // made opaque
    const RGB8 red(255, 0, 0);
    plane->SetCapColorMode(3, &red);
    plane->TransformFrame(30, 0);
    const Pt3D normalBefore = plane->PlaneNormal;
    const Pt3D corner1 = plane->Pts[1];
    Matrix3D turn;
    const Pt3D origin(0, 0, 0);
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), 90, &turn);
    std::unique_ptr<EntData> made(plane->CloneTransformed(&turn));
    auto* copy = dynamic_cast<SurfClass*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetId(), plane->GetId());
    ASSERT_EQ(copy->NumDefPts, 9);
    for (int i = 0; i < 9; ++i)
        ExpectNear(copy->Pts[i], TransformPoint(&plane->Pts[i], &turn), 1e-9,
                   "point " + std::to_string(i));
    const Pt3D n = plane->PlaneNormal;
    ExpectNear(copy->PlaneNormal, Pt3D(-n.y, n.x, n.z), 1e-9, "the normal turned too");
    EXPECT_EQ(copy->sizeMode, 3);
    EXPECT_EQ(copy->clipping, 1);
    EXPECT_EQ(copy->capHighlightedOnly, 1);
    EXPECT_EQ(copy->AuxByte, 0) << "the copy is as opaque as its source";
    EXPECT_EQ(copy->capColorMode, 3);
    EXPECT_EQ(copy->capColor.red, 255);
    EXPECT_DOUBLE_EQ(copy->angleX, 30);
    // The source is left as it was.
    ExpectNear(plane->PlaneNormal, normalBefore, 0, "source normal");
    ExpectNear(plane->Pts[1], corner1, 0, "source corner");

    SurfClass face;
    face.SetSubType(11);
    EXPECT_EQ(face.CloneTransformed(&turn), nullptr);
}

// A move that is no handle drag takes the whole plane: its points and its frame turn together;
// the reference frame stays. A move of one referenced corner outside a drag moves the plane
// whole too (not the corner alone, which would bend the square out of shape).
TEST_F(SurfPlaneEditTest, AMoveTakesTheWholePlaneWithItsFrame) {
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    Matrix3D tilt;
    const Pt3D origin(0, 0, 0);
    MakeAxisRotation(&origin, Pt3D(1, 0, 0), 90, &tilt);
    ASSERT_EQ(plane->Transform(XFORM_ALL_POINTS, &tilt), 1);
    ExpectNear(plane->PlaneNormal, Pt3D(0, -1, 0), 1e-9, "normal");
    ExpectNear(plane->yAxis, Pt3D(0, 0, 1), 1e-9, "y axis");
    ExpectNear(plane->baseNormal, Pt3D(0, 0, 1), 0, "the reference frame stays");
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR((plane->Pts[i] - plane->Pts[0]).Dot(plane->PlaneNormal), 0, 1e-9) << i;

    plane->AddRef(1, 1);
    const Pt3D before[3] = {plane->Pts[0], plane->Pts[1], plane->Pts[3]};
    const Matrix3D step = Move(Pt3D(0.5, 0, 0));
    ASSERT_EQ(plane->Transform(XFORM_REFS_ONLY, &step), 1);
    ExpectNear(plane->Pts[0], before[0] + Pt3D(0.5, 0, 0), 1e-12, "centre");
    ExpectNear(plane->Pts[1], before[1] + Pt3D(0.5, 0, 0), 1e-12, "the referenced corner");
    ExpectNear(plane->Pts[3], before[2] + Pt3D(0.5, 0, 0), 1e-12, "the opposite corner");
}

// The first push of a drag moves the plane by its unit normal; later events by k / 25 + 0.1
// (k the cursor's travel in pixels along the window's diagonal, 2 from 50 pixels on), against
// the normal when the cursor went back. Each drag starts measuring afresh.
TEST_F(SurfPlaneEditTest, ACornerHandlePushesThePlaneAlongItsNormal) {
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    gSelect->SelectEntity(plane, 1, 1, 0);
    plane->activeHandle = 1;
    const struct {
        double dx;
        double push;
    } cases[] = {{10, 0.5}, {-10, -0.5}, {25, 1.1}, {50, 2.1}, {51, 2}, {-80, -2}};
    for (const auto& c : cases) {
        Doc_BeginEntityDrag();
        const double z0 = plane->Pts[0].z;
        DragEvent(plane, 200, 200);
        EXPECT_NEAR(plane->Pts[0].z - z0, 1.0, 1e-12) << "first event of the drag " << c.dx;
        DragEvent(plane, 200 + c.dx, 200);
        EXPECT_NEAR(plane->Pts[0].z - z0, 1.0 + c.push, 1e-9) << c.dx;
        for (int i = 1; i <= 8; ++i)
            EXPECT_NEAR(plane->Pts[i].z, plane->Pts[0].z, 1e-9) << "point " << i;
        Doc_EndEntityDrag();
    }
    ExpectNear(plane->PlaneNormal, Pt3D(0, 0, 1), 1e-12, "a push does not turn the plane");
}

TEST_F(SurfPlaneEditTest, WithTwoEntitiesSelectedAHandleDragMovesTheWholePlane) {
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    SurfClass* other = AddPlane(Pt3D(20, 0, 0), 3);
    gSelect->SelectEntity(plane, 1, 1, 0);
    gSelect->SelectEntity(other, 0, 1, 0);
    plane->activeHandle = 1;
    Doc_BeginEntityDrag();
    DragEvent(plane, 200, 200);
    ExpectNear(plane->Pts[0], Pt3D(0.01, 0, 0), 1e-12, "moved by the drag's step");
    plane->activeHandle = 6;
    DragEvent(plane, 210, 200);
    ExpectNear(plane->PlaneNormal, Pt3D(0, 0, 1), 1e-12, "no tilt");
}

// A tilt handle turns the plane about the centre line through it: 1.5 degrees at the first
// event, then 1.5 x (k^2 / 300 + k / 14 + 0.5) (x 2 above 28 pixels), with the sense of the
// cursor's travel; the stored angle always gives the plane's normal again.
TEST_F(SurfPlaneEditTest, AnEdgeHandleTiltsThePlaneAndKeepsItsAngleTrue) {
    const auto factor = [](double k) { return k > 28 ? 2.0 : k * k / 300 + k / 14 + 0.5; };
    const struct {
        int handle;
        double dx;
        bool aboutX;
        double first, second;  // the stored angle after each event
    } cases[] = {
        {5, 10, true, 1.5, 1.5 + 1.5 * factor(10)},
        {5, -10, true, 1.5, 1.5 - 1.5 * factor(10)},
        {6, 40, false, 1.5, 1.5 + 3.0},
        {7, 10, true, 358.5, 358.5 - 1.5 * factor(10)},
        {8, -20, false, 358.5, 358.5 + 1.5 * factor(20)},
    };
    for (const auto& c : cases) {
        const std::string what = "handle " + std::to_string(c.handle);
        SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
        gSelect->SelectEntity(plane, 1, 1, 0);
        plane->activeHandle = c.handle;
        Doc_BeginEntityDrag();
        const Pt3D centre = plane->Pts[0];
        DragEvent(plane, 200, 200);
        EXPECT_NEAR(c.aboutX ? plane->angleX : plane->angleY, c.first, 1e-9) << what;
        EXPECT_NEAR(c.aboutX ? plane->angleY : plane->angleX, 0, 1e-12) << what;
        ExpectNear(plane->PlaneNormal, NormalOfAngles(*plane), 1e-9, what + " first");
        DragEvent(plane, 200 + c.dx, 200);
        EXPECT_NEAR(c.aboutX ? plane->angleX : plane->angleY, NormalizeAngle360(c.second), 1e-9)
            << what;
        ExpectNear(plane->PlaneNormal, NormalOfAngles(*plane), 1e-9, what + " second");
        // The plane turns about a centre line: its centre stays.
        ExpectNear(plane->Pts[0], centre, 1e-9, what + " centre");
        Doc_EndEntityDrag();
    }
}

// With Shift held the tilt moves only on every 15th event, to the next multiple of 45 degrees
// in the sense of the drag; turning back from 0 stops at 315.
TEST_F(SurfPlaneEditTest, ShiftSnapsTheTiltToMultiplesOf45) {
    const struct {
        int handle;
        double dx;
        double angle;
    } cases[] = {{5, 3, 45}, {5, -3, 315}, {7, 3, 315}, {6, -3, 315}};
    for (const auto& c : cases) {
        const std::string what = "handle " + std::to_string(c.handle);
        SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
        gSelect->SelectEntity(plane, 1, 1, 0);
        plane->activeHandle = c.handle;
        Doc_BeginEntityDrag();
        DragEvent(plane, 200, 200, true);
        double x = 200;
        for (int i = 2; i <= 14; ++i) {
            x += c.dx;
            DragEvent(plane, x, 200, true);
        }
        EXPECT_EQ(plane->angleX + plane->angleY, 0) << what << ": nothing before the 15th event";
        ExpectNear(plane->PlaneNormal, Pt3D(0, 0, 1), 1e-12, what);
        DragEvent(plane, x + c.dx, 200, true);
        const double angle = c.handle == 5 || c.handle == 7 ? plane->angleX : plane->angleY;
        EXPECT_NEAR(angle, c.angle, 1e-9) << what;
        ExpectNear(plane->PlaneNormal, NormalOfAngles(*plane), 1e-9, what);
        Doc_EndEntityDrag();
    }
}

TEST_F(SurfPlaneEditTest, TheHandleUnderTheCursorAndTheCursorItAsksFor) {
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    gSelect->SelectEntity(plane, 1, 1, 0);
    // Corner 1 (7.5, 7.5) is pixel (350, 50); edge handle 5 (7.5, 0) is pixel (350, 200).
    EXPECT_TRUE(plane->TrackHandle(352, 47, 8));
    EXPECT_EQ(plane->activeHandle, 1);
    EXPECT_FALSE(plane->TrackHandle(351, 49, 8)) << "the same handle: no change";
    EXPECT_EQ(plane->GetHoverCursor(), 20);
    EXPECT_TRUE(plane->TrackHandle(346, 203, 8));
    EXPECT_EQ(plane->activeHandle, 5);
    EXPECT_EQ(plane->GetHoverCursor(), 125) << "an edge handle of the one selected entity";
    SurfClass* other = AddPlane(Pt3D(30, 0, 0), 3);
    gSelect->SelectEntity(other, 0, 1, 0);
    EXPECT_EQ(plane->GetHoverCursor(), 20) << "two selected";
    EXPECT_TRUE(plane->TrackHandle(300, 300, 8));
    EXPECT_EQ(plane->activeHandle, -1);
    EXPECT_EQ(plane->GetHoverCursor(), 0);
    // With a referenced point, only that point's handle counts.
    plane->AddRef(2, 1);
    plane->activeHandle = 3;
    EXPECT_EQ(plane->GetHoverCursor(), 0);
    plane->activeHandle = 2;
    EXPECT_EQ(plane->GetHoverCursor(), 20);
    // A marker has no handles.
    SurfClass* marker = AddPlane(Pt3D(0, 0, 0), 0);
    EXPECT_FALSE(marker->TrackHandle(200, 200, 8));
    EXPECT_EQ(marker->activeHandle, -1);
}

TEST_F(SurfPlaneEditTest, TheGizmosShowAtTheHandlesOfAHighlightedPlane) {
    using zdtest::DrawEventKind;
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    // Not highlighted, no handle under the cursor: the point symbols only.
    zdtest::TestDraw_Clear();
    plane->DrawPointMarks(2, 0);
    EXPECT_EQ(zdtest::TestDraw_EventsOf(DrawEventKind::PointSymbol).size(), 9u);
    EXPECT_TRUE(zdtest::TestDraw_EventsOf(DrawEventKind::Arrow3D).empty());

    plane->Header.highlight = 1;
    plane->activeHandle = 2;
    zdtest::TestDraw_Clear();
    plane->DrawPointMarks(2, 0);
    const auto arrows = zdtest::TestDraw_EventsOf(DrawEventKind::Arrow3D);
    const auto arcs = zdtest::TestDraw_EventsOf(DrawEventKind::RotationArrow);
    ASSERT_EQ(arrows.size(), 8u);
    ASSERT_EQ(arcs.size(), 4u);
    // The edges are 15 long: arrows of 15 / 24 along +-Z, shafts of 15 / 192 (twice at 2).
    for (size_t i = 0; i < arrows.size(); ++i) {
        const int corner = 1 + static_cast<int>(i / 2);
        ExpectNear(arrows[i].points[0], plane->Pts[corner], 1e-12, "tail at the corner");
        ExpectNear(arrows[i].points[2], Pt3D(0, 0, i % 2 ? -15.0 / 24 : 15.0 / 24), 1e-12,
                   "along the normal");
        EXPECT_NEAR(arrows[i].length, 15.0 / 192 * (corner == 2 ? 2 : 1), 1e-12) << corner;
    }
    const int opposite[4] = {7, 8, 5, 6};
    for (size_t i = 0; i < arcs.size(); ++i) {
        const int h = 5 + static_cast<int>(i);
        ExpectNear(arcs[i].points[0], plane->Pts[h], 1e-12, "at the edge handle");
        ExpectNear(arcs[i].points[1], plane->Pts[h] - plane->Pts[opposite[i]], 1e-12,
                   "about the centre line");
        EXPECT_NEAR(arcs[i].length, 15.0 / 48, 1e-12) << h;
    }
    // The handle under the cursor gets a point symbol of its own.
    EXPECT_EQ(zdtest::TestDraw_EventsOf(DrawEventKind::PointSymbol).size(), 10u);

    // A marker shows its centre only.
    SurfClass* marker = AddPlane(Pt3D(0, 0, 0), 0);
    marker->Header.highlight = 1;
    zdtest::TestDraw_Clear();
    marker->DrawPointMarks(2, 0);
    EXPECT_EQ(zdtest::TestDraw_EventsOf(DrawEventKind::PointSymbol).size(), 1u);
    EXPECT_TRUE(zdtest::TestDraw_EventsOf(DrawEventKind::RotationArrow).empty());
}

TEST_F(SurfPlaneEditTest, TheSketchPlaneBoxHoldsItsArrows) {
    SurfClass sketch;
    sketch.SetSubType(kSurfSketchPlaneSubtype);
    sketch.PlaneNormal = Pt3D(0, 0, 1);
    const Pt3D pts[3] = {Pt3D(1, 1, 0), Pt3D(2, 1, 0), Pt3D(1, 2, 0)};
    sketch.AssignPts(pts, 3);
    Pt3D lo(ENT_EMPTY_BOX, ENT_EMPTY_BOX, ENT_EMPTY_BOX), hi(-ENT_EMPTY_BOX, -ENT_EMPTY_BOX,
                                                            -ENT_EMPTY_BOX);
    sketch.GetExtents(0, &lo, &hi);
    // The arrows are 6 pixel units (3 model units) long.
    ExpectNear(lo, Pt3D(1, 1, 0), 1e-12, "min");
    ExpectNear(hi, Pt3D(4, 4, 3), 1e-12, "max");
}

}  // namespace

namespace {

// The square drawn a little towards the eye when it faces it, a little away when it faces away
// and is highlighted, and see-through as highlighted drawing only while highlighted.
TEST_F(SurfPlaneEditTest, TheSquareIsNudgedByItsFacingAndSeeThroughByItsHighlight) {
    using zdtest::DrawEventKind;
    view_.refPt = Pt3D(0, 0, 0);
    view_.eyePt = Pt3D(0, 0, 50);
    const struct {
        double normalZ;
        uint8_t highlight;
        std::vector<int32_t> nudges;  // before the square, after its lines
        int32_t highlightedAlpha;
    } cases[] = {
        {1, 0, {2, 3}, 0},
        {1, 1, {2, 3}, 1},
        {-1, 0, {}, 0},
        {-1, 1, {3, 2}, 1},
        {-1, 2, {3, 2}, 0},
    };
    for (const auto& c : cases) {
        const std::string what = "normal z " + std::to_string(c.normalZ) + ", highlight " +
                                 std::to_string(c.highlight);
        SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
        plane->PlaneNormal = Pt3D(0, 0, c.normalZ);
        plane->Header.highlight = c.highlight;
        zdtest::TestDraw_Clear();
        plane->DrawGeometry(1);
        std::vector<int32_t> nudges;
        for (const auto& e : zdtest::TestDraw_EventsOf(DrawEventKind::DepthNudge))
            nudges.push_back(e.value);
        EXPECT_EQ(nudges, c.nudges) << what;
        const auto quads = zdtest::TestDraw_EventsOf(DrawEventKind::FilledQuad);
        ASSERT_EQ(quads.size(), 1u) << what;
        EXPECT_EQ(quads[0].value, 1) << what << ": see-through";
        EXPECT_EQ(quads[0].value2, c.highlightedAlpha) << what;
    }
}

}  // namespace

namespace {

// A plane record of a face subtype has no kernel face in this program: its boundary cannot be
// evaluated and it shows none (a stale one is dropped); the planes themselves build nothing.
TEST_F(SurfPlaneEditTest, AFaceSubtypeWithoutItsFaceShowsNoBoundary) {
    SurfClass face;
    face.SetSubType(11);
    const Pt3D stale[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0)};
    face.AssignDPts(stale, 1, 3);
    EXPECT_EQ(face.Tessellate(0, 0, 0), 0);
    EXPECT_EQ(face.NumDPts, 0);
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    EXPECT_EQ(plane->Tessellate(0, 0, 0), 0);
    EXPECT_EQ(plane->NumDPts, 0);
}

}  // namespace

namespace {

// The caps a clipping plane asks for: one bracket of stencil passes for each shown solid it may
// cap, at the clip plane the view gave it; none without a cap mode, without an index from the
// view, or for solids not highlighted when only those are capped.
TEST_F(SurfPlaneEditTest, AClippingPlaneCapsEachSolidItMayCut) {
    using zdtest::DrawEventKind;
    auto solid = [](uint8_t highlight, uint8_t shown) {
        auto* e = new EntData();
        e->SetType(QEN_SOLID);
        e->Header.highlight = highlight;
        e->Header.shown = shown;
        DocEntities()->Add(e);
        return e;
    };
    solid(0, 1);
    solid(1, 1);
    solid(0, 0);  // hidden: never capped
    SurfClass* plane = AddPlane(Pt3D(0, 0, 0), 3);
    plane->clipping = 1;
    const struct {
        int32_t capMode;
        uint8_t highlightedOnly;
        int16_t clipIndex;
        uint8_t planeHighlighted;
        size_t caps;
    } cases[] = {
        {1, 0, 2, 0, 2}, {3, 1, 2, 0, 1}, {0, 0, 2, 0, 0}, {1, 0, -1, 0, 0}, {1, 0, 2, 1, 2},
    };
    for (const auto& c : cases) {
        const std::string what = "cap mode " + std::to_string(c.capMode) + ", highlighted only " +
                                 std::to_string(c.highlightedOnly) + ", index " +
                                 std::to_string(c.clipIndex);
        plane->capColorMode = c.capMode;
        plane->capHighlightedOnly = c.highlightedOnly;
        plane->clipIndex = c.clipIndex;
        plane->Header.highlight = c.planeHighlighted;
        zdtest::TestDraw_Clear();
        plane->DrawGeometry(1);
        const std::vector<zdtest::DrawEvent>& events = zdtest::TestDraw_Events();
        std::vector<int32_t> passes;
        for (size_t i = 0; i < events.size(); ++i) {
            const zdtest::DrawEvent& e = events[i];
            if (e.kind != DrawEventKind::SectionCapPass)
                continue;
            passes.push_back(e.value);
            EXPECT_EQ(e.value2, c.clipIndex) << what;
            // A highlighted plane's caps: pushed away before the first pass, back after the last.
            const bool first = e.value == 1, last = e.value == 4;
            if (!c.planeHighlighted || (!first && !last))
                continue;
            const size_t at = first ? i - 1 : i + 1;
            ASSERT_LT(at, events.size()) << what;
            EXPECT_EQ(events[at].kind, DrawEventKind::DepthNudge) << what;
            EXPECT_EQ(events[at].value, first ? 3 : 2) << what;
        }
        ASSERT_EQ(passes.size(), 4 * c.caps) << what;
        for (size_t i = 0; i < passes.size(); ++i)
            EXPECT_EQ(passes[i], static_cast<int32_t>(i % 4 + 1)) << what;
    }
}

}  // namespace
