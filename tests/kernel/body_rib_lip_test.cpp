// Rib and lip features at body level, and the curve extension to a body.
#include "kernel_test_support.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>
#include <functional>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/ops/body_patterns.h"
#include "kernel/curves/kernel_curve_eval.h"
#include "kernel/kernel_ids.h"
#include "kernel/ops/body_rib_lip.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"

namespace {

BodyPtr Line(Pt3D a, Pt3D b) {
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
    return BodyPtr(w);
}

double LengthOf(const BodyData* body) {
    GProp_GProps props;
    BRepGProp::LinearProperties(body->Shape(), props);
    return props.Mass();
}

// Whether the body has a vertex at the point.
bool HasVertexAt(const BodyData* body, Pt3D p) {
    for (int32_t i = 1; i <= body->Vertices().Extent(); ++i)
        if (BRep_Tool::Pnt(TopoDS::Vertex(body->Vertices()(i))).Distance(gp_Pnt(p.x, p.y, p.z)) <
            1e-7)
            return true;
    return false;
}

}  // namespace

TEST_F(KernelTest, CurveExtendedToTheNearestFaceAtEachEnd) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 2);
    struct Case {
        const char* what;
        Pt3D a, b;
        bool reaches;
        double length;     // of the joined curve
        Pt3D newEnd;       // a vertex the extension ends at
    };
    const Case cases[] = {
        {"end 3 short of a face", Pt3D(-5, 5, 1), Pt3D(-3, 5, 1), true, 5.0, Pt3D(0, 5, 1)},
        {"start 2 beyond a face", Pt3D(12, 5, 1), Pt3D(15, 5, 1), true, 5.0, Pt3D(10, 5, 1)},
        {"one end reaches", Pt3D(3, 5, 3), Pt3D(3, 5, 4), true, 2.0, Pt3D(3, 5, 2)},
        {"both ends reach", Pt3D(3, 5, 0.5), Pt3D(3, 5, 1.5), true, 2.0, Pt3D(3, 5, 0)},
        {"ends on the body already", Pt3D(10, 5, 1), Pt3D(12, 5, 1), true, 2.0, Pt3D(10, 5, 1)},
        {"face beyond 100", Pt3D(200, 5, 1), Pt3D(210, 5, 1), false, 0, Pt3D()},
        {"misses the body", Pt3D(-5, 50, 1), Pt3D(-3, 50, 1), false, 0, Pt3D()},
    };
    for (const Case& c : cases) {
        BodyPtr line = Line(c.a, c.b);
        BodyData* out = reinterpret_cast<BodyData*>(1);
        ASSERT_EQ(GEI_CurveFaceIntersections(line.get(), block.get(), &out), c.reaches) << c.what;
        BodyPtr joined(out);
        EXPECT_NEAR(LengthOf(line.get()), (c.b - c.a).Length(), 1e-9) << c.what << ": unchanged";
        if (!c.reaches) {
            EXPECT_EQ(out, nullptr) << c.what;
            continue;
        }
        EXPECT_NEAR(LengthOf(joined.get()), c.length, 1e-7) << c.what;
        EXPECT_TRUE(HasVertexAt(joined.get(), c.newEnd)) << c.what;
        EXPECT_TRUE(HasVertexAt(joined.get(), c.a)) << c.what;
    }
}

TEST_F(KernelTest, CurveExtensionFollowsTheCurveSenseAndRefusesBadInput) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 2);
    // A wire running (-3, 5, 6) -> (-3, 5, 1) -> (3, 5, 1) whose second edge is stored
    // reversed: its start points up (misses), its end lies inside the block and its ray
    // along +x leaves through x = 10.
    BRepBuilderAPI_MakeWire make(BRepBuilderAPI_MakeEdge(gp_Pnt(-3, 5, 6), gp_Pnt(-3, 5, 1)).Edge());
    make.Add(TopoDS::Edge(BRepBuilderAPI_MakeEdge(gp_Pnt(3, 5, 1), gp_Pnt(-3, 5, 1)).Edge().Reversed()));
    ASSERT_TRUE(make.IsDone());
    BodyPtr bent(NewBodyData(make.Wire()));
    BodyData* out = nullptr;
    ASSERT_TRUE(GEI_CurveFaceIntersections(bent.get(), block.get(), &out));
    BodyPtr joined(out);
    EXPECT_TRUE(HasVertexAt(joined.get(), Pt3D(10, 5, 1)));
    EXPECT_FALSE(HasVertexAt(joined.get(), Pt3D(-3, 5, 2)));
    EXPECT_NEAR(LengthOf(joined.get()), 5 + 13, 1e-7);

    BodyPtr line = Line(Pt3D(-5, 5, 1), Pt3D(-3, 5, 1));
    EXPECT_FALSE(GEI_CurveFaceIntersections(nullptr, block.get(), &out));
    EXPECT_FALSE(GEI_CurveFaceIntersections(line.get(), nullptr, &out));
    EXPECT_FALSE(GEI_CurveFaceIntersections(line.get(), block.get(), nullptr));
    EXPECT_FALSE(GEI_CurveFaceIntersections(line.get(), line.get(), &out));  // no faces
    BRepBuilderAPI_MakePolygon square(gp_Pnt(-5, 0, 1), gp_Pnt(-3, 0, 1), gp_Pnt(-3, 2, 1),
                                      gp_Pnt(-5, 2, 1), Standard_True);
    BodyPtr closed(NewBodyData(square.Wire()));
    EXPECT_FALSE(GEI_CurveFaceIntersections(closed.get(), block.get(), &out));  // closed
}

namespace {

double VolumeOf(const BodyData* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(body->Shape(), props);
    return props.Mass();
}

gp_Pnt CentroidOf(const BodyData* body) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(body->Shape(), props);
    return props.CentreOfMass();
}

}  // namespace

TEST_F(KernelTest, RibWallsByStyleAndSide) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 2);
    BodyPtr line = Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
    struct Case {
        const char* what;
        int16_t style;
        bool flip;
        double t1, t2;
        double volume;
    };
    const Case cases[] = {
        {"one side", 1, false, 1, 0, 224},
        {"one side, flipped", 1, true, 1, 0, 224},
        {"both sides", 3, false, 1, 0, 248},
        {"two thicknesses", 2, false, 1, 0.5, 236},
        {"two thicknesses, flipped", 2, true, 1, 0.5, 236},
    };
    double sideY[2] = {0, 0};
    double twoY[2] = {0, 0};
    for (const Case& c : cases) {
        KernelRibParams p;
        p.style = c.style;
        p.flip = c.flip;
        p.thickness = c.t1;
        p.second = c.t2;
        p.direction = Pt3D(0, 0, -1);
        BodyData* out = nullptr;
        const KernelResult r = KernelRibFeature(block.get(), {line.get()}, p, &out);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.Message();
        BodyPtr rib(out);
        EXPECT_NEAR(VolumeOf(rib.get()), c.volume, c.volume * 1e-9) << c.what;
        // The wall alone: the rib less the block.
        const gp_Pnt centre = CentroidOf(rib.get());
        const double wallY = (centre.Y() * c.volume - 5.0 * 200.0) / (c.volume - 200.0);
        if (c.style == 1)
            sideY[c.flip ? 1 : 0] = wallY;
        if (c.style == 2)
            twoY[c.flip ? 1 : 0] = wallY;
        if (c.style == 3) {
            EXPECT_NEAR(wallY, 5.0, 1e-7) << c.what;
        }
    }
    // One side: the wall's middle is half a thickness off the line's plane, on either side.
    EXPECT_NEAR(std::abs(sideY[0] - 5.0), 0.5, 1e-7);
    EXPECT_NEAR(sideY[0] + sideY[1], 10.0, 1e-7);
    // Two thicknesses: 1 on one side and 0.5 on the other (middle 0.25 off), swapped by the flip.
    EXPECT_NEAR(std::abs(twoY[0] - 5.0), 0.25, 1e-7);
    EXPECT_NEAR(twoY[0] + twoY[1], 10.0, 1e-7);
    EXPECT_GT((twoY[0] - 5.0) * (sideY[0] - 5.0), 0.0);  // the first thickness on the first side
}

TEST_F(KernelTest, RibSweepVectorTiltsOnlyForADirectionInThePlane) {
    // An L in the plane y = 5 with the direction (0, 0, -1) in that plane.
    BRepBuilderAPI_MakePolygon ell(gp_Pnt(2, 5, 6), gp_Pnt(8, 5, 6), gp_Pnt(8, 5, 9));
    BodyPtr inPlane(NewBodyData(ell.Wire()));
    Pt3D v;
    ASSERT_TRUE(KernelRibSweepVector(inPlane.get(), Pt3D(0, 0, -1), &v));
    // u = (0, 0, -30), m = 0.003; n = +-y; n x u lies along +-x.
    EXPECT_NEAR(v.z, -30.0, 1e-12);
    EXPECT_NEAR(std::abs(v.y), 0.003, 1e-12);
    EXPECT_NEAR(std::abs(v.x), 0.3, 1e-12);
    // The direction across the plane, and a single line (no plane): 30 x the direction.
    ASSERT_TRUE(KernelRibSweepVector(inPlane.get(), Pt3D(0, -2, 0), &v));
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.y, -60, 1e-12);
    EXPECT_NEAR(v.z, 0, 1e-12);
    BodyPtr line = Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
    ASSERT_TRUE(KernelRibSweepVector(line.get(), Pt3D(0, 0, -1), &v));
    EXPECT_NEAR(v.x, 0, 1e-12);
    EXPECT_NEAR(v.z, -30, 1e-12);
    EXPECT_FALSE(KernelRibSweepVector(nullptr, Pt3D(0, 0, -1), &v));

    // The in-plane profile still makes a rib: the sheet leans inside the plane.
    BodyPtr block = Block(0, 0, 0, 10, 10, 2);
    std::vector<BodyData*> sheets;
    ASSERT_TRUE(KernelRibSheets({inPlane.get()}, Pt3D(0, 0, -1), 0.0, sheets).ok());
    ASSERT_EQ(sheets.size(), 1u);
    BodyPtr sheet(sheets[0]);
    EXPECT_GT(sheet->Faces().Extent(), 1);
}

TEST_F(KernelTest, RibDraftAndRefusals) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 2);
    BodyPtr line = Line(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
    KernelRibParams p;
    p.thickness = 1;
    p.direction = Pt3D(0, 0, -1);
    p.draftDegrees = 10;
    BodyData* out = nullptr;
    KernelResult r = KernelRibFeature(block.get(), {line.get()}, p, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr drafted(out);
    // The wall between the widths of its two ends, 6 at the line and 6 + 2 x 4 tan 10 deg at
    // the block, or narrower towards the block.
    const double wall = VolumeOf(drafted.get()) - 200.0;
    const double spread = 2 * 4 * std::tan(10 * 3.14159265358979323846 / 180);
    EXPECT_GT(wall, 4 * (6 - spread) - 1e-6);
    EXPECT_LT(wall, 4 * (6 + spread) + 1e-6);
    EXPECT_GT(std::abs(wall - 24.0), 1e-3);  // the draft changed the wall
    // A flat profile across the direction is drafted by the kernel's draft sweep.
    BRepBuilderAPI_MakePolygon ell(gp_Pnt(2, 5, 6), gp_Pnt(8, 5, 6), gp_Pnt(8, 8, 6));
    BodyPtr flat(NewBodyData(ell.Wire()));
    r = KernelRibFeature(block.get(), {flat.get()}, p, &out);
    ASSERT_TRUE(r.ok()) << r.Message();
    BodyPtr ell10(out);
    EXPECT_GT(VolumeOf(ell10.get()), 200.0 + 4 * 9 * 0.5);

    struct Bad {
        const char* what;
        int16_t style;
        double t1, t2;
    };
    const Bad bad[] = {
        {"zero", 1, 0, 0}, {"nan", 1, std::nan(""), 0}, {"infinite both", 3, HUGE_VAL, 0},
        {"zero both", 3, 0, 0}, {"two zeros", 2, 0, 0}, {"nan second", 2, 1, std::nan("")},
    };
    for (const Bad& b : bad) {
        KernelRibParams q;
        q.style = b.style;
        q.thickness = b.t1;
        q.second = b.t2;
        q.direction = Pt3D(0, 0, -1);
        out = reinterpret_cast<BodyData*>(1);
        r = KernelRibFeature(block.get(), {line.get()}, q, &out);
        EXPECT_EQ(r.code, KERR_BAD_ARGUMENT) << b.what;
        EXPECT_EQ(out, nullptr) << b.what;
    }
    // No profile edges: KERR_NOT_FOUND (not reported); no base: no body.
    p.draftDegrees = 0;
    r = KernelRibFeature(block.get(), {}, p, &out);
    EXPECT_EQ(r.code, KERR_NOT_FOUND);
    r = KernelRibFeature(nullptr, {line.get()}, p, &out);
    EXPECT_EQ(r.code, KERR_NO_BODY);
}

TEST_F(KernelTest, SeparateByCurvesKeepsTheTouchedLumps) {
    // Three separate blocks in one body; curves along the top edges of some of them.
    BodyPtr a = Block(0, 0, 0, 1, 1, 1);
    BodyPtr b = Block(3, 0, 0, 4, 1, 1);
    BodyPtr c = Block(6, 0, 0, 7, 1, 1);
    BodyData* ab = nullptr;
    ASSERT_TRUE(KernelCombine(a.get(), b.get(), &ab).ok());
    BodyPtr abHeld(ab);
    BodyData* abc = nullptr;
    ASSERT_TRUE(KernelCombine(ab, c.get(), &abc).ok());
    BodyPtr three(abc);
    BodyPtr onA = Line(Pt3D(0, 0, 1), Pt3D(1, 0, 1));
    BodyPtr onC = Line(Pt3D(6.2, 0.5, 1), Pt3D(6.8, 0.5, 1));
    BodyPtr nowhere = Line(Pt3D(20, 0, 0), Pt3D(21, 0, 0));
    struct Case {
        const char* what;
        std::vector<const BodyData*> curves;
        double volume;
    };
    const Case cases[] = {
        {"one lump", {onA.get()}, 1.0},
        {"two lumps united", {onA.get(), onC.get()}, 2.0},
        {"none touched: the whole body", {nowhere.get()}, 3.0},
        {"no curves: the whole body", {}, 3.0},
    };
    for (const Case& k : cases) {
        BodyData* out = nullptr;
        ASSERT_TRUE(GEI_SeparateByCurves(three.get(), k.curves, &out)) << k.what;
        BodyPtr kept(out);
        EXPECT_NEAR(VolumeOf(kept.get()), k.volume, 1e-9) << k.what;
    }
    EXPECT_NEAR(VolumeOf(three.get()), 3.0, 1e-9);  // the body itself is not changed
    BodyData* out = nullptr;
    EXPECT_FALSE(GEI_SeparateByCurves(nullptr, {onA.get()}, &out));
}

namespace {

// The id of the body's edge (face) whose middle (centroid) is at the point; -1 when none.
int32_t EdgeIdAt(BodyData* body, Pt3D c) {
    for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
        GProp_GProps props;
        BRepGProp::LinearProperties(body->Edges()(i), props);
        if (props.CentreOfMass().Distance(gp_Pnt(c.x, c.y, c.z)) < 1e-6)
            return GEI_GetEntityId(KernelRef{body, KernelKind::Edge, i});
    }
    return -1;
}

int32_t FaceIdAt(BodyData* body, Pt3D c) {
    for (int32_t i = 1; i <= body->Faces().Extent(); ++i) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(body->Faces()(i), props);
        if (props.CentreOfMass().Distance(gp_Pnt(c.x, c.y, c.z)) < 1e-6)
            return GEI_GetEntityId(KernelRef{body, KernelKind::Face, i});
    }
    return -1;
}

BodyPtr Disk(Pt3D centre, Pt3D normal, double radius) {
    BodyData* w = nullptr;
    EXPECT_EQ(GEI_MakeCircleWire(centre, normal, radius, &w), 1);
    BodyPtr wire(w);
    BodyData* sheet = nullptr;
    EXPECT_TRUE(GEI_CoverPlanarEdges({KernelRef{wire.get(), KernelKind::Edge, 1}}, &sheet));
    return BodyPtr(sheet);
}

}  // namespace

TEST_F(KernelTest, LipAddsOrCutsATubeAlongAnEdge) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(GEI_AssignIds(block.get(), 0), 1);
    KernelLipParams p;
    p.ids = {EdgeIdAt(block.get(), Pt3D(5, 0, 10))};
    ASSERT_GE(p.ids[0], 0);
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelLipPathWire(block.get(), p, &w).ok());
    BodyPtr path(w);
    Pt3D start, direction;
    ASSERT_TRUE(GEI_GetWireEnds(path.get(), nullptr, &start, &direction));
    // The profile about the path's start, its normal along the edge; the X axis along the path.
    BodyPtr disk = Disk(start, direction, 0.5);
    p.reference = start;
    p.xAxis = direction;
    struct Case {
        const char* what;
        bool add;
        Pt3D xAxis;
        double volume;
    };
    const Case cases[] = {
        {"add", true, direction, 1005.890486},
        {"cut", false, direction, 998.036505},
        {"add, normal reversed", true, Pt3D(-direction.x, -direction.y, -direction.z),
         1005.890486},
    };
    for (const Case& c : cases) {
        p.add = c.add;
        p.xAxis = c.xAxis;
        BodyData* out = nullptr;
        const KernelResult r = KernelLipFeature(block.get(), disk.get(), p, &out);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.Message();
        BodyPtr lip(out);
        EXPECT_NEAR(VolumeOf(lip.get()), c.volume, 1e-6) << c.what;
    }
    // A profile drawn elsewhere in another plane is carried to the path's start by its
    // reference point.
    BodyPtr away = Disk(Pt3D(50, 40, 30), Pt3D(0, 0, 1), 0.5);
    p.add = true;
    p.xAxis = Pt3D(0, 0, 1);
    p.reference = Pt3D(50, 40, 30);
    BodyData* moved = nullptr;
    ASSERT_TRUE(KernelLipFeature(block.get(), away.get(), p, &moved).ok());
    BodyPtr movedLip(moved);
    EXPECT_NEAR(VolumeOf(movedLip.get()), 1005.890486, 1e-6);
    // Records naming no edge: no path, KERR_NOT_FOUND.
    p.ids = {987654};
    BodyData* out = nullptr;
    EXPECT_EQ(KernelLipFeature(block.get(), disk.get(), p, &out).code, KERR_NOT_FOUND);
    EXPECT_EQ(out, nullptr);
}

TEST_F(KernelTest, LipPathFollowsSmoothChainsAndFaceBoundaries) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    // Round the vertical edge at x = 10, y = 10.
    std::vector<KernelBlendEdge> round(1);
    for (int32_t i = 1; i <= block->Edges().Extent(); ++i) {
        GProp_GProps props;
        BRepGProp::LinearProperties(block->Edges()(i), props);
        if (props.CentreOfMass().Distance(gp_Pnt(10, 10, 5)) < 1e-6)
            round[0].edge = KernelRef{block.get(), KernelKind::Edge, i};
    }
    round[0].value1 = 2;
    BodyData* r = nullptr;
    ASSERT_TRUE(KernelBlendEdges(block.get(), KernelBlendForm::Round, round, &r).ok());
    BodyPtr rounded(r);
    ASSERT_EQ(GEI_AssignIds(rounded.get(), 0), 1);
    KernelLipParams p;
    p.ids = {EdgeIdAt(rounded.get(), Pt3D(4, 10, 10))};  // top edge along y = 10, x 0..8
    ASSERT_GE(p.ids[0], 0);
    BodyData* w = nullptr;
    ASSERT_TRUE(KernelLipPathWire(rounded.get(), p, &w).ok());
    BodyPtr single(w);
    EXPECT_EQ(single->Edges().Extent(), 1);
    p.smooth = true;
    ASSERT_TRUE(KernelLipPathWire(rounded.get(), p, &w).ok());
    BodyPtr chain(w);
    EXPECT_EQ(chain->Edges().Extent(), 3);  // line, arc, line
    EXPECT_NEAR(LengthOf(chain.get()), 8 + 8 + 3.14159265358979323846, 1e-7);
    // Face mode: the top face's four edges in one closed wire.
    p.smooth = false;
    p.faceMode = true;
    ASSERT_EQ(GEI_AssignIds(block.get(), 0), 1);
    p.ids = {FaceIdAt(block.get(), Pt3D(5, 5, 10))};
    ASSERT_GE(p.ids[0], 0);
    ASSERT_TRUE(KernelLipPathWire(block.get(), p, &w).ok());
    BodyPtr boundary(w);
    EXPECT_EQ(boundary->Edges().Extent(), 4);
    EXPECT_TRUE(BRep_Tool::IsClosed(boundary->Shape()));
    EXPECT_NEAR(LengthOf(boundary.get()), 40, 1e-7);
}

// A tube run round a face of a block crosses itself at the corners and its Boolean with the
// block fails, naming a face of one of the two. The composite functions that made the tube or
// a copy of the block for themselves delete them before they return: what their failure names
// must be a body the caller still has (the block's own face in place of its copy's), or nothing.
TEST_F(KernelTest, FailedCompositesBlameOnlyBodiesTheCallerHas) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(GEI_AssignIds(block.get(), 0), 1);
    // The lip's inputs round one face, and the tube the lip sweeps there.
    struct Round {
        KernelLipParams params;
        BodyPtr profile, tube;
    };
    auto roundFace = [&](Pt3D centre) {
        Round round;
        KernelLipParams& p = round.params;
        p.faceMode = true;
        p.add = false;
        p.ids = {FaceIdAt(block.get(), centre)};
        BodyData* w = nullptr;
        EXPECT_TRUE(KernelLipPathWire(block.get(), p, &w).ok());
        BodyPtr path(w);
        Pt3D start, direction;
        EXPECT_TRUE(GEI_GetWireEnds(path.get(), nullptr, &start, &direction));
        round.profile = Disk(start, direction, 0.5);
        p.reference = start;
        p.xAxis = direction;
        BodyData* placed = nullptr;
        EXPECT_TRUE(KernelPlaceProfileAtPathStart(round.profile.get(), direction, start, direction,
                                                  start, &placed)
                        .ok());
        BodyPtr held(placed);
        BodyData* tube = nullptr;
        EXPECT_TRUE(KernelSweepProfileAlongPath(placed, path.get(), &tube).ok());
        round.tube.reset(tube);
        return round;
    };
    // Round the face at y = 10 the Boolean blames the block's side; at x = 10, the tube's.
    Round blamesBlock = roundFace(Pt3D(5, 10, 5));
    Round blamesTube = roundFace(Pt3D(10, 5, 5));
    ASSERT_TRUE(blamesBlock.tube && blamesTube.tube);
    BodyData* c = nullptr;
    ASSERT_TRUE(KernelCopyBody(block.get(), &c).ok());
    BodyPtr result(c);  // the placement's result, the caller's own
    BodyPtr empty = Block(0, 0, 0, 1, 1, 1);
    BodyData* none = nullptr;
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, empty.get(), empty.get(), &none).ok());
    BodyPtr nothing(none);
    ASSERT_TRUE(KernelIsEmptyBody(nothing.get()));
    const Matrix3D identity;

    struct Case {
        const char* what;
        std::function<KernelResult()> run;
        const BodyData* named;  // the live body the blame names; null: none
    };
    const Case cases[] = {
        {"lip, the base's copy blamed",
         [&] {
             BodyData* out = nullptr;
             return KernelLipFeature(block.get(), blamesBlock.profile.get(), blamesBlock.params,
                                     &out);
         },
         block.get()},
        {"lip, the tube blamed",
         [&] {
             BodyData* out = nullptr;
             return KernelLipFeature(block.get(), blamesTube.profile.get(), blamesTube.params,
                                     &out);
         },
         nullptr},
        {"placement, the result blamed",
         [&] {
             return KernelPlaceFeature(result.get(), blamesBlock.tube.get(), nothing.get(),
                                       identity);
         },
         result.get()},
        {"placement, the moved copy of the added body blamed",
         [&] {
             return KernelPlaceFeature(result.get(), blamesTube.tube.get(), nothing.get(),
                                       identity);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        const int32_t live = KernelLiveBodyCount();
        const KernelResult r = c.run();
        EXPECT_EQ(KernelLiveBodyCount(), live) << c.what;
        ASSERT_EQ(r.code, KERR_BOOLEAN) << c.what;
        EXPECT_EQ(r.blamed.body, c.named) << c.what;
        if (c.named != nullptr && r.blamed.body == c.named) {
            EXPECT_EQ(r.blamed.kind, KernelKind::Face) << c.what;
            EXPECT_FALSE(r.blamed.body->Resolve(r.blamed).IsNull()) << c.what;
            EXPECT_GE(GEI_GetEntityId(r.blamed), 0) << c.what << ": the face keeps its id";
        }
    }
}
