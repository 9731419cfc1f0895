// Coarser triangles of bodies made on copies of their shapes: fewer triangles on the surface,
// wound and with normals as the faces point, the edges along their sides, several bodies at a
// time, and the bodies' own triangulations left as they were.
#include "kernel/kernel_test_support.h"

#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/mesh/kernel_coarse_mesh.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/occ_body.h"

namespace {

class KernelCoarseMeshTest : public KernelTest {};

// The triangles held by the body's faces (null handles counted as none).
std::vector<const Poly_Triangulation*> Triangulations(const BodyData& body) {
    std::vector<const Poly_Triangulation*> out;
    for (TopExp_Explorer ex(body.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        out.push_back(BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc).get());
    }
    return out;
}

int TriangleCount(const BodyData& body) {
    int n = 0;
    for (TopExp_Explorer ex(body.Shape(), TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
        n += t.IsNull() ? 0 : t->NbTriangles();
    }
    return n;
}

TEST_F(KernelCoarseMeshTest, CoarserTrianglesOfCopiesLeaveTheBodiesMeshesAlone) {
    const Pt3D centre(1, 2, 3);
    const double radius = 2.0;
    BodyPtr sphere = Sphere(centre, radius);
    BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    ASSERT_TRUE(KernelEnsureMesh(sphere.get(), nullptr, 0).ok());
    double fineDeflection = 0.0, fineAngle = 0.0;
    ASSERT_TRUE(KernelLastMeshValues(sphere.get(), &fineDeflection, &fineAngle));
    const std::vector<const Poly_Triangulation*> before = Triangulations(*sphere);
    const int fine = TriangleCount(*sphere);
    double none = 0.0;
    EXPECT_FALSE(KernelLastMeshValues(block.get(), &none, &none));  // never meshed
    EXPECT_FALSE(KernelLastMeshValues(nullptr, &none, &none));

    const double deflection = 8.0 * fineDeflection;
    std::vector<KernelLooseMesh> meshes =
        KernelCoarseMeshes({sphere.get(), nullptr, block.get()}, deflection, 0.5);
    ASSERT_EQ(meshes.size(), 3u);
    EXPECT_TRUE(meshes[1].indices.empty());  // no body
    // The bodies keep their own triangles, the block still has none.
    EXPECT_EQ(Triangulations(*sphere), before);
    EXPECT_EQ(TriangleCount(*sphere), fine);
    EXPECT_EQ(TriangleCount(*block), 0);

    const KernelLooseMesh& s = meshes[0];
    ASSERT_FALSE(s.indices.empty());
    EXPECT_LT(s.indices.size() / 3, static_cast<size_t>(fine) / 3);
    ASSERT_EQ(s.positions.size(), s.normals.size());
    const size_t vertices = s.positions.size() / 3;
    for (size_t i = 0; i < vertices; ++i) {
        const Pt3D p(s.positions[3 * i], s.positions[3 * i + 1], s.positions[3 * i + 2]);
        const Pt3D off = p - centre;
        EXPECT_NEAR(off.Length(), radius, 1e-5) << i;
        const Pt3D n(s.normals[3 * i], s.normals[3 * i + 1], s.normals[3 * i + 2]);
        EXPECT_GT(n.x * off.x + n.y * off.y + n.z * off.z, 0.99 * radius) << i;  // outwards
    }
    // Every triangle of some size winds counter-clockwise seen from outside, and its middle
    // lies within the deflection of the surface.
    for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
        ASSERT_LT(s.indices[t + 2], vertices);
        auto P = [&](size_t k) {
            const uint32_t i = s.indices[t + k];
            return Pt3D(s.positions[3 * i], s.positions[3 * i + 1], s.positions[3 * i + 2]);
        };
        const Pt3D a = P(0), b = P(1), c = P(2);
        const Pt3D turn = (b - a).Cross(c - a);
        const Pt3D middle = (a + b + c) / 3.0;
        EXPECT_LT(radius - (middle - centre).Length(), deflection * 1.5) << t;
        if (turn.Length() > 1e-9) {
            EXPECT_GT(turn.x * (middle - centre).x + turn.y * (middle - centre).y +
                          turn.z * (middle - centre).z,
                      0.0)
                << t;
        }
    }
    // The seam (the poles' edges are degenerate) runs from pole to pole along the sides of the
    // triangles: one chain of segments whose every end is one of the mesh's own corners.
    EXPECT_EQ(s.edgeCount, 1);
    const size_t segments = s.edgeSegments.size() / 6;
    ASSERT_EQ(s.edgeSegments.size(), 6 * segments);
    ASSERT_GE(segments, 4u);
    EXPECT_LT(segments, 40u);
    auto corner = [&](const float* p) {
        for (size_t i = 0; i < vertices; ++i)
            if (std::memcmp(p, &s.positions[3 * i], 3 * sizeof(float)) == 0)
                return true;
        return false;
    };
    for (size_t k = 0; k < segments; ++k) {
        const float* a = &s.edgeSegments[6 * k];
        EXPECT_TRUE(corner(a) && corner(a + 3)) << k;
        if (k + 1 < segments) {
            EXPECT_EQ(std::memcmp(a + 3, a + 6, 3 * sizeof(float)), 0) << k;
        }
    }
    const float* first = &s.edgeSegments[0];
    const float* last = &s.edgeSegments[6 * segments - 3];
    EXPECT_NEAR(std::fabs(first[2] - last[2]), 2 * radius, 1e-5);  // pole to pole
    // The block: twelve triangles on its six faces, each face with its corners of its own, and
    // its twelve straight edges a segment each from corner to corner.
    EXPECT_EQ(meshes[2].indices.size(), 36u);
    EXPECT_EQ(meshes[2].positions.size(), 6u * 4u * 3u);
    EXPECT_EQ(meshes[2].edgeCount, 12);
    ASSERT_EQ(meshes[2].edgeSegments.size(), 12u * 6u);
    for (float v : meshes[2].edgeSegments)
        EXPECT_TRUE(v == 0.0f || v == 2.0f) << v;
    EXPECT_EQ(meshes[1].edgeCount, 0);
    // No deflection or angle: nothing.
    for (const KernelLooseMesh& m : KernelCoarseMeshes({sphere.get()}, 0.0, 0.5))
        EXPECT_TRUE(m.indices.empty());
    for (const KernelLooseMesh& m : KernelCoarseMeshes({sphere.get()}, deflection, 0.0))
        EXPECT_TRUE(m.indices.empty());
}

// A body with many faces meshed alone has its faces read several at a time; among many bodies
// each is read face after face: the triangles are the same, in the same order.
TEST_F(KernelCoarseMeshTest, FacesReadSeveralAtATimeGiveTheTrianglesReadOneByOne) {
    BodyPtr plate = Block(0, 0, 0, 20, 20, 4);
    for (int i = 0; i < 4; ++i)
        plate = Boolean(KernelBooleanOp::Subtract, plate,
                        Cylinder(Pt3D(4 + 4 * i, 10, -1), Pt3D(4 + 4 * i, 10, 5), 1.0));
    ASSERT_GE(KernelCount(plate.get(), KernelKind::Face), 8);
    const std::vector<KernelLooseMesh> alone = KernelCoarseMeshes({plate.get()}, 0.05, 0.5);
    const std::vector<KernelLooseMesh> many =
        KernelCoarseMeshes(std::vector<const BodyData*>(16, plate.get()), 0.05, 0.5);
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_FALSE(alone[0].indices.empty());
    for (const KernelLooseMesh& m : many) {
        EXPECT_EQ(m.indices, alone[0].indices);
        EXPECT_EQ(m.positions, alone[0].positions);
        EXPECT_EQ(m.normals, alone[0].normals);
        EXPECT_EQ(m.edgeSegments, alone[0].edgeSegments);
    }
}

}  // namespace
