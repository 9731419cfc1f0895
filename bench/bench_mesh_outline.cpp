// The outlines a moving frame works out: 500 coarse spheres (about 156,000 curved triangles, as
// the orbit check's document draws while the view turns) seen from a view that turns a little
// every frame. The time is one frame's outlines of all of them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "facets/mesh_outline.h"

namespace {

// Builds unit spheres on a grid of 25 by 20 with centres 3 apart; k = 27 is centred at (6, 3, 0).
// Each has 13 rows of 14 vertices, 182 in all, and 12 x 13 x 2 = 312 triangles, which makes
// 156,000 for the 500.
std::vector<MeshOutlinePart> CoarseSpheres() {
    constexpr int kRings = 12, kSectors = 13;
    std::vector<MeshOutlinePart> parts;
    for (int k = 0; k < 500; ++k) {
        std::vector<float> positions, normals;
        std::vector<uint32_t> indices;
        // Both loops include their upper bound: the last column repeats the first one's place to
        // close the seam, and the first and last rows each gather at a pole.
        for (int r = 0; r <= kRings; ++r)
            for (int s = 0; s <= kSectors; ++s) {
                const double v = M_PI * r / kRings, u = 2.0 * M_PI * s / kSectors;
                // On a unit sphere the normal equals the offset from the centre, so n serves as
                // both.
                const float n[3] = {static_cast<float>(std::sin(v) * std::cos(u)),
                                    static_cast<float>(std::sin(v) * std::sin(u)),
                                    static_cast<float>(std::cos(v))};
                positions.insert(positions.end(), {n[0] + 3.0f * (k % 25), n[1] + 3.0f * (k / 25),
                                                   n[2]});
                normals.insert(normals.end(), {n[0], n[1], n[2]});
            }
        // A row is kSectors + 1 = 14 vertices long, so at(1, 0) is 14; a stride of 13 would mix up
        // the rows.
        const auto at = [](int r, int s) { return static_cast<uint32_t>(r * (kSectors + 1) + s); };
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSectors; ++s) {
                // Both triangles of a cell run counterclockwise seen from outside. At the poles
                // one of the two shrinks to practically no area, 26 of the 312 in a sphere.
                indices.insert(indices.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
                indices.insert(indices.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
            }
        parts.push_back(MeshOutline_CurvedPart(positions.data(), normals.data(),
                                               static_cast<int32_t>(positions.size() / 3),
                                               indices.data(),
                                               static_cast<int32_t>(indices.size())));
    }
    return parts;
}

void BM_MeshOutlineTurningView(benchmark::State& state) {
    const std::vector<MeshOutlinePart> parts = CoarseSpheres();
    const bool perspective = state.range(0) != 0;
    std::vector<float> ends;
    int frame = 0;
    int64_t segments = 0;
    for (auto _ : state) {
        // The angle grows by 0.01 radians a frame, so a full turn takes about 628 frames and
        // successive iterations see different outlines.
        const float a = 0.01f * static_cast<float>(frame++);
        MeshOutlineSight sight;
        // With the flag set, x, y, z is a point circling the z axis at radius 40 and height 15;
        // otherwise it is a direction, whose length is about 1.04 and not 1.
        sight.fromPoint = perspective;
        sight.x = perspective ? 40.0f * std::cos(a) : std::cos(a);
        sight.y = perspective ? 40.0f * std::sin(a) : std::sin(a);
        sight.z = perspective ? 15.0f : 0.3f;
        for (const MeshOutlinePart& p : parts) {
            // Clearing keeps the vector's capacity, so later parts reuse the memory; after the
            // loop ends holds just the last sphere's output.
            ends.clear();
            segments += MeshOutline_Append(p.corners.data(),
                                           static_cast<int32_t>(p.corners.size() / 6),
                                           p.triangles.data(),
                                           static_cast<int32_t>(p.triangles.size()), sight, ends);
        }
        benchmark::DoNotOptimize(ends.data());
    }
    // Averages over the frames, since segments sums up every iteration and frame rises once in
    // each.
    state.counters["segments"] =
        benchmark::Counter(static_cast<double>(segments) / static_cast<double>(frame));
}
BENCHMARK(BM_MeshOutlineTurningView)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
