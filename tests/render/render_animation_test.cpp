// The camera paths of the animated renders: sampling by arc length over one or more curves,
// the closed curve's repeated end, the two-path cut, the sun study's fixed eye and the
// turntable paths of panorama and object movies.
#include "render/render_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "curves/circles/circle_class.h"
#include "curves/circle_test_support.h"
#include "curves/line_class.h"

namespace zdtest {
namespace {

// Circles sample through their kernel edges: a document and a running kernel.
using AnimationPaths = circletest::CircleTest;
using circletest::MakeCircle;

void ExpectNear(const Pt3D& got, const Pt3D& want, const char* what, size_t i) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what << " " << i;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what << " " << i;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what << " " << i;
}

TEST_F(AnimationPaths, AlongALineTheEyeLooksAheadEveryStep) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    const CameraPath path = RENDER_AlongPathCamera({&line}, 4);
    ASSERT_EQ(path.Frames(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        ExpectNear(path.eyes[i], Pt3D(2.5 * i, 0, 0), "eye", i);
        ExpectNear(path.targets[i], Pt3D(2.5 * i + 1, 0, 0), "target", i);
        ExpectNear(path.ups[i], Pt3D(0, 0, 1), "up", i);
    }
}

TEST_F(AnimationPaths, FrameCountsByCommandAndCurve) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    auto owned = MakeCircle(2, {{0, 0, 0}, {2, 0, 0}});
    CircleClass& circle = *owned;
    // Two curves of 6 and 4: the running length goes on into the second curve.
    LineClass first(Pt3D(0, 0, 0), Pt3D(6, 0, 0)), second(Pt3D(6, 0, 0), Pt3D(6, 4, 0));
    const Pt3D look(0, 0, 5);
    struct Case {
        const char* what;
        CameraPath path;
        size_t frames;
    } cases[] = {
        {"circle along the path keeps its end", RENDER_AlongPathCamera({&circle}, 4), 5},
        {"circle to a point skips its end", RENDER_PathToPointCamera({&circle}, 4, look), 4},
        {"line to a point keeps its end", RENDER_PathToPointCamera({&line}, 4, look), 5},
        {"two curves", RENDER_AlongPathCamera({&first, &second}, 5), 6},
        {"no curves", RENDER_AlongPathCamera({}, 4), 0},
        {"sun study", RENDER_SunStudyCamera(Pt3D(1, 2, 3), look, 10), 11},
        {"sun study without frames", RENDER_SunStudyCamera(Pt3D(1, 2, 3), look, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path.Frames(), c.frames) << c.what;
        EXPECT_EQ(c.path.targets.size(), c.path.Frames()) << c.what;
        EXPECT_EQ(c.path.ups.size(), c.path.Frames()) << c.what;
    }
    // Every path-to-point frame looks at the point; the circle's frames are a quarter apart.
    const CameraPath toPoint = RENDER_PathToPointCamera({&circle}, 4, look);
    for (size_t i = 0; i < toPoint.Frames(); ++i) {
        ExpectNear(toPoint.targets[i], look, "target", i);
        EXPECT_NEAR(toPoint.eyes[i].Length(), 2.0, 1e-6);
        EXPECT_NEAR((toPoint.eyes[i] - toPoint.eyes[(i + 1) % 4]).Length(), 2.0 * std::sqrt(2.0), 1e-6) << i;
    }
    // Across the join: s = 0, 2, 4, 6 on the first line, then 2 and 4 along the second.
    const CameraPath joined = RENDER_AlongPathCamera({&first, &second}, 5);
    ExpectNear(joined.eyes[3], Pt3D(6, 0, 0), "eye", 3);
    ExpectNear(joined.eyes[4], Pt3D(6, 2, 0), "eye", 4);
    ExpectNear(joined.eyes[5], Pt3D(6, 4, 0), "eye", 5);
    const CameraPath sun = RENDER_SunStudyCamera(Pt3D(1, 2, 3), look, 10);
    for (size_t i = 0; i < sun.Frames(); ++i)
        ExpectNear(sun.eyes[i], Pt3D(1, 2, 3), "sun eye", i);
}

TEST_F(AnimationPaths, TwoPathsNeverGiveMoreFramesThanAskedOrThanTargets) {
    LineClass eyes(Pt3D(0, 0, 0), Pt3D(10, 0, 0));
    LineClass targets(Pt3D(0, 5, 0), Pt3D(10, 5, 0));
    auto owned = MakeCircle(2, {{0, 5, 0}, {1, 5, 0}});
    CircleClass& closedTargets = *owned;
    const CameraPath path = RENDER_TwoPathsCamera({&eyes}, {&targets}, 4);
    ASSERT_EQ(path.Frames(), 4u);  // not the fifth point at the end of either line
    for (size_t i = 0; i < 4; ++i) {
        ExpectNear(path.eyes[i], Pt3D(2.5 * i, 0, 0), "eye", i);
        ExpectNear(path.targets[i], Pt3D(2.5 * i, 5, 0), "target", i);
    }
    EXPECT_EQ(RENDER_TwoPathsCamera({&eyes}, {&closedTargets}, 7).Frames(), 7u);
    EXPECT_EQ(RENDER_TwoPathsCamera({&eyes}, {}, 4).Frames(), 0u) << "the eye list is cut to the targets";
}

TEST_F(AnimationPaths, TurntablesTurnAboutTheEyeOrOrbitTheTarget) {
    const Pt3D eye(10, 0, 2), target(0, 0, 2);
    const CameraPath panorama = RENDER_PanoramaCamera(eye, target, 12);
    ASSERT_EQ(panorama.Frames(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        ExpectNear(panorama.eyes[i], eye, "panorama eye", i);
        EXPECT_NEAR((panorama.targets[i] - eye).Length(), 10.0, 1e-6);
    }
    ExpectNear(panorama.targets[0], target, "first target", 0);
    ExpectNear(panorama.targets[6], Pt3D(20, 0, 2), "half turn", 6);

    const CameraPath object = RENDER_ObjectCamera(eye, target, 3, 2, -30, 30);
    ASSERT_EQ(object.Frames(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        ExpectNear(object.targets[i], target, "object target", i);
        EXPECT_NEAR((object.eyes[i] - target).Length(), 10.0, 1e-6);
        EXPECT_NEAR(object.eyes[i].z - 2, (i < 3 ? -1 : 1) * 10.0 * std::sin(30 * M_PI / 180), 1e-6) << i;
    }
    // Tilts over the poles are kept off them, where the up vector would lie along the sight.
    for (const Pt3D& e : RENDER_ObjectCamera(eye, target, 2, 2, -90, 90).eyes)
        EXPECT_GT(std::hypot(e.x, e.y), 0.5);
}

}  // namespace
}  // namespace zdtest
