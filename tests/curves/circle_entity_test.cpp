// Tests of the circle entity: construction, the editing setters, the "Circle" record, the undo
// snapshot, copies and transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <string>

#include "base/log.h"
#include "curves/circle_test_support.h"
#include "document/stream/document_stream.h"
#include "math/matrix3d.h"
#include "document/document.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::MakeCircle;
using circletest::Owned;

TEST_F(CircleTest, DefaultCircleIsAUnitCircleWithoutPoints) {
    CircleClass c;
    EXPECT_EQ(c.IsType(0), QEN_CIRCLE);
    EXPECT_EQ(c.IsSubType(255), 0);
    EXPECT_EQ(c.GetNumPts(), 0);
    EXPECT_EQ(c.Radius, 1.0);
    EXPECT_EQ(c.StartAngle, 0.0);
    EXPECT_EQ(c.EndAngle, 360.0);
    EXPECT_EQ(c.Angle, 360.0);
    ExpectNear(c.Normal, Pt3D(0, 0, 1), 0);
    ExpectNear(c.XAxis, Pt3D(1, 0, 0), 0);
    EXPECT_EQ(c.ReverseNormals, 0);
}

TEST_F(CircleTest, ConstructorsSetSubtypeAndPoints) {
    // Centre and radius in a tilted plane: the X axis comes from the normal's frame.
    CircleClass tilted(Pt3D(1, 2, 3), 2.0, Pt3D(2, 0, 0));
    EXPECT_EQ(tilted.IsSubType(255), 2);
    ExpectNear(tilted.Normal, Pt3D(1, 0, 0));
    EXPECT_NEAR(tilted.XAxis.x, 0.0, 1e-12);
    EXPECT_NEAR(tilted.Radius, 2.0, 1e-12);
    ASSERT_EQ(tilted.GetNumPts(), 2);
    EXPECT_NEAR(Pt3DDistance(&tilted.Pts[0], &tilted.Pts[1]), 2.0, 1e-12);

    // An arc description: points at the start and end angles, subtype 9.
    CircleClass arc(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 90.0, 180.0);
    EXPECT_EQ(arc.IsSubType(255), 9);
    ASSERT_EQ(arc.GetNumPts(), 3);
    ExpectNear(arc.Pts[1], Pt3D(0, 2, 0));
    ExpectNear(arc.Pts[2], Pt3D(-2, 0, 0));
    EXPECT_NEAR(arc.Angle, 90.0, 1e-9);
    EXPECT_NEAR(arc.StartAngle, 90.0, 1e-9);
    EXPECT_NEAR(arc.EndAngle, 180.0, 1e-9);

    // The importers' form: [B, A, D] for a three-point arc.
    CircleClass three(8, Pt3D(0, 1, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(-1, 0, 0),
                      Pt3D(0, 0, 1));
    ASSERT_EQ(three.GetNumPts(), 3);
    ExpectNear(three.Pts[1], Pt3D(0, 1, 0));
    EXPECT_NEAR(three.Angle, 180.0, 1e-9);
    EXPECT_NEAR(three.Radius, 1.0, 1e-12);
}

TEST_F(CircleTest, SetRadiusMovesPointsBySubtype) {
    // A three-point arc keeps its chord: a chord longer than the diameter refuses the radius.
    auto arc = MakeCircle(4, {{-6, 0, 0}, {0, 6, 0}, {6, 0, 0}});
    ASSERT_NEAR(arc->Radius, 6.0, 1e-9);
    arc->SetRadius(5.0);
    EXPECT_NEAR(arc->Radius, 6.0, 1e-12);
    ExpectNear(arc->Pts[1], Pt3D(0, 6, 0));

    // Chord 8 with the centre below it: P1 goes to the sagitta 5 - 3 = 2 above the midpoint.
    auto chord8 = MakeCircle(4, {{-4, 3, 0}, {0, 5, 0}, {4, 3, 0}});
    ASSERT_NEAR(chord8->Radius, 5.0, 1e-9);
    chord8->SetRadius(5.0);
    ExpectNear(chord8->Pts[1], Pt3D(0, 5, 0));
    chord8->SetRadius(4.0);  // sagitta 4 - 0 = 4 above (0, 3)
    EXPECT_EQ(chord8->Radius, 4.0);
    ExpectNear(chord8->Pts[1], Pt3D(0, 7, 0));
    ASSERT_EQ(chord8->Changed(), 1);
    EXPECT_NEAR(chord8->Radius, 4.0, 1e-9);

    struct Case {
        uint8_t subtype;
        std::vector<Pt3D> pts;
        double r;
        std::vector<Pt3D> expected;
    };
    const Case cases[] = {
        {2, {{1, 1, 0}, {2, 1, 0}}, 3.0, {{1, 1, 0}, {4, 1, 0}}},
        {7, {{0, 0, 0}, {2, 0, 0}}, 3.0, {{0, 0, 0}, {6, 0, 0}}},
        {3, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}, 2.0, {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}}},
        {10, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 2.0, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}}},
    };
    for (const Case& k : cases) {
        Owned<CircleClass> c(new CircleClass());
        c->SetSubType(k.subtype);
        c->AssignPts(k.pts.data(), static_cast<int32_t>(k.pts.size()));
        c->Center = Pt3D(k.subtype == 2 ? 1 : 0, k.subtype == 2 ? 1 : 0, 0);
        c->SetRadius(k.r);
        EXPECT_EQ(c->Radius, k.r);
        for (size_t i = 0; i < k.expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "subtype " << int(k.subtype) << " point " << i);
            ExpectNear(c->Pts[i], k.expected[i]);
        }
    }
}

TEST_F(CircleTest, AngleAndPointSettersMoveTheRightPoints) {
    // A tangent arc of radius 2 about the origin: its start goes to 90 degrees with its handle
    // along the tangent there.
    auto tangent = MakeCircle(10, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}});
    ASSERT_NEAR(tangent->Radius, 2.0, 1e-9);
    ExpectNear(tangent->Center, Pt3D(0, 0, 0), 1e-9);
    ExpectNear(tangent->XAxis, Pt3D(1, 0, 0), 1e-12);
    tangent->SetStartAngle(90.0);
    ExpectNear(tangent->Pts[0], Pt3D(0, 2, 0), 1e-9);
    ExpectNear(tangent->Pts[1], Pt3D(-2, 2, 0), 1e-9);

    // Centre, start and sweep: a new end point changes the angles only.
    Owned<CircleClass> sweep(new CircleClass());
    sweep->SetSubType(5);
    const Pt3D pts[2] = {{0, 0, 0}, {1, 0, 0}};
    sweep->AssignPts(pts, 2);
    sweep->SetAngle(90.0);
    ASSERT_EQ(sweep->Changed(), 1);
    sweep->SetEndPoint(Pt3D(-1, 0, 0));
    EXPECT_NEAR(sweep->Angle, 180.0, 1e-9);
    EXPECT_NEAR(sweep->EndAngle, 180.0, 1e-9);
    ExpectNear(sweep->Pts[1], Pt3D(1, 0, 0), 0);

    // SetAngle ignores sweeps of no size.
    sweep->SetAngle(0.00005);
    EXPECT_NEAR(sweep->Angle, 180.0, 1e-9);

    // Moving the centre moves every point.
    sweep->MoveCenterTo(Pt3D(1, 1, 1));
    ExpectNear(sweep->Pts[1], Pt3D(2, 1, 1), 0);
    ExpectNear(sweep->Center, Pt3D(1, 1, 1), 0);
}

// ---- record ---------------------------------------------------------------------------------

class CircleRecordTest : public CircleTest {
protected:
    static void FillFixtureCircle(CircleClass* c) {
        c->Angle = 90.0;
        c->XAxis = Pt3D(1, 0, 0);
        c->Normal = Pt3D(0, 0, 1);
        c->Radius = 2.5;
        c->Center = Pt3D(1, -2, 0.5);
        c->ReverseNormals = 1;
        c->StartAngle = 30.0;
        c->EndAngle = 120.0;
    }
};

TEST_F(CircleRecordTest, WritesTheCurrentFormatByteForByte) {
    CircleClass c;
    FillFixtureCircle(&c);
    const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
        EXPECT_EQ(c.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
    });
    const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath("circle/circle_v2.bin"));
    ASSERT_EQ(fixture.size(), 4u + 107u);
    EXPECT_EQ(bytes, fixture);
}

TEST_F(CircleRecordTest, RoundTripsInBothStreamForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        CircleClass c;
        FillFixtureCircle(&c);
        const std::string bytes = Write(type, [&](DocumentStream* s) { c.WriteData(s, type, 9); });
        CircleClass back;
        Read(type, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadData(s, type), ENT_RECORD_DONE);
        });
        SCOPED_TRACE(int(type));
        EXPECT_EQ(back.Angle, 90.0);
        EXPECT_EQ(back.Radius, 2.5);
        ExpectNear(back.Center, Pt3D(1, -2, 0.5), 0);
        EXPECT_EQ(back.ReverseNormals, 1);
        EXPECT_EQ(back.StartAngle, 30.0);
        EXPECT_EQ(back.EndAngle, 120.0);
        if (type == STRM_ASCII_DOCUMENT) {
            EXPECT_NE(bytes.find("StartAngle"), std::string::npos);
            EXPECT_EQ(bytes.find("2,5"), std::string::npos);  // no locale in the numbers
        }
    }
}

TEST_F(CircleRecordTest, OldFormatKeepsDefaultAnglesAndRepairsThreePointArcs) {
    const std::string v1 = zdtest::ReadFileBytes(zdtest::FixturePath("circle/circle_v1.bin"));
    ASSERT_FALSE(v1.empty());
    // Any subtype but 4 takes the fields as stored.
    CircleClass plain;
    plain.SetSubType(2);
    Read(STRM_BINARY_DOCUMENT, v1, [&](DocumentStream* s) {
        EXPECT_EQ(plain.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    EXPECT_EQ(plain.StartAngle, 0.0);
    EXPECT_EQ(plain.EndAngle, 360.0);
    ExpectNear(plain.XAxis, Pt3D(0, 1, 0), 0);
    EXPECT_EQ(plain.Radius, 2.5);

    // A three-point arc gets its X axis from its normal and is regenerated from its points.
    CircleClass arc;
    arc.SetSubType(4);
    const Pt3D pts[3] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    arc.AssignPts(pts, 3);
    Read(STRM_BINARY_DOCUMENT, v1, [&](DocumentStream* s) {
        EXPECT_EQ(arc.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
    });
    ExpectNear(arc.XAxis, Pt3D(1, 0, 0), 1e-12);
    EXPECT_NEAR(arc.Radius, 1.0, 1e-9);
    EXPECT_NEAR(arc.Angle, 180.0, 1e-9);
    EXPECT_NEAR(arc.StartAngle, 0.0, 1e-9);
    EXPECT_NEAR(arc.EndAngle, 180.0, 1e-9);
    EXPECT_EQ(arc.Extents, nullptr);
}

TEST_F(CircleRecordTest, RefusesRawStreamsUnknownFormatsAndDamagedRecords) {
    const std::string v2 = zdtest::ReadFileBytes(zdtest::FixturePath("circle/circle_v2.bin"));
    ASSERT_FALSE(v2.empty());
    std::string format3 = v2;
    format3[5] = 3;
    const std::string truncated = v2.substr(0, 40);
    std::string nanRadius = v2;
    // Radius follows the format (2), angle (8) and two points (48) after the length (4).
    for (int i = 0; i < 8; ++i)
        nanRadius[4 + 2 + 8 + 48 + i] = static_cast<char>(i == 0 ? 0x7F : (i == 1 ? 0xF8 : 0));
    struct Case {
        const char* name;
        uint8_t type;
        std::string bytes;
    };
    const Case cases[] = {{"raw", STRM_RAW_BINARY, v2},
                          {"format 3", STRM_BINARY_DOCUMENT, format3},
                          {"truncated", STRM_BINARY_DOCUMENT, truncated},
                          {"not a number", STRM_BINARY_DOCUMENT, nanRadius}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CircleClass c;
        c.Radius = 7.0;
        if (k.type == STRM_RAW_BINARY) {
            EXPECT_EQ(c.ReadData(nullptr, k.type), ENT_RECORD_DROP);
            continue;
        }
        Read(k.type, k.bytes, [&](DocumentStream* s) {
            EXPECT_EQ(c.ReadData(s, k.type), ENT_RECORD_DROP);
        });
        EXPECT_EQ(c.Radius, 7.0);
        EXPECT_EQ(c.StartAngle, 0.0);
    }
}

TEST_F(CircleRecordTest, ExtremeStoredValuesAreSafeToUse) {
    // Finite but absurd values in a stored record: reading takes them, and display, picking,
    // snapping and regeneration then run on them without a crash or a hang (the sanitizer
    // build checks for undefined behaviour on the way).
    const std::string v2 = zdtest::ReadFileBytes(zdtest::FixturePath("circle/circle_v2.bin"));
    ASSERT_EQ(v2.size(), 4u + 107u);
    // File offsets: angle 6, X axis 14, normal 38, radius 62, centre 70, start 95, end 103.
    auto putDouble = [](std::string& b, size_t at, double d) {
        uint64_t u = 0;
        std::memcpy(&u, &d, 8);
        for (int i = 0; i < 8; ++i)
            b[at + i] = static_cast<char>((u >> (56 - 8 * i)) & 0xFF);
    };
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, double>> values;
        uint8_t subtype;
    };
    const Case cases[] = {
        {"huge sweep", {{6, 1e300}}, 0},
        {"tiny sweep", {{6, 1e-300}}, 0},
        {"negative sweep", {{6, -720}}, 0},
        {"huge radius", {{62, 1e300}}, 0},
        {"negative radius", {{62, -5}}, 2},
        {"zero normal", {{38, 0}, {46, 0}, {54, 0}}, 0},
        {"zero X axis", {{14, 0}, {22, 0}, {30, 0}}, 0},
        {"huge start and end", {{95, -1e300}, {103, 1e300}}, 0},
        {"huge centre", {{70, 1e308}, {78, -1e308}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string bytes = v2;
        for (const auto& [at, d] : k.values)
            putDouble(bytes, at, d);
        CircleClass c;
        c.SetSubType(k.subtype);
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* s) {
            EXPECT_EQ(c.ReadData(s, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        c.Tessellate(0, 0, 0);
        Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
        c.GetExtents(0, &lo, &hi);
        Pt3D quadrants[5];
        int16_t count = 0;
        c.GetQuadrantPoints(quadrants, &count);
        EXPECT_LE(count, 5);
        Pt3D nearest, tangent;
        double t = 0;
        c.ClosestPoint(0, Pt3D(1, 1, 0), &nearest, &tangent, &t);
        c.IsPointOnArc(Pt3D(1, 0, 0), &t, 1);
        Pt3D touch[4];
        int16_t touching = 0;
        c.TangentPointsFrom(Pt3D(5, 5, 0), touch, &touching, 4);
        EXPECT_LE(touching, 4);
        c.Changed();
        c.Tessellate(0, 0, 0);
    }
}

// ---- undo, copies, transforms --------------------------------------------------------------

TEST_F(CircleTest, UndoSnapshotRestoresFieldsAndPoints) {
    auto c = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    EXPECT_EQ(c->UndoAction(UNDO_MISC_DATA, 0), 1);
    UndoCommand* cmd = DocUndo()->TopUndoCmd();
    ASSERT_NE(cmd, nullptr);
    EXPECT_NE(cmd->FindAction(UNDO_MISC_DATA, c.get()), nullptr);
    EXPECT_NE(cmd->FindAction(UNDO_PTS, c.get()), nullptr);
    DocUndo()->CloseList();

    c->ReverseNormals = 1;
    c->StartAngle = 45.0;
    c->Pts[1] = Pt3D(3, 0, 0);
    c->Changed();
    ASSERT_NEAR(c->Radius, 3.0, 1e-12);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(c->ReverseNormals, 0);
    EXPECT_EQ(c->StartAngle, 0.0);
    ExpectNear(c->Pts[1], Pt3D(1, 0, 0), 0);
    EXPECT_NEAR(c->Radius, 1.0, 1e-12);
}

TEST_F(CircleTest, UndoKindOutOfRangeIsReportedAndIgnored) {
    auto c = MakeCircle(2, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    EXPECT_EQ(c->UndoAction(16, 0), 0);
    EXPECT_EQ(c->UndoAction(0, 0), 0);
    EXPECT_EQ(DocUndo()->TopUndoCmd()->CountActions(), 0);
    DocUndo()->CloseList();
}

TEST_F(CircleTest, CloneNeedsPointsAndKeepsTheGeometry) {
    CircleClass bare;
    EXPECT_EQ(bare.CloneTransformed(nullptr), nullptr);

    auto c = MakeCircle(2, {{1, 0, 0}, {3, 0, 0}});
    c->ReverseNormals = 1;
    Matrix3D move;
    move.Translate(0, 0, 5);
    Owned<EntData> copy(c->CloneTransformed(&move));
    ASSERT_NE(copy, nullptr);
    auto* cc = static_cast<CircleClass*>(copy.get());
    EXPECT_NE(cc->GetId(), c->GetId());
    EXPECT_EQ(cc->ReverseNormals, 1);
    ExpectNear(cc->Center, Pt3D(1, 0, 5), 1e-12);
    EXPECT_NEAR(cc->Radius, 2.0, 1e-12);
    EXPECT_EQ(DocEntities()->Count(), 0);
}

TEST_F(CircleTest, MirrorKeepsOrNegatesTheNormalBySubtype) {
    Matrix3D mirror;
    MakeMirror(Pt3D(1, 0, 0), &mirror);
    mirror.SetType(MATRIX_MIRROR);
    // Two opposite points: the normal as transformed (a mirror in x leaves (0,0,1) alone).
    auto two = MakeCircle(7, {{0, 0, 0}, {2, 0, 0}});
    two->Transform(XFORM_ALL_POINTS, &mirror);
    ExpectNear(two->Normal, Pt3D(0, 0, 1), 1e-12);
    ExpectNear(two->Center, Pt3D(-1, 0, 0), 1e-12);
    // An arc from its description: negated after the transform, so it still runs through the
    // mirrored points in order.
    CircleClass arc(Pt3D(0, 0, 0), 1.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    arc.Transform(XFORM_ALL_POINTS, &mirror);
    ExpectNear(arc.Normal, Pt3D(0, 0, -1), 1e-12);
    EXPECT_NEAR(arc.Angle, 90.0, 1e-9);
    ExpectNear(arc.GetStartPoint(), Pt3D(-1, 0, 0), 1e-9);
}

TEST_F(CircleTest, ScaleAndReferencedPointMoves) {
    // A scale multiplies the radius of a centre-only circle, which keeps its radius otherwise.
    Owned<CircleClass> centreOnly(new CircleClass());
    centreOnly->SetSubType(1);
    const Pt3D p0(1, 0, 0);
    centreOnly->AssignPts(&p0, 1);
    centreOnly->Changed();
    Matrix3D scale;
    scale.ScaleUniform(3.0);
    scale.SetType(MATRIX_SCALE);
    scale.SetScale(3.0);
    centreOnly->Transform(XFORM_ALL_POINTS, &scale);
    EXPECT_NEAR(centreOnly->Radius, 3.0, 1e-12);
    ExpectNear(centreOnly->Center, Pt3D(3, 0, 0), 1e-12);

    // Moving the start of a tangent arc with hidden points takes its handle along.
    auto tangent = MakeCircle(10, {{2, 0, 0}, {2, 1, 0}, {0, 2, 0}});
    tangent->Header.displayFlags = 0;
    tangent->SetRefs(1, std::vector<int32_t>{0}.data(), 1);
    Matrix3D move;
    move.Translate(0, 0.5, 0);
    tangent->Transform(XFORM_REFS_ONLY, &move);
    ExpectNear(tangent->Pts[0], Pt3D(2, 0.5, 0), 0);
    ExpectNear(tangent->Pts[1], Pt3D(2, 1.5, 0), 0);
    ExpectNear(tangent->Pts[2], Pt3D(0, 2, 0), 0);
    // With the points shown the handle stays.
    tangent->Header.displayFlags = 1;
    tangent->Transform(XFORM_REFS_ONLY, &move);
    ExpectNear(tangent->Pts[0], Pt3D(2, 1, 0), 0);
    ExpectNear(tangent->Pts[1], Pt3D(2, 1.5, 0), 0);
}

} // namespace
