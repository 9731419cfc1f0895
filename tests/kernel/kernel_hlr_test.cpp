// Hidden-line removal of kernel bodies: segments of a box seen from a corner direction with
// their edges and visibility, the outlines of curved faces, and a sphere's outline in
// perspective wherever the eye and the target stand.
#include "kernel_test_support.h"

#include <algorithm>
#include <cmath>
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

// A perspective view's outline of a sphere runs where the lines from the eye touch it: every
// point of it is seen at the sphere's half-angle from the line to the centre, wherever the
// target stands from the world origin; looking at the centre, all of the circle is visible.
TEST_F(KernelTest, PerspectiveOutlinesOfASphereAreSeenFromTheEye) {
    const Pt3D centre(10, 10, 10);
    constexpr double r = 5.0;
    BodyPtr sphere = Sphere(centre, r);
    struct Case {
        const char* name;
        Pt3D eye, target;
        bool atCentre;
    };
    const Case cases[] = {
        {"looking at the centre", Pt3D(44.6, -24.6, 44.6), centre, true},
        {"from nearer", Pt3D(20, -20, 25), centre, true},
        {"looking past it", Pt3D(44.6, -24.6, 44.6), Pt3D(14, 12, 6), false},
        {"looking past it sideways", Pt3D(30.4988805, -38.7831518, 44.6410162),
         Pt3D(-4.14213562, -4.14213562, 10), false},
        {"the target at the origin", Pt3D(30, -30, 30), Pt3D(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KernelHlrSegment> segments;
        ASSERT_TRUE(KernelHiddenLines({sphere.get()}, c.eye, c.target, 1, segments).ok());
        Pt3D toCentre = Pt3DSubtract(&centre, &c.eye);
        const double d = toCentre.Length();
        toCentre.Normalize();
        const double half = std::asin(r / d);
        double visible = 0.0, worst = 0.0;
        int outlines = 0;
        for (const KernelHlrSegment& s : segments) {
            if (!s.edge.IsNull())
                continue;
            ++outlines;
            if (s.visible)
                visible += Pt3DSubtract(&s.end, &s.start).Length();
            for (const Pt3D& p : {s.start, s.end}) {
                Pt3D sight = Pt3DSubtract(&p, &c.eye);
                sight.Normalize();
                const double angle = std::acos(std::clamp(sight.Dot(toCentre), -1.0, 1.0));
                worst = std::max(worst, std::fabs(angle - half));
            }
        }
        EXPECT_GT(outlines, 20);
        // Within a hundredth of the half-angle (the facets' chords); an eye elsewhere sees
        // another circle.
        EXPECT_LT(worst, 0.01 * half);
        if (c.atCentre)
            EXPECT_NEAR(visible, 2 * M_PI * r * std::sqrt(1 - r * r / (d * d)), 0.02 * r);
    }
}
