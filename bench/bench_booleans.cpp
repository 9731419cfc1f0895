// Benchmarks of the Subtract command: a 20 x 20 x 1 plate minus 100 cylinders through the
// command's whole step (a result solid linked to its inputs, regenerated, one undo group, the
// inputs hidden) against the same subtraction through GEI_SubtractBodies alone. The "ratio"
// counter of the command run is its time over the direct one's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solidcmds/solid_boolean_cmd.h"
#include "solids/boolean_regen.h"
#include "solids/solid_booleans.h"
#include "solids/solid_class.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 cylinders

// A document holding the plate and the cylinders, made afresh for every run.
struct PlateDocument {
    PlateDocument() {
        KernelStart();
        BooleanRegen_EnsureRegistered();
        doc = Document_CreateActive();
        plate = Solid([](BodyData** b) {
            return KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2 * kSide, 2 * kSide, 1), b);
        });
        for (int i = 0; i < kSide * kSide; ++i) {
            const double x = 1.0 + 2 * (i % kSide), y = 1.0 + 2 * (i / kSide);
            tools.push_back(Solid([&](BodyData** b) {
                return KernelMakeCylinderCone(Pt3D(x, y, -1), Pt3D(x, y, 2), 0.3, 0.3, b);
            }));
        }
    }
    ~PlateDocument() {
        gDocument = nullptr;
        delete doc;
    }
    template <typename Make>
    SolidClass* Solid(Make make) {
        BodyData* body = nullptr;
        if (!make(&body).ok())
            return nullptr;
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(s);
        GEI_SetEntity(s, body, 1);
        return s;
    }
    Document* doc = nullptr;
    SolidClass* plate = nullptr;
    std::vector<SolidClass*> tools;
};

double g_directSeconds = 0.0;

void BM_Plate100Cylinders_Direct(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        PlateDocument d;
        qenList list;
        for (SolidClass* t : d.tools)
            list.Append(t);
        SolidClass result;
        const auto start = std::chrono::steady_clock::now();
        if (GEI_SubtractBodies(d.plate, &list, &result) != 1) {
            state.SkipWithError("the subtraction failed");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_directSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Plate100Cylinders_Direct)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_Plate100Cylinders_Command(benchmark::State& state) {
    double total = 0.0;
    for (auto _ : state) {
        PlateDocument d;
        const auto start = std::chrono::steady_clock::now();
        if (SolidBoolean_Apply(kSolidBooleanSubtract, d.plate, d.tools) == nullptr) {
            state.SkipWithError("the command made nothing");
            return;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double command = total / static_cast<double>(state.iterations());
    if (g_directSeconds > 0.0)
        state.counters["ratio"] = command / g_directSeconds;
}
BENCHMARK(BM_Plate100Cylinders_Command)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
