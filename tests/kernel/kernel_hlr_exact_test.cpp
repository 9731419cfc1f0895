// Exact hidden lines of bodies: a box seen from a corner and from the front, a cylinder's
// outlines, a sphere's outline in perspective, the abort between steps, and the pieces of
// edges the drawing views build from the stretches.
#include "kernel_test_support.h"

#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <set>
#include <vector>

#include "kernel/ops/body_blend.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "kernel/occ_body.h"
#include "math/matrix3d.h"

namespace {

struct Tally {
    int visible = 0, hidden = 0, outlines = 0;
    double visibleLength = 0, hiddenLength = 0;
};

Tally Count(const KernelExactHlrResult& r) {
    Tally t;
    for (const KernelExactHlrSegment& s : r.segments) {
        // The box's edges are straight: a stretch is as long as its ends are apart.
        const double piece = Pt3DSubtract(&s.end, &s.start).Length();
        if (s.visible) {
            ++t.visible;
            t.visibleLength += piece;
        } else {
            ++t.hidden;
            t.hiddenLength += piece;
        }
        t.outlines += s.outline;
    }
    return t;
}

} // namespace

TEST_F(KernelTest, ExactHiddenLinesOfABox) {
    BodyPtr box = Block(0, 0, 0, 100, 60, 40);
    struct Case {
        const char* name;
        Pt3D eye;
        int visible, hidden;
        double visibleLength, hiddenLength;
    };
    // From (1, -1, 1) the three edges at the far corner (0, 60, 0) are hidden; from the front
    // the back face's edges lie behind the front face's and the four edges along y are seen
    // end-on and give nothing.
    const Case cases[] = {
        {"corner", Pt3D(50 + 300, 30 - 300, 20 + 300), 9, 3, 600, 200},
        {"front", Pt3D(50, -500, 20), 4, 4, 280, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KernelExactHlrResult r;
        ASSERT_TRUE(KernelExactHiddenLines({box.get()}, c.eye, Pt3D(50, 30, 20), 0, nullptr, &r).ok());
        const Tally t = Count(r);
        EXPECT_EQ(t.visible, c.visible);
        EXPECT_EQ(t.hidden, c.hidden);
        EXPECT_NEAR(t.visibleLength, c.visibleLength, 1e-6);
        EXPECT_NEAR(t.hiddenLength, c.hiddenLength, 1e-6);
        EXPECT_EQ(t.outlines, 0);
        for (const KernelExactHlrSegment& s : r.segments) {
            ASSERT_FALSE(s.edge.IsNull());
            EXPECT_EQ(s.body, 0);
            EXPECT_LT(s.t0, s.t1);
        }
    }
}

TEST_F(KernelTest, ExactHiddenLinesOutlineACylinderWithoutItsSeam) {
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 40), 10);
    KernelExactHlrResult r;
    ASSERT_TRUE(KernelExactHiddenLines({nullptr, cylinder.get()}, Pt3D(0, -500, 20),
                                       Pt3D(0, 0, 20), 0, nullptr, &r)
                    .ok());
    int outlines = 0;
    for (const KernelExactHlrSegment& s : r.segments) {
        EXPECT_EQ(s.body, 1);  // a null body keeps its place
        if (!s.outline) {
            // Only the two circles: the seam line is left out.
            EXPECT_EQ(KernelCurveType(s.edge), KCURVE_ELLIPSE);
            continue;
        }
        ++outlines;
        EXPECT_TRUE(s.edge.IsNull());
        EXPECT_EQ(s.face.kind, KernelKind::Face);
        ASSERT_GE(s.silhouette, 0);
        EXPECT_EQ(s.visible, 1);
        EXPECT_NEAR(Pt3DSubtract(&s.end, &s.start).Length(), 40.0, 1e-6);
        EXPECT_NEAR(std::hypot(s.start.x, s.start.y), 10.0, 1e-6);
    }
    EXPECT_EQ(outlines, 2);
}

TEST_F(KernelTest, ExactHiddenLinesSphereOutlineInPerspective) {
    const Pt3D c(120, 40, 20), eye(100, -200, 50);
    const double radius = 15;
    BodyPtr sphere = Sphere(c, radius);
    KernelExactHlrResult r;
    ASSERT_TRUE(KernelExactHiddenLines({sphere.get()}, eye, Pt3D(100, 0, 0), 1, nullptr, &r).ok());
    // The outline seen from E touches the sphere where (P - C).(E - C) = r^2.
    const Pt3D ec = Pt3DSubtract(&eye, &c);
    const double tol = 1e-6 * ec.Dot(ec);
    int outlinePoints = 0;
    for (const KernelExactHlrSegment& s : r.segments) {
        if (!s.outline)
            continue;
        const BodyData* wire = r.silhouettes[s.silhouette];
        for (const Pt3D& p : KernelEdgePolyline(KernelRef{const_cast<BodyData*>(wire),
                                                          KernelKind::Edge, 1})) {
            const Pt3D pc = Pt3DSubtract(&p, &c);
            EXPECT_NEAR(pc.Dot(ec), radius * radius, tol);
            ++outlinePoints;
        }
    }
    EXPECT_GT(outlinePoints, 0);
}

TEST_F(KernelTest, ExactHiddenLinesStopWhenAsked) {
    BodyPtr a = Block(0, 0, 0, 10, 10, 10), b = Block(20, 0, 0, 30, 10, 10);
    int asked = 0;
    struct Case {
        int stopAt;  // the poll that answers true
    };
    for (const Case c : {Case{1}, Case{3}}) {
        asked = 0;
        KernelExactHlrResult r;
        const KernelResult result = KernelExactHiddenLines(
            {a.get(), b.get()}, Pt3D(300, -300, 300), Pt3D(), 0,
            [&]() { return ++asked >= c.stopAt; }, &r);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(r.interrupted);
        EXPECT_TRUE(r.segments.empty());
        EXPECT_EQ(asked, c.stopAt);
    }
    // Two bodies run in five steps: the loading, each body against itself, each pair.
    KernelExactHlrResult r;
    asked = 0;
    ASSERT_TRUE(KernelExactHiddenLines({a.get(), b.get()}, Pt3D(300, -300, 300), Pt3D(), 0,
                                       [&]() { return ++asked < 0; }, &r)
                    .ok());
    EXPECT_EQ(r.steps, 5);
    EXPECT_EQ(asked, 5);
    EXPECT_GE(r.longestStepSeconds, 0.0);
}

TEST_F(KernelTest, EdgePiecesOnAnEdgesCurve) {
    BodyPtr box = Block(0, 0, 0, 100, 60, 40);
    // The edge along x at y = 0, z = 0.
    KernelRef along;
    for (int32_t i = 1; i <= KernelCountTopology(box.get(), 6) && along.IsNull(); ++i) {
        const KernelRef e{box.get(), KernelKind::Edge, i};
        const std::vector<Pt3D> pts = KernelEdgePolyline(e);
        if (pts.size() == 2 && std::abs(pts[0].y) < 1e-9 && std::abs(pts[1].y) < 1e-9 &&
            std::abs(pts[0].z) < 1e-9 && std::abs(pts[1].z) < 1e-9)
            along = e;
    }
    ASSERT_FALSE(along.IsNull());
    BodyPtr piece(GEI_MakeEdgeBetweenPoints(along, Pt3D(10, 0, 0), Pt3D(30, 0, 0)));
    ASSERT_TRUE(piece);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{piece.get(), KernelKind::Edge, 1}), 20.0, 1e-9);
    // Ends within the resolution give nothing; the parameters still make the piece.
    EXPECT_EQ(GEI_MakeEdgeBetweenPoints(along, Pt3D(10, 0, 0), Pt3D(10 + 5e-7, 0, 0)), nullptr);
    EXPECT_EQ(GEI_MakeEdgeBetweenParams(along, 5, 5), nullptr);
    BodyPtr byParams(GEI_MakeEdgeBetweenParams(along, 40, 55));
    ASSERT_TRUE(byParams);
    EXPECT_NEAR(GEI_EdgeLength(KernelRef{byParams.get(), KernelKind::Edge, 1}), 15.0, 1e-9);
}

TEST_F(KernelTest, FullCirclesAndConeFaces) {
    struct Case {
        const char* name;
        double sweep;
        bool full;
    };
    const Case cases[] = {{"whole", 2 * M_PI, true}, {"359 degrees", 359.0 * M_PI / 180.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* raw = nullptr;
        ASSERT_TRUE(KernelMakeEllipseEdge(Pt3D(), Pt3D(0, 0, 1), Pt3D(5, 0, 0), 1.0, 0.0, c.sweep,
                                          &raw)
                        .ok());
        BodyPtr arc(raw);
        EXPECT_EQ(GEI_HasFullCircle(KernelRef{arc.get(), KernelKind::Edge, 1}, KernelRef{}),
                  c.full);
    }
    BodyPtr cylinder = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 40), 10);
    BodyPtr box = UnitCube();
    int coneFaces = 0;
    for (int32_t i = 1; i <= KernelCountTopology(cylinder.get(), 4); ++i)
        coneFaces += GEI_HasFullCircle(KernelRef{}, KernelRef{cylinder.get(), KernelKind::Face, i});
    EXPECT_EQ(coneFaces, 1);  // the side, not the planar ends
    EXPECT_FALSE(GEI_HasFullCircle(KernelRef{}, KernelRef{box.get(), KernelKind::Face, 1}));
    EXPECT_FALSE(GEI_FaceHasFullCircleEdge(KernelRef{box.get(), KernelKind::Face, 1}));
}

TEST_F(KernelTest, TangentFacesAtAnEdge) {
    BodyPtr box = Block(0, 0, 0, 100, 60, 40);
    KernelRef first{box.get(), KernelKind::Edge, 1};
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelBlendEdges(box.get(), KernelBlendForm::Round, {KernelBlendEdge{first, {}, 5}},
                                 &raw)
                    .ok());
    BodyPtr filleted(raw);
    int tangent = 0, sharp = 0;
    for (int32_t i = 1; i <= KernelCountTopology(filleted.get(), 6); ++i)
        (GEI_EdgeFacesTangent(KernelRef{filleted.get(), KernelKind::Edge, i}) ? tangent : sharp)++;
    EXPECT_EQ(tangent, 2);  // the round's two long edges
    EXPECT_GT(sharp, 0);
    BodyPtr wire(GEI_MakeEdgeBetweenParams(first, 0, 10));
    ASSERT_TRUE(wire);
    EXPECT_FALSE(GEI_EdgeFacesTangent(KernelRef{wire.get(), KernelKind::Edge, 1}));
    // A bore meets the plate's faces square, its seam lies on its own face alone: no edge of a
    // drilled plate is smooth, those of a plate drilled aslant neither.
    for (const Pt3D top : {Pt3D(50, 30, 50), Pt3D(60, 30, 50)}) {
        BodyPtr plate = Block(0, 0, 0, 100, 60, 40);
        BodyPtr bore = Cylinder(Pt3D(50, 30, -10), top, 8);
        ASSERT_TRUE(KernelSubtractAll(plate.get(), {bore.get()}).ok());
        int smooth = 0;
        for (int32_t i = 1; i <= KernelCountTopology(plate.get(), 6); ++i)
            smooth += GEI_EdgeFacesTangent(KernelRef{plate.get(), KernelKind::Edge, i}) ? 1 : 0;
        EXPECT_EQ(smooth, 0);
    }
}

namespace {

// Everything a segment says, compared exactly.
void ExpectSameSegments(const KernelExactHlrResult& a, const KernelExactHlrResult& b) {
    ASSERT_EQ(a.segments.size(), b.segments.size());
    ASSERT_EQ(a.silhouettes.size(), b.silhouettes.size());
    for (size_t i = 0; i < a.segments.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i);
        const KernelExactHlrSegment& s = a.segments[i];
        const KernelExactHlrSegment& t = b.segments[i];
        EXPECT_EQ(s.body, t.body);
        EXPECT_EQ(s.edge.body, t.edge.body);
        EXPECT_EQ(s.edge.index, t.edge.index);
        EXPECT_EQ(s.silhouette, t.silhouette);
        EXPECT_EQ(s.face.body, t.face.body);
        EXPECT_EQ(s.face.index, t.face.index);
        EXPECT_EQ(s.visible, t.visible);
        EXPECT_EQ(s.outline, t.outline);
        EXPECT_EQ(s.smooth, t.smooth);
        EXPECT_EQ(s.t0, t.t0);
        EXPECT_EQ(s.t1, t.t1);
        EXPECT_EQ(s.start.x, t.start.x);
        EXPECT_EQ(s.start.y, t.start.y);
        EXPECT_EQ(s.start.z, t.start.z);
        EXPECT_EQ(s.end.x, t.end.x);
        EXPECT_EQ(s.end.y, t.end.y);
        EXPECT_EQ(s.end.z, t.end.z);
    }
}

} // namespace

// What the computation keeps of a shape between views (its faces' tools, its edges' smooth and
// seam answers) changes no view: a drilled and filleted block and a sphere, alone and together,
// through parallel and perspective views, give the stretches of a cold start whether the
// other views came first or not, and a body turned since is seen as it is now.
TEST_F(KernelTest, ExactHiddenLinesAlikeColdAndAfterOtherViews) {
    BodyPtr block = Block(0, 0, 0, 60, 40, 10);
    BodyData* raw = nullptr;
    ASSERT_TRUE(KernelBlendEdges(block.get(), KernelBlendForm::Round,
                                 {KernelBlendEdge{KernelRef{block.get(), KernelKind::Edge, 1}, {}, 3, 0, {}}},
                                 &raw)
                    .ok());
    BodyPtr filleted(raw);
    BodyPtr drill = Cylinder(Pt3D(30, 20, -1), Pt3D(30, 20, 11), 6);
    BodyPtr plate = Boolean(KernelBooleanOp::Subtract, filleted, drill);
    BodyPtr sphere = Sphere(Pt3D(100, 20, 10), 12);
    ASSERT_TRUE(plate);
    ASSERT_TRUE(sphere);
    struct View {
        Pt3D eye;
        int16_t perspective;
    };
    const Pt3D target(50, 20, 5);
    const View views[] = {{Pt3D(50, 20, 500), 0},  {Pt3D(50, -500, 5), 0},
                          {Pt3D(550, 20, 5), 0},   {Pt3D(450, -380, 420), 0},
                          {Pt3D(90, -150, 120), 1}, {Pt3D(50, 20, 500), 0}};
    const std::vector<std::vector<const BodyData*>> scenes = {
        {plate.get()}, {plate.get(), sphere.get()}, {sphere.get(), plate.get()}};
    auto compute = [&](const std::vector<const BodyData*>& bodies, const View& v,
                       KernelExactHlrResult* r) {
        ASSERT_TRUE(KernelExactHiddenLines(bodies, v.eye, target, v.perspective, nullptr, r).ok());
        ASSERT_FALSE(r->segments.empty());
    };
    for (size_t k = 0; k < scenes.size(); ++k)
        for (size_t v = 0; v < std::size(views); ++v) {
            SCOPED_TRACE(testing::Message() << "scene " << k << " view " << v);
            KernelForgetHiddenLineShapes();
            KernelExactHlrResult cold;
            compute(scenes[k], views[v], &cold);
            // Warm: every view of every scene seen before this one.
            for (const auto& scene : scenes)
                for (const View& other : views) {
                    KernelExactHlrResult r;
                    compute(scene, other, &r);
                }
            KernelExactHlrResult warm;
            compute(scenes[k], views[v], &warm);
            ExpectSameSegments(cold, warm);
        }
    // The plate turned after its views: its new shape is learnt afresh.
    Matrix3D turn;
    const Pt3D at(30, 20, 5);
    MakeAxisRotation(&at, Pt3D(0, 0, 1), 90.0, &turn);
    ASSERT_TRUE(KernelApplyMatrix(plate.get(), turn).ok());
    KernelExactHlrResult warm, cold;
    compute({plate.get()}, views[3], &warm);
    KernelForgetHiddenLineShapes();
    compute({plate.get()}, views[3], &cold);
    ExpectSameSegments(cold, warm);
}

namespace {

// Open CASCADE's own hidden lines of the shape from eye at target (parallel): the visible and
// the hidden edges of every kind, counted.
std::pair<int, int> PeerEdges(const TopoDS_Shape& shape, const Pt3D& eye, const Pt3D& target) {
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    const Pt3D toEye = Pt3DSubtract(&eye, &target);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(target.x, target.y, target.z),
                                             gp_Dir(toEye.x, toEye.y, toEye.z))));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    auto count = [](const TopoDS_Shape& part) {
        int n = 0;
        for (TopExp_Explorer e(part, TopAbs_EDGE); !part.IsNull() && e.More(); e.Next())
            ++n;
        return n;
    };
    return {count(shapes.VCompound()) + count(shapes.Rg1LineVCompound()) +
                count(shapes.OutLineVCompound()),
            count(shapes.HCompound()) + count(shapes.Rg1LineHCompound()) +
                count(shapes.OutLineHCompound())};
}

} // namespace

// A plate with more holes than are worth making its faces' tools one by one: its faces' tools
// are made several at a time before the algorithm runs and its teardown runs on a thread of
// its own, and still every view gives the stretches Open CASCADE's own hidden lines give, cold
// and after the other views; a body deleted right after its view (its teardown perhaps still
// running) leaves the next view and the forgetting of the kept shapes sound.
TEST_F(KernelTest, ExactHiddenLinesOfAPlateWithManyHolesAreThePeersCold) {
    BodyPtr plate = Block(0, 0, 0, 90, 90, 3);
    std::vector<BodyPtr> drills;
    std::vector<const BodyData*> tools;
    for (int i = 0; i < 81; ++i) {
        drills.push_back(Cylinder(Pt3D(5 + 10 * (i % 9), 5 + 10 * (i / 9), -1),
                                  Pt3D(5 + 10 * (i % 9), 5 + 10 * (i / 9), 4), 2));
        tools.push_back(drills.back().get());
    }
    ASSERT_TRUE(KernelSubtractAll(plate.get(), tools).ok());
    ASSERT_EQ(plate->Faces().Extent(), 6 + 81);
    const Pt3D target(45, 45, 1.5);
    const Pt3D eyes[] = {Pt3D(45, 45, 500), Pt3D(45, -500, 1.5), Pt3D(545, 45, 1.5),
                         Pt3D(545, -455, 501.5)};
    std::vector<KernelExactHlrResult> cold(std::size(eyes));
    KernelForgetHiddenLineShapes();
    for (size_t v = 0; v < std::size(eyes); ++v) {
        SCOPED_TRACE(testing::Message() << "view " << v);
        KernelForgetHiddenLineShapes();
        ASSERT_TRUE(KernelExactHiddenLines({plate.get()}, eyes[v], target, 0, nullptr, &cold[v]).ok());
        int visible = 0, hidden = 0;
        for (const KernelExactHlrSegment& s : cold[v].segments)
            ++(s.visible ? visible : hidden);
        const std::pair<int, int> peer = PeerEdges(plate->Shape(), eyes[v], target);
        EXPECT_EQ(visible, peer.first);
        EXPECT_EQ(hidden, peer.second);
    }
    // The views one after another, each finding the tools the earlier ones kept.
    for (size_t v = 0; v < std::size(eyes); ++v) {
        SCOPED_TRACE(testing::Message() << "warm view " << v);
        KernelExactHlrResult warm;
        ASSERT_TRUE(KernelExactHiddenLines({plate.get()}, eyes[v], target, 0, nullptr, &warm).ok());
        ExpectSameSegments(cold[v], warm);
    }
    // A body gone right after its view: the next view, of another body, and the forgetting.
    for (int round = 0; round < 3; ++round) {
        BodyPtr copy(NewBodyData(plate->Shape().Located(TopLoc_Location())));
        {
            KernelExactHlrResult r;
            ASSERT_TRUE(KernelExactHiddenLines({copy.get()}, eyes[3], target, 0, nullptr, &r).ok());
            EXPECT_EQ(r.segments.size(), cold[3].segments.size());
        }
        copy.reset();
        KernelExactHlrResult next;
        ASSERT_TRUE(KernelExactHiddenLines({plate.get()}, eyes[round], target, 0, nullptr, &next).ok());
        ExpectSameSegments(cold[static_cast<size_t>(round)], next);
    }
    KernelForgetHiddenLineShapes();
}

// A shape given twice (a body and its copy in place) draws its lines once, on the first body.
TEST_F(KernelTest, ExactHiddenLinesOfOneShapeTwice) {
    BodyPtr box = Block(0, 0, 0, 100, 60, 40);
    BodyPtr sphere = Sphere(Pt3D(150, 30, 20), 15);
    BodyPtr copy(NewBodyData(box->Shape()));
    for (int16_t perspective = 0; perspective <= 1; ++perspective) {
        SCOPED_TRACE(testing::Message() << "perspective " << perspective);
        KernelExactHlrResult once, twice;
        const Pt3D eye(400, -300, 350), target(70, 30, 20);
        ASSERT_TRUE(KernelExactHiddenLines({box.get(), sphere.get()}, eye, target, perspective,
                                           nullptr, &once)
                        .ok());
        ASSERT_TRUE(KernelExactHiddenLines({box.get(), sphere.get(), copy.get()}, eye, target,
                                           perspective, nullptr, &twice)
                        .ok());
        ExpectSameSegments(once, twice);
    }
}
