// Hidden-line removal of kernel bodies: segments of a box seen from a corner direction with
// their edges and visibility, and the outlines of curved faces.
#include "kernel_test_support.h"

#include <algorithm>
#include <set>
#include <vector>

#include "kernel/queries/kernel_hlr.h"

namespace {

const Pt3D kTarget(0.5, 0.5, 0.5);
const Pt3D kEye(10.5, -9.5, 10.5);  // seen from (1, -1, 1)

} // namespace

TEST_F(KernelTest, BoxFromACornerDirection) {
    BodyPtr cube = UnitCube();
    GEI_AssignIds(cube.get(), 0);
    std::vector<KernelHlrSegment> segments;
    ASSERT_TRUE(KernelHiddenLines({cube.get()}, kEye, kTarget, 0, segments).ok());
    int visible = 0, hidden = 0;
    std::set<int32_t> ids;
    for (const KernelHlrSegment& s : segments) {
        ASSERT_FALSE(s.edge.IsNull());
        EXPECT_EQ(s.body, cube.get());
        ids.insert(GEI_GetEntityId(s.edge));
        if (s.visible) {
            ++visible;
        } else {
            ++hidden;
            // The hidden edges are the three that meet at the far corner (0, 1, 0).
            const bool atFar = (s.start.x < 1e-9 && s.start.y > 1 - 1e-9 && s.start.z < 1e-9) ||
                               (s.end.x < 1e-9 && s.end.y > 1 - 1e-9 && s.end.z < 1e-9);
            EXPECT_TRUE(atFar);
        }
    }
    EXPECT_EQ(visible, 9);
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(ids.size(), 12u);
    EXPECT_EQ(*ids.begin(), 7);  // edge ids 7 .. 18
    EXPECT_EQ(*ids.rbegin(), 18);
    // Perspective from the same eye sees the same edges.
    ASSERT_TRUE(KernelHiddenLines({cube.get()}, kEye, kTarget, 1, segments).ok());
    EXPECT_EQ(std::count_if(segments.begin(), segments.end(),
                            [](const KernelHlrSegment& s) { return s.visible; }),
              9);
    EXPECT_FALSE(KernelHiddenLines({cube.get()}, kTarget, kTarget, 0, segments).ok());
}

TEST_F(KernelTest, CurvedFacesHaveOutlinesWithoutEdges) {
    BodyPtr cyl = Cylinder(Pt3D(0, 0, 0), Pt3D(0, 0, 2), 1);
    std::vector<KernelHlrSegment> segments;
    ASSERT_TRUE(KernelHiddenLines({cyl.get()}, Pt3D(10, 0, 1), Pt3D(0, 0, 1), 0, segments).ok());
    int outlines = 0;
    for (const KernelHlrSegment& s : segments)
        if (s.edge.IsNull() && s.visible) {
            ++outlines;
            EXPECT_EQ(s.body, cyl.get());
        }
    EXPECT_GT(outlines, 0);
}
