// Tests of the plane sections of polygon meshes.
#include "facets/mesh_section.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "model/mesh_class.h"

namespace {

void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

MeshFace Face(int a, int b, int c, int d) {
    MeshFace f;
    f.vertex[0] = a;
    f.vertex[1] = b;
    f.vertex[2] = c;
    f.vertex[3] = d;
    return f;
}

class MeshSection : public ::testing::Test {
protected:
    void Cut(const MeshFace* faces, int32_t n) {
        std::free(points_);
        points_ = nullptr;
        MeshPlaneSection(faces, vertices_, n, &planePoint_, &normal_, &points_, &count_);
        ASSERT_NE(points_, nullptr);
    }
    void TearDown() override { std::free(points_); }

    // Plane z = 0.
    const Pt3D planePoint_ = Pt3D(0, 0, 0);
    const Pt3D normal_ = Pt3D(0, 0, 1);
    const DPt3D vertices_[8] = {DPt3D(0, 0, 0),  DPt3D(2, 0, 2),  DPt3D(2, 0, -2),
                                DPt3D(0, 2, 1),  DPt3D(2, 2, 1),  DPt3D(-2, 0, -2),
                                DPt3D(4, 4, -1), DPt3D(0, 4, 3)};
    Pt3D* points_ = nullptr;
    int32_t count_ = -1;
};

TEST_F(MeshSection, VertexOnThePlaneGivesOneSegment) {
    const MeshFace tri = Face(0, 1, 2, -1);  // V0 on the plane, V1 above, V2 below
    Cut(&tri, 1);
    ASSERT_EQ(count_, 2);
    ExpectPt(points_[0], 0, 0, 0);
    ExpectPt(points_[1], 2, 0, 0);
}

TEST_F(MeshSection, FacesThatMissOrTouch) {
    const MeshFace above = Face(1, 3, 4, -1);
    Cut(&above, 1);
    EXPECT_EQ(count_, 0);
    // Touching at its first vertex only: a segment of length 0.
    const MeshFace first = Face(0, 3, 4, -1);
    Cut(&first, 1);
    ASSERT_EQ(count_, 2);
    ExpectPt(points_[0], 0, 0, 0);
    ExpectPt(points_[1], 0, 0, 0);
    // Touching at its second or third vertex only: nothing.
    const MeshFace second = Face(3, 0, 4, -1);
    const MeshFace third = Face(3, 4, 0, -1);
    Cut(&second, 1);
    EXPECT_EQ(count_, 0);
    Cut(&third, 1);
    EXPECT_EQ(count_, 0);
}

TEST_F(MeshSection, QuadsAndSeveralFaces) {
    // A non-planar quad crossed on all four edges gives only its first two crossings.
    const MeshFace quad = Face(1, 2, 7, 6);  // z: 2, -2, 3, -1
    Cut(&quad, 1);
    ASSERT_EQ(count_, 2);
    ExpectNear(points_[0], 2, 0, 0);
    EXPECT_NEAR(points_[1].z, 0.0, 1e-15);
    EXPECT_NEAR(points_[1].x, 2 - 2 * 0.4, 1e-6);  // 2/5 of the way from V1 to V2

    const MeshFace faces[3] = {Face(0, 1, 2, -1), Face(1, 3, 4, -1), Face(5, 1, 3, -1)};
    Cut(faces, 3);
    ASSERT_EQ(count_, 4);
    ExpectNear(points_[2], 0, 0, 0);  // halfway from (-2, 0, -2) to (2, 0, 2)
    ExpectNear(points_[3], -2.0 / 3, 4.0 / 3, 0);  // a third of the way from (0, 2, 1) to (-2, 0, -2)

    // A bad vertex index skips the face.
    const MeshFace bad[2] = {Face(0, -3, 2, -1), Face(0, 1, 2, -5)};
    Cut(bad, 2);
    EXPECT_EQ(count_, 0);
    Cut(nullptr, 0);
    EXPECT_EQ(count_, 0);
}

} // namespace
