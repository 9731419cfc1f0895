// Benchmarks of the view's projection of model points and of their 16-bit pixel mapping, a
// million points at a time, in parallel and in perspective.
#include <benchmark/benchmark.h>

#include <vector>

#include "views/view_class.h"

namespace {

constexpr size_t kPoints = 1000000;

// The points follow from the index alone, so every run gets the same ones: i = 1000 gives (-49.7,
// -49.1, 0.85). The three moduli share no factor and their product is far above a million, so no
// point occurs twice.
std::vector<Pt3D> MakePoints() {
    std::vector<Pt3D> pts(kPoints);
    for (size_t i = 0; i < kPoints; ++i)
        pts[i].Set(double(i % 997) * 0.1 - 50, double(i % 991) * 0.1 - 50, double(i % 983) * 0.05);
    return pts;
}

// A corner view of the points on a 1280 x 800 window.
void MakeView(ViewClass* view, bool perspective) {
    view->SetStandardOrientation(7, 0);
    view->SetPixelRect(0, 0, 1280, 800);
    // 160 by 100 units has the same 1.6 ratio as the 1280 x 800 pixels, which comes to 8 pixels a
    // unit both ways.
    view->SetViewWindow(-80, -50, 0, 80, 50, 0);
    view->SetPerspectiveDistance(400);
    view->SetPerspective(perspective ? 1 : 0);
}

void BM_ProjectPoints(benchmark::State& state) {
    ViewClass view;
    // The benchmark's argument picks the projection: 0 is parallel, 1 is perspective.
    MakeView(&view, state.range(0) != 0);
    const std::vector<Pt3D> source = MakePoints();
    std::vector<Pt3D> pts(source.size());
    for (auto _ : state) {
        // The projection works in place, so each pass needs fresh model points; otherwise it would
        // project the last pass's results. The copy is timed too, but pts already has the full
        // size and doesn't allocate.
        pts = source;
        view.ProjectPoints(static_cast<int32_t>(pts.size()), pts.data(), 0);
        benchmark::DoNotOptimize(pts.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPoints));
}
BENCHMARK(BM_ProjectPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ProjectToPixel16(benchmark::State& state) {
    ViewClass view;
    MakeView(&view, state.range(0) != 0);
    const std::vector<Pt3D> pts = MakePoints();
    std::vector<int16_t> px(pts.size()), py(pts.size());
    for (auto _ : state) {
        // Points go one call at a time here, unlike the batch call above, so the cost of the call
        // itself is included.
        for (size_t i = 0; i < pts.size(); ++i)
            view.ProjectToPixel16(pts[i], &px[i], &py[i]);
        benchmark::DoNotOptimize(px.data());
        benchmark::DoNotOptimize(py.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPoints));
}
BENCHMARK(BM_ProjectToPixel16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The mapping of view-plane points to clamped drawing pixels.
void BM_ViewToPixel(benchmark::State& state) {
    ViewClass view;
    MakeView(&view, false);
    std::vector<Pt3D> pts = MakePoints();
    // Projected once before the loop, since ViewToPixel takes view-plane coordinates; only the
    // mapping to pixels is timed. It leaves pts unchanged, so no pass needs a new copy.
    view.ProjectPoints(static_cast<int32_t>(pts.size()), pts.data(), 0);
    std::vector<int16_t> px(pts.size()), py(pts.size());
    for (auto _ : state) {
        for (size_t i = 0; i < pts.size(); ++i)
            view.ViewToPixel(pts[i].x, pts[i].y, 0, &px[i], &py[i]);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPoints));
}
BENCHMARK(BM_ViewToPixel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
