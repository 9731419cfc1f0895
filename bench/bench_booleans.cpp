// Benchmarks of the Subtract command: a 20 x 20 x 1 plate minus 100 cylinders through the
// command's whole step (a result solid linked to its inputs, regenerated, one undo group, the
// inputs hidden) against the same subtraction through GEI_SubtractBodies alone. The "ratio"
// counter of the command run is its time over the direct one's. The side-by-side run takes the
// two turn about, on fresh documents, so that both see the same load, and gives the ratios of
// their fastest and of their median runs. The result of each direct run is then faceted as the
// display facets it (facet_ms): facet_floor_median is the ratio the command would have if that
// faceting were all it added. The holed-plate runs cut one more hole into a plate that the
// command has already cut a hundred into and shown: most of its faces stay as they were, and
// the display meshes only the new and changed ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solidcmds/solid_boolean_cmd.h"
#include "solids/features/boolean_regen.h"
#include "solids/features/solid_booleans.h"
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
    // The plate with the hundred holes cut by the command (and shown), and one more cylinder
    // standing between four of the holes as the next tool.
    void CutHoles() {
        plate = SolidBoolean_Apply(kSolidBooleanSubtract, plate, tools);
        tools.clear();
        if (plate != nullptr)
            tools.push_back(Solid([](BodyData** b) {
                return KernelMakeCylinderCone(Pt3D(2, 2, -1), Pt3D(2, 2, 2), 0.3, 0.3, b);
            }));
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

// Seconds of one direct subtraction on a fresh document; negative when it failed. With facet,
// the seconds of faceting its result as the display does (meshing its new faces and reading
// them out) go there: the part of the command's time over the subtraction that is the mesh.
double DirectOnce(bool holed, double* facet = nullptr) {
    PlateDocument d;
    if (holed)
        d.CutHoles();
    if (d.plate == nullptr)
        return -1.0;
    qenList list;
    for (SolidClass* t : d.tools)
        list.Append(t);
    SolidClass result;
    const auto start = std::chrono::steady_clock::now();
    if (GEI_SubtractBodies(d.plate, &list, &result) != 1)
        return -1.0;
    const auto cut = std::chrono::steady_clock::now();
    if (facet) {
        if (!result.Facet())
            return -1.0;
        *facet = std::chrono::duration<double>(std::chrono::steady_clock::now() - cut).count();
    }
    return std::chrono::duration<double>(cut - start).count();
}

// Seconds of one Subtract command on a fresh document; negative when it made nothing.
double CommandOnce(bool holed) {
    PlateDocument d;
    if (holed)
        d.CutHoles();
    if (d.plate == nullptr)
        return -1.0;
    const auto start = std::chrono::steady_clock::now();
    if (SolidBoolean_Apply(kSolidBooleanSubtract, d.plate, d.tools) == nullptr)
        return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void SideBySide(benchmark::State& state, bool holed) {
    std::vector<double> direct, command, faceting;
    for (auto _ : state) {
        double f = 0.0;
        const double a = DirectOnce(holed, &f);
        const double b = CommandOnce(holed);
        if (a < 0.0 || b < 0.0) {
            state.SkipWithError("the subtraction failed");
            return;
        }
        direct.push_back(a);
        command.push_back(b);
        faceting.push_back(f);
        state.SetIterationTime(a + b);
    }
    state.counters["direct_ms"] = Median(direct) * 1e3;
    state.counters["command_ms"] = Median(command) * 1e3;
    state.counters["ratio_min"] = *std::min_element(command.begin(), command.end()) /
                                  *std::min_element(direct.begin(), direct.end());
    state.counters["ratio_median"] = Median(command) / Median(direct);
    // The ratio the command would have if faceting its result were all it added.
    state.counters["facet_ms"] = Median(faceting) * 1e3;
    state.counters["facet_floor_median"] = (Median(direct) + Median(faceting)) / Median(direct);
}

void BM_Plate100Cylinders_SideBySide(benchmark::State& state) { SideBySide(state, false); }
BENCHMARK(BM_Plate100Cylinders_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();

void BM_HoledPlateOneMoreCylinder_SideBySide(benchmark::State& state) { SideBySide(state, true); }
BENCHMARK(BM_HoledPlateOneMoreCylinder_SideBySide)->Unit(benchmark::kMillisecond)->Iterations(9)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
