// Tests of the conic entity: the exact rational edge, Rho and the shoulder, regeneration by
// subtype, splitting and trimming, projection, the "Conic" record and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "curves/circle_test_support.h"
#include "curves/conic_class.h"
#include "curves/curve_kernel.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "model/gei_entity.h"

namespace {

using circletest::CircleTest;
using circletest::ExpectNear;
using circletest::Owned;

// The order matters here: the points and Rho go in before Changed() regenerates the edge. The
// result of Changed() is dropped, so a caller that needs a valid edge has to check it through the
// geometry. Subtype 2 takes its points as start, end, slope control; subtype 3 adds the shoulder
// as a fourth.
Owned<ConicClass> MakeConic(uint8_t subtype, std::initializer_list<Pt3D> pts, double rho) {
    Owned<ConicClass> c(new ConicClass());
    c->SetSubType(subtype);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    c->SetRho(rho);
    c->Changed();
    return c;
}

// Reads a point at a parameter running from 0 at the start to 1 at the end. A failed evaluation is
// recorded without stopping the test, and the default point then goes on to the caller's own
// checks.
Pt3D At(CurveClass* c, double t) {
    Pt3D p;
    EXPECT_EQ(c->Evaluate(1, t, &p, nullptr), 1);
    return p;
}

// The distance of p from the parabola y = x - x^2 / 2 (in z = 0).
double OffParabola(const Pt3D& p) { return std::fabs(p.y - (p.x - p.x * p.x / 2.0)) + std::fabs(p.z); }

// The numbers in these tests fit a middle weight w with Rho = (w + 0.5) / (w + 1). Rho 0.75 gives
// w = 1, the parabola: x = 2t and y = 2t(1 - t), which is y = x - x^2 / 2.
TEST_F(CircleTest, ConicOfRhoThreeQuartersIsAParabola) {
    auto c = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    // With w = 1 the shoulder lies halfway between the chord's midpoint (1, 0, 0) and the slope
    // control (1, 1, 0).
    ExpectNear(c->GetShoulder(), Pt3D(1, 0.5, 0), 1e-15);
    ExpectNear(c->GetSlopeControl(), Pt3D(1, 1, 0), 0);
    for (int i = 0; i <= 20; ++i)
        EXPECT_LT(OffParabola(At(c.get(), i / 20.0)), 1e-12) << i;
    ExpectNear(At(c.get(), 0.0), Pt3D(0, 0, 0), 1e-12);
    ExpectNear(At(c.get(), 1.0), Pt3D(2, 0, 0), 1e-12);
    // The closed form of this length is sqrt(2) + asinh(1), about 2.295587. The looser tolerance
    // allows for a length found numerically.
    EXPECT_NEAR(c->GetLength(0.0, 1.0), 2.295587149393, 1e-6);
}

// A quarter circle needs the middle weight cos 45 = 0.7071, and (0.7071 + 0.5) / 1.7071 gives the
// same number back, so here Rho equals the weight. The circle is centred on the origin, which lets
// Length() of a point serve as its radius.
TEST_F(CircleTest, ConicOfRhoOneOverRootTwoIsAQuarterCircle) {
    auto c = MakeConic(2, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, 1.0 / std::sqrt(2.0));
    for (int i = 0; i <= 40; ++i)
        EXPECT_NEAR(At(c.get(), i / 40.0).Length(), 1.0, 1e-12) << i;
    EXPECT_NEAR(c->GetLength(0.0, 1.0), 3.141592653589793 / 2.0, 1e-6);
}

TEST_F(CircleTest, ConicRhoFromTheShoulderAndFromEditValues) {
    auto c = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    struct Case {
        const char* name;
        Pt3D shoulder;
        double rho;
    };
    // The weight follows from the area coordinates a, b, c of the shoulder in the triangle P0, S,
    // P1 as b / (2 sqrt(a c)). At t = 0.2 they are 0.64, 0.32 and 0.04, so w = 0.32 / 0.32 = 1 and
    // Rho is 0.75 again. On the chord b is 0 and at S both a and c are 0; the expected values
    // there match w held at 0.001 and 1000.
    const Case cases[] = {{"on the chord", {1, 0, 0}, 0.501 / 1.001},
                          {"at S", {1, 1, 0}, 1000.5 / 1001.0},
                          {"midpoint of the arc", {1, 0.5, 0}, 0.75},
                          {"another point of the arc", At(c.get(), 0.2), 0.75},
                          {"near the end", At(c.get(), 0.93), 0.75}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Changed() is not called in this loop, so RhoFromShoulder() works from the stored points
        // and the edge stays the one the case points were taken from.
        c->SetShoulder(k.shoulder);
        EXPECT_NEAR(c->RhoFromShoulder(), k.rho, 1e-9);
    }

    struct Edit {
        double given, stored;
    };
    // Edited values are held to 0.501 through 0.999: 0.3 rises to the lower bound, 1.2 drops to
    // the upper one and 0.7 passes unchanged.
    for (const Edit& k : {Edit{0.3, 0.501}, Edit{1.2, 0.999}, Edit{0.7, 0.7}}) {
        SCOPED_TRACE(k.given);
        auto two = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
        EXPECT_EQ(two->SetFromEditValues(k.given), 1);
        EXPECT_DOUBLE_EQ(two->GetRho(), k.stored);
        // Subtype 3 keeps Rho in its shoulder point: the next regeneration derives it back.
        auto three = MakeConic(3, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0.5, 0}}, 0.0);
        // The Rho of 0.0 given to MakeConic does not survive: the shoulder (1, 0.5, 0) decides it
        // for this subtype.
        EXPECT_NEAR(three->GetRho(), 0.75, 1e-12);
        three->SetFromEditValues(k.given);
        // Without this regeneration the test would not show that the edit reached the shoulder
        // point, from which Rho is derived again.
        ASSERT_EQ(three->Changed(), 1);
        EXPECT_NEAR(three->GetRho(), k.stored, 1e-9);
    }
}

TEST_F(CircleTest, ConicFromTwoPointsAndItsRefusals) {
    // Tangent along X at P0, at right angles to it at P1.
    auto c = MakeConic(1, {{0, 0, 0}, {2, 1, 0}}, 0.6);
    // The slope control is where the two end tangents meet: y = 0 through P0 and x = 2 through P1.
    ExpectNear(c->GetSlopeControl(), Pt3D(2, 0, 0), 1e-12);

    // An end point on the line of the X axis: nothing new is taken and the old edge stays.
    BodyData* before = GEI_GetEntity(c.get());
    // The later comparison with the old edge would also hold for two null pointers, so the edge
    // has to exist first.
    ASSERT_NE(before, nullptr);
    c->Pts[1] = Pt3D(3, 0, 0);
    EXPECT_EQ(c->Changed(), 0);
    EXPECT_EQ(GEI_GetEntity(c.get()), before);
    ExpectNear(c->GetSlopeControl(), Pt3D(2, 0, 0), 1e-12);

    // A degenerate shoulder (no area anywhere) gives Rho 1: the edge builder keeps the weight
    // finite; a Rho that is not a number builds nothing.
    // With P0, S and P1 in a line no shoulder has area coordinates: Rho 1, which the edge
    // builder keeps below 1 so that the weight stays finite.
    auto line = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    line->SetSlopeControl(Pt3D(1, 0, 0));
    line->SetShoulder(Pt3D(1, 0, 0));
    EXPECT_EQ(line->RhoFromShoulder(), 1.0);
    BodyData* wire = nullptr;
    // The builder takes its points as P0, S, P1, while Pts of a subtype 2 conic holds P0, P1, S.
    // The wire it returns belongs to the caller, hence the delete below.
    EXPECT_TRUE(KernelMakeConicEdge(Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), 1.0, &wire).ok());
    GEI_DeleteAcisEntity(wire);
    // Cleared so that the null check after the two refused builds shows that neither of them wrote
    // a body.
    wire = nullptr;
    EXPECT_FALSE(KernelMakeConicEdge(Pt3D(0, 0, 0), Pt3D(1, 1, 0), Pt3D(2, 0, 0), std::nan(""), &wire).ok());
    EXPECT_FALSE(KernelMakeConicEdge(Pt3D(0, 0, 0), Pt3D(0.00005, 0, 0), Pt3D(2, 0, 0), 0.5, &wire).ok());
    EXPECT_EQ(wire, nullptr);
    auto bad = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    bad->SetRho(std::nan(""));
    EXPECT_EQ(bad->Changed(), 0);
}

TEST_F(CircleTest, ConicSplitAndTrim) {
    // The conic is released from its owning pointer because it goes into the document's entity
    // list.
    auto* c = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75).release();
    DocEntities()->Add(c);
    // The pieces come back through the globals gSplitPiece1 and gSplitPiece2, which keep their
    // values until the next split or reset.
    c->SplitAt(0, 0.5, Pt3D());
    auto* first = dynamic_cast<ConicClass*>(gSplitPiece1);
    auto* second = dynamic_cast<ConicClass*>(gSplitPiece2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Header.subtype, 3);
    EXPECT_EQ(second->Header.subtype, 3);
    const Pt3D x = At(c, 0.5);
    ExpectNear(At(first, 0.0), Pt3D(0, 0, 0), 1e-12);
    ExpectNear(At(first, 1.0), x, 1e-12);
    // The second piece runs backwards, from the old end to the split point, so parameter 1 is the
    // split point on both pieces.
    ExpectNear(At(second, 0.0), Pt3D(2, 0, 0), 1e-12);
    ExpectNear(At(second, 1.0), x, 1e-12);
    for (int i = 0; i < 20; ++i) {
        EXPECT_LT(OffParabola(At(first, i / 19.0)), 1e-9) << i;
        EXPECT_LT(OffParabola(At(second, i / 19.0)), 1e-9) << i;
    }
    // The split itself puts the piece into the document; the test never adds it.
    EXPECT_NE(DocEntities()->Find(first), nullptr);

    struct Case {
        const char* name;
        Pt3D pick;
        int16_t end;
        int16_t result;
    };
    const Case cases[] = {{"at the start", {-0.5, -0.5, 0}, 1, 0},
                          {"at the end", {2.5, -0.5, 0}, 2, 0},
                          {"inside, start side", {0.5, 0.6, 0}, 1, 2},
                          {"inside, end side", {1.5, 0.6, 0}, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* t = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75).release();
        DocEntities()->Add(t);
        // Clears the pieces of the previous case, so the null checks below cannot pass on stale
        // pointers.
        ResetSplitPieces();
        // A pick beyond an end cuts nothing off: the result is 0 and the curve stays. A pick
        // inside gives 2, and the curve is replaced by its pieces.
        EXPECT_EQ(t->TrimEnd(k.pick, k.end), k.result);
        if (k.result == 0) {
            EXPECT_EQ(t->Header.deleted, 0);
            continue;
        }
        EXPECT_NE(t->Header.deleted, 0);
        ASSERT_NE(gSplitPiece1, nullptr);
        ASSERT_NE(gSplitPiece2, nullptr);
        // Trimming end 1 drops the piece at the start and keeps the second; trimming end 2 does
        // the reverse. Both pieces exist either way, one of them marked deleted.
        EXPECT_EQ(gSplitPiece1->Header.deleted != 0, k.end == 1);
        EXPECT_EQ(gSplitPiece2->Header.deleted != 0, k.end != 1);
    }
}

TEST_F(CircleTest, ConicProjectsOntoAParallelPlaneKeepingItsSubtype) {
    // The conic lies at z = 1 and the target plane at z = 4 with its normal pointing down, so x
    // and y must stay while z becomes 4.
    auto c = MakeConic(2, {{0, 0, 1}, {2, 0, 1}, {1, 1, 1}}, 0.75);
    Owned<CurveClass> flat(c->ProjectToPlane(Pt3D(0, 0, 4), Pt3D(0, 0, -1), 0));
    auto* projected = dynamic_cast<ConicClass*>(flat.get());
    ASSERT_NE(projected, nullptr);
    EXPECT_EQ(projected->Header.subtype, 2);
    ExpectNear(projected->GetShoulder(), Pt3D(1, 0.5, 4), 1e-12);
    ExpectNear(At(projected, 1.0), Pt3D(2, 0, 4), 1e-12);
}

// ---- record and undo ----------------------------------------------------------------------------

class ConicRecordTest : public CircleTest {
protected:
    // Sets the values stored in the fixture file. Nothing is regenerated, so the record tests
    // compare exactly what the setters stored.
    static void Fill(ConicClass* c) {
        c->SetRho(0.75);
        c->SetSlopeControl(Pt3D(1, 1, 0));
        c->SetShoulder(Pt3D(1, 0.5, 0));
        c->SetXAxis(Pt3D(1, 0, 0));
    }
};

TEST_F(ConicRecordTest, WritesTheRecordByteForByteAndReadsBothForms) {
    ConicClass c;
    Fill(&c);
    const std::string fixture = zdtest::ReadFileBytes(zdtest::FixturePath("conic/conic_v1.bin"));
    // The 82 bytes are a two-byte version and ten doubles: Rho, then three coordinates for the
    // slope control, the shoulder and the X axis.
    ASSERT_EQ(fixture.size(), 4u + 82u);
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) {
                  EXPECT_EQ(c.WriteData(s, STRM_BINARY_DOCUMENT, 9), ENT_RECORD_DONE);
              }),
              fixture);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        const std::string bytes = Write(type, [&](DocumentStream* s) { c.WriteData(s, type, 9); });
        ConicClass back;
        Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, type), ENT_RECORD_DONE); });
        EXPECT_EQ(back.GetRho(), 0.75);
        ExpectNear(back.GetSlopeControl(), Pt3D(1, 1, 0), 0);
        ExpectNear(back.GetShoulder(), Pt3D(1, 0.5, 0), 0);
        if (type == STRM_ASCII_DOCUMENT) {
            EXPECT_NE(bytes.find("Slope Control"), std::string::npos);
        }
    }
}

TEST_F(ConicRecordTest, RefusesOtherVersionsRawStreamsAndDamagedRecords) {
    const std::string v1 = zdtest::ReadFileBytes(zdtest::FixturePath("conic/conic_v1.bin"));
    ASSERT_FALSE(v1.empty());
    std::string v2 = v1;
    // The version is a big-endian 16-bit number at offsets 4 and 5, so changing its low byte makes
    // it 2.
    v2[5] = 2;
    std::string nan = v1;
    for (int i = 0; i < 8; ++i)  // Rho
        nan[4 + 2 + i] = static_cast<char>(i == 0 ? 0x7F : (i == 1 ? 0xF8 : 0));
    struct Case {
        const char* name;
        uint8_t type;
        std::string bytes;
    };
    const Case cases[] = {{"raw", STRM_RAW_BINARY, v1},
                          {"version 2", STRM_BINARY_DOCUMENT, v2},
                          {"truncated", STRM_BINARY_DOCUMENT, v1.substr(0, 40)},
                          {"not a number", STRM_BINARY_DOCUMENT, nan}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConicClass c;
        c.SetRho(0.6);
        // The raw type is refused before the stream is touched, which is why a null stream can be
        // passed.
        if (k.type == STRM_RAW_BINARY) {
            EXPECT_EQ(c.ReadData(nullptr, k.type), ENT_RECORD_DROP);
            continue;
        }
        Read(k.type, k.bytes, [&](DocumentStream* s) { EXPECT_EQ(c.ReadData(s, k.type), ENT_RECORD_DROP); });
        // A refused record must leave the object as it was. The 40-byte case still holds a
        // complete Rho of 0.75, so a reader that stored fields as it went would fail here.
        EXPECT_EQ(c.GetRho(), 0.6);
        ExpectNear(c.GetSlopeControl(), Pt3D(0, 0, 0), 0);
    }
}

TEST_F(CircleTest, ConicUndoSnapshotRestoresFieldsAndPoints) {
    auto c = MakeConic(2, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 0.75);
    ASSERT_TRUE(DocUndo()->InitList("edit", 1));
    // The snapshot has to be taken inside the open undo group and before the edits, or there would
    // be no earlier state to return to.
    EXPECT_EQ(c->UndoAction(UNDO_MISC_DATA, 0), 1);
    DocUndo()->CloseList();
    c->SetRho(0.6);
    c->Pts[2] = Pt3D(1, 2, 0);
    // Regeneration moves the shoulder too: Rho 0.6 means w = 0.25, and with S at (1, 2, 0) the
    // shoulder lands at (1, 0.4, 0). The last check therefore proves that it was restored.
    ASSERT_EQ(c->Changed(), 1);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(c->GetRho(), 0.75);
    ExpectNear(c->Pts[2], Pt3D(1, 1, 0), 0);
    ExpectNear(c->GetShoulder(), Pt3D(1, 0.5, 0), 1e-15);
}

} // namespace
