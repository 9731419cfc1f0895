// The outlines of curved bodies made ahead, several at a time, for one view: each body's call
// then takes the very outlines it would have made itself, once, and only for that view.
#include "kernel_test_support.h"

#include <BRepAdaptor_Curve.hxx>
#include <TopoDS.hxx>

#include <vector>

#include "kernel/queries/kernel_silhouette.h"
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
