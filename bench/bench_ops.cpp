// Benchmarks of the Boolean features: a plate minus 100 cylinders through the subtraction
// feature (copies, the retry ladder, ids stored in the solid) against the same cut made on
// bare bodies (the ratio is the feature's overhead), and the plate minus 1,521 cylinders.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "kernel/ops/body_boolean.h"
#include "model/gei_entity.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "solids/solid_class.h"
#include "solids/features/solid_booleans.h"
#include "model/kernel_report.h"

namespace {

// n x n vertical cylinders of radius 0.3 on a grid of pitch 1 through an n by n by 1 plate.
struct Plate {
    explicit Plate(int n) {
        GEI_StartKernel();
        BodyData* body = nullptr;
        KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(n, n, 1), &body);
        GEI_SetEntity(&blank, body, 0);
        for (int i = 0; i < n * n; ++i) {
            auto tool = std::make_unique<SolidClass>();
            const Pt3D base(0.5 + i % n, 0.5 + i / n, -1.0);
            BodyData* cylinder = nullptr;
            KernelMakeCylinderCone(base, Pt3D(base.x, base.y, 2.0), 0.3, 0.3, &cylinder);
            GEI_SetEntity(tool.get(), cylinder, 0);
            list.Append(tool.get());
            tools.push_back(std::move(tool));
        }
    }
    ~Plate() { GEI_ResetIdCounter(); }
    SolidClass blank;
    std::vector<std::unique_ptr<SolidClass>> tools;
    qenList list;
};

void BM_PlateMinus100_Feature(benchmark::State& state) {
    Plate plate(10);
    for (auto _ : state) {
        SolidClass result;
        if (GEI_SubtractBodies(&plate.blank, &plate.list, &result) != 1) {
            state.SkipWithError("subtraction failed");
            return;
        }
        benchmark::DoNotOptimize(result.Body);
    }
}

void BM_PlateMinus100_Bodies(benchmark::State& state) {
    Plate plate(10);
    for (auto _ : state) {
        BodyData* body = nullptr;
        KernelCopyBody(plate.blank.Body, &body);
        std::vector<const BodyData*> tools;
        for (const auto& tool : plate.tools)
            tools.push_back(tool->Body);
        if (!KernelSubtractAll(body, tools).ok()) {
            state.SkipWithError("Boolean failed");
            GEI_DeleteAcisEntity(body);
            return;
        }
        benchmark::DoNotOptimize(body);
        GEI_DeleteAcisEntity(body);
    }
}

void BM_PlateMinus1521_Feature(benchmark::State& state) {
    Plate plate(39);
    for (auto _ : state) {
        SolidClass result;
        if (GEI_SubtractBodies(&plate.blank, &plate.list, &result) != 1) {
            state.SkipWithError("subtraction failed");
            return;
        }
        benchmark::DoNotOptimize(result.Body);
    }
}

}  // namespace

BENCHMARK(BM_PlateMinus100_Feature)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlateMinus100_Bodies)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlateMinus1521_Feature)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
