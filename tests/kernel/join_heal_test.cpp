// Joining bodies into one and healing it under the heal options: the paths the options choose,
// what becomes of the caller's list, and the tolerant vertices of a body.
#include <gtest/gtest.h>

#include <vector>

#include "kernel/ops/body_join_heal.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_test_support.h"

namespace {

class JoinHeal : public KernelTest {
protected:
    // The six faces of the unit cube as separate sheets, the top one lifted by the gap.
    static std::vector<BodyData*> CubeFaces(double gap) {
        const double t = 1.0 + gap;
        const Pt3D faces[6][4] = {
            {Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(1, 1, 0), Pt3D(1, 0, 0)},
            {Pt3D(0, 0, t), Pt3D(1, 0, t), Pt3D(1, 1, t), Pt3D(0, 1, t)},
            {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(1, 0, 1), Pt3D(0, 0, 1)},
            {Pt3D(0, 1, 0), Pt3D(0, 1, 1), Pt3D(1, 1, 1), Pt3D(1, 1, 0)},
            {Pt3D(0, 0, 0), Pt3D(0, 0, 1), Pt3D(0, 1, 1), Pt3D(0, 1, 0)},
            {Pt3D(1, 0, 0), Pt3D(1, 1, 0), Pt3D(1, 1, 1), Pt3D(1, 0, 1)},
        };
        std::vector<BodyData*> sheets;
        for (const auto& face : faces) {
            BodyData* b = nullptr;
            EXPECT_TRUE(KernelMakePolygonSheet(face, 4, &b).ok());
            sheets.push_back(b);
        }
        return sheets;
    }
    static double Volume(BodyData* body) {
        double v = -1.0;
        GEI_BodyMassProps(body, &v);
        return v;
    }
};

TEST_F(JoinHeal, OptionsChooseTheStepsAndSuccessEmptiesTheList) {
    HealOptions heal;  // the options of a plain heal: stitch and geometry build at 0.01
    heal.secondFlag = 1;
    heal.stitchTolerance = 0.01;
    heal.geometryBuildTolerance = 0.01;
    heal.checkResult = 1;

    // Nothing to join.
    std::vector<BodyData*> none;
    BodyData* joined = reinterpret_cast<BodyData*>(1);
    EXPECT_EQ(GEI_MakeSingleBody(&none, heal, &joined), 0);
    EXPECT_EQ(joined, nullptr);

    // Six loose faces with a gap of 0.001: sewn into one closed unit cube, the sheets gone.
    const int32_t live = KernelLiveBodyCount();
    std::vector<BodyData*> faces = CubeFaces(0.001);
    ASSERT_EQ(KernelLiveBodyCount(), live + 6);
    ASSERT_EQ(GEI_MakeSingleBody(&faces, heal, &joined), 1);
    BodyPtr cube(joined);
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(KernelLiveBodyCount(), live + 1);
    EXPECT_TRUE(KernelIsClosedBody(cube.get()));
    EXPECT_NEAR(Volume(cube.get()), 1.0, 2e-3);
    // The gap left tolerant edges and vertices behind.
    EXPECT_GT(KernelTolerantEdges(cube.get(), nullptr, 0), 0);
    std::vector<Pt3D> where;
    EXPECT_GT(KernelTolerantVertices(cube.get(), &where), 0);
    EXPECT_EQ(static_cast<int32_t>(where.size()), KernelTolerantVertices(cube.get()));

    // Stitching off: the faces stay apart, but the list still joins into one body.
    HealOptions noStitch = heal;
    noStitch.stitchTolerance = 0.0;
    std::vector<BodyData*> loose = CubeFaces(0.0);
    ASSERT_EQ(GEI_MakeSingleBody(&loose, noStitch, &joined), 1);
    BodyPtr compound(joined);
    EXPECT_FALSE(KernelIsClosedBody(compound.get()));
    EXPECT_EQ(KernelCount(compound.get(), KernelKind::Face), 6);

    // One body is healed in place and is itself the joined body.
    BodyPtr block = Block(0, 0, 0, 2, 2, 2);
    std::vector<BodyData*> one = {block.get()};
    ASSERT_EQ(GEI_MakeSingleBody(&one, heal, &joined), 1);
    EXPECT_EQ(joined, block.get());
    EXPECT_TRUE(one.empty());
    EXPECT_NEAR(Volume(block.get()), 8.0, 1e-9);

    // Only tolerant, only simplified: each its own step; the list stays as it was.
    HealOptions tolerantOnly;
    tolerantOnly.stitchTolerance = 0.0;
    tolerantOnly.makeTolerant = 1;
    HealOptions simplifyOnly;
    simplifyOnly.stitchTolerance = 0.0;
    simplifyOnly.simplify = 1;
    for (const HealOptions* options : {&tolerantOnly, &simplifyOnly}) {
        std::vector<BodyData*> list = {block.get()};
        ASSERT_EQ(GEI_MakeSingleBody(&list, *options, &joined), 1);
        EXPECT_EQ(joined, block.get());
        EXPECT_EQ(list.size(), 1u);
        EXPECT_NEAR(Volume(block.get()), 8.0, 1e-9);
    }
    EXPECT_EQ(KernelTolerantVertices(nullptr), 0);
}

}  // namespace
