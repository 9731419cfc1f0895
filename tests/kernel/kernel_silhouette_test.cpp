// The outlines of curved bodies made ahead, several at a time, for one view: each body's call
// then takes the very outlines it would have made itself, once, and only for that view.
#include "kernel_test_support.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>
#include <BRep_Builder.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "kernel/queries/kernel_silhouette.h"
#include "kernel/kernel_ids.h"
#include "kernel/occ_body.h"

namespace {

const Pt3D kEye(10, 0, 1);
const Pt3D kTarget(0, 0, 1);

// One call's outlines: the edge count, their face ids and the ends of every edge.
struct Outlines {
    bool ok = false;
    int32_t edges = 0;
    std::vector<int32_t> faces;
    std::vector<double> ends;
};

Outlines Take(BodyData* body, const Pt3D& eye, const Pt3D& target) {
    Outlines o;
    BodyData* out = nullptr;
    o.ok = KernelBodySilhouettes(body, eye, target, 0, &out, &o.faces).ok();
    if (out) {
        o.edges = KernelCount(out, KernelKind::Edge);
        for (int32_t i = 1; i <= out->Edges().Extent(); ++i) {
            const BRepAdaptor_Curve c(TopoDS::Edge(out->Edges()(i)));
            for (const double t : {c.FirstParameter(), c.LastParameter()}) {
                const gp_Pnt p = c.Value(t);
                o.ends.insert(o.ends.end(), {p.X(), p.Y(), p.Z()});
            }
        }
    }
    GEI_DeleteAcisEntity(out);
    return o;
}

void ExpectSame(const Outlines& a, const Outlines& b) {
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.edges, b.edges);
    EXPECT_EQ(a.faces, b.faces);
    ASSERT_EQ(a.ends.size(), b.ends.size());
    for (size_t i = 0; i < a.ends.size(); ++i)
        EXPECT_NEAR(a.ends[i], b.ends[i], 1e-9);
}

} // namespace

TEST_F(KernelTest, PreparedSilhouettesAreTheOnesEachCallMakes) {
    std::vector<BodyPtr> owned;
    for (int i = 0; i < 6; ++i) {
        owned.push_back(Cylinder(Pt3D(0, 3.0 * i, 0), Pt3D(0, 3.0 * i, 2), 0.5 + 0.1 * i));
        owned.push_back(Sphere(Pt3D(3, 3.0 * i, 1), 0.7));
    }
    owned.push_back(UnitCube());  // no curved face: no outlines
    for (BodyPtr& b : owned)
        GEI_AssignIds(b.get(), 0);
    std::vector<Outlines> direct;
    for (BodyPtr& b : owned)
        direct.push_back(Take(b.get(), kEye, kTarget));
    ASSERT_EQ(direct[0].edges, 2) << "the cylinder's two outlines seen from the side";
    ASSERT_GT(direct[1].edges, 0);
    EXPECT_EQ(direct.back().edges, 0);

    std::vector<BodyData*> bodies;
    for (BodyPtr& b : owned)
        bodies.push_back(b.get());
    KernelPrepareSilhouettes(bodies, kEye, kTarget, 0);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), static_cast<int32_t>(owned.size()));
    for (size_t i = 0; i < owned.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(Take(owned[i].get(), kEye, kTarget), direct[i]);
    }
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0) << "each is taken once";
    // Taken again, they are made anew, the same.
    ExpectSame(Take(owned[0].get(), kEye, kTarget), direct[0]);
}

TEST_F(KernelTest, PreparedSilhouettesServeTheirViewOnlyAndGoWhenDropped) {
    BodyPtr a = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1);
    BodyPtr b = Cylinder(Pt3D(5, 0, 0), Pt3D(5, 0, 2), 1);
    // From above a cylinder along z has no outlines; from the side it has two.
    const Pt3D above(0, 0, 10), below(0, 0, 0);
    KernelPrepareSilhouettes({a.get(), b.get()}, above, below, 0);
    ASSERT_EQ(KernelPreparedSilhouetteCount(), 2);
    EXPECT_EQ(Take(a.get(), kEye, kTarget).edges, 2) << "another view is made, not taken";
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 2);
    EXPECT_EQ(Take(a.get(), above, below).edges, 0);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 1);
    KernelDropPreparedSilhouettes();
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0);
    // A new preparation drops what the last one left.
    KernelPrepareSilhouettes({a.get(), b.get()}, kEye, kTarget, 0);
    KernelPrepareSilhouettes({a.get(), b.get()}, above, below, 0);
    EXPECT_EQ(Take(b.get(), kEye, kTarget).edges, 2);
    KernelDropPreparedSilhouettes();
}

TEST_F(KernelTest, PreparedSilhouettesLeaveOutBodiesSharingFacesAndSingleBodies) {
    BodyPtr a = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1);
    BodyPtr twin(NewBodyData(a->Shape()));  // the same faces
    BodyPtr c = Sphere(Pt3D(5, 0, 1), 1);
    KernelPrepareSilhouettes({a.get(), twin.get(), c.get()}, kEye, kTarget, 0);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 2) << "the twin is left to its own call";
    EXPECT_EQ(Take(twin.get(), kEye, kTarget).edges, 2);
    KernelDropPreparedSilhouettes();
    KernelPrepareSilhouettes({a.get()}, kEye, kTarget, 0);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0) << "one body is made by its own call";
    KernelPrepareSilhouettes({a.get(), c.get()}, kTarget, kTarget, 0);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0) << "no view, nothing made";
}

// Outlines made in the background from copies of the bodies (copied several at a time) are the
// ones each call makes, each body's its own; a null or repeated body in the list is taken once
// or not at all; a body whose shape changed meanwhile, or a call for another view, makes its own.
TEST_F(KernelTest, BackgroundSilhouettesAreTheOnesEachCallMakes) {
    std::vector<BodyPtr> owned;
    for (int i = 0; i < 12; ++i) {
        owned.push_back(Cylinder(Pt3D(0, 3.0 * i, 0), Pt3D(0, 3.0 * i, 2), 0.5 + 0.1 * i));
        owned.push_back(Sphere(Pt3D(3, 3.0 * i, 1), 0.7));
    }
    std::vector<BodyData*> bodies;
    std::vector<Outlines> direct;
    for (BodyPtr& b : owned) {
        GEI_AssignIds(b.get(), 0);
        bodies.push_back(b.get());
        direct.push_back(Take(b.get(), kEye, kTarget));
    }
    std::vector<BodyData*> listed = bodies;
    listed.insert(listed.begin() + 3, nullptr);
    listed.insert(listed.begin() + 7, bodies[5]);
    KernelSilhouetteJob job(listed, kEye, kTarget, 0);
    ASSERT_EQ(job.Count(), owned.size());
    // The body changed while the job runs: its new shape is not the one outlined.
    BodyPtr moved = Cylinder(Pt3D(9, 0, 0), Pt3D(9, 0, 2), 1);
    owned[0]->SetShape(moved->Shape());
    GEI_AssignIds(owned[0].get(), 0);
    const Outlines movedDirect = Take(owned[0].get(), kEye, kTarget);
    job.Wait();
    EXPECT_TRUE(job.Done());
    EXPECT_FALSE(job.Covers(owned[0].get()));
    EXPECT_TRUE(job.Covers(owned[1].get()));
    EXPECT_EQ(job.Publish(), static_cast<int32_t>(owned.size()));
    ExpectSame(Take(owned[0].get(), kEye, kTarget), movedDirect);
    const Pt3D above(0, 0, 10), below(0, 0, 0);
    EXPECT_EQ(Take(owned[2].get(), above, below).edges, 0) << "another view is made, not taken";
    for (size_t i = 1; i < owned.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(Take(owned[i].get(), kEye, kTarget), direct[i]);
    }
    KernelDropPreparedSilhouettes();
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0);
}

// A job dropped before its worker is done leaves nothing behind.
TEST_F(KernelTest, BackgroundSilhouettesDroppedUnfinishedLeaveNothing) {
    std::vector<BodyPtr> owned;
    std::vector<BodyData*> bodies;
    for (int i = 0; i < 40; ++i) {
        owned.push_back(Sphere(Pt3D(3.0 * i, 0, 1), 0.7));
        bodies.push_back(owned.back().get());
    }
    const int32_t before = KernelLiveBodyCount();
    {
        KernelSilhouetteJob job(bodies, kEye, kTarget, 0);
    }
    EXPECT_EQ(KernelLiveBodyCount(), before);
    EXPECT_EQ(KernelPreparedSilhouetteCount(), 0);
}

// A perspective view's outline of a sphere is the circle where the lines from the eye touch it:
// every point of it on the sphere with (p - centre).(eye - centre) = r^2, wherever the eye and
// the target stand from the world origin.
TEST_F(KernelTest, PerspectiveOutlinesTouchTheSphereAlongTheLinesFromTheEye) {
    const Pt3D centre(10, 10, 10);
    constexpr double r = 5.0;
    BodyPtr sphere = Sphere(centre, r);
    GEI_AssignIds(sphere.get(), 0);
    struct Case {
        const char* name;
        Pt3D eye, target;
    };
    const Case cases[] = {
        {"looking at the centre", Pt3D(44.6, -24.6, 44.6), centre},
        {"looking past it", Pt3D(44.6, -24.6, 44.6), Pt3D(14, 12, 6)},
        {"from nearer", Pt3D(20, -20, 25), Pt3D(10, 10, 10)},
        {"looking far past it", Pt3D(52.4699587, -7.0141146, 54.4389751),
         Pt3D(17.8289426, 27.6269015, 19.797959)},
        {"looking past it sideways", Pt3D(30.4988805, -38.7831518, 44.6410162),
         Pt3D(-4.14213562, -4.14213562, 10)},
        {"the target at the origin", Pt3D(30, -30, 30), Pt3D(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyData* out = nullptr;
        ASSERT_TRUE(KernelBodySilhouettes(sphere.get(), c.eye, c.target, 1, &out, nullptr).ok());
        ASSERT_NE(out, nullptr);
        const Pt3D toEye = Pt3DSubtract(&c.eye, &centre);
        int checked = 0;
        double length = 0.0;
        for (int32_t i = 1; i <= out->Edges().Extent(); ++i) {
            const BRepAdaptor_Curve curve(TopoDS::Edge(out->Edges()(i)));
            length += GCPnts_AbscissaPoint::Length(curve);
            for (int k = 0; k <= 8; ++k) {
                const double t = curve.FirstParameter() +
                                 (curve.LastParameter() - curve.FirstParameter()) * k / 8.0;
                const gp_Pnt p = curve.Value(t);
                const Pt3D d(p.X() - centre.x, p.Y() - centre.y, p.Z() - centre.z);
                EXPECT_NEAR(d.Length(), r, 1e-3);
                EXPECT_NEAR(d.Dot(toEye), r * r, 1e-2);
                ++checked;
            }
        }
        EXPECT_GT(checked, 8);
        // The whole circle: none of it is left out.
        const double d = toEye.Length();
        EXPECT_NEAR(length, 2 * M_PI * r * std::sqrt(1 - r * r / (d * d)), 1e-3 * r);
        GEI_DeleteAcisEntity(out);
    }
}

namespace {

// A 40 x 40 x 4 plate drilled with nine holes, with a spherical dimple on top: its two big
// faces each hold every hole's edges.
TopoDS_Shape DrilledPlateWithDimple() {
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 40, 40, 4).Shape();
    BRep_Builder builder;
    TopoDS_Compound tools;
    builder.MakeCompound(tools);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            builder.Add(tools, BRepPrimAPI_MakeCylinder(
                                   gp_Ax2(gp_Pnt(8.0 + 10 * i, 8.0 + 10 * j, -1), gp::DZ()), 2, 6)
                                   .Shape());
    builder.Add(tools, BRepPrimAPI_MakeSphere(gp_Pnt(36, 36, 6), 3).Shape());
    return BRepAlgoAPI_Cut(plate, tools).Shape();
}

}  // namespace

// A plate drilled with holes, with a spherical dimple on top, seen aslant: every outline lies
// on a hole's wall or on the dimple, and its face is the one it lies on, although the plate's
// two big faces (each holding every hole's edges) hold the outline's middle in their boxes.
TEST_F(KernelTest, OutlinesOfADrilledPlateTakeTheFacesTheyLieOn) {
    const TopoDS_Shape plate = DrilledPlateWithDimple();
    BodyPtr body(NewBodyData(plate));
    GEI_AssignIds(body.get(), 0);
    BodyData* out = nullptr;
    std::vector<int32_t> faces;
    ASSERT_TRUE(KernelBodySilhouettes(body.get(), Pt3D(120, -90, 150), Pt3D(20, 20, 2), 0, &out,
                                      &faces)
                    .ok());
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(static_cast<int32_t>(faces.size()), out->Edges().Extent());
    EXPECT_GE(faces.size(), 18u) << "two outlines a hole at least";
    int onDimple = 0;
    for (int32_t i = 1; i <= out->Edges().Extent(); ++i) {
        SCOPED_TRACE(i);
        const BRepAdaptor_Curve curve(TopoDS::Edge(out->Edges()(i)));
        const gp_Pnt mid = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
        const KernelRef face = GEI_FindFace(body.get(), faces[static_cast<size_t>(i - 1)], 0);
        ASSERT_FALSE(face.IsNull());
        const TopoDS_Shape faceShape = body->Resolve(face);
        BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(mid), faceShape);
        ASSERT_TRUE(dist.IsDone());
        EXPECT_LE(dist.Value(), Precision::Confusion());
        const GeomAbs_SurfaceType type =
            BRepAdaptor_Surface(TopoDS::Face(faceShape), Standard_False).GetType();
        EXPECT_TRUE(type == GeomAbs_Cylinder || type == GeomAbs_Sphere);
        onDimple += type == GeomAbs_Sphere;
    }
    EXPECT_GT(onDimple, 0);
    GEI_DeleteAcisEntity(out);
}

// The face each outline takes is the one the exact distances alone give (the first face, in the
// order of their boxes' distances, that the outline's middle lies on; else the nearest), for a
// drilled plate with a dimple seen aslant, along its holes, from its side (its big faces seen
// edge-on) and turned as a drawing's isometric copy is, where the big faces' boxes hold every
// outline.
TEST_F(KernelTest, OutlineFacesAreThoseTheExactDistancesGive) {
    const TopoDS_Shape plate = DrilledPlateWithDimple();
    gp_Trsf turn;
    turn.SetRotation(gp_Quaternion(gp_Vec(1, -1, 1), gp_Vec(0, 0, 1)));
    const gp_Pnt turnedMiddle = gp_Pnt(20, 20, 2).Transformed(turn);
    struct Case {
        const char* name;
        bool turned;
        Pt3D eye, target;
    };
    const Case cases[] = {
        {"aslant", false, Pt3D(120, -90, 150), Pt3D(20, 20, 2)},
        {"along the holes", false, Pt3D(20, 20, 300), Pt3D(20, 20, 2)},
        {"from the side", false, Pt3D(20, -300, 2), Pt3D(20, 20, 2)},
        {"turned, from above", true,
         Pt3D(turnedMiddle.X(), turnedMiddle.Y(), turnedMiddle.Z() + 300),
         Pt3D(turnedMiddle.X(), turnedMiddle.Y(), turnedMiddle.Z())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BodyPtr body(NewBodyData(c.turned ? plate.Moved(TopLoc_Location(turn)) : plate));
        GEI_AssignIds(body.get(), 0);
        BodyData* out = nullptr;
        std::vector<int32_t> faces;
        ASSERT_TRUE(KernelBodySilhouettes(body.get(), c.eye, c.target, 0, &out, &faces).ok());
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(static_cast<int32_t>(faces.size()), out->Edges().Extent());
        EXPECT_GE(faces.size(), 2u);
        // The plain search: every face measured exactly, nearest boxes first.
        const ShapeIndexMap& bodyFaces = body->Faces();
        std::vector<Bnd_Box> boxes(static_cast<size_t>(bodyFaces.Extent()));
        for (int32_t f = 1; f <= bodyFaces.Extent(); ++f)
            BRepBndLib::Add(bodyFaces(f), boxes[static_cast<size_t>(f - 1)], Standard_False);
        for (int32_t i = 1; i <= out->Edges().Extent(); ++i) {
            SCOPED_TRACE(i);
            const BRepAdaptor_Curve curve(TopoDS::Edge(out->Edges()(i)));
            const gp_Pnt mid = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
            Bnd_Box at;
            at.Add(mid);
            std::vector<std::pair<double, size_t>> order;
            for (size_t f = 0; f < boxes.size(); ++f)
                order.emplace_back(boxes[f].IsVoid() ? 0.0 : boxes[f].Distance(at), f);
            std::sort(order.begin(), order.end());
            double best = std::numeric_limits<double>::max();
            int32_t expected = -1;
            for (const auto& [boxDistance, f] : order) {
                if (boxDistance > best)
                    break;
                const TopoDS_Shape& face = bodyFaces(static_cast<int32_t>(f) + 1);
                BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(mid), face);
                if (!dist.IsDone() || dist.Value() >= best)
                    continue;
                best = dist.Value();
                expected = body->IdOf(face);
                if (best <= Precision::Confusion())
                    break;
            }
            EXPECT_EQ(faces[static_cast<size_t>(i - 1)], expected);
        }
        GEI_DeleteAcisEntity(out);
    }
}
