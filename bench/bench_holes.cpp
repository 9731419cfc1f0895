// Benchmarks of the hole feature: a 10 x 10 x 1 plate drilled at 100 positions through the
// feature (a tool and one subtraction per position, on the body holding the earlier holes)
// against the same 100 tools cut from the plate by one Boolean; the ratio is the cost of
// drilling position by position.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/hole_class.h"
#include "solids/features/hole_regen.h"
#include "solids/solid_class.h"

namespace {

constexpr int kSide = 10;

struct DrilledPlate {
    DrilledPlate() {
        GEI_StartKernel();
        BodyData* body = nullptr;
        KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(kSide, kSide, 1), &body);
        GEI_SetEntity(&plate, body, 0);
        for (int i = 0; i < kSide * kSide; ++i) {
            auto marker = std::make_unique<SolidClass>();
            const Pt3D at(0.5 + i % kSide, 0.5 + i / kSide, 1.0);
            marker->AssignPts(&at, 1);
            positions.push_back(marker.get());
            markers.push_back(std::move(marker));
        }
    }
    ~DrilledPlate() { GEI_ResetIdCounter(); }
    SolidClass plate;
    std::vector<std::unique_ptr<SolidClass>> markers;
    std::vector<EntData*> positions;
};

// Blind holes of radius 0.3, 1.5 deep: through the plate.
void SetUpHole(HoleClass* hole) {
    hole->SetDiameter(0.6, false);
    hole->SetDepth(1.5, false);
}

void BM_Plate100Holes_Feature(benchmark::State& state) {
    DrilledPlate plate;
    for (auto _ : state) {
        HoleClass hole(212, 0);
        SetUpHole(&hole);
        if (GEI_CounterboreSubtract(&plate.plate, &hole, plate.positions) != 1) {
            state.SkipWithError("the hole feature failed");
            return;
        }
        benchmark::DoNotOptimize(hole.Body);
    }
}

void BM_Plate100Holes_OneBoolean(benchmark::State& state) {
    DrilledPlate plate;
    std::vector<BodyData*> tools;
    for (EntData* p : plate.positions) {
        Pt3D at;
        p->GetPts(&at, 0);
        BodyData* cylinder = nullptr;
        KernelMakeCylinderCone(Pt3D(at.x, at.y, -0.5), at, 0.3, 0.3, &cylinder);
        tools.push_back(cylinder);
    }
    const std::vector<const BodyData*> cutters(tools.begin(), tools.end());
    for (auto _ : state) {
        BodyData* body = nullptr;
        KernelCopyBody(plate.plate.Body, &body);
        if (!KernelSubtractAll(body, cutters).ok()) {
            state.SkipWithError("the subtraction failed");
            GEI_DeleteAcisEntity(body);
            break;
        }
        GEI_DeleteAcisEntity(body);
    }
    for (BodyData* t : tools)
        GEI_DeleteAcisEntity(t);
}

}  // namespace

BENCHMARK(BM_Plate100Holes_Feature)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Plate100Holes_OneBoolean)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
