// Picks, closest points, distances and face evaluation.
#include "kernel_test_support.h"

#include <cmath>

#include "kernel/queries/kernel_pick.h"

TEST_F(KernelTest, RayThroughAFaceReturnsItFirst) {
    BodyPtr cube = UnitCube();
    GEI_AssignIds(cube.get(), 0);
    const double down[3] = {0, 0, -1};
    const double above[3] = {0.25, 0.5, 5};
    Pt3D point, normal;
    double u = -1, v = -1;
    int32_t id = -1;
    ASSERT_EQ(KernelRayPick(cube.get(), 1, down, above, 0, &point, &normal, &u, &v, &id), 1);
    EXPECT_NEAR(point.z, 1.0, 1e-9);
    EXPECT_NEAR(point.x, 0.25, 1e-9);
    EXPECT_NEAR(normal.z, 1.0, 1e-9);  // outward, as the face is oriented
    // The face hit is the top one: evaluating it at the hit parameters gives the hit.
    Pt3D again, n2;
    ASSERT_EQ(GEI_EvalFace(cube.get(), id, u, v, &again, &n2), 1);
    EXPECT_NEAR(again.x, 0.25, 1e-9);
    EXPECT_NEAR(again.z, 1.0, 1e-9);
    // Both faces are recorded, nearest first.
    KernelRayHit hits[kMaxRayHits];
    ASSERT_EQ(KernelRayHits(cube.get(), Pt3D(0.25, 0.5, 5), Pt3D(0, 0, -1), 0.001, hits,
                            kMaxRayHits),
              2);
    EXPECT_EQ(hits[0].faceId, id);
    EXPECT_LT(hits[0].t, hits[1].t);
    EXPECT_NEAR(hits[1].point.z, 0.0, 1e-9);
    // Bottom face from below: its normal points down.
    const double up[3] = {0, 0, 1};
    const double below[3] = {0.5, 0.5, -5};
    ASSERT_EQ(KernelRayPick(cube.get(), 1, up, below, 0, &point, &normal, &u, &v, &id), 1);
    EXPECT_NEAR(normal.z, -1.0, 1e-9);
    // A miss.
    const double away[3] = {5, 5, 5};
    EXPECT_EQ(KernelRayPick(cube.get(), 1, down, away, 0, &point, &normal, &u, &v, &id), 0);
}

TEST_F(KernelTest, RayPickOneFaceAndEdges) {
    BodyPtr cube = UnitCube();
    GEI_AssignIds(cube.get(), 0);
    const double down[3] = {0, 0, -1};
    const double above[3] = {0.5, 0.5, 5};
    Pt3D points[2], normal;
    double u, v;
    // Mode 3 on the bottom face: the ray passes the top face first.
    int32_t bottomId = -1;
    {
        const double up[3] = {0, 0, 1};
        const double below[3] = {0.5, 0.5, -5};
        ASSERT_EQ(KernelRayPick(cube.get(), 1, up, below, 0, points, &normal, &u, &v, &bottomId), 1);
    }
    int32_t id = bottomId;
    ASSERT_EQ(KernelRayPick(cube.get(), 3, down, above, 0.001, points, &normal, &u, &v, &id), 1);
    EXPECT_NEAR(points[0].z, 0.0, 1e-9);
    EXPECT_NEAR(normal.z, -1.0, 1e-9);
    id = 777;
    EXPECT_EQ(KernelRayPick(cube.get(), 3, down, above, 0.001, points, &normal, &u, &v, &id), 0);

    // Mode 2: a ray along +y just above the top face passes near the edges y = 0 and y = 1
    // at z = 1; the first along the ray wins, and a straight edge gives its midpoint.
    const double along[3] = {0, 1, 0};
    const double start[3] = {0.3, -5, 1.0005};
    id = -1;
    ASSERT_EQ(KernelRayPick(cube.get(), 2, along, start, 0.01, points, &normal, &u, &v, &id), 2);
    EXPECT_NE(id, -1);
    EXPECT_NEAR(points[0].x, 0.3, 1e-6);
    EXPECT_NEAR(points[0].y, 0.0, 1e-9);
    EXPECT_NEAR(points[0].z, 1.0, 1e-9);
    EXPECT_NEAR(points[1].x, 0.5, 1e-9);
    EXPECT_NEAR(points[1].y, 0.0, 1e-9);
    const double far[3] = {0.3, -5, 1.5};
    EXPECT_EQ(KernelRayPick(cube.get(), 2, along, far, 0.01, points, &normal, &u, &v, &id), 0);
    // A circular edge gives 1.
    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 1);
    const double across[3] = {1, 0, 0};
    const double near[3] = {-5, 0, 1.0005};
    EXPECT_EQ(KernelRayPick(cyl.get(), 2, across, near, 0.01, points, &normal, &u, &v, &id), 1);
    EXPECT_EQ(KernelRayPick(cube.get(), 9, along, start, 0.01, points, &normal, &u, &v, &id), 0);
}

TEST_F(KernelTest, ClosestPointsAndTies) {
    BodyPtr cube = UnitCube();
    GEI_AssignIds(cube.get(), 0);
    Pt3D point;
    double u, v;
    int32_t id = -1;
    ASSERT_EQ(GEI_ClosestPointOnFaces(cube.get(), Pt3D(0.5, 0.5, 3), &point, &u, &v, &id), 1);
    EXPECT_NEAR(point.z, 1.0, 1e-9);
    EXPECT_NEAR(point.x, 0.5, 1e-9);
    const int32_t top = id;
    // Restricted to one face.
    id = top == 1 ? 2 : 1;
    ASSERT_EQ(GEI_ClosestPointOnFaces(cube.get(), Pt3D(0.5, 0.5, 3), &point, &u, &v, &id), 1);
    EXPECT_NE(id, top);

    // (2, 2, 0.5) is as far from the face x = 1 as from y = 1 (both meet at the nearest
    // edge): the first of them in kernel order wins.
    double best = 1e12;
    int32_t firstTied = -1;
    for (int32_t f = 1; f <= 6; ++f) {
        int32_t only = f;
        ASSERT_EQ(GEI_ClosestPointOnFaces(cube.get(), Pt3D(2, 2, 0.5), &point, &u, &v, &only), 1);
        const double d = std::hypot(point.x - 2, point.y - 2, point.z - 0.5);
        if (d < best - 1e-12) {
            best = d;
            firstTied = f;
        }
    }
    id = -1;
    ASSERT_EQ(GEI_ClosestPointOnFaces(cube.get(), Pt3D(2, 2, 0.5), &point, &u, &v, &id), 1);
    EXPECT_EQ(id, firstTied);
    id = 999;
    EXPECT_EQ(GEI_ClosestPointOnFaces(cube.get(), Pt3D(2, 2, 0.5), &point, &u, &v, &id), 0);

    ASSERT_EQ(KernelClosestPointOnFace(cube.get(), top, Pt3D(0.25, 0.75, 7), &u, &v), 1);
    Pt3D on, normal;
    ASSERT_EQ(GEI_EvalFace(cube.get(), top, u, v, &on, &normal), 1);
    EXPECT_NEAR(on.x, 0.25, 1e-9);
    EXPECT_NEAR(on.y, 0.75, 1e-9);
    EXPECT_EQ(KernelClosestPointOnFace(cube.get(), 555, Pt3D(), &u, &v), 0);
}

TEST_F(KernelTest, DistancesBetweenBodies) {
    BodyPtr a = UnitCube();
    BodyPtr b = Block(3, 0, 0, 4, 1, 1);
    Pt3D pa, pb;
    double d = 0;
    ASSERT_EQ(KernelDistance(a.get(), b.get(), &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 2.0, 1e-9);
    EXPECT_NEAR(pa.x, 1.0, 1e-9);
    EXPECT_NEAR(pb.x, 3.0, 1e-9);
    BodyPtr s = Sphere(Pt3D(0.5, 0.5, 5), 1);
    ASSERT_EQ(KernelDistance(a.get(), s.get(), &pa, &pb, &d), 1);
    EXPECT_NEAR(d, 3.0, 1e-6);
    EXPECT_EQ(KernelDistance(a.get(), nullptr, &pa, &pb, &d), 0);
    Pt3D closest;
    ASSERT_EQ(KernelPointDistance(a.get(), Pt3D(0.5, 0.5, -2), &closest, &d), 1);
    EXPECT_NEAR(d, 2.0, 1e-9);
}

TEST_F(KernelTest, FaceEvaluationByFraction) {
    BodyPtr box = Block(0, 0, 0, 2, 4, 1);
    GEI_AssignIds(box.get(), 0);
    // Find the top face by a pick.
    const double down[3] = {0, 0, -1};
    const double above[3] = {1, 1, 5};
    Pt3D p, n;
    double u, v;
    int32_t top = -1;
    ASSERT_EQ(KernelRayPick(box.get(), 1, down, above, 0, &p, &n, &u, &v, &top), 1);
    ASSERT_EQ(GEI_EvalFace(box.get(), top, 1000.5, 1000.5, &p, &n), 1);
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 2.0, 1e-9);
    EXPECT_NEAR(p.z, 1.0, 1e-9);
    EXPECT_NEAR(n.z, 1.0, 1e-9);
    // Only u above 1000: both are raw parameters.
    Pt3D raw;
    ASSERT_EQ(GEI_EvalFace(box.get(), top, 1000.5, 0.5, &raw, &n), 1);
    EXPECT_GT(std::fabs(raw.x - 1.0) + std::fabs(raw.y - 2.0), 100.0);
    EXPECT_EQ(GEI_EvalFace(box.get(), 4242, 0, 0, &p, &n), 0);
    // A reversed face (the bottom) gives the downward normal.
    const double up[3] = {0, 0, 1};
    const double below[3] = {1, 1, -5};
    int32_t bottom = -1;
    ASSERT_EQ(KernelRayPick(box.get(), 1, up, below, 0, &p, &n, &u, &v, &bottom), 1);
    ASSERT_EQ(GEI_EvalFace(box.get(), bottom, 1000.5, 1000.5, &p, &n), 1);
    EXPECT_NEAR(n.z, -1.0, 1e-9);
}

TEST_F(KernelTest, VertexPositions) {
    BodyPtr cube = UnitCube();
    Pt3D points[8];
    int32_t count = -1;
    ASSERT_EQ(KernelGetVertexPositions(cube.get(), points, 8, &count), 1);
    EXPECT_EQ(count, 8);
    ASSERT_EQ(KernelGetVertexPositions(cube.get(), points, 3, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(KernelGetVertexPositions(nullptr, points, 3, &count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(KernelTranslateBody(cube.get(), Pt3D(10, 0, 0)).ok());
    ASSERT_EQ(KernelGetVertexPositions(cube.get(), points, 8, &count), 1);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_GE(points[i].x, 10.0);
}
