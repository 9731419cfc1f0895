// Tests of the plane entity: angle normalising, outline and size modes, tilting to a wanted
// normal, reversing, and its stored record (versions, damage, the clip index).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "document/doc_extents.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/entity_test_support.h"
#include "document/undo/undo_list.h"
#include "common/recording_draw.h"
#include "entities/surf_class.h"
#include "math/pt3d.h"
#include "views/view_class.h"

namespace {

using zdtest::EntityTest;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(NormalizeAngle360, BringsAnglesIntoTheTiltRange) {
    const struct {
        double in, out;
    } cases[] = {{720, 0}, {-30, 330}, {-360, 360}, {370, 10}, {45, 45}, {0, 0}, {359.5, 359.5},
                 {360, 0}, {-390.25, 329.75}, {725.5, 5.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeAngle360(c.in), c.out) << c.in;
}

class SurfClassTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // 400 x 400 pixels over -10..10 seen from the top: 10 pixels are 0.5 model units.
        view_.SetPixelRect(0, 0, 400, 400);
        view_.SetViewWindow(-10, -10, 0, 10, 10, 0);
        gCurrentView = &view_;
    }
    void TearDown() override {
        gCurrentView = nullptr;
        EntityTest::TearDown();
    }
    // A new plane at a centre with a normal, its reference frame its own frame.
    static SurfClass* MakePlane(SurfClass* plane, const Pt3D& centre, const Pt3D& normal,
                                int16_t sizeMode) {
        plane->PlaneNormal = normal;
        plane->AssignPts(&centre, 1);
        EXPECT_EQ(plane->SetSizeMode(sizeMode), 1);
        plane->ResetReferenceFrame();
        return plane;
    }
    std::string Record(SurfClass* plane, uint8_t type, int16_t formatVersion) {
        return Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(plane->WriteBinary(s, type, formatVersion), ENT_RECORD_DONE);
        });
    }
    int16_t ReadRecord(SurfClass* plane, uint8_t type, const std::string& bytes) {
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = plane->ReadBinary(s, type); });
        return result;
    }

    ViewClass view_;
};

TEST_F(SurfClassTest, OutlineHasNinePointsInTheirOrder) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(1, 2, 3), Pt3D(0, 0, 1), 2);
    ASSERT_EQ(plane.NumDefPts, 9);
    const Pt3D o(1, 2, 3);
    const Pt3D x = Pt3DScaleToLength(plane.xAxis, 0.5), y = Pt3DScaleToLength(plane.yAxis, 0.5);
    EXPECT_NEAR(plane.xAxis.Dot(plane.PlaneNormal), 0.0, 1e-12);
    EXPECT_NEAR(plane.yAxis.Dot(plane.PlaneNormal), 0.0, 1e-12);
    EXPECT_NEAR(plane.xAxis.Dot(plane.yAxis), 0.0, 1e-12);
    const Pt3D expected[9] = {o,     o + x + y, o + x - y, o - x - y, o - x + y,
                              o + x, o - y,     o - x,     o + y};
    for (int i = 0; i < 9; ++i)
        ExpectNear(plane.Pts[i], expected[i], 1e-12, "point " + std::to_string(i));
    // The corners lie at (1 +- 0.5, 2 +- 0.5, 3) whatever the frame's turn in the plane.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NEAR(std::fabs(plane.Pts[i].x - 1) + std::fabs(plane.Pts[i].y - 2), 1.0, 1e-9);
        EXPECT_NEAR(plane.Pts[i].z, 3.0, 1e-12);
    }
}

TEST_F(SurfClassTest, SizeModesScaleTheOutlineAndRefuseUnknownModes) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2);
    const struct {
        int16_t mode;
        double halfSize;
    } cases[] = {{0, 0.5}, {1, 15.0}, {2, 0.5}, {3, 7.5}, {4, 15.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(plane.SetSizeMode(c.mode), 1);
        EXPECT_EQ(plane.sizeMode, c.mode);
        // Point 5 is the centre plus the X half-size vector.
        EXPECT_NEAR((plane.Pts[5] - plane.Pts[0]).Length(), c.halfSize, 1e-9) << c.mode;
    }
    const Pt3D before = plane.Pts[1];
    for (int16_t bad : {5, -1}) {
        EXPECT_EQ(plane.SetSizeMode(bad), 0);
        EXPECT_EQ(plane.sizeMode, 4);
        ExpectNear(plane.Pts[1], before, 0.0, "unchanged");
    }
}

TEST_F(SurfClassTest, FitSizeFollowsTheModelBox) {
    auto* block = new zdtest::PlainEntity(QEN_POINT, 0);
    const Pt3D pts[2] = {{0, 0, 0}, {3, 4, 0}};
    block->AssignPts(pts, 2);
    DocEntities()->Add(block);
    UpdateAllExtents(1);
    SurfClass plane;
    MakePlane(&plane, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1);
    // Half the diagonal of the box (5) as the half-size.
    EXPECT_NEAR((plane.Pts[5] - plane.Pts[0]).Length(), 2.5, 1e-9);
}

TEST_F(SurfClassTest, SetFromFrameTurnsTheNormalToTheWantedOne) {
    const double r = 1.0 / std::sqrt(3.0);
    const Pt3D wanted[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0},
                           {0, 0, 1}, {0, 0, -1}, {r, r, r}, {-r, 0.2, std::sqrt(1 - r * r - 0.04)}};
    const Pt3D bases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {r, -r, r}};
    for (const Pt3D& base : bases) {
        for (const Pt3D& n : wanted) {
            SurfClass plane;
            MakePlane(&plane, Pt3D(1, -2, 0.5), base, 3);
            const std::string what = "base (" + std::to_string(base.x) + ", " +
                                     std::to_string(base.y) + ", " + std::to_string(base.z) +
                                     ") wanted (" + std::to_string(n.x) + ", " +
                                     std::to_string(n.y) + ", " + std::to_string(n.z) + ")";
            plane.SetFromFrame(n);
            ExpectNear(plane.PlaneNormal, n, 1e-9, what);
            EXPECT_GE(plane.angleX, 0.0);
            EXPECT_LE(plane.angleX, 360.0);
            // The outline turned with the frame: its corners stay in the plane.
            EXPECT_NEAR((plane.Pts[1] - plane.Pts[0]).Dot(plane.PlaneNormal), 0.0, 1e-9) << what;
            ExpectNear(plane.Pts[0], Pt3D(1, -2, 0.5), 1e-9, what);
            // The stored angles give the same frame again.
            const Pt3D normal = plane.PlaneNormal, x = plane.xAxis, corner = plane.Pts[2];
            plane.TransformFrame(plane.angleX, plane.angleY);
            ExpectNear(plane.PlaneNormal, normal, 1e-9, what);
            ExpectNear(plane.xAxis, x, 1e-9, what);
            ExpectNear(plane.Pts[2], corner, 1e-9, what);
        }
    }
}

TEST_F(SurfClassTest, TiltAnglesAreStoredInTheirRange) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2);
    plane.TransformFrame(370, -360);
    EXPECT_DOUBLE_EQ(plane.angleX, 10);
    EXPECT_DOUBLE_EQ(plane.angleY, 360);
    // A tilt about the X centre line keeps that line and turns the normal off Z by 10 degrees.
    EXPECT_NEAR(plane.PlaneNormal.Dot(plane.baseNormal), std::cos(10 * M_PI / 180), 1e-12);
    EXPECT_NEAR(plane.xAxis.Dot(plane.baseXAxis), 1.0, 1e-12);
}

TEST_F(SurfClassTest, ReverseFlipsOnlyTheNormal) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2);
    const Pt3D x = plane.xAxis, corner = plane.Pts[1];
    plane.Reverse();
    ExpectNear(plane.PlaneNormal, Pt3D(0, 0, -1), 0.0, "normal");
    ExpectNear(plane.xAxis, x, 0.0, "x axis");
    ExpectNear(plane.baseNormal, Pt3D(0, 0, 1), 0.0, "reference normal");
    ExpectNear(plane.Pts[1], corner, 0.0, "corner");
}

// A plane with every stored field off its default.
void FillPlane(SurfClass* plane) {
    plane->SetFromFrame(Pt3D(0, 0.6, 0.8));
    plane->reserved1 = 1.25;
    plane->reserved2 = -2.5;
    plane->clipping = 1;
    plane->clipIndex = 3;
    plane->activeHandle = 6;
    plane->capColorMode = 3;
    plane->capColor = RGB8(200, 10, 30);
    plane->capHighlightedOnly = 1;
}

TEST_F(SurfClassTest, RecordRoundTripsByteForByteInBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SurfClass plane;
        MakePlane(&plane, Pt3D(1, 2, 3), Pt3D(0, 0, 1), 3);
        FillPlane(&plane);
        const std::string record = Record(&plane, type, 9);
        SurfClass back;
        ASSERT_EQ(ReadRecord(&back, type, record), ENT_RECORD_DONE) << int(type);
        EXPECT_EQ(back.NumDefPts, 9);
        ExpectNear(back.PlaneNormal, plane.PlaneNormal, 1e-12, "normal");
        ExpectNear(back.baseYAxis, plane.baseYAxis, 1e-12, "reference y");
        EXPECT_EQ(back.sizeMode, 3);
        EXPECT_DOUBLE_EQ(back.angleX, plane.angleX);
        EXPECT_DOUBLE_EQ(back.reserved2, -2.5);
        EXPECT_EQ(back.clipping, 1);
        EXPECT_EQ(back.activeHandle, 6);
        EXPECT_EQ(back.capColorMode, 3);
        EXPECT_EQ(back.capColor.Equals(RGB8(200, 10, 30)), 1);
        EXPECT_EQ(back.capHighlightedOnly, 1);
        // The clip index belongs to the view that drew the plane: a read plane has none.
        EXPECT_EQ(back.clipIndex, -1);
        back.clipIndex = 3;
        EXPECT_EQ(Record(&back, type, 9), record) << int(type);
        // Later file versions keep every field too.
        SurfClass later;
        ASSERT_EQ(ReadRecord(&later, type, Record(&plane, type, 12)), ENT_RECORD_DONE);
        EXPECT_EQ(later.capHighlightedOnly, 1);
        EXPECT_EQ(later.sizeMode, 3);
    }
}

TEST_F(SurfClassTest, AnOldRecordKeepsItsCentreAndGetsAUnitOutline) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(1, 2, 3), Pt3D(0, 0, 1), 4);
    FillPlane(&plane);
    const std::string record = Record(&plane, STRM_BINARY_DOCUMENT, 8);
    SurfClass back;
    ASSERT_EQ(ReadRecord(&back, STRM_BINARY_DOCUMENT, record), ENT_RECORD_DONE);
    EXPECT_EQ(back.NumDefPts, 9);
    ExpectNear(back.Pts[0], Pt3D(1, 2, 3), 0.0, "centre");
    EXPECT_NEAR((back.Pts[5] - back.Pts[0]).Length(), 0.5, 1e-9);  // scale 1
    EXPECT_EQ(back.sizeMode, 1);
    EXPECT_EQ(back.capColorMode, 0);
    EXPECT_EQ(back.activeHandle, -1);
    EXPECT_EQ(back.clipping, 1);
    EXPECT_EQ(back.capHighlightedOnly, 0);
}

TEST_F(SurfClassTest, DamagedBlocksAreDroppedAndChangeNothing) {
    SurfClass good;
    MakePlane(&good, Pt3D(1, 2, 3), Pt3D(0, 0, 1), 2);
    FillPlane(&good);
    const std::string block = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        good.WriteData(s, STRM_BINARY_DOCUMENT, 9);
    });
    SurfClass nan;
    MakePlane(&nan, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2);
    nan.PlaneNormal = Pt3D(std::numeric_limits<double>::quiet_NaN(), 0, 1);
    const std::string nanBlock = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        nan.WriteData(s, STRM_BINARY_DOCUMENT, 9);
    });
    std::string shortLength = block;
    shortLength[3] = static_cast<char>(static_cast<uint8_t>(shortLength[3]) - 10);
    std::string badVersion = block;
    badVersion[5] = 6;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"cut short", block.substr(0, block.size() - 20)},
                 {"length below its fields", shortLength},
                 {"unknown version", badVersion},
                 {"non-finite normal", nanBlock},
                 {"empty", ""}};
    for (const auto& c : cases) {
        SurfClass plane;
        MakePlane(&plane, Pt3D(5, 5, 5), Pt3D(1, 0, 0), 2);
        int16_t result = 0;
        Read(STRM_BINARY_DOCUMENT, c.bytes,
             [&](DocumentStream* s) { result = plane.ReadData(s, STRM_BINARY_DOCUMENT); });
        EXPECT_EQ(result, ENT_RECORD_DROP) << c.what;
        ExpectNear(plane.PlaneNormal, Pt3D(1, 0, 0), 0.0, c.what);
        EXPECT_EQ(plane.sizeMode, 2) << c.what;
        EXPECT_EQ(plane.capColorMode, 1) << c.what;
    }
    SurfClass plane;
    int16_t result = 0;
    Read(STRM_BINARY_DOCUMENT, block,
         [&](DocumentStream* s) { result = plane.ReadData(s, STRM_BINARY_DOCUMENT); });
    EXPECT_EQ(result, ENT_RECORD_DONE);
}

TEST_F(SurfClassTest, UndoGivesBackTheWholePlane) {
    auto* plane = new SurfClass();
    MakePlane(plane, Pt3D(0, 0, 0), Pt3D(0, 0, 1), 2);
    DocEntities()->Add(plane);
    DocUndo()->InitList("plane", 1);
    ASSERT_EQ(plane->UndoAction(UNDO_MISC_DATA, 0), 1);
    FillPlane(plane);
    plane->SetSizeMode(4);
    DocUndo()->CloseList();
    Undo_DoUndo(0);
    ExpectNear(plane->PlaneNormal, Pt3D(0, 0, 1), 1e-12, "normal");
    EXPECT_EQ(plane->sizeMode, 2);
    EXPECT_EQ(plane->capColorMode, 1);
    EXPECT_EQ(plane->clipping, 0);
    EXPECT_DOUBLE_EQ(plane->angleX, 0.0);
    EXPECT_NEAR((plane->Pts[5] - plane->Pts[0]).Length(), 0.5, 1e-9);
}

TEST_F(SurfClassTest, APlaneDrawsItsSquareOrItsMarkerUnclipped) {
    SurfClass plane;
    MakePlane(&plane, Pt3D(1, 2, 3), Pt3D(0, 0, 1), 3);
    TestDraw_Clear();
    plane.DrawGeometry(1);
    const std::vector<DrawEvent> quads = TestDraw_EventsOf(DrawEventKind::FilledQuad);
    ASSERT_EQ(quads.size(), 1u);
    for (int i = 0; i < 4; ++i)
        ExpectNear(quads[0].points[static_cast<size_t>(i)], plane.Pts[1 + i], 1e-6, "quad corner");
    const std::vector<DrawEvent> lines = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(lines.size(), 3u);  // the outline and the two centre lines
    EXPECT_EQ(lines[0].points.size(), 5u);
    ExpectNear(lines[0].points[4], plane.Pts[1], 1e-9, "closed outline");
    ExpectNear(lines[1].points[0], plane.Pts[5], 1e-9, "x centre line");
    ExpectNear(lines[2].points[1], plane.Pts[8], 1e-9, "y centre line");
    std::vector<DrawEvent> arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].length, (plane.Pts[2] - plane.Pts[1]).Length() / 4, 1e-9);
    ExpectNear(ArrowTip(arrows[0]) - arrows[0].points[0], Pt3D(0, 0, arrows[0].length), 1e-9,
               "along the normal");

    // The marker: a square of 10 pixels and an arrow of 10 pixels at the zoom of the drawing.
    ASSERT_EQ(plane.SetSizeMode(0), 1);
    view_.SetViewWindow(-20, -20, 0, 20, 20, 0);
    plane.clipping = 1;
    TestDraw_Clear();
    TestDraw().EnableClipPlane(0);
    TestDraw().EnableClipPlane(2);
    plane.DrawGeometry(1);
    EXPECT_TRUE(TestDraw_EventsOf(DrawEventKind::FilledQuad).empty());
    const std::vector<DrawEvent> marker = TestDraw_EventsOf(DrawEventKind::Polyline);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_NEAR((marker[0].points[0] - marker[0].points[1]).Length(), 2.0, 1e-9);
    arrows = TestDraw_EventsOf(DrawEventKind::VectorArrow);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].length, 1.0, 1e-9);
    // The clip planes on before were off while it drew and are on again.
    const std::vector<DrawEvent> clips = TestDraw_EventsOf(DrawEventKind::ClipPlane);
    ASSERT_EQ(clips.size(), 6u);
    EXPECT_EQ(clips[2].value, 0);
    EXPECT_EQ(clips[2].value2, 0);
    EXPECT_EQ(clips[3].value, 2);
    EXPECT_EQ(clips[3].value2, 0);
    EXPECT_TRUE(TestDraw().IsClipPlaneEnabled(0));
    EXPECT_TRUE(TestDraw().IsClipPlaneEnabled(2));
    EXPECT_FALSE(TestDraw().IsClipPlaneEnabled(1));
}

}  // namespace
