// Benchmark of hatch line generation: the iron pattern (45-degree solid lines) at scale 0.05
// over a 100 x 100 square with 50 circular holes, the generation a hatch's rebuild runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "curves/circles/circle_class.h"
#include "curves/hatch_curves.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "drafting/hatch_lines.h"

namespace {

void BM_HatchIronOverASquareWithFiftyHoles(benchmark::State& state) {
    Document_CreateActive();
    HatchLines_InstallCurves(&Curves_HatchServices());
    // Owns the curves; boundaries below holds bare pointers into it, so it has to outlive every
    // GenerateLines call.
    std::vector<std::unique_ptr<EntData>> owned;
    const Pt3D c[4] = {Pt3D(0, 0, 0), Pt3D(100, 0, 0), Pt3D(100, 100, 0), Pt3D(0, 100, 0)};
    std::vector<EntData*> boundaries;
    for (int i = 0; i < 4; ++i) {
        // The modulo closes the loop: at i = 3 the line runs from c[3] back to c[0].
        owned.emplace_back(new LineClass(c[i], c[(i + 1) % 4]));
        boundaries.push_back(owned.back().get());
    }
    for (int i = 0; i < 50; ++i) {
        // Five columns by ten rows, using integer division for the row: i = 49 gives (82, 90.5).
        // With radius 3 the circles span x 7 to 85 and y 2 to 93.5, inside the square and clear of
        // each other.
        const Pt3D centre(10.0 + 18.0 * (i % 5), 5.0 + 9.5 * (i / 5), 0);
        owned.emplace_back(new CircleClass(centre, 3.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360));
        boundaries.push_back(owned.back().get());
    }
    for (EntData* b : boundaries)
        b->Changed();
    HatchPattern iron;
    iron.SetName("ISOIron");
    iron.scale = 0.05;
    HatchLayer layer;
    layer.layerRotation = 45;
    layer.layerHeight = 0.125;
    iron.layers.push_back(layer);
    size_t points = 0;
    for (auto _ : state) {
        // A new vector each pass, so its allocation and growth are timed too; only the count
        // outlives the loop.
        std::vector<Pt3D> out;
        HatchLines::GenerateLines(&iron, boundaries, &out);
        points = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Halved because each segment is taken as two consecutive points in the output.
    state.counters["segments"] = static_cast<double>(points / 2);
    HatchLines_InstallCurves(nullptr);
}
BENCHMARK(BM_HatchIronOverASquareWithFiftyHoles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
