// The outline of a smooth mesh seen from one view: on a sphere it is the circle square to the
// line of sight, one segment per triangle it crosses, in the triangles' order, appended after
// what the buffer holds; indices out of range are passed over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "facets/mesh_outline.h"

namespace {

// A unit sphere of `rings` x `sectors` quads, its normals its positions; as
// MeshOutline_CurvedPart keeps it (six floats a vertex).
MeshOutlinePart Sphere(int rings, int sectors) {
    std::vector<float> positions;
    std::vector<uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const double v = M_PI * r / rings;
        for (int s = 0; s <= sectors; ++s) {
            const double u = 2.0 * M_PI * s / sectors;
            positions.push_back(static_cast<float>(std::sin(v) * std::cos(u)));
            positions.push_back(static_cast<float>(std::sin(v) * std::sin(u)));
            positions.push_back(static_cast<float>(std::cos(v)));
        }
    }
    const auto at = [&](int r, int s) { return static_cast<uint32_t>(r * (sectors + 1) + s); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sectors; ++s) {
            indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            indices.insert(indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    return MeshOutline_CurvedPart(positions.data(), positions.data(),
                                  static_cast<int32_t>(positions.size() / 3), indices.data(),
                                  static_cast<int32_t>(indices.size()));
}

// The outline worked out the plain way, triangle by triangle, for the same floats in the same
// order (each side's point from its corner of the lower index).
std::vector<float> PlainOutline(const MeshOutlinePart& part, const MeshOutlineSight& s) {
    std::vector<float> ends;
    const size_t n = part.corners.size() / 6;
    for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
        const uint32_t* tri = part.triangles.data() + t;
        if (tri[0] >= n || tri[1] >= n || tri[2] >= n)
            continue;
        float f[3];
        const float* p[3];
        for (int c = 0; c < 3; ++c) {
            const float* v = part.corners.data() + 6 * tri[c];
            p[c] = v;
            f[c] = s.fromPoint ? v[3] * (s.x - v[0]) + v[4] * (s.y - v[1]) + v[5] * (s.z - v[2])
                               : v[3] * s.x + v[4] * s.y + v[5] * s.z;
        }
        for (int side = 0; side < 3; ++side) {
            int a = side, b = (side + 1) % 3;
            if ((f[a] > 0.0f) == (f[b] > 0.0f))
                continue;
            if (tri[a] > tri[b])
                std::swap(a, b);  // from the side's corner of the lower index
            const float k = f[a] / (f[a] - f[b]);
            for (int i = 0; i < 3; ++i)
                ends.push_back(p[a][i] + k * (p[b][i] - p[a][i]));
        }
    }
    return ends;
}

struct SightCase {
    const char* name;
    MeshOutlineSight sight;
};

TEST(MeshOutlineTest, ASphereSeenFromAnySideGivesTheCircleSquareToTheSight) {
    const MeshOutlinePart sphere = Sphere(24, 48);
    ASSERT_FALSE(sphere.triangles.empty());
    const SightCase cases[] = {
        {"along z", {false, 0.0f, 0.0f, 1.0f}},
        {"along x", {false, 1.0f, 0.0f, 0.0f}},
        {"oblique", {false, 0.48f, -0.6f, 0.64f}},
        {"from a point", {true, 3.0f, -2.0f, 4.0f}},
        {"from a point near", {true, 0.2f, 1.3f, -0.5f}},
    };
    for (const SightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // What the buffer held before stays in front.
        std::vector<float> ends = {7.0f, 8.0f, 9.0f, 7.0f, 8.0f, 9.0f};
        const int32_t segments =
            MeshOutline_Append(sphere.corners.data(),
                               static_cast<int32_t>(sphere.corners.size() / 6),
                               sphere.triangles.data(),
                               static_cast<int32_t>(sphere.triangles.size()), c.sight, ends);
        ASSERT_GT(segments, 24);
        ASSERT_EQ(ends.size(), 6u + 6u * static_cast<size_t>(segments));
        EXPECT_EQ(ends[0], 7.0f);
        EXPECT_EQ(ends[5], 9.0f);
        const std::vector<float> plain = PlainOutline(sphere, c.sight);
        ASSERT_EQ(plain.size(), ends.size() - 6);
        for (size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(plain[i], ends[6 + i]) << "at " << i;
        // The outline of a closed mesh is closed: an end is the very end (the same floats) of
        // the segment across the side it lies on (of those meeting there, where it runs
        // through a corner), so that a line batch keeps it once; only where the mesh's own
        // corners are apart at one place (its seam and poles) do ends stand alone.
        std::map<std::array<float, 3>, int> uses;
        for (size_t i = 6; i < ends.size(); i += 3)
            ++uses[{ends[i], ends[i + 1], ends[i + 2]}];
        size_t alone = 0;
        for (const auto& [point, n] : uses)
            alone += n % 2;
        EXPECT_LE(alone, 4u);
        EXPECT_LE(uses.size(), static_cast<size_t>(segments) + alone);
        // Every end where the interpolated facing is zero: on the plane square to the sight
        // through the centre (a direction), or on the sphere's tangent cone from the eye.
        const float ex = c.sight.x, ey = c.sight.y, ez = c.sight.z;
        const float eye2 = ex * ex + ey * ey + ez * ez;
        for (size_t i = 6; i < ends.size(); i += 3) {
            const float x = ends[i], y = ends[i + 1], z = ends[i + 2];
            const float off = x * ex + y * ey + z * ez;
            // Along a direction p.d = 0; from a point the tangent plane p.e = 1 (to the
            // chord's depth, a few hundredths at this fineness).
            if (!c.sight.fromPoint)
                EXPECT_NEAR(off, 0.0f, 1e-5f);
            else
                EXPECT_NEAR(off, 1.0f, 0.02f * std::sqrt(eye2));
        }
    }
}

TEST(MeshOutlineTest, NothingIsDrawnForTrianglesFacingOneWayOrIndicesOutOfRange) {
    // Two triangles: one facing the viewer everywhere, one with an index past the vertices.
    const std::vector<float> corners = {
        0, 0, 0, 0, 0.6f, 0.8f,   //
        1, 0, 0, 0.6f, 0, 0.8f,   //
        0, 1, 0, -0.6f, 0, 0.8f,  //
        1, 1, 0, 0, 0, -1,        //
    };
    const std::vector<uint32_t> triangles = {0, 1, 2, 0, 3, 9};
    std::vector<float> ends;
    const MeshOutlineSight sight{false, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(MeshOutline_Append(corners.data(), 4, triangles.data(), 6, sight, ends), 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(MeshOutline_Append(nullptr, 4, triangles.data(), 6, sight, ends), 0);
    EXPECT_EQ(MeshOutline_Append(corners.data(), 4, triangles.data(), 2, sight, ends), 0);
    // The same vertices crossed: corner 3 faces away, so triangle 0 1 3 has an outline.
    const std::vector<uint32_t> crossed = {0, 1, 3};
    EXPECT_EQ(MeshOutline_Append(corners.data(), 4, crossed.data(), 3, sight, ends), 1);
    EXPECT_EQ(ends.size(), 6u);
}

}  // namespace
