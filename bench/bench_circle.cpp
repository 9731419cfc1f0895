// Benchmarks of the circle entity: the display polyline, turned about the normal without the
// kernel, at the finest display quality.
#include <benchmark/benchmark.h>

#include "curves/circles/circle_class.h"

namespace {

// A full circle and a 135-degree arc at quality 4 (100 display points each).
void BM_CircleTessellate(benchmark::State& state) {
    CircleClass circle(Pt3D(1, 2, 3), 5.0, Pt3D(1, 1, 1));
    circle.Header.displayQuality = 4;
    CircleClass arc(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10.0, 145.0);
    arc.Header.displayQuality = 4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(circle.Tessellate(0, 0, 0));
        benchmark::DoNotOptimize(arc.Tessellate(0, 0, 0));
        benchmark::DoNotOptimize(circle.DPts);
    }
}
BENCHMARK(BM_CircleTessellate);

} // namespace

BENCHMARK_MAIN();
