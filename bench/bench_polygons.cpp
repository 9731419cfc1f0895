// Benchmark of polygon outlines: 10,000 rounded rectangles built, and one point polygon of
// 5000 points built, each with the pixels a fill makes of its outline (the first 3999 points,
// clipped to about the window).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "drafting/poly_draw.h"
#include "drafting/poly_outline.h"

namespace {

// The window pixels a fill takes of an outline (at most 3999 points) at a fixed zoom, clipped
// to a window of 1000 x 800 pixels.
int64_t ProjectForFill(const std::vector<Pt3D>& outline, std::vector<int32_t>& xs,
                       std::vector<int32_t>& ys) {
    const size_t n = outline.size() > 4000 ? 3999 : outline.size();
    std::vector<Pt3D> pixels(n);
    for (size_t i = 0; i < n; ++i)
        pixels[i] = Pt3D(outline[i].x * 100, -outline[i].y * 100, 0);
    PolyClipToWindow(pixels, PolyPixelWindow{0, -800, 1000, 0}, &xs, &ys);
    int64_t sum = 0;
    for (size_t i = 0; i < xs.size(); ++i)
        sum += xs[i] + ys[i];
    return sum;
}

void BM_RoundedRectangles(benchmark::State& state) {
    std::vector<PolyShape> shapes(10000);
    for (size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].kind = kPolyRoundedRect;
        shapes[i].points = {Pt3D(static_cast<double>(i % 100), static_cast<double>(i / 100), 0)};
        shapes[i].width = 0.8;
        shapes[i].height = 0.5;
        shapes[i].radius = 0.1;
    }
    std::vector<int32_t> xs, ys;
    for (auto _ : state) {
        int64_t sum = 0;
        for (PolyShape& s : shapes)
            sum += ProjectForFill(PolyBuildOutline(s), xs, ys);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(shapes.size()));
}
BENCHMARK(BM_RoundedRectangles)->Unit(benchmark::kMillisecond);

void BM_LongPointPolygon(benchmark::State& state) {
    PolyShape s;
    s.kind = kPolyPoints;
    for (int i = 0; i < 5000; ++i)
        s.points.emplace_back(std::cos(i * 0.00125), std::sin(i * 0.00125), 0);
    std::vector<int32_t> xs, ys;
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectForFill(PolyBuildOutline(s), xs, ys));
}
BENCHMARK(BM_LongPointPolygon)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
