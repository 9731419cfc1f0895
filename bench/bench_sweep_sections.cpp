// Benchmarks of the swept surfaces' sections: the adaptive sampling of a half-circle profile
// revolved about an axis curve (the sections a revolution surface is skinned through), and a
// two-guide sweep of a profile of 8 sections along two arcs, stations and skin.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "surfaces/guide_sweep.h"
#include "surfaces/sweep_sections.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void Start() {
    GEI_StartKernel();
    if (!gDocument) {
        gDocument = new Document();
        gDocument->entities = new EntListClass();
        gDocument->undo = new UndoList();
    }
}

void BM_RevolutionSampling(benchmark::State& state) {
    Start();
    LineClass axis(Pt3D(0, 0, -10), Pt3D(0, 0, 10));
    // A half circle bulging away from the axis: the rails need refining all along.
    CircleClass profile(Pt3D(3, 0, 2), 2.0, Pt3D(0, 1, 0), Pt3D(0, 0, -1), 0.0, 180.0);
    profile.Changed();
    SectionContext context;
    context.parent[0] = &profile;
    context.parent[1] = &axis;
    context.value[0] = 270.0;
    context.tolerance = kSectionTolerance;
    int64_t sections = 0;
    for (auto _ : state) {
        SectionSet set;
        set.context = &context;
        set.maker = RevolveSection_At;
        if (SectionSet_Sample(&set) != 1)
            state.SkipWithError("sampling failed");
        sections += set.count;
    }
    state.counters["sections"] =
        benchmark::Counter(static_cast<double>(sections), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RevolutionSampling)->Unit(benchmark::kMillisecond);

void BM_TwoGuideSweepOfEightSections(benchmark::State& state) {
    Start();
    // Two concentric quarter arcs 2 apart and an octagon of 8 lines spanning them at their start,
    // in the plane across them.
    CircleClass guide1(Pt3D(0, 0, 0), 5.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    CircleClass guide2(Pt3D(0, 0, 0), 7.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 90.0);
    guide1.Changed();
    guide2.Changed();
    std::vector<std::unique_ptr<LineClass>> octagon;
    qenList sections;
    auto corner = [](int i) {
        const double a = kPi * i / 4.0;
        return Pt3D(6.0 + std::cos(a), 0.0, std::sin(a));
    };
    for (int i = 0; i < 8; ++i) {
        octagon.push_back(std::make_unique<LineClass>(corner(i), corner(i + 1)));
        sections.Append(octagon.back().get());
    }
    for (auto _ : state) {
        ASurfClass surface;
        surface.SetSubType(23);
        if (SurfRegen_FromGuideCurves(&surface, &guide1, &guide2, &sections, 0) != 1)
            state.SkipWithError("sweep failed");
    }
}
BENCHMARK(BM_TwoGuideSweepOfEightSections)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
