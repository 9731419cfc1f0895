// Benchmark of the linear dimensions' rebuild: 1,000 dimensions of the four kinds and the four
// text placements, each rebuilt (lines, value text, layout and fitting) as a change does it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/win_folders.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "entities/stroke_font.h"

namespace {

constexpr int kDimensions = 1000;

void BM_LinearDimensionRebuildThousand(benchmark::State& state) {
    PlotterFonts_LoadFile((std::string(WINF_GetProgramDir()) + "tree/Environ/plotter.txt").c_str());
    Document* doc = Document_CreateActive();
    const uint8_t kinds[4] = {kDimLinear, kDimHorizontal, kDimVertical, kDimOblique};
    const uint8_t placements[4] = {kDimTextHorizontal, kDimTextBreakIn, kDimTextOver,
                                   kDimTextUnder};
    std::vector<std::unique_ptr<HVPDim>> dims;
    for (int i = 0; i < kDimensions; ++i) {
        DimStdDef record;
        DimStdDef::InitForStandard(&record, 1 + i % 7);
        auto d = std::make_unique<HVPDim>(&record);
        d->Header.subtype = kinds[i % 4];
        d->SetTextPlacement(placements[(i / 4) % 4]);
        d->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
        const double x = 10.0 * (i % 40), y = 10.0 * (i / 40);
        // Spans from narrower than the text to roomy, so that every fitting branch runs.
        const double span = 0.5 + (i % 9);
        const Pt3D pts[3] = {Pt3D(x, y, 0), Pt3D(x + span, y + (i % 3), 0),
                             Pt3D(x + span * (i % 5 - 1) / 2.0, y - 1, 0)};
        d->AssignPts(pts, 3);
        HVPDim::UpdateExtensions(*d);
        d->Changed();
        dims.push_back(std::move(d));
    }
    for (auto _ : state) {
        for (auto& d : dims)
            HVPDim::Rebuild(*d, true);
        benchmark::DoNotOptimize(dims.front()->DimLinePts[0]);
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
    dims.clear();
    gDocument = nullptr;
    delete doc;
    PlotterFonts_Free();
}
BENCHMARK(BM_LinearDimensionRebuildThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
