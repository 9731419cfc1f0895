// Rebuilds of the remaining solid kinds: plain bodies, splits and their pieces, shell cores,
// trims, and lofts and stitched solids through the regeneration chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "entities/surf_class.h"
#include "kernel/queries/body_queries.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/features/feature_classes.h"
#include "solids/features/other_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/features/solid_stitch_loft.h"
#include "solids/features/split_pieces.h"

namespace {

// Builds small features in the document, rebuilds them and judges the outcome by volume, ids,
// state and number of reports. Helpers add blocks, planes and empty solids, and LinkMgr ties them
// to a feature as numbered parents, mostly 1 for the body worked on and 2 for the tool, plane or
// curve. Some tests call one kind's Regen function directly; others go through Regenerate and need
// the registration done in SetUp. A rebuild answers 1 on success and 0 on failure, and the
// failures tested on a feature that already has a body must leave that body in place.
constexpr double kPi = std::numbers::pi;

class OtherRegen : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // Registered after the base setup and before the test body, so that Regenerate can reach
        // the rebuilds tested here.
        OtherRegen_Register();
    }
    SolidClass* NewSolid(uint8_t kind) {
        auto* solid = new SolidClass();
        // The solid goes into the document at once, so tests keep a plain pointer and delete
        // nothing themselves.
        DocEntities()->Add(solid);
        solid->SetKind(kind);
        return solid;
    }
    SolidClass* Block(const Pt3D& a, const Pt3D& b) {
        SolidClass* solid = NewSolid(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 0);
        return solid;
    }
    SurfClass* Plane(double x) {
        auto* plane = new SurfClass();
        DocEntities()->Add(plane);
        const Pt3D origin(x, 0, 0);
        // One point and the normal along x place the plane: Plane(5) cuts a block from 0 to 10
        // into two halves.
        plane->AssignPts(&origin, 1);
        plane->PlaneNormal = Pt3D(1, 0, 0);
        return plane;
    }
    static double Volume(SolidClass* s) {
        // A volume that was never written stays at -1 and cannot match an expected one.
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    static std::vector<SolidClass*> Pieces(SolidClass* split) {
        return SplitPiece_Collect(split).pieces;
    }
    static std::vector<double> Volumes(const std::vector<SolidClass*>& pieces) {
        // A piece without a body counts as 0 instead of being measured, so emptied pieces can stay
        // in the list.
        std::vector<double> v;
        for (SolidClass* p : pieces)
            v.push_back(p->Body ? Volume(p) : 0.0);
        return v;
    }
    // Re-points parent 2 of the split at a new tool.
    static void SetTool(SolidClass* split, EntData* oldTool, EntData* tool) {
        // The old link goes first, so that the split never has two entities as parent 2.
        LinkMgr::Unlink(oldTool, split);
        LinkMgr::AddLink(tool, split, LINK_SOLID_SPLIT, 2, 1);
    }
};

void ExpectVolumes(std::vector<double> got, std::vector<double> want) {
    // Both lists are sorted, so a test need not know the order in which the cells come out. The
    // tolerance is relative but never below 1e-9: for a piece of 500 it is 5e-7.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * std::max(1.0, want[i])) << "piece " << i;
}

}  // namespace

TEST_F(OtherRegen, PlainBodiesAndUnclaimedKinds) {
    SolidClass* held = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    BodyData* body = held->Body;
    // A plain body has nothing to rebuild from, so success means that it still holds the same
    // body.
    EXPECT_EQ(held->Regenerate(), 1);
    EXPECT_EQ(held->Body, body);
    SolidClass* empty = NewSolid(SOLID_KIND_BODY);
    EXPECT_EQ(empty->Regenerate(), 0);
    EXPECT_EQ(empty->FeatureState, SOLID_FEATURE_FAILED);
    // Kinds without a rebuild here are answered with 1, and the body they hold is left as it is.
    for (uint8_t kind : {uint8_t(17), uint8_t(249)}) {
        SolidClass* other = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
        other->SetKind(kind);
        BodyData* before = other->Body;
        EXPECT_EQ(Regen_OtherByKind(other), 1) << int(kind);
        EXPECT_EQ(other->Body, before);
    }
}

TEST_F(OtherRegen, SplitKeepsItsPiecesAcrossRebuilds) {
    SolidClass* blank = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    // Layer and colour are set to values that stand out, so the pieces can be seen to have taken
    // them from the blank.
    blank->Header.layer = 7;
    RGB8 red;
    red.red = 200;
    blank->Header.lineStyle.SetColor(red);
    SurfClass* plane = Plane(5);
    SolidClass* split = NewSolid(SOLID_KIND_SPLIT);
    LinkMgr::AddLink(blank, split, LINK_SOLID_SPLIT, 1, 1);
    LinkMgr::AddLink(plane, split, LINK_SOLID_SPLIT, 2, 1);

    // Halves at x = 5: two new pieces with the blank's layer and colour.
    ASSERT_EQ(Regen_Split(split), 1);
    // Kept as pointers: later rebuilds must refill these same entities, or whatever is linked to a
    // piece would lose it.
    const std::vector<SolidClass*> halves = Pieces(split);
    ASSERT_EQ(halves.size(), 2u);
    ExpectVolumes(Volumes(halves), {500, 500});
    for (SolidClass* p : halves) {
        EXPECT_EQ(p->GetKind(), SOLID_KIND_SPLIT_PART);
        EXPECT_EQ(p->Header.layer, 7);
        EXPECT_EQ(p->Header.lineStyle.GetColor().red, 200);
    }

    // The plane moved to x = 3: the same entities, new bodies.
    plane->SetPts(0, Pt3D(3, 0, 0));
    ASSERT_EQ(Regen_Split(split), 1);
    EXPECT_EQ(Pieces(split), halves);
    ExpectVolumes(Volumes(halves), {300, 700});
    // The same cut again keeps the pieces' face and edge ids.
    auto ids = [](SolidClass* p, KernelKind kind) {
        std::vector<int32_t> out;
        // Kernel indices run from 1. The ids are listed in index order, so the comparison also
        // fails if the faces or edges change places.
        for (int32_t i = 1; i <= KernelCount(p->Body, kind); ++i)
            out.push_back(GEI_GetEntityId(KernelRef{p->Body, kind, i}));
        return out;
    };
    const auto faces0 = ids(halves[0], KernelKind::Face);
    const auto edges1 = ids(halves[1], KernelKind::Edge);
    ASSERT_EQ(Regen_Split(split), 1);
    EXPECT_EQ(ids(halves[0], KernelKind::Face), faces0);
    EXPECT_EQ(ids(halves[1], KernelKind::Edge), edges1);

    // A solid tool across the block: three cells, the two pieces reused and one new piece.
    SolidClass* bar = Block(Pt3D(4, -1, -1), Pt3D(6, 11, 11));
    // The bar covers x from 4 to 6 and sticks out on the other sides, so it cuts right through:
    // lengths 4, 2 and 4 of a 10 x 10 section give 400, 200 and 400.
    SetTool(split, plane, bar);
    split->S1 = 1;
    ASSERT_EQ(Regen_Split(split), 1);
    const std::vector<SolidClass*> cells = Pieces(split);
    ASSERT_EQ(cells.size(), 3u);
    // The pieces that already exist come first and keep their places; the new one is added behind
    // them.
    EXPECT_EQ(cells[0], halves[0]);
    EXPECT_EQ(cells[1], halves[1]);
    ExpectVolumes(Volumes(cells), {400, 200, 400});

    // Back to two cells: one piece is emptied and its dependants go.
    SolidClass* third = cells[2];
    SolidClass* dependant = Block(Pt3D(20, 20, 20), Pt3D(21, 21, 21));
    // Linked to the piece that is about to lose its body, to show what happens to entities built
    // on it.
    LinkMgr::AddLink(third, dependant, LINK_SOLID_SPLIT, 1, 1);
    // The bar runs from x = 8 past the block's end at 10, which leaves two cells, 0 to 8 and 8 to
    // 10, for three pieces.
    SolidClass* edgeBar = Block(Pt3D(8, -1, -1), Pt3D(12, 11, 11));
    SetTool(split, bar, edgeBar);
    ASSERT_EQ(Regen_Split(split), 1);
    // The spare piece is marked as emptied and not removed, so the list keeps its three entries.
    EXPECT_EQ(Pieces(split).size(), 3u);
    int emptied = 0;
    for (SolidClass* p : Pieces(split))
        emptied += p->Header.consumed == kSplitPieceEmptied ? 1 : 0;
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(third->Header.consumed, kSplitPieceEmptied);
    EXPECT_EQ(dependant->Header.deleted, 2);
}

TEST_F(OtherRegen, SplitWithAnUnusableToolOrMissingInputs) {
    SolidClass* blank = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    SurfClass* plane = Plane(5);
    SolidClass* split = NewSolid(SOLID_KIND_SPLIT);
    // Neither without parents nor with the blank alone can the split be rebuilt.
    EXPECT_EQ(Regen_Split(split), 0);
    LinkMgr::AddLink(blank, split, LINK_SOLID_SPLIT, 1, 1);
    EXPECT_EQ(Regen_Split(split), 0);
    LinkMgr::AddLink(plane, split, LINK_SOLID_SPLIT, 2, 1);
    ASSERT_EQ(Regen_Split(split), 1);
    ASSERT_EQ(Pieces(split).size(), 2u);
    // A circle is no tool: nothing is cut and every piece is emptied.
    auto* circle = new CircleClass(Pt3D(0, 0, 0), 1.0);
    DocEntities()->Add(circle);
    SetTool(split, plane, circle);
    // The answer is still 1 although nothing was cut; the state of the pieces tells that the tool
    // was of no use.
    EXPECT_EQ(Regen_Split(split), 1);
    for (SolidClass* p : Pieces(split))
        EXPECT_EQ(p->Header.consumed, kSplitPieceEmptied);
    // Cut again: the emptied pieces get bodies and are shown again.
    SetTool(split, circle, plane);
    ASSERT_EQ(Regen_Split(split), 1);
    for (SolidClass* p : Pieces(split))
        EXPECT_EQ(p->Header.consumed, 0);
}

TEST_F(OtherRegen, MatchingFollowsGeometryNotOrder) {
    SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(5, 10, 10));
    SolidClass* b = Block(Pt3D(5, 0, 0), Pt3D(10, 10, 10));
    SplitPieces pieces;
    pieces.pieces = {a, b};
    BodyData* copyB = nullptr;
    BodyData* copyA = nullptr;
    ASSERT_EQ(GEI_CopyBody(b, &copyB), 1);
    ASSERT_EQ(GEI_CopyBody(a, &copyA), 1);
    // The bodies are listed in the opposite order to the pieces, so matching by index would return
    // the wrong piece both times.
    const std::vector<BodyData*> bodies = {copyB, copyA};
    EXPECT_EQ(SplitPiece_FindMatch(bodies, 0, &pieces), b);
    // FindMatch does not reserve what it finds; MarkUsed does. That is why FirstFree below still
    // returns a after a has been matched.
    pieces.MarkUsed(b);
    EXPECT_EQ(SplitPiece_FindMatch(bodies, 1, &pieces), a);
    EXPECT_EQ(SplitPiece_FirstFree(&pieces), a);
    // Not asked beyond the number of existing pieces.
    EXPECT_EQ(SplitPiece_FindMatch(bodies, 2, &pieces), nullptr);
    // The holder left the bodies alive.
    EXPECT_EQ(KernelCount(copyA, KernelKind::Face), 6);
    // The copies belong to the test, so it deletes them itself.
    GEI_DeleteAcisEntity(copyA);
    GEI_DeleteAcisEntity(copyB);
}

TEST_F(OtherRegen, ShellCorePicksThePieceOfTheRightVolume) {
    struct Case {
        const char* name;
        Pt3D lo, hi;
        double kept;
    };
    // In the first case a core of 6 x 6 x 6 = 216 lies inside the cube of 1000, and the 784 around
    // it is wanted, not the 216. In the second, b covers the cube from x = 5 on, so each half
    // measures 500.
    const Case cases[] = {
        {"core inside: the shell of 784", Pt3D(2, 2, 2), Pt3D(8, 8, 8), 784.0},
        {"no piece passes: the last is kept", Pt3D(5, -1, -1), Pt3D(15, 11, 11), 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* a = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
        SolidClass* b = Block(c.lo, c.hi);
        SolidClass* core = NewSolid(SOLID_KIND_SHELL_CORE);
        // Without its two parents the core cannot be rebuilt.
        EXPECT_EQ(Regen_ShellCore(core), 0);
        LinkMgr::AddLink(a, core, LINK_SOLID_SHELL_CORE, 1, 1);
        LinkMgr::AddLink(b, core, LINK_SOLID_SHELL_CORE, 2, 1);
        ASSERT_EQ(Regen_ShellCore(core), 1);
        EXPECT_NEAR(Volume(core), c.kept, 1e-9 * c.kept);
    }
}

TEST_F(OtherRegen, TrimNeedsBlankAndTool) {
    SolidClass* blank = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    SolidClass* trim = NewSolid(SOLID_KIND_TRIM);
    LinkMgr::AddLink(blank, trim, LINK_SOLID_SHAVE, 1, 1);
    // The blank alone is not enough, and the failed rebuild must not leave a body behind.
    EXPECT_EQ(Regen_Shave(trim), 0);
    EXPECT_EQ(trim->Body, nullptr);
    LinkMgr::AddLink(Plane(5), trim, LINK_SOLID_SHAVE, 2, 1);
    ASSERT_EQ(Regen_Shave(trim), 1);
    EXPECT_NEAR(Volume(trim), 500.0, 1e-9 * 500.0);
}

TEST_F(OtherRegen, SectionLoftAndItsRetry) {
    SolidClass* loft = NewSolid(SOLID_KIND_SECTION_LOFT);
    auto circle = [&](double z, double r) {
        auto* c = new CircleClass(Pt3D(0, 0, z), r, Pt3D(0, 0, 1));
        DocEntities()->Add(c);
        return c;
    };
    LinkMgr::AddLink(circle(0, 1), loft, LINK_SOLID_SECTION, 1, 1);
    EXPECT_EQ(Regen_SectionLoft(loft), 0);
    EXPECT_EQ(loft->Dim[0], 0.0);  // fewer than two sections: no loft, no retry
    LinkMgr::AddLink(circle(5, 1), loft, LINK_SOLID_SECTION, 2, 1);
    ASSERT_EQ(Regen_SectionLoft(loft), 1);
    // Two circles of radius 1 set 5 apart make a cylinder of volume 5 pi.
    EXPECT_NEAR(Volume(loft), 5 * kPi, 1e-6);

    // A loft that fails (open sections cannot be capped) is retried once, with dimension 1
    // set to 1, only when dimension 1 was exactly 0.
    for (double dim1 : {0.0, 0.5}) {
        SCOPED_TRACE(dim1);
        SolidClass* failing = NewSolid(SOLID_KIND_SECTION_LOFT);
        failing->Dim[0] = dim1;
        for (int n = 1; n <= 2; ++n) {
            // The two sections are parallel open lines at z = 0 and z = 5.
            auto* line = new LineClass(Pt3D(0, 0, 5 * (n - 1)), Pt3D(1, 0, 5 * (n - 1)));
            DocEntities()->Add(line);
            LinkMgr::AddLink(line, failing, LINK_SOLID_SECTION, static_cast<int16_t>(n), 1);
        }
        EXPECT_EQ(Regen_SectionLoft(failing), 0);
        // The retry fails too, but the 1 it put into dimension 1 stays there; a start value of 0.5
        // is not touched.
        EXPECT_EQ(failing->Dim[0], dim1 == 0.0 ? 1.0 : dim1);
        EXPECT_EQ(failing->Body, nullptr);
    }
}

TEST_F(OtherRegen, LoftsBetweenFacesOfSolids) {
    // The caps of two cylinders, through kind 226 and through a kind-224 loft whose first
    // section is a solid.
    auto cylinder = [&](double z0, double z1) {
        SolidClass* s = NewSolid(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, z0), Pt3D(0, 0, z1), 1, 1, &body).ok());
        GEI_SetEntity(s, body, 0);
        return s;
    };
    auto capId = [](SolidClass* s, double z) {
        // Each face is turned into a sheet of its own and its box is measured. A cap has both its
        // lowest and highest z at the height asked for, while the side wall of the lower cylinder
        // spans 0 to 2 and is passed over.
        for (int32_t i = 1; i <= KernelCount(s->Body, KernelKind::Face); ++i) {
            BodyData* sheet = nullptr;
            if (!KernelSheetFromFace(s->Body, i, &sheet).ok())
                continue;
            Pt3D lo, hi;
            const bool flat = KernelBodyBox(sheet, &lo, &hi) && std::abs(lo.z - z) < 1e-6 &&
                              std::abs(hi.z - z) < 1e-6;
            // Deleted before the test of flat, so the sheet is freed whether or not the function
            // returns here.
            GEI_DeleteAcisEntity(sheet);
            if (flat)
                return GEI_GetEntityId(KernelRef{s->Body, KernelKind::Face, i});
        }
        return -1;
    };
    for (uint8_t kind : {SOLID_KIND_FACE_LOFT, SOLID_KIND_SECTION_LOFT}) {
        SCOPED_TRACE(int(kind));
        SolidClass* lower = cylinder(0, 2);
        SolidClass* upper = cylinder(5, 7);
        SolidClass* loft = NewSolid(kind);
        // The facing caps are chosen: the top of the lower cylinder at z = 2 and the bottom of the
        // upper one at z = 5.
        loft->RefId1 = capId(lower, 2);
        loft->RefId2 = capId(upper, 5);
        const uint8_t link = kind == SOLID_KIND_FACE_LOFT ? LINK_SOLID_LOFT : LINK_SOLID_SECTION;
        LinkMgr::AddLink(lower, loft, link, 1, 1);
        EXPECT_EQ(loft->Regenerate(), 0);  // one input only
        LinkMgr::AddLink(upper, loft, link, 2, 1);
        ASSERT_EQ(loft->Regenerate(), 1);
        // The result contains both cylinders as well as the part between them: 2 pi + 3 pi + 2 pi.
        EXPECT_NEAR(Volume(loft), 7 * kPi, 1e-6);
    }
}

TEST_F(OtherRegen, StitchedSolidThroughTheChain) {
    SolidClass* box = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    SolidClass* stitched = NewSolid(SOLID_KIND_STITCHED);
    // Each of the six faces becomes a sheet body of its own. They share parent number 0, so the
    // numbers say nothing about which sheet meets which.
    for (int32_t i = 1; i <= 6; ++i) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(box->Body, i, &sheet).ok());
        SolidClass* face = NewSolid(SOLID_KIND_BODY);
        GEI_SetEntity(face, sheet, 0);
        LinkMgr::AddLink(face, stitched, LINK_SOLID_STITCH_SOURCE, 0, 1);
    }
    ASSERT_EQ(stitched->Regenerate(), 1);
    // The six sheets enclose the volume of the original box only if they were joined into one
    // closed body.
    EXPECT_NEAR(Volume(stitched), 1000.0, 1e-6);
    EXPECT_EQ(stitched->S3, 1);
}

TEST_F(OtherRegen, BendTakesItsAxisLineThenBendsTheBody) {
    // A 20 x 1 x 1 bar along x bent towards y, radius 10 through 90 degrees, no region point.
    SolidClass* bar = Block(Pt3D(0, -0.5, -0.5), Pt3D(20, 0.5, 0.5));
    SolidClass* bend = NewSolid(SOLID_KIND_BEND);
    bend->YAxis = Pt3D(0, 1, 0);
    bend->Dim[0] = 10.0;
    bend->Dim[1] = 90.0;
    bend->S1 = 2;
    auto* axis = new LineClass(Pt3D(0, 0, 0), Pt3D(5, 0, 0));
    DocEntities()->Add(axis);
    LinkMgr::AddLink(bar, bend, LINK_SOLID_BEND, 1, 1);
    LinkMgr::AddLink(axis, bend, LINK_SOLID_BEND, 2, 1);
    MessageBox_Reset();
    ASSERT_EQ(Regen_Bend(bend), 1);
    EXPECT_EQ(MessageBox_Count(), 0);
    // The axis direction is the line's end minus its start and keeps the length 5; the start point
    // becomes the feature's first point.
    EXPECT_NEAR(bend->XAxis.x, 5.0, 1e-12);
    Pt3D p0;
    bend->GetPts(&p0, 0);
    EXPECT_NEAR(Pt3DDistance(p0, Pt3D(0, 0, 0)), 0.0, 1e-12);
    // The bar is centred on the axis, so what the outer side gains in the bend the inner side
    // loses, and the volume stays at 20.
    EXPECT_NEAR(Volume(bend), 20.0, 1e-3);
    Pt3D lo, hi;
    ASSERT_TRUE(KernelBodyBox(bend->Body, &lo, &hi));
    // The bent length is 10 pi / 2; the rest runs on along y from the arc's end at (10, 10).
    EXPECT_NEAR(hi.y, 10.0 + 20.0 - 10.0 * kPi / 2, 1e-3);
    EXPECT_NEAR(hi.x, 10.5, 1e-3);
    EXPECT_NEAR(Volume(bar), 20.0, 1e-9);  // the source is untouched

    // An axis of no length is refused before anything is written.
    SolidClass* flat = Block(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    flat->SetKind(SOLID_KIND_BEND);
    // A value to recognise later: if the axis were read into the solid before its length is
    // checked, this x would be lost.
    flat->XAxis = Pt3D(1, 0, 0);
    auto* dot = new LineClass(Pt3D(4, 4, 4), Pt3D(4, 4, 4));
    DocEntities()->Add(dot);
    LinkMgr::AddLink(bar, flat, LINK_SOLID_BEND, 1, 1);
    LinkMgr::AddLink(dot, flat, LINK_SOLID_BEND, 2, 1);
    MessageBox_Reset();
    EXPECT_EQ(Regen_Bend(flat), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(flat->XAxis.x, 1.0);
    EXPECT_EQ(flat->NumDefPts, 0);
}

TEST_F(OtherRegen, WarpsRebuildThroughTheChain) {
    // A quarter of a circle of radius 5 measures 5 pi / 2. The block in the path bend case has the
    // same length, so it fits the path from end to end.
    const double length = 2.5 * kPi;
    // The arc starts at the origin heading along x, which is where the block lies and the way it
    // points, and ends at (5, 5, 0).
    auto* arc = new CircleClass(Pt3D(0, 5, 0), 5.0, Pt3D(0, 0, 1), Pt3D(0, -1, 0), 0.0, 90.0);
    DocEntities()->Add(arc);
    ASSERT_EQ(arc->Changed(), 1);
    struct Case {
        const char* name;
        uint8_t kind, link;
        Pt3D lo, hi;                // the source block
        std::vector<Pt3D> pts;      // the feature's points
        double dim[3];
        EntData* path;              // parent 2, when the kind has one
        double volume, tolerance;
    };
    // The stretches lengthen a 2 x 1 x 1 block by 1, so the volume goes from 2 to 3; the two
    // differ in the third dimension alone, 1 or 3. Twist and path bend keep the source's volume: 4
    // for the 1 x 1 x 4 block and 2.5 pi for the other. The linear stretch gets the tightest
    // tolerance.
    const Case cases[] = {
        {"stretch, linear", SOLID_KIND_STRETCH, LINK_SOLID_STRETCH, Pt3D(0, 0, 0), Pt3D(2, 1, 1),
         {Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)}, {0, 1, 1}, nullptr, 3.0, 1e-9},
        {"stretch, quintic", SOLID_KIND_STRETCH, LINK_SOLID_STRETCH, Pt3D(0, 0, 0),
         Pt3D(2, 1, 1), {Pt3D(0.5, 0, 0), Pt3D(1.5, 0, 0)}, {0, 1, 3}, nullptr, 3.0, 1e-4},
        {"twist", SOLID_KIND_TWIST, LINK_SOLID_TWIST, Pt3D(-0.5, -0.5, 0), Pt3D(0.5, 0.5, 4),
         {Pt3D(0, 0, 0), Pt3D(0, 0, 4)}, {0, 90, 1}, nullptr, 4.0, 1e-3},
        {"path bend", SOLID_KIND_CURVE_BEND, LINK_SOLID_BEND, Pt3D(0, -0.5, -0.5),
         Pt3D(length, 0.5, 0.5), {Pt3D(0, 0, 0), Pt3D(length, 0, 0), Pt3D(0, 0, 0), Pt3D(0, 1, 0)},
         {0, 0, 0}, arc, length, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidClass* source = Block(c.lo, c.hi);
        const double sourceVolume = Volume(source);
        SolidClass* warp = NewSolid(c.kind);
        warp->AssignPts(c.pts.data(), static_cast<int32_t>(c.pts.size()));
        for (int i = 0; i < 3; ++i)
            warp->Dim[i] = c.dim[i];
        LinkMgr::AddLink(source, warp, c.link, 1, 1);
        // Only the path bend has a second parent; the other kinds are defined by their points and
        // dimensions.
        if (c.path != nullptr)
            LinkMgr::AddLink(c.path, warp, c.link, 2, 1);
        MessageBox_Reset();
        ASSERT_EQ(warp->Regenerate(), 1);
        EXPECT_EQ(MessageBox_Count(), 0);
        EXPECT_NEAR(Volume(warp), c.volume, c.tolerance);
        // The warp has to work on a copy, because the source stays in the document as a solid of
        // its own.
        EXPECT_NEAR(Volume(source), sourceVolume, 1e-9);
        // Rebuilt again: the same face ids.
        auto faceIds = [](SolidClass* s) {
            std::vector<int32_t> out;
            for (int32_t i = 1; i <= KernelCount(s->Body, KernelKind::Face); ++i)
                out.push_back(GEI_GetEntityId(KernelRef{s->Body, KernelKind::Face, i}));
            return out;
        };
        const std::vector<int32_t> ids = faceIds(warp);
        ASSERT_EQ(warp->Regenerate(), 1);
        EXPECT_EQ(faceIds(warp), ids);

        // Points made to coincide: reported once, the last body kept.
        BodyData* before = warp->Body;
        // Point 1 is put on top of point 0, so the feature has no length or direction left to work
        // along.
        warp->SetPts(1, c.pts[0]);
        MessageBox_Reset();
        EXPECT_EQ(warp->Regenerate(), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(warp->Body, before);
        EXPECT_EQ(warp->FeatureState, SOLID_FEATURE_FAILED);
    }
}

TEST_F(OtherRegen, PartingLineMoveAndDeformRebuildFromTheirBase) {
    const double deg = kPi / 180.0;
    auto frustum = [](double angle) {
        // Half the block is 5 high, and each drafted side leans in by 5 tan(angle), which takes 10
        // tan(angle) off the width. The frustum's volume is height / 3 times the sum of both areas
        // and their geometric mean. At 5 degrees this gives about 457.5 and at 3 degrees about
        // 474.3, together 931.8 of the block's 1000.
        const double top = 10.0 - 10.0 * std::tan(angle);
        return 5.0 / 3.0 * (100.0 + top * top + 10.0 * top);
    };
    SolidClass* base = Block(Pt3D(0, 0, 0), Pt3D(10, 10, 10));
    auto faceAt = [&](double z) {
        // A face is found by the height of its middle point. The side faces have theirs at z = 5,
        // so asking for 10 finds the top; -1 means that no face fits.
        for (int32_t i = 1; i <= KernelCount(base->Body, KernelKind::Face); ++i) {
            const KernelRef face{base->Body, KernelKind::Face, i};
            Pt3D p;
            if (KernelEvalFaceAt(face, 0.5, 0.5, true, &p, nullptr) &&
                std::fabs(p.z - z) < 1e-9)
                return GEI_GetEntityId(face);
        }
        return -1;
    };
    {
        // Cut by a plane at z = 5: 5 degrees above, 3 below; the X axis is the plane's normal.
        SurfClass* plane = Plane(0);
        const Pt3D origin(0, 0, 5);
        plane->AssignPts(&origin, 1);
        plane->PlaneNormal = Pt3D(0, 0, 1);
        SolidClass* parting = NewSolid(SOLID_KIND_PARTING_LINE);
        parting->Dim[0] = 5.0;
        parting->Dim[1] = 3.0;
        LinkMgr::AddLink(base, parting, LINK_SOLID_PARTINGLINE, 1, 1);
        LinkMgr::AddLink(plane, parting, LINK_SOLID_PARTINGLINE, 2, 1);
        MessageBox_Reset();
        ASSERT_EQ(parting->Regenerate(), 1) << MessageBox_LastText();
        EXPECT_NEAR(Volume(parting), frustum(5 * deg) + frustum(3 * deg), 1e-6 * 1000);
        // An angle of 90 degrees fails with a report and keeps the drafted body.
        BodyData* before = parting->Body;
        parting->Dim[0] = 90.0;
        EXPECT_EQ(parting->Regenerate(), 0);
        // The count was last reset before the first rebuild, so 1 also shows that the successful
        // one reported nothing.
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(parting->Body, before);
    }
    {
        // The top face moved up by 2.
        SolidClass* move = NewSolid(SOLID_KIND_MOVE_FACE);
        move->S1 = 3;
        // The move is the difference between the two points. Raising the 10 x 10 top by 2 adds 200
        // to the 1000.
        const Pt3D pts[] = {Pt3D(0, 0, 0), Pt3D(0, 0, 2)};
        move->AssignPts(pts, 2);
        TaperSolidClass::SetFaceParam(move, faceAt(10), -1, 0.0);
        LinkMgr::AddLink(base, move, LINK_SOLID_MOVE_FACE, 1, 1);
        MessageBox_Reset();
        ASSERT_EQ(move->Regenerate(), 1) << MessageBox_LastText();
        EXPECT_NEAR(Volume(move), 1200.0, 1e-6 * 1200);
        // Another move kind answers 0 without a word.
        move->S1 = 7;
        EXPECT_EQ(move->Regenerate(), 0);
        EXPECT_EQ(MessageBox_Count(), 0);
    }
    {
        // The top face pulled through a point above its middle.
        auto* point = new PointClass();
        DocEntities()->Add(point);
        // The point lies 2 above the middle of the top face.
        const Pt3D at(5, 5, 12);
        point->AssignPts(&at, 1);
        SolidClass* deform = NewSolid(SOLID_KIND_DEFORM);
        deform->RefId1 = faceAt(10);
        LinkMgr::AddLink(base, deform, LINK_SOLID_DEFORM, 1, 1);
        LinkMgr::AddLink(point, deform, LINK_SOLID_DEFORM, 2, 1);
        MessageBox_Reset();
        ASSERT_EQ(deform->Regenerate(), 1) << MessageBox_LastText();
        // The bulge has no simple formula to compare with, so the test asks only for a clear gain
        // over the 1000 of the base.
        EXPECT_GT(Volume(deform), 1010.0);
        // A face the base does not have fails with a report.
        deform->RefId1 = 99999;
        BodyData* before = deform->Body;
        EXPECT_EQ(deform->Regenerate(), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_EQ(deform->Body, before);
    }
    // Three features were built on the same base in turn, and none of them may have changed it.
    EXPECT_NEAR(Volume(base), 1000.0, 1e-9 * 1000);
}

TEST_F(OtherRegen, PartingLineReadsItsSecondInput) {
    SolidClass* base = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    auto parting = [&](EntData* second) {
        SolidClass* s = NewSolid(SOLID_KIND_PARTING_LINE);
        // The axis starts at a known value, which shows whether a rebuild has written to it.
        s->XAxis = Pt3D(1, 0, 0);
        LinkMgr::AddLink(base, s, LINK_SOLID_PARTINGLINE, 1, 1);
        if (second)
            LinkMgr::AddLink(second, s, LINK_SOLID_PARTINGLINE, 2, 1);
        return s;
    };
    MessageBox_Reset();
    EXPECT_EQ(Regen_PartingLine(parting(nullptr)), 0);
    EXPECT_EQ(MessageBox_Count(), 0);  // nothing asked of the taper
    // A curve: the solid's fields stay.
    auto* curve = new LineClass(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    DocEntities()->Add(curve);
    SolidClass* byCurve = parting(curve);
    EXPECT_EQ(Regen_PartingLine(byCurve), 0);
    // The rebuild fails for a curve as well, but it takes neither an axis nor a point from it.
    EXPECT_EQ(byCurve->XAxis.x, 1.0);
    EXPECT_EQ(byCurve->NumDefPts, 0);
    // A plane: its normal and origin.
    SurfClass* plane = Plane(4);
    SolidClass* byPlane = parting(plane);
    EXPECT_EQ(Regen_PartingLine(byPlane), 0);
    EXPECT_EQ(byPlane->XAxis.x, 1.0);
    // The rebuild fails here too, yet the plane's data is already in the solid: it is read before
    // the taper is tried.
    EXPECT_EQ(byPlane->NumDefPts, 1);
    Pt3D origin;
    byPlane->GetPts(&origin, 0);
    EXPECT_EQ(origin.x, 4.0);
    // The first normal equals the axis the solid started with. Turning it to y shows that the
    // normal is really copied, and copied again on each rebuild.
    plane->PlaneNormal = Pt3D(0, 1, 0);
    EXPECT_EQ(Regen_PartingLine(byPlane), 0);
    EXPECT_EQ(byPlane->XAxis.y, 1.0);
    // One report each for the curve, the plane and the turned plane; the run without a second
    // input added none.
    EXPECT_EQ(MessageBox_Count(), 3);
}

TEST_F(OtherRegen, AssemblySketchAndTransformedCopy) {
    SolidClass* assembly = NewSolid(SOLID_KIND_ASSEMBLY);
    // An assembly without a body fails and one that holds a body succeeds, while the sketch below
    // succeeds without a body.
    EXPECT_EQ(Regen_Assembly(assembly), 0);
    SolidClass* held = Block(Pt3D(0, 0, 0), Pt3D(1, 1, 1));
    held->SetKind(SOLID_KIND_ASSEMBLY);
    EXPECT_EQ(Regen_Assembly(held), 1);
    EXPECT_EQ(Regen_Sketch(NewSolid(SOLID_KIND_SKETCH)), 1);

    SolidClass* source = Block(Pt3D(0, 0, 0), Pt3D(2, 2, 2));
    SolidClass* copy = NewSolid(SOLID_KIND_XFORM_COPY);
    EXPECT_EQ(Regen_XformCopy(copy), 0);
    Matrix3D move;
    // The shift stands in the fourth row of the matrix, here 20 along x.
    move.m[3][0] = 20.0;
    move.SetType(1);
    // The pair of links is written by hand, one record in each direction, and only the one towards
    // the parent carries the matrix.
    LinkMgr::AddLinkRecord(copy, source, LINK_COPY + LINK_DIR_TO_PARENT * 256 + 65536, 1, &move,
                           static_cast<int16_t>(sizeof move));
    LinkMgr::AddLinkRecord(source, copy, LINK_COPY + LINK_DIR_TO_CHILD * 256 + 65536, 1, nullptr,
                           0);
    ASSERT_EQ(copy->Regenerate(), 1);
    EXPECT_NEAR(Volume(copy), 8.0, 1e-9);
    Pt3D lo, hi;
    ASSERT_TRUE(KernelBodyBox(copy->Body, &lo, &hi));
    // The source starts at x = 0, so the copy has to start at 20, with its size unchanged.
    EXPECT_NEAR(lo.x, 20.0, 1e-6);
    EXPECT_NEAR(Volume(source), 8.0, 1e-9);
}
