// The render scene's geometry: rays straight down -z from z = 10 against each kind of
// primitive, flags and lists.
#include "raytrace_fixture.h"

#include "raytrace/li_scene.h"
#include "raytrace/li_state.h"

#include <cmath>

namespace rttest {
namespace {

// Shoots single rays into a compiled scene and reads back the hit's distance and normal, so the
// shape tests need no driver, light or image. Down fetches the object behind a handle, compiles it
// alone into a fresh scene and intersects it; the table test and the normal test both go through
// it. The polyline test takes the longer way through lights, a view and a rendered picture,
// because a line's width is given in pixels. The other tests stay at the handle interface: what
// creation refuses, what a copy carries over, and which handles die when lists are joined or
// destroyed.
class Geometry : public Renderer {
protected:
    // The distance to the first hit of a ray from (x, y, 10) along -z, or -1 for a miss.
    static double Down(LiHandle primitive, double x, double y, double* nz = nullptr) {
        // The lookup names the expected kind as well as the handle, and a failed one is reported
        // here before the scene is compiled.
        auto p = detail::Sys().handles.Get<detail::PrimitiveObject>(primitive, detail::Kind::Primitive);
        EXPECT_TRUE(p);
        detail::Scene scene;
        detail::LineScale lines;
        lines.pixelAt0 = 0.1;
        EXPECT_TRUE(scene.Compile({p}, lines, true));
        // The direction has length 1, so t is a true distance and the hit lies at height 10 - t.
        const double o[3] = {x, y, 10}, d[3] = {0, 0, -1};
        detail::Hit hit = scene.Intersect(o, d, 0, INFINITY);
        if (nz)
            *nz = hit.normal[2];
        // The search interval starts at t = 0, so no real hit can be mistaken for the -1 of a
        // miss.
        return hit.hit ? hit.t : -1;
    }
    static LiHandle Block() {
        // The unit block from (0, 0, 0) to (1, 1, 1) as six quadrilaterals.
        static const float v[] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1};
        // Each face runs counter-clockwise seen from outside. For 2, 6, 7, 3 the first edges are
        // (0, 1, 0) and (-1, 0, 0), whose cross product is (0, 0, 1), up and out of the top. Keep
        // that order when editing the table.
        static const int32_t f[] = {1, 5, 6, 2, 0, 3, 7, 4, 2, 6, 7, 3, 0, 4, 5, 1, 4, 7, 6, 5, 0, 1, 2, 3};
        LiVertexData set{kLiVertexPositions, kLiDataFloatTriples, v};
        return LiPrimitiveCreateMesh(8, 6, 4, f, 1, &set);
    }
};

// Expected distances are 10 minus the height of the surface under the ray. The torus takes its
// minor radius first: 3.6 is 0.6 off the tube's centre at 3, where the tube is sqrt(1 - 0.36) =
// 0.8 high, which gives 9.2. The cylinder at y = 0.6 follows the same sum.
TEST_F(Geometry, RaysDownTheZAxis) {
    const float square[] = {-1, -1, 3, 1, -1, 3, 1, 1, 3, -1, 1, 3};
    LiVertexData squareSet{kLiVertexPositions, kLiDataFloatTriples, square};
    struct Case {
        const char* what;
        LiHandle primitive;
        double x, y;
        double t;  // -1: missed
    } cases[] = {
        {"sphere r 2 at the origin", LiPrimitiveCreateSphere({0, 0, 0}, 2), 0, 0, 8},
        {"sphere beside the ray", LiPrimitiveCreateSphere({0, 0, 0}, 2), 2.1, 0, -1},
        {"disk at z 1", LiPrimitiveCreateDisk({0, 0, 1}, {0, 0, 1}, 0, 2), 0, 0, 9},
        {"disk seen through its hole", LiPrimitiveCreateDisk({0, 0, 1}, {0, 0, 1}, 1, 2), 0, 0, -1},
        {"disk's ring", LiPrimitiveCreateDisk({0, 0, 1}, {0, 0, 1}, 1, 2), 1.5, 0, 9},
        {"torus from (3, 0, 10)", LiPrimitiveCreateTorus({0, 0, 0}, {0, 0, 1}, 1, 3), 3, 0, 9},
        {"torus from its hole", LiPrimitiveCreateTorus({0, 0, 0}, {0, 0, 1}, 1, 3), 0, 0, -1},
        {"torus off the tube's top", LiPrimitiveCreateTorus({0, 0, 0}, {0, 0, 1}, 1, 3), 3.6, 0,
         10 - std::sqrt(1 - 0.36)},
        {"unit block", Block(), 0.5, 0.5, 9},
        {"polygon at z 3", LiPrimitiveCreatePolygon(4, 1, &squareSet), 0, 0.5, 7},
        // A cylinder lying along x, radius 1, axis at z 0: seen from its side.
        {"cylinder from its side", LiPrimitiveCreateCylinder({-2, 0, 0}, {2, 0, 0}, 1), 0, 0, 9},
        {"cylinder past its end", LiPrimitiveCreateCylinder({-2, 0, 0}, {2, 0, 0}, 1), 2.5, 0, -1},
        {"cylinder off axis", LiPrimitiveCreateCylinder({-2, 0, 0}, {2, 0, 0}, 1), 0, 0.6, 9.2},
        // An upright cone from radius 2 at z 0 to its tip at z 2: at x = 1 the side is at z 1.
        {"cone's side", LiPrimitiveCreateCone({0, 0, 0}, {0, 0, 2}, 2, 0), 1, 0, 9},
        {"cone's open base", LiPrimitiveCreateCone({0, 0, 0}, {0, 0, 2}, 2, 0), 2.5, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.primitive, 0u);
        const double t = Down(c.primitive, c.x, c.y);
        // A miss is tested by sign alone. When a hit is expected, a returned -1 fails the nearness
        // check by itself, so it needs no branch of its own.
        if (c.t < 0)
            EXPECT_LT(t, 0);
        else
            EXPECT_NEAR(t, c.t, 1e-4);
    }
}

// The rays come from above, so a normal that points outward has a positive z at the hit; an inward
// one would show up as -1 on the sphere.
TEST_F(Geometry, NormalsPointOutOfTheShapes) {
    double nz = 0;
    Down(LiPrimitiveCreateSphere({0, 0, 0}, 2), 0, 0, &nz);
    EXPECT_NEAR(nz, 1, 1e-5);
    Down(LiPrimitiveCreateTorus({0, 0, 0}, {0, 0, 1}, 1, 3), 3, 0, &nz);
    EXPECT_NEAR(nz, 1, 1e-5);
    Down(LiPrimitiveCreateCylinder({-2, 0, 0}, {2, 0, 0}, 1), 0, 0, &nz);
    EXPECT_NEAR(nz, 1, 1e-5);
    Down(LiPrimitiveCreateCone({0, 0, 0}, {0, 0, 2}, 2, 0), 1, 0, &nz);
    // The radius shrinks by 2 over a height of 2, so the normal leans outward as much as upward:
    // (1, 0, 1) / sqrt(2), with z about 0.707.
    EXPECT_NEAR(nz, 1 / std::sqrt(2.0), 1e-5);  // the side rises at 45 degrees
}

TEST_F(Geometry, PolylineWidthIsItsLineWeightInPixels) {
    // A line along y through the middle of a 100-pixel parallel view of size 10 (0.1 per pixel).
    const float pts[] = {0, -4, 0, 0, 4, 0};
    LiVertexData set{kLiVertexPositions, kLiDataFloatTriples, pts};
    for (uint32_t weight : {1u, 3u, 7u}) {
        SCOPED_TRACE(weight);
        LiHandle line = LiPrimitiveCreatePolyLine(2, 1, &set);
        ASSERT_NE(line, 0u);
        // The value carries a pointer to the loop variable, which stays alive until the end of
        // this pass, after the picture is rendered.
        ASSERT_EQ(LiPrimitiveSetProperty(line, kLiPropertyLineWeight, [&] {
                      LiValue v;
                      v.type = kLiPUInt32;
                      v.pu = &weight;
                      return v;
                  }()), kLiOk);
        SetPrimitives({line});
        SetLights({Light("ambient", 1.0f)});
        TopView(10, 100, 100);
        std::vector<uint8_t> px = Render(100, 100);
        int wide = 0;
        // Row 50 crosses the line near its middle, away from both ends, so the lit pixels along it
        // measure the width. Weight 7 should light about 7 of the 100; one pixel of slack covers a
        // line whose sides do not fall on pixel borders.
        for (int x = 0; x < 100; ++x)
            wide += Pixel(px, 100, x, 50)[0] > 0;
        EXPECT_NEAR(wide, static_cast<int>(weight), 1);
    }
}

TEST_F(Geometry, CreationRefusesBadShapes) {
    const float tri[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float bad[] = {0, 0, 0, 1, 0, NAN, 0, 1, 0};
    LiVertexData good{kLiVertexPositions, kLiDataFloatTriples, tri};
    LiVertexData nan{kLiVertexPositions, kLiDataFloatTriples, bad};
    // The same numbers as the good set, only labelled as pairs, so nothing but the declared type
    // can cause the refusal.
    LiVertexData pairs{kLiVertexPositions, kLiDataFloatPairs, tri};
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
    const int32_t outside[] = {0, 1, 3};
    const int32_t inside[] = {0, 1, 2};
    struct Case {
        const char* what;
        LiHandle made;
    } cases[] = {
        {"sphere of radius 0", LiPrimitiveCreateSphere({0, 0, 0}, 0)},
        {"sphere at infinity", LiPrimitiveCreateSphere({INFINITY, 0, 0}, 1)},
        {"cone of two zero radii", LiPrimitiveCreateCone({0, 0, 0}, {0, 0, 1}, 0, 0)},
        {"cylinder of no height", LiPrimitiveCreateCylinder({0, 0, 0}, {0, 0, 0}, 1)},
        {"disk with inner above outer", LiPrimitiveCreateDisk({0, 0, 0}, {0, 0, 1}, 2, 1)},
        {"disk without a normal", LiPrimitiveCreateDisk({0, 0, 0}, {0, 0, 0}, 0, 1)},
        {"torus with minor above major", LiPrimitiveCreateTorus({0, 0, 0}, {0, 0, 1}, 2, 1)},
        {"mesh index outside", LiPrimitiveCreateMesh(3, 1, 3, outside, 1, &good)},
        {"mesh of a NaN", LiPrimitiveCreateMesh(3, 1, 3, inside, 1, &nan)},
        {"mesh of pairs as positions", LiPrimitiveCreateMesh(3, 1, 3, inside, 1, &pairs)},
        {"mesh of faces of five", LiPrimitiveCreateMesh(3, 1, 5, inside, 1, &good)},
        {"polygon of two", LiPrimitiveCreatePolygon(2, 1, &good)},
        {"polyline of one", LiPrimitiveCreatePolyLine(1, 1, &good)},
        {"mesh without data", LiPrimitiveCreateMesh(3, 1, 3, inside, 0, nullptr)},
    };
    // The shapes were all made while the table was filled; a refusal shows as handle 0. EXPECT
    // lets the remaining rows be checked after a failure.
    for (const Case& c : cases)
        EXPECT_EQ(c.made, 0u) << c.what;
}

TEST_F(Geometry, FlagsCopiesAndLists) {
    LiHandle sphere = LiPrimitiveCreateSphere({0, 0, 0}, 1);
    EXPECT_EQ(LiPrimitiveGetShadowCast(sphere), 1);
    EXPECT_EQ(LiPrimitiveGetBackDrop(sphere), 0);
    // Both flags are turned away from their starting values before the copy, so a copy that merely
    // began with the defaults would be caught.
    ASSERT_EQ(LiPrimitiveSetBackDrop(sphere, 1), kLiOk);
    ASSERT_EQ(LiPrimitiveSetShadowCast(sphere, 0), kLiOk);
    LiHandle copy = LiPrimitiveCopy(sphere);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, sphere);
    EXPECT_EQ(LiPrimitiveGetBackDrop(copy), 1);
    EXPECT_EQ(LiPrimitiveGetShadowCast(copy), 0);

    // Lists hold their primitives; append consumes the second list.
    LiHandle a = LiPrimitiveListCreate(1, &sphere);
    LiHandle b = LiPrimitiveListCreate(1, &copy);
    // The joined list keeps the first handle, and the second handle is dead from here on, so it
    // must not be destroyed again.
    ASSERT_EQ(LiPrimitiveReferenceAppend(a, b), a);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(b), kLiBadHandle);
    ASSERT_EQ(LiPrimitiveDestroy(sphere), kLiOk);
    EXPECT_EQ(LiPrimitiveDestroy(sphere), kLiBadHandle);
    // The flag was 1 before the handle was destroyed, so 0 shows that the getter gives its
    // fallback and not the old object's value.
    EXPECT_EQ(LiPrimitiveGetBackDrop(sphere), 0);
    EXPECT_EQ(LiPrimitiveSetMaterial(sphere, 0), kLiBadHandle);
    auto list = detail::Sys().handles.Get<detail::PrimitiveListObject>(a, detail::Kind::PrimitiveList);
    ASSERT_TRUE(list);
    // Still two entries, although the sphere's own handle is gone: the list keeps the object
    // alive.
    EXPECT_EQ(list->primitives.size(), 2u);
    EXPECT_EQ(LiPrimitiveListCreate(1, &sphere), 0u);  // a destroyed primitive is refused
    EXPECT_EQ(LiPrimitiveListSet(a), kLiOk);
    // The list has just been made the current one, and its handle can still be given up, but only
    // once.
    EXPECT_EQ(LiPrimitiveReferenceDestroy(a), kLiOk);
    EXPECT_EQ(LiPrimitiveReferenceDestroy(a), kLiBadHandle);
    // A shader handle is no primitive, whatever its number.
    LiHandle shader = LiShaderCreate(kLiClassColour, "plain");
    EXPECT_EQ(LiPrimitiveSetSidedness(shader, 0), kLiBadHandle);
}

}  // namespace
}  // namespace rttest
