// The polygon entity: its fill default, its record and damaged records, moves of picked points,
// copies and detaching into point polygons, undo of its own fields, and its nearest outline point.
#include "drafting/poly_class.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/entity_test_support.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/matrix3d.h"

namespace {

using zdtest::EntityTest;

// Each coordinate is compared on its own with an absolute tolerance. The checks are non-fatal and
// report their failure at the lines in here, not at the caller's line, so a caller looping over
// cases has to tell the case apart by its values.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class PolyTest : public EntityTest {
protected:
    // Make adds its polygon to DocEntities(), so the document has to exist before a test body
    // runs.
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    // The kind is set before the polygon joins the document. Changed() is not called here: a test
    // that reads derived data such as DPts or Width calls it after setting its own fields. The
    // polygon is left to the document, so a test must not delete it, unlike the clones further
    // down.
    PolyClass* Make(uint8_t kind, std::vector<Pt3D> points) {
        auto* p = new PolyClass(points.data(), static_cast<int32_t>(points.size()), Pt3D(1, 0, 0),
                                Pt3D(0, 1, 0));
        p->SetSubType(kind);
        DocEntities()->Add(p);
        return p;
    }
    // The translation goes into row 3, and the rest relies on a new Matrix3D being the identity.
    // Move(0, 1) takes (1, 0, 0) to (1, 1, 0).
    Matrix3D Move(double x, double y) {
        Matrix3D m;
        m.m[3][0] = x;
        m.m[3][1] = y;
        return m;
    }
};

TEST_F(PolyTest, NewPolygonsTakeTheRememberedFillOnlyWhileFillingIsOn) {
    Poly_SetDefaultFillPattern(3);
    EXPECT_EQ(Make(kPolyPoints, {Pt3D(0, 0, 0)})->FillPattern, 3);
    // Passing 0 turns filling off. The direct write of 7 below bypasses this setter and so does
    // not turn filling on again, which is why the third polygon gets 0.
    Poly_SetDefaultFillPattern(0);
    EXPECT_EQ(Make(kPolyPoints, {Pt3D(0, 0, 0)})->FillPattern, 0);
    gEntityDefaults.fillPattern = 7;  // remembered, but filling is off
    EXPECT_EQ(Make(kPolyPoints, {Pt3D(0, 0, 0)})->FillPattern, 0);
}

TEST_F(PolyTest, TheRecordOfBothFormatsRoundTrips) {
    PolyClass* p = Make(kPolyStar, {Pt3D(0, 0, 0), Pt3D(10, 0, 0), Pt3D(0, 4, 0)});
    p->FreeInnerVertex = 1;
    // A new polygon shows its outline, so only a 0 proves that this field went through the record.
    // The sizes and the radius below are exact in binary, which allows the comparisons without a
    // tolerance.
    p->ShowOutline = 0;
    p->FillPattern = 12;
    p->ReverseOrientation = 1;
    p->Radius = 1.5;
    p->KindParam = 5;
    p->FillColor = RGB8(1, 2, 3);
    p->Width = -4;
    p->Height = 2.5;
    struct Case {
        int16_t version;
        size_t bytes;
        uint32_t freeInner;
    };
    // The version 9 record is 102 - 98 = 4 bytes longer, and only with it does FreeInnerVertex
    // come back as 1. A version 8 record has to read back as 0 although the polygon written holds
    // 1.
    for (const Case& c : {Case{8, 98, 0}, Case{9, 102, 1}}) {
        const std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
            EXPECT_EQ(p->WriteData(st, STRM_BINARY_DOCUMENT, c.version), ENT_RECORD_DONE);
        });
        EXPECT_EQ(bytes.size(), c.bytes);
        // Byte 5 holds the format of the record: 1 for version 8 and 2 for version 9. ReadData
        // below is not handed the version.
        EXPECT_EQ(bytes[5], c.version > 8 ? 2 : 1);
        PolyClass back;
        Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* st) {
            EXPECT_EQ(back.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        });
        EXPECT_EQ(back.FreeInnerVertex, c.freeInner);
        EXPECT_EQ(back.ShowOutline, 0);
        EXPECT_EQ(back.FillPattern, 12);
        EXPECT_EQ(back.ReverseOrientation, 1);
        EXPECT_EQ(back.Radius, 1.5);
        EXPECT_EQ(back.KindParam, 5);
        EXPECT_TRUE(back.FillColor.Equals(RGB8(1, 2, 3)));
        EXPECT_EQ(back.Width, -4);
        EXPECT_EQ(back.Height, 2.5);
    }
    for (uint8_t type : {STRM_ASCII_DOCUMENT}) {
        const std::string bytes = Write(type, [&](DocumentStream* st) { p->WriteData(st, type, 9); });
        PolyClass back;
        Read(type, bytes, [&](DocumentStream* st) {
            EXPECT_EQ(back.ReadData(st, type), ENT_RECORD_DONE);
        });
        EXPECT_EQ(back.Width, -4);
        EXPECT_EQ(back.FreeInnerVertex, 1u);
    }
}

TEST_F(PolyTest, DamagedRecordsAreDroppedOrStopTheRead) {
    PolyClass* p = Make(kPolyPoints, {Pt3D(0, 0, 0)});
    p->Width = 7;
    // Two version 9 records of 102 bytes each lie back to back, so damage to the first shows
    // whether the reader still finds the start of the second.
    std::string bytes = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* st) {
        p->WriteData(st, STRM_BINARY_DOCUMENT, 9);
        p->WriteData(st, STRM_BINARY_DOCUMENT, 9);
    });
    bytes[5] = 0;  // format 0
    PolyClass first, second, raw;
    Read(STRM_BINARY_DOCUMENT, bytes, [&](DocumentStream* st) {
        // A dropped record must still be consumed in full. If the read stopped at the bad format
        // byte, the second polygon would start inside the first record and not get its Width of 7.
        EXPECT_EQ(first.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DROP);
        EXPECT_EQ(second.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_DONE);
        EXPECT_EQ(raw.ReadData(st, STRM_RAW_BINARY), ENT_RECORD_DROP);
    });
    EXPECT_EQ(first.Width, 0);
    EXPECT_EQ(second.Width, 7);
    PolyClass cut;
    // Offset 102 skips the damaged record, and 60 of the 102 bytes of the intact one remain.
    // Running out of data stops the read instead of dropping one record, and Width keeps its
    // initial 0.
    Read(STRM_BINARY_DOCUMENT, bytes.substr(102, 60), [&](DocumentStream* st) {
        EXPECT_EQ(cut.ReadData(st, STRM_BINARY_DOCUMENT), ENT_RECORD_STOP);
    });
    EXPECT_EQ(cut.Width, 0);
}

TEST_F(PolyTest, ReversingTurnsTheNormalOver) {
    PolyClass* p = Make(kPolyPoints, {Pt3D(0, 0, 0)});
    Pt3D n;
    // The axes given by Make are X and Y, and X cross Y is (0, 0, 1). Reversing twice must lead
    // back to it.
    ExpectNear(*p->GetNormal(&n), Pt3D(0, 0, 1));
    p->Reverse();
    ExpectNear(*p->GetNormal(&n), Pt3D(0, 0, -1));
    p->Reverse();
    ExpectNear(*p->GetNormal(&n), Pt3D(0, 0, 1));
}

TEST_F(PolyTest, OnePickedPointOfARegularPolygonMovesAloneTwoMoveTheWhole) {
    PolyClass* p = Make(kPolyRegularInscribed, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)});
    p->KindParam = 6;
    p->Changed();
    const Matrix3D m = Move(0, 1);
    p->AddRef(1, 0);
    p->Transform(XFORM_REFS_ONLY, &m);
    ExpectNear(p->Pts[0], Pt3D(0, 0, 0));
    ExpectNear(p->Pts[1], Pt3D(1, 1, 0));
    // The pick of point 1 is still in place, so both points are now picked. The second move takes
    // point 0 to (0, 1, 0) and point 1 on from (1, 1, 0) to (1, 2, 0).
    p->AddRef(0, 0);
    p->Transform(XFORM_REFS_ONLY, &m);
    ExpectNear(p->Pts[0], Pt3D(0, 1, 0));
    ExpectNear(p->Pts[1], Pt3D(1, 2, 0));
    // The outline follows: seven points around the moved centre.
    ASSERT_EQ(p->NumDPts, 7);
    // The first move changed the radius too: from (0, 1, 0) to (1, 2, 0) is the square root of 2.
    // Changed() is not called after the moves, so Transform itself has to refresh DPts.
    EXPECT_NEAR((Pt3D(&p->DPts[3]) - Pt3D(0, 1, 0)).Length(), std::sqrt(2.0), 1e-6);
}

TEST_F(PolyTest, CopiesAndDetachingKeepTheOutlineAsPointPolygons) {
    PolyClass* fromCurves = Make(kPolyFromCurves, {Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(2, 1, 0),
                                                   Pt3D(0, 0, 0)});
    fromCurves->Changed();
    const Matrix3D identity;
    auto* copy = static_cast<PolyClass*>(fromCurves->CloneTransformed(&identity));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Kind(), kPolyPoints);
    EXPECT_NE(copy->GetId(), fromCurves->GetId());
    // The outline of the copy is read without a Changed() on it, so the clone must arrive with its
    // DPts built.
    ASSERT_EQ(copy->NumDPts, 4);
    ExpectNear(Pt3D(&copy->DPts[2]), Pt3D(2, 1, 0));
    delete copy;

    PolyClass* rect = Make(kPolyFrameRect, {Pt3D(0, 0, 0)});
    rect->Width = 4;
    rect->Height = 2;
    rect->FillPattern = 5;
    rect->Changed();
    auto* moved = static_cast<PolyClass*>(rect->CloneTransformed(&identity));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->Kind(), kPolyFrameRect);
    EXPECT_EQ(moved->Width, 4);
    EXPECT_EQ(moved->FillPattern, 5);
    delete moved;

    // Detaching converts the polygon in place. Its single point, the centre, gives way to the
    // closed outline of five points, which starts at (-4/2, 2/2) = (-2, 1).
    rect->DetachLinks(0, 0);
    EXPECT_EQ(rect->Kind(), kPolyPoints);
    ASSERT_EQ(rect->GetNumPts(), 5);
    ExpectNear(rect->Pts[0], Pt3D(-2, 1, 0));
    ExpectNear(rect->Pts[2], Pt3D(2, -1, 0));
    ExpectNear(rect->Pts[4], Pt3D(-2, 1, 0));
}

TEST_F(PolyTest, UndoOfTheOwnFieldsRestoresEveryOne) {
    PolyClass* p = Make(kPolyRoundedRect, {Pt3D(0, 0, 0)});
    p->Width = 4;
    p->Height = 2;
    p->Radius = 0.5;
    p->FillPattern = 3;
    p->Changed();
    DocUndo()->InitList("edit", 1);
    // The state is saved here, so this call must come before the fields change and while the undo
    // list is open.
    p->UndoAction(UNDO_MISC_DATA, 0);
    p->Width = 9;
    p->Height = 9;
    p->Radius = 2;
    p->FillPattern = 0;
    p->ShowOutline = 0;
    p->KindParam = 1;
    p->FreeInnerVertex = 1;
    // These axes are a quarter turn about the same normal, (0, 0, 1), so a check of the normal
    // alone would miss axes that were not restored.
    const Pt3D axes[2] = {Pt3D(0, 1, 0), Pt3D(-1, 0, 0)};
    p->SetAxes(axes);
    p->Changed();
    DocUndo()->CloseList();
    Undo_DoUndo(1);
    EXPECT_EQ(p->Width, 4);
    EXPECT_EQ(p->Height, 2);
    EXPECT_EQ(p->Radius, 0.5);
    EXPECT_EQ(p->FillPattern, 3);
    EXPECT_EQ(p->ShowOutline, 1);
    EXPECT_EQ(p->KindParam, 0);
    EXPECT_EQ(p->FreeInnerVertex, 0u);
    ExpectNear(p->XAxis, Pt3D(1, 0, 0));
    ExpectNear(p->YAxis, Pt3D(0, 1, 0));
}

TEST_F(PolyTest, SizesOfPointRectanglesFollowTheirCorner) {
    PolyClass* p = Make(kPolyCentredRect, {Pt3D(0, 0, 0), Pt3D(-3, 1, 0)});
    p->Changed();
    // Width is twice the signed offset of the corner from the centre: 2 * -3 = -6. SetWidth(-2)
    // therefore has to move the corner to x = -1, keeping its y, for the Width to hold after the
    // next Changed().
    EXPECT_NEAR(p->Width, -6, 1e-12);
    p->SetWidth(-2);
    p->Changed();
    ExpectNear(p->Pts[1], Pt3D(-1, 1, 0));
    EXPECT_NEAR(p->Width, -2, 1e-12);
    EXPECT_EQ(p->NumDPts, 5);
}

TEST_F(PolyTest, NearestOutlinePointOfTheUnitSquare) {
    PolyClass* p = Make(kPolyPoints, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(0, 1, 0),
                                      Pt3D(0, 0, 0)});
    p->Changed();
    struct Case {
        Pt3D at, nearest, direction;
        double t;
    };
    for (const Case& c : {Case{Pt3D(2, 2, 0), Pt3D(0, 0, 0), Pt3D(1, 0, 0), 0},
                          Case{Pt3D(0.5, -1, 0), Pt3D(0.5, 0, 0), Pt3D(1, 0, 0), 0.5},
                          Case{Pt3D(1.25, 0.5, 0), Pt3D(1, 0.5, 0), Pt3D(0, 1, 0), 0.5}}) {
        Pt3D n, d;
        // No case expects -1, so a parameter left unset fails the check below.
        double t = -1;
        EXPECT_EQ(p->NearestOutlinePoint(c.at, &n, &d, &t), 1);
        ExpectNear(n, c.nearest);
        ExpectNear(d, c.direction);
        // The parameter counts along the side that was hit, not along the whole outline: (1.25,
        // 0.5) lands halfway up the second side and gives 0.5, not 1.5.
        EXPECT_NEAR(t, c.t, 1e-9);
    }
}

TEST_F(PolyTest, ALongPointPolygonBuildsAndCopies) {
    std::vector<Pt3D> many(5000);
    // The angles end at 4.999 radians, short of a full turn, so the polygon is open. The count of
    // exactly 5000 also shows that no closing point is added.
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = Pt3D(std::cos(i * 0.001), std::sin(i * 0.001), 0);
    PolyClass* p = Make(kPolyPoints, many);
    p->Changed();
    EXPECT_EQ(p->NumDPts, 5000);
    EXPECT_EQ(p->GetOutline().size(), 5000u);
    const Matrix3D identity;
    auto* copy = static_cast<PolyClass*>(p->CloneTransformed(&identity));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->NumDPts, 5000);
    delete copy;
}

}  // namespace
