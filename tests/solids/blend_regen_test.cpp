// Blend and chamfer features rebuilt through the regeneration chain on a 10 x 10 x 10 block:
// which operation serves each kind and option, edges found by id or by their two faces, face
// records, tangent chains, values refused before the kernel, unavailable variants, the retry on
// a healed copy and the ids of repeated rebuilds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "document/links/link_mgr.h"
#include "kernel/ops/body_blend.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/blend_regen.h"
#include "solids/features/feature_classes.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// A right-angled edge rounded to radius r loses r^2 (1 - pi/4) per unit of length. With r = 1 over
// 10 units that leaves about 997.85. With r growing linearly from 1 to 2 the mean of r^2 is 7/3,
// which leaves about 994.99.
constexpr double kPiT = 3.14159265358979323846;
// The block with one edge rounded to radius 1.
const double kOneRound = 1000.0 - 10.0 * (1.0 - kPiT / 4.0);
// The block with one edge rounded from radius 1 at one end to 2 at the other, linearly.
const double kOneToTwo = 1000.0 - 10.0 * (7.0 / 3.0) * (1.0 - kPiT / 4.0);

// Counts the runs that reached the kernel. Zero after a failed Regenerate shows that the values
// were refused earlier, and 2 shows a retry.
int gProbeCalls = 0;
int gProbeFailures = 0;  // how many of the next runs fail

// Returning true makes the run count as failed. Each forced failure is used up as it is reported,
// so gProbeFailures = 1 fails the first try and lets the second pass, while 2 fails both.
bool Probe(const BodyData*) {
    ++gProbeCalls;
    if (gProbeFailures > 0) {
        --gProbeFailures;
        return true;
    }
    return false;
}

// The helpers find edges and faces by geometry, because ids and the order of an edge's two faces
// are not known in advance. Blends are wired by link and filled in by each test before Regenerate.
class BlendRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        SolidPrim_EnsureRegistered();
        BlendRegen_EnsureRegistered();
        // The counters are globals because the probe is a plain function pointer, so they would
        // otherwise carry over from the test before.
        gProbeCalls = 0;
        gProbeFailures = 0;
        KernelSetBlendProbe(Probe);
    }
    void TearDown() override {
        // The probe is taken out before the base teardown, so that it does not stay installed for
        // tests outside this fixture.
        KernelSetBlendProbe(nullptr);
        GeiTest::TearDown();
    }

    // The given point is the middle of the base, so the block spans 0 to 10 on each axis. The body
    // is expected as soon as the block has been added, without a call of Regenerate.
    SolidClass* Block() {
        auto* block = new BlockClass(Pt3D(5, 5, 0), 10.0, 10.0, 10.0);
        DocEntities()->Add(block);
        EXPECT_NE(block->Body, nullptr);
        return block;
    }
    // Links the blend to its blank but does not build it. The caller must set options, dimensions
    // and edge records first and then call Regenerate.
    BlendSolidClass* Blend(SolidClass* blank, int kind) {
        auto* blend = new BlendSolidClass();
        blend->SetKind(static_cast<uint8_t>(kind));
        DocEntities()->Add(blend);
        LinkMgr::AddLink(blank, blend, LINK_SOLID_FILLET, 0, 4);
        return blend;
    }

    // The id of the edge of the body running between the two points (either way); -1 when none.
    static int32_t EdgeBetween(BodyData* body, const Pt3D& p, const Pt3D& q) {
        // Kernel indices run from 1 to the count inclusive.
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Edge); ++i) {
            const int32_t id = GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i});
            Pt3D s, e;
            if (!KernelGetEdgeInfo(body, id, nullptr, &s, &e, nullptr, nullptr, nullptr, nullptr))
                continue;
            // The direction in which the kernel stored the edge is unknown, so both orders of the
            // end points match.
            if ((Near(s, p) && Near(e, q)) || (Near(s, q) && Near(e, p)))
                return id;
        }
        return -1;
    }
    static bool Near(const Pt3D& a, const Pt3D& b) {
        // The tolerance applies to each coordinate separately. It is far below the smallest
        // dimension used here, so it cannot confuse two vertices.
        return std::fabs(a.x - b.x) < 1e-7 && std::fabs(a.y - b.y) < 1e-7 &&
               std::fabs(a.z - b.z) < 1e-7;
    }
    // The front top edge, (0,0,10)-(10,0,10), with its faces.
    struct EdgeAndFaces {
        // The value -1 stands for an edge or face that was not found.
        int32_t edge = -1, f1 = -1, f2 = -1;
    };
    // The edge must still be sharp, so this is called on the blank and not on the rounded result.
    // The order of f1 and f2 means nothing; use TopOf to tell the faces apart.
    static EdgeAndFaces FrontTop(BodyData* body) {
        EdgeAndFaces e;
        e.edge = EdgeBetween(body, Pt3D(0, 0, 10), Pt3D(10, 0, 10));
        KernelGetEdgeFaceIds(body, e.edge, &e.f1, &e.f2);
        return e;
    }
    // The face id of the top face (z = 10) among the two.
    static int32_t TopOf(BodyData* body, int32_t a, int32_t b) {
        // Only the first face is examined: if its direction is vertical it is the answer,
        // otherwise the second is returned unchecked. This needs exactly one of the two to be
        // horizontal. The sign of the direction is ignored.
        const KernelRef fa = GEI_FindFace(body, a, 0);
        Pt3D point, dir;
        KernelFaceGeometry(fa, &point, &dir);
        return std::fabs(dir.z) > 0.99 ? a : b;
    }
    static double Volume(SolidClass* s) {
        // The start value of -1 cannot be mistaken for a volume, since a failed query is only a
        // non-fatal expectation and the function still returns.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    static int32_t Faces(SolidClass* s) { return KernelCount(s->Body, KernelKind::Face); }
    // The ids come in index order, so comparing two of these vectors also compares the order of
    // the faces or edges.
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }
    // A blend of the front top edge of a block, built once.
    BlendSolidClass* RoundedBlock(SolidClass** blankOut = nullptr) {
        // Gives the refusal tests a good body that must survive the failed rebuild. Kind 221 takes
        // its radius from Dim[0]; the record names the edge.
        SolidClass* block = Block();
        const EdgeAndFaces e = FrontTop(block->Body);
        BlendSolidClass* blend = Blend(block, 221);
        blend->Dim[0] = 1.0;
        blend->SetEdgeParam1(e.edge, e.f1, e.f2, 1.0, 0);
        EXPECT_EQ(blend->Regenerate(), 1);
        if (blankOut)
            *blankOut = block;
        return blend;
    }
};

// How a table row fills the blend's values on the front top edge.
enum class Fill { RecordRadius, RecordTwo, DimOne, DimTwo, Numbered, Chamfer };

// The meaning of first and second depends on fill: a radius, two radii, two distances, or a
// distance and an angle in degrees. A tolerance below 1e-6 is taken relative to the volume, a
// larger one as an absolute volume.
struct VariantCase {
    int kind;
    int16_t s1, s2;
    Fill fill;
    double first, second;
    double volume;
    double tolerance;
    int32_t faces;
};

}  // namespace

TEST_F(BlendRegen, EachKindAndOptionBuildsItsOperation) {
    // The chamfers remove a triangular prism: legs 2 and 1 give 10 x 1 = 10, hence 990, and
    // distance 1 at 45 degrees gives legs 1 and 1, hence 995. The count of 7 is the block's six
    // faces and the blend's one.
    const VariantCase cases[] = {
        {177, 0, 0, Fill::RecordRadius, 1.0, 0.0, kOneRound, 1e-9, 7},
        {211, 0, 0, Fill::RecordRadius, 1.0, 0.0, kOneRound, 1e-9, 7},
        {211, 0, 51, Fill::RecordRadius, 1.0, 0.0, kOneRound, 1e-9, 7},
        {235, 0, 0, Fill::RecordRadius, 1.0, 0.0, kOneRound, 1e-9, 7},
        {235, 0, 1, Fill::RecordRadius, 1.0, 0.0, kOneRound, 1e-9, 7},
        {210, 0, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {221, 0, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {222, 0, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {211, 0, 21, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {236, 1, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {236, 2, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {236, 10, 0, Fill::DimOne, 1.0, 0.0, kOneRound, 1e-9, 7},
        {211, 0, 20, Fill::RecordTwo, 1.0, 2.0, kOneToTwo, 1e-3, 7},
        {235, 4, 0, Fill::DimTwo, 1.0, 2.0, kOneToTwo, 1e-3, 7},
        {211, 0, 22, Fill::Numbered, 1.0, 2.0, kOneToTwo, 1e-3, 7},
        {236, 3, 0, Fill::Numbered, 1.0, 2.0, kOneToTwo, 1e-3, 7},
        {176, 0, 0, Fill::Chamfer, 2.0, 1.0, 990.0, 1e-9, 7},
        {175, 0, 0, Fill::Chamfer, 1.0, 45.0, 995.0, 1e-9, 7},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " S1 " + std::to_string(c.s1) + " S2 " +
                     std::to_string(c.s2));
        // Cleared for each row, so that the count and text checked below belong to this row alone.
        MessageBox_Reset();
        SolidClass* block = Block();
        const EdgeAndFaces e = FrontTop(block->Body);
        ASSERT_NE(e.edge, -1);
        BlendSolidClass* blend = Blend(block, c.kind);
        blend->S1 = c.s1;
        blend->S2 = c.s2;
        switch (c.fill) {
        case Fill::RecordRadius:
            blend->SetEdgeParam1(e.edge, e.f1, e.f2, c.first, 0);
            break;
        case Fill::RecordTwo:
        case Fill::Chamfer:
            blend->SetEdgeParam2(e.edge, e.f1, e.f2, c.first, c.second, 0);
            break;
        case Fill::DimOne:
            blend->Dim[0] = c.first;
            // The record's radius is zero, so a build that read the record instead of Dim[0] could
            // not give the expected volume.
            blend->SetEdgeParam1(e.edge, e.f1, e.f2, 0.0, 0);
            break;
        case Fill::DimTwo:
            blend->Dim[0] = c.first;
            blend->Dim[1] = c.second;
            blend->SetEdgeParam2(e.edge, e.f1, e.f2, 0.0, 0.0, 0);
            break;
        case Fill::Numbered:
            // The last argument is the position along the edge, 0 at its start and 1 at its end,
            // and the one before it is the radius there.
            blend->SetEdgeValues(1, e.edge, c.first, 0.0);
            blend->SetEdgeValues(2, e.edge, c.second, 1.0);
            break;
        }
        ASSERT_EQ(blend->Regenerate(), 1) << MessageBox_LastText();
        EXPECT_EQ(MessageBox_Count(), 0);
        EXPECT_EQ(Faces(blend), c.faces);
        // Constant sections are compared at 1e-9 of the volume. The variable rounds carry 1e-3 and
        // are compared absolutely.
        EXPECT_NEAR(Volume(blend), c.volume, c.tolerance * (c.tolerance < 1e-6 ? c.volume : 1.0));
        // The blank is read, never changed.
        EXPECT_NEAR(Volume(block), 1000.0, 1e-9 * 1000.0);
    }
}

TEST_F(BlendRegen, EllipticRoundsAndFourValueChamfersBuildTheirSections) {
    // An elliptic corner with semi-axes a and b removes a x b times this per unit of length, so 1
    // by 2 and 2 by 1 give the same volume and only the probe point can tell them apart.
    const double quarter = 1.0 - kPiT / 4.0;
    struct Case {
        const char* name;
        int kind;
        int16_t s2;
        double values[4];
        double volume;
        bool topKept;  // (5, 1.2, 9.95): kept by the values on the top face
    };
    // For the four distances the legs at t along the edge are 1 + t and 2 - t, and the mean of (1
    // + t)(2 - t) / 2 is 13/12. With 2 on the top, the ellipse is centred at y 2, z 9, and the
    // point gives 0.4^2 + 0.95^2 = 1.06, just outside. With 1 on the top the cut ends at y 1,
    // short of the point.
    const Case cases[] = {
        // 1 on the top, 2 down the front: the ellipse's corner, 2 x (1 - pi/4) a unit length.
        {"elliptic round", 235, 0, {1.0, 2.0, 0.0, 0.0}, 1000.0 - 10.0 * 2.0 * quarter, true},
        {"elliptic round, 2 on the top", 235, 0, {2.0, 1.0, 0.0, 0.0},
         1000.0 - 10.0 * 2.0 * quarter, false},
        // From (1 on the top, 2 down) at the start to (2, 1) at the end: a mean section 13/12.
        {"four distances", 176, 30, {1.0, 2.0, 2.0, 1.0}, 1000.0 - 10.0 * 13.0 / 12.0, false},
        // 1 then 2 on the top at 45 degrees: sections of a^2 / 2, a mean of 7/6.
        {"distances and angles", 175, 40, {1.0, 45.0, 2.0, 45.0}, 1000.0 - 10.0 * 7.0 / 6.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox_Reset();
        SolidClass* block = Block();
        const EdgeAndFaces e = FrontTop(block->Body);
        // The values go by face: the first belongs to the face named first in the record. The top
        // face is therefore identified by geometry and passed first.
        const int32_t top = TopOf(block->Body, e.f1, e.f2);
        const int32_t front = top == e.f1 ? e.f2 : e.f1;
        BlendSolidClass* blend = Blend(block, c.kind);
        blend->S2 = c.s2;
        if (c.kind == 235) {
            blend->Dim[2] = 0.5;  // an elliptic section
            blend->SetEdgeParam2(e.edge, top, front, c.values[0], c.values[1], 0);
        } else {
            // SetEdgeParam4 takes no faces, so this call names them for the edge before the four
            // values are set.
            blend->SetEdgeParam2(e.edge, top, front, 0.0, 0.0, 0);
            blend->SetEdgeParam4(e.edge, c.values[0], c.values[1], c.values[2], c.values[3]);
        }
        ASSERT_EQ(blend->Regenerate(), 1) << MessageBox_LastText();
        EXPECT_EQ(MessageBox_Count(), 0);
        EXPECT_EQ(GEI_CheckEntity(blend->Body), 1);
        EXPECT_NEAR(Volume(blend), c.volume, 1e-6 * c.volume);
        if (c.kind == 235) {
            // Only the elliptic rows use topKept; in the chamfer rows it is a filler.
            EXPECT_EQ(KernelPointInBody(Pt3D(5.0, 1.2, 9.95), blend->Body), c.topKept ? 1 : 0);
        }
    }
    // Values the sections cannot take are refused before the kernel, with the body kept.
    const Case bad[] = {
        {"zero semi-axis", 235, 0, {1.0, 0.0, 0.0, 0.0}, 0.0, false},
        {"negative distance", 176, 30, {1.0, 2.0, -2.0, 1.0}, 0.0, false},
        {"not a number", 176, 30, {1.0, std::numeric_limits<double>::quiet_NaN(), 2.0, 1.0}, 0.0,
         false},
        {"right angle", 175, 40, {1.0, 45.0, 2.0, 90.0}, 0.0, false},
    };
    // Each row turns a blend that was already built into a bad one, so there is a previous body to
    // be kept. An angle of 90 degrees has no finite second leg, as its tangent is unbounded.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        BlendSolidClass* blend = RoundedBlock();
        BodyData* before = blend->Body;
        blend->SetKind(static_cast<uint8_t>(c.kind));
        blend->S2 = c.s2;
        blend->Dim[2] = c.kind == 235 ? 0.5 : 0.0;
        for (int32_t i = 0; i < blend->GetParamCount(); ++i) {
            // The record is addressed by the edge id it already holds, so the bad values land on
            // the edge that was rounded before.
            const int32_t id = blend->GetParamAt(i)->paramId;
            blend->SetEdgeParam2(id, -1, -1, c.values[0], c.values[1], 0);
            blend->SetEdgeParam4(id, c.values[0], c.values[1], c.values[2], c.values[3]);
        }
        MessageBox_Reset();
        gProbeCalls = 0;
        EXPECT_EQ(blend->Regenerate(), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(blend->Body, before);
    }
}

TEST_F(BlendRegen, SetbackCornerOfThreeRoundedEdges) {
    SolidClass* block = Block();
    const Pt3D corner(10, 10, 10);
    BlendSolidClass* blend = Blend(block, 236);
    // This option takes the radius from Dim[0] and the setback along the edges from Dim[1], so the
    // records below carry zero.
    blend->S1 = 6;
    blend->Dim[0] = 1.0;
    blend->Dim[1] = 2.5;
    // The three edges that meet at the corner, each looked up from its far end.
    for (const Pt3D& from : {Pt3D(0, 10, 10), Pt3D(10, 0, 10), Pt3D(10, 10, 0)}) {
        const int32_t edge = EdgeBetween(block->Body, from, corner);
        ASSERT_NE(edge, -1);
        int32_t f1 = -1, f2 = -1;
        KernelGetEdgeFaceIds(block->Body, edge, &f1, &f2);
        blend->SetEdgeParam1(edge, f1, f2, 0.0, 0);
    }
    MessageBox_Reset();
    ASSERT_EQ(blend->Regenerate(), 1) << MessageBox_LastText();
    EXPECT_EQ(GEI_CheckEntity(blend->Body), 1);
    // The formula adds three full-length rounds, about 993.56. It ignores their overlap at the
    // corner and the shape of the corner patch, hence the wide tolerance of 1.
    EXPECT_NEAR(Volume(blend), 1000.0 - 30.0 * (1.0 - kPiT / 4.0), 1.0);
    // No setback: refused before the kernel, the body kept.
    BodyData* before = blend->Body;
    // Only the setback changes, so the refusal can come from nothing else. The message count was
    // still 0 after the good build.
    blend->Dim[1] = 0.0;
    EXPECT_EQ(blend->Regenerate(), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(blend->Body, before);
}

TEST_F(BlendRegen, TwoDistanceChamferPutsTheFirstOnFaceA) {
    // The volume is 990 whichever face gets the 2, so the two points below decide it.
    for (bool topIsA : {true, false}) {
        SolidClass* block = Block();
        const EdgeAndFaces e = FrontTop(block->Body);
        const int32_t top = TopOf(block->Body, e.f1, e.f2);
        const int32_t front = top == e.f1 ? e.f2 : e.f1;
        BlendSolidClass* blend = Blend(block, 176);
        blend->SetEdgeParam2(e.edge, topIsA ? top : front, topIsA ? front : top, 2.0, 1.0, 0);
        ASSERT_EQ(blend->Regenerate(), 1);
        EXPECT_NEAR(Volume(blend), 990.0, 1e-6);
        // Distance 2 on the top face: the chamfer plane runs from (y 2, z 10) to (y 0, z 9).
        const int16_t inside = KernelPointInBody(Pt3D(5.0, 1.5, 9.9), blend->Body);
        // With 2 on the top the cut follows z = 9 + y/2: at y 1.5 it lies at 9.75, so 9.9 is cut
        // off, and at y 0.1 it lies at 9.05, so 8.5 stays. Swapped, it follows z = 8 + 2y up to y
        // 1: the first point is beyond it and stays, while 8.5 is above 8.2 and goes.
        const int16_t inside2 = KernelPointInBody(Pt3D(5.0, 0.1, 8.5), blend->Body);
        EXPECT_EQ(inside, topIsA ? 0 : 1) << "top is face A: " << topIsA;
        EXPECT_EQ(inside2, topIsA ? 1 : 0) << "top is face A: " << topIsA;
    }
}

TEST_F(BlendRegen, VariableRadiusRunsFromTheEdgeStart) {
    // Near the start the radius is about 1, near the end about 2: a point 0.45 in from both
    // faces lies inside a round of a radius up to 1.53 and outside a larger one.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        SolidClass* block = Block();
        const EdgeAndFaces e = FrontTop(block->Body);
        // The law runs from the edge's own start, which may be at either end in x, so the start is
        // read from the kernel and not assumed.
        Pt3D start, end;
        ASSERT_EQ(KernelGetEdgeInfo(block->Body, e.edge, nullptr, &start, &end, nullptr, nullptr,
                                    nullptr, nullptr), 1);
        BlendSolidClass* blend = Blend(block, variant == 2 ? 235 : 211);
        if (variant == 0) {
            blend->S2 = 20;
            blend->SetEdgeParam2(e.edge, e.f1, e.f2, 1.0, 2.0, 0);
        } else if (variant == 1) {
            // The stations are given from the end back to the start, so they must be used by
            // position and not by number. The middle one, 1.5 at 0.5, lies on the straight law and
            // leaves the volume unchanged.
            blend->S2 = 22;
            blend->SetEdgeValues(1, e.edge, 2.0, 1.0);
            blend->SetEdgeValues(2, e.edge, 1.5, 0.5);
            blend->SetEdgeValues(3, e.edge, 1.0, 0.0);
        } else {
            blend->S1 = 4;
            blend->Dim[0] = 1.0;
            blend->Dim[1] = 2.0;
            blend->SetEdgeParam2(e.edge, e.f1, e.f2, 0.0, 0.0, 0);
        }
        ASSERT_EQ(blend->Regenerate(), 1);
        EXPECT_NEAR(Volume(blend), kOneToTwo, 1e-3);
        const double nearStart = start.x + (end.x - start.x) * 0.05;
        const double nearEnd = start.x + (end.x - start.x) * 0.95;
        // At 5 percent of the length the radius is 1.05, below the limit of 1.53, so the point is
        // in the body. At 95 percent it is 1.95 and the same point has been cut away.
        EXPECT_EQ(KernelPointInBody(Pt3D(nearStart, 0.45, 9.55), blend->Body), 1);
        EXPECT_EQ(KernelPointInBody(Pt3D(nearEnd, 0.45, 9.55), blend->Body), 0);
    }
}

TEST_F(BlendRegen, EdgeFoundByItsFacesWhenItsIdIsGone) {
    SolidClass* block = Block();
    const EdgeAndFaces e = FrontTop(block->Body);
    BlendSolidClass* blend = Blend(block, 211);
    // No edge of the block has this id, so only the two faces can lead to the edge.
    blend->SetEdgeParam1(999999, e.f1, e.f2, 1.0, 0);
    ASSERT_EQ(blend->Regenerate(), 1) << MessageBox_LastText() << MessageBox_Count();
    EXPECT_EQ(Faces(blend), 7);
    EXPECT_NEAR(Volume(blend), kOneRound, 1e-9 * kOneRound);

    // The list entry gives the edge that was really found, while recordId keeps the id stored in
    // the record. A caller can thus still match the entry to its record.
    std::vector<BlendEdgeEntry> list;
    ASSERT_EQ(GEI_BlendEdgeList(blend, block->Body, &list), 1);
    EXPECT_EQ(GEI_GetEntityId(list[0].edge), e.edge);
    EXPECT_EQ(list[0].recordId, 999999);
    EXPECT_EQ(list[0].value0, 1.0);
}

TEST_F(BlendRegen, FaceRecordTakesEveryEdgeOfTheFace) {
    SolidClass* block = Block();
    const EdgeAndFaces e = FrontTop(block->Body);
    const int32_t top = TopOf(block->Body, e.f1, e.f2);
    BlendSolidClass* blend = Blend(block, 211);
    // With this option the record's id names a face instead of an edge, so no adjoining faces are
    // given.
    blend->S1 = 1;
    blend->SetEdgeParam1(top, -1, -1, 1.0, 0);
    std::vector<BlendEdgeEntry> list;
    ASSERT_EQ(GEI_BlendEdgeList(blend, block->Body, &list), 4);
    // Both ends at z = 10 show that the four edges bound the top face.
    for (const BlendEdgeEntry& entry : list) {
        Pt3D s, end;
        ASSERT_EQ(KernelGetEdgeInfo(block->Body, GEI_GetEntityId(entry.edge), nullptr, &s, &end,
                                    nullptr, nullptr, nullptr, nullptr), 1);
        EXPECT_NEAR(s.z, 10.0, 1e-9);
        EXPECT_NEAR(end.z, 10.0, 1e-9);
    }
    ASSERT_EQ(blend->Regenerate(), 1);
    // The six faces and four rounds, which meet at the corners.
    EXPECT_EQ(Faces(blend), 10);
    // Four rounds would remove about 8.58 but overlap at the corners. Removing more than three
    // rounds' worth, about 6.44, shows that the fourth edge was taken too.
    EXPECT_LT(Volume(blend), 1000.0 - 3.0 * (1000.0 - kOneRound));
}

TEST_F(BlendRegen, ChainFlagTakesTheTangentChainInOneBlend) {
    // A block whose vertical front-left edge was rounded, flattened to a plain body.
    SolidClass* block = Block();
    // The rounded vertical edge makes the neighbouring top edges tangent to the arc between them,
    // which gives a chain to follow.
    BodyData* b = block->Body;
    const int32_t vertical = EdgeBetween(b, Pt3D(0, 0, 0), Pt3D(0, 0, 10));
    int32_t f1 = -1, f2 = -1;
    KernelGetEdgeFaceIds(b, vertical, &f1, &f2);
    BlendSolidClass* first = Blend(block, 221);
    first->Dim[0] = 2.0;
    first->SetEdgeParam1(vertical, f1, f2, 0.0, 0);
    ASSERT_EQ(first->Regenerate(), 1);
    auto* flat = new SolidClass();
    flat->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(flat);
    // The copy has a body but no blend behind it, so the blend under test gets a plain solid with
    // seven faces as its blank.
    GEI_CopyEntity(first, flat, 0);
    ASSERT_NE(flat->Body, nullptr);
    ASSERT_EQ(Faces(flat), 7);

    // The top edge beside the round: (2,0,10)-(10,0,10); the chain runs on over the arc to
    // the left top edge (0,2,10)-(0,10,10).
    const int32_t top = EdgeBetween(flat->Body, Pt3D(2, 0, 10), Pt3D(10, 0, 10));
    ASSERT_NE(top, -1);
    int32_t g1 = -1, g2 = -1;
    KernelGetEdgeFaceIds(flat->Body, top, &g1, &g2);
    double volumes[2] = {0.0, 0.0};
    // The flag also serves as the index into volumes. It changes the length of the list, three
    // edges against one, but must not change the result.
    for (int16_t chain : {1, 0}) {
        BlendSolidClass* blend = Blend(flat, 211);
        blend->SetEdgeParam1(top, g1, g2, 0.5, chain);
        std::vector<BlendEdgeEntry> list;
        EXPECT_EQ(GEI_BlendEdgeList(blend, flat->Body, &list), chain ? 3 : 1);
        ASSERT_EQ(blend->Regenerate(), 1) << MessageBox_LastText();
        // Whatever the list holds, the builder follows the tangent chain: three blend faces.
        EXPECT_EQ(Faces(blend), 10);
        volumes[chain] = Volume(blend);
    }
    EXPECT_NEAR(volumes[0], volumes[1], 1e-9 * volumes[1]);
}

TEST_F(BlendRegen, BadValuesAreRefusedBeforeTheKernel) {
    // NaN compares false with everything and infinity passes a plain test for being positive, so
    // each needs its own row.
    const double bad[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        // The three kinds read the bad value from three places: Dim[0], the record's first value
        // and the record's second value. For 221 the record still holds a good 1.0, which must not
        // rescue the rebuild.
        for (int kind : {221, 211, 176}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " value " + std::to_string(value));
            SolidClass* block = nullptr;
            BlendSolidClass* blend = RoundedBlock(&block);
            BodyData* before = blend->Body;
            const double volume = Volume(blend);
            blend->SetKind(static_cast<uint8_t>(kind));
            // The edge is looked up on the blank, as the blend's own body no longer has it.
            const EdgeAndFaces e = FrontTop(block->Body);
            if (kind == 221)
                blend->Dim[0] = value;
            else if (kind == 211)
                blend->SetEdgeParam1(e.edge, e.f1, e.f2, value, 0);
            else
                blend->SetEdgeParam2(e.edge, e.f1, e.f2, 1.0, value, 0);
            MessageBox_Reset();
            gProbeCalls = 0;
            EXPECT_EQ(blend->Regenerate(), 0);
            EXPECT_EQ(gProbeCalls, 0);
            EXPECT_EQ(MessageBox_Count(), 1);
            EXPECT_EQ(blend->Body, before);
            // The same pointer alone would not show a body changed in place, so the volume is
            // compared as well.
            EXPECT_NEAR(Volume(blend), volume, 1e-12 * volume);
            EXPECT_EQ(blend->FeatureState, SOLID_FEATURE_FAILED);
        }
    }
}

TEST_F(BlendRegen, ABlendWithoutAnEdgeOnTheBodyFails) {
    BlendSolidClass* blend = RoundedBlock();
    BodyData* before = blend->Body;
    // Neither the edge id nor two faces that share an edge.
    blend->Params->RemoveAll(0, 0);
    // The chain flag is set too, but without a starting edge there is no chain to follow.
    blend->SetEdgeParam1(888888, 777777, -1, 1.0, 1);
    MessageBox_Reset();
    gProbeCalls = 0;
    EXPECT_EQ(blend->Regenerate(), 0);
    EXPECT_EQ(gProbeCalls, 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(blend->Body, before);
}

TEST_F(BlendRegen, UnavailableVariantsAreReportedAndKeepTheBody) {
    struct Case {
        int kind;
        int16_t s1, s2, s4;
        double dim2;
    } cases[] = {
        {235, 0, 0, 21, 0.0}, {211, 0, 7, 0, 0.0},
    };
    // The first row is turned down through S4 and the second through S2, on kinds that build with
    // other options.
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        BlendSolidClass* blend = RoundedBlock();
        BodyData* before = blend->Body;
        blend->SetKind(static_cast<uint8_t>(c.kind));
        blend->S1 = c.s1;
        blend->S2 = c.s2;
        blend->S4 = c.s4;
        blend->Dim[2] = c.dim2;
        MessageBox_Reset();
        gProbeCalls = 0;
        EXPECT_EQ(blend->Regenerate(), 0);
        EXPECT_EQ(gProbeCalls, 0);
        ASSERT_EQ(MessageBox_Count(), 1);
        // The text tells an unavailable variant from a refused value, since both end with one
        // message and the old body.
        EXPECT_NE(MessageBox_LastText().find("Kind5700"), std::string::npos)
            << MessageBox_LastText();
        EXPECT_EQ(blend->Body, before);
        EXPECT_EQ(blend->FeatureState, SOLID_FEATURE_FAILED);
    }
}

TEST_F(BlendRegen, AFailedFirstTryIsRetriedOnAHealedCopy) {
    BlendSolidClass* blend = RoundedBlock();
    BodyData* before = blend->Body;
    const std::vector<int32_t> faceIds = Ids(before, KernelKind::Face);

    // The first run fails, the second succeeds: no report, a new body.
    gProbeCalls = 0;
    // One failure is queued, so two probe calls mean one failed try and one good one.
    gProbeFailures = 1;
    MessageBox_Reset();
    EXPECT_EQ(blend->Regenerate(), 1);
    EXPECT_EQ(gProbeCalls, 2);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_NEAR(Volume(blend), kOneRound, 1e-9 * kOneRound);
    // The healed copy must keep the ids, or records that refer to faces would lose them after a
    // retry.
    EXPECT_EQ(Ids(blend->Body, KernelKind::Face), faceIds);

    // Both fail: one report, the body before kept.
    before = blend->Body;
    gProbeCalls = 0;
    // Both failures are used up by this rebuild, so the one after it runs normally without a
    // reset.
    gProbeFailures = 2;
    MessageBox_Reset();
    EXPECT_EQ(blend->Regenerate(), 0);
    EXPECT_EQ(gProbeCalls, 2);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(blend->Body, before);
    EXPECT_EQ(blend->FeatureState, SOLID_FEATURE_FAILED);

    // The next good rebuild clears the failed state.
    EXPECT_EQ(blend->Regenerate(), 1);
    // A failure is not sticky: the state follows the latest rebuild.
    EXPECT_EQ(blend->FeatureState, SOLID_FEATURE_ACTIVE);
}

TEST_F(BlendRegen, KeptFacesAndEdgesKeepTheirIdsAndRebuildsRepeatEveryId) {
    SolidClass* block = nullptr;
    BlendSolidClass* blend = RoundedBlock(&block);
    // The blank's ids are compared with the blend's directly, because the faces and edges that
    // survive keep the blank's ids.
    const std::vector<int32_t> blockFaces = Ids(block->Body, KernelKind::Face);
    const std::vector<int32_t> faces = Ids(blend->Body, KernelKind::Face);
    const std::vector<int32_t> edges = Ids(blend->Body, KernelKind::Edge);
    ASSERT_EQ(faces.size(), 7u);
    // Every face of the block is still there under its id; the round has a fresh one.
    for (int32_t id : blockFaces)
        EXPECT_NE(std::find(faces.begin(), faces.end(), id), faces.end()) << id;
    const std::set<int32_t> unique(faces.begin(), faces.end());
    EXPECT_EQ(unique.size(), faces.size());
    // An id of -1 would mean a face that was never given one.
    EXPECT_EQ(std::count(faces.begin(), faces.end(), -1), 0);
    const std::set<int32_t> uniqueEdges(edges.begin(), edges.end());
    EXPECT_EQ(uniqueEdges.size(), edges.size());
    // So does every edge of the block but the rounded one, trimmed or not.
    const int32_t rounded = FrontTop(block->Body).edge;
    // One comparison checks both directions: an edge must be present exactly when it is not the
    // rounded one.
    for (int32_t id : Ids(block->Body, KernelKind::Edge))
        EXPECT_EQ(std::find(edges.begin(), edges.end(), id) != edges.end(), id != rounded) << id;

    // Two rounds, so that an id drifting from one rebuild to the next would show.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(blend->Regenerate(), 1);
        EXPECT_EQ(Ids(blend->Body, KernelKind::Face), faces);
        EXPECT_EQ(Ids(blend->Body, KernelKind::Edge), edges);
    }
}

TEST_F(BlendRegen, RadiusIsNotScaledByAScaledBlank) {
    // A 5-unit block scaled to 10 units: the scale went into the geometry, the body transform
    // has none, so the radius stays 1.
    auto* small = new BlockClass(Pt3D(2.5, 2.5, 0), 5.0, 5.0, 5.0);
    DocEntities()->Add(small);
    auto* flat = new SolidClass();
    flat->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(flat);
    GEI_CopyEntity(small, flat, 0);
    Matrix3D scale;
    scale.m[0][0] = scale.m[1][1] = scale.m[2][2] = 2.0;
    // Scaling about the origin turns 0 to 5 into 0 to 10, so FrontTop finds its edge at the usual
    // place.
    ASSERT_EQ(KernelScaleBody(flat->Body, 2.0, 2.0, 2.0, Pt3D(0, 0, 0)).ok(), true);
    EXPECT_EQ(KernelBodyScale(flat->Body), 1.0);
    const EdgeAndFaces e = FrontTop(flat->Body);
    ASSERT_NE(e.edge, -1);
    BlendSolidClass* blend = Blend(flat, 211);
    blend->SetEdgeParam1(e.edge, e.f1, e.f2, 1.0, 0);
    ASSERT_EQ(blend->Regenerate(), 1);
    // A radius scaled to 2 would remove four times as much and leave about 991.4 instead of
    // 997.85.
    EXPECT_NEAR(Volume(blend), kOneRound, 1e-9 * kOneRound);
}

TEST_F(BlendRegen, WithoutABlankTheRebuildFails) {
    // The blend is added without a link to any solid. It never had a body, so unlike in the other
    // failures there is none to keep and Body stays null.
    auto* blend = new BlendSolidClass();
    blend->SetKind(221);
    blend->Dim[0] = 1.0;
    DocEntities()->Add(blend);
    MessageBox_Reset();
    EXPECT_EQ(blend->Regenerate(), 0);
    EXPECT_EQ(blend->Body, nullptr);
    EXPECT_EQ(blend->FeatureState, SOLID_FEATURE_FAILED);
}
