// Benchmarks of the sweeps along paths: a 200-edge profile swept along a path of 50 arcs by
// the general sweep, and a bored pipe along the same path.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_path_sweep.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/curves/kernel_wires.h"

namespace {

constexpr int kPieces = 50;
constexpr int kProfileEdges = 200;
constexpr double kPi = 3.14159265358979323846;

// Half a circle of radius 50 in z = 0 about (50, 0), from the origin, as 50 chained arcs.
BodyData* ArcPath() {
    std::vector<BodyData*> arcs;
    auto at = [](double a) { return Pt3D(50.0 - 50.0 * std::cos(a), 50.0 * std::sin(a), 0.0); };
    for (int i = 0; i < kPieces; ++i) {
        const double a0 = kPi * i / kPieces, a1 = kPi * (i + 1) / kPieces;
        BodyData* arc = nullptr;
        if (KernelMakeArcWire(at(a0), at(0.5 * (a0 + a1)), at(a1), &arc).ok())
            arcs.push_back(arc);
    }
    BodyData* path = nullptr;
    (void)KernelUniteWires(std::vector<const BodyData*>(arcs.begin(), arcs.end()), &path);
    for (BodyData* a : arcs)
        GEI_DeleteAcisEntity(a);
    return path;
}

// A regular 200-gon of radius 1 about the path start, square to its start tangent (+y).
BodyData* Profile() {
    std::vector<Pt3D> pts;
    for (int i = 0; i < kProfileEdges; ++i) {
        const double a = 2.0 * kPi * i / kProfileEdges;
        pts.emplace_back(std::cos(a), 0.0, std::sin(a));
    }
    BodyData* sheet = nullptr;
    (void)KernelMakePolygonSheet(pts.data(), kProfileEdges, &sheet);
    return sheet;
}

void BM_GeneralSweepAlongArcs(benchmark::State& state) {
    KernelStart();
    BodyData* path = ArcPath();
    BodyData* profile = Profile();
    for (auto _ : state) {
        BodyData* out = nullptr;
        const KernelResult r =
            KernelSweepAlongPathGeneral(profile, path, KernelPathSweepOptions(), &out);
        if (!r.ok())
            state.SkipWithError("sweep failed");
        GEI_DeleteAcisEntity(out);
    }
    GEI_DeleteAcisEntity(profile);
    GEI_DeleteAcisEntity(path);
}
BENCHMARK(BM_GeneralSweepAlongArcs)->Unit(benchmark::kMillisecond);

void BM_PipeAlongArcs(benchmark::State& state) {
    KernelStart();
    BodyData* path = ArcPath();
    for (auto _ : state) {
        BodyData* out = nullptr;
        if (!KernelMakePipe(path, 1.0, 0.5, &out, nullptr).ok())
            state.SkipWithError("pipe failed");
        GEI_DeleteAcisEntity(out);
    }
    GEI_DeleteAcisEntity(path);
}
BENCHMARK(BM_PipeAlongArcs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
