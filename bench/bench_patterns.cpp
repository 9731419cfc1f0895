// Benchmarks of patterns and feature arrays: a 10 x 10 rectangular pattern of holes in a
// 20 x 20 x 1 plate (100 tool copies cut in one Boolean), and a kind-253 grid of 10 x 10 bosses
// on a 20 x 20 x 5 block (the feature's bodies made once, then 100 placements, each a union
// on the result).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/features/pattern_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"

namespace {

// Two fixtures build their solids outside the timed loops, and each benchmark then regenerates its
// feature repeatedly on the same solids. HolePattern chains its inputs through links: plate and
// tool feed a subtraction, and the subtraction feeds the pattern. BossGrid instead passes the
// source solid directly and names the faces to repeat by their entity ids. A feature call that
// does not return 1 ends its benchmark with an error.
constexpr int kSide = 10;
// Ten places at this pitch, starting from 1, end at 1 + 9 * 1.8 = 17.2; with radius 0.3 the last
// hole or boss reaches 17.5 and stays inside the 20-wide body.
constexpr double kSpacing = 1.8;

std::unique_ptr<SolidClass> Holding(BodyData* body) {
    auto solid = std::make_unique<SolidClass>();
    solid->SetKind(16);
    GEI_SetEntity(solid.get(), body, 1);
    return solid;
}

struct HolePattern {
    HolePattern() {
        GEI_StartKernel();
        BodyData* body = nullptr;
        KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(20, 20, 1), &body);
        plate = Holding(body);
        body = nullptr;
        // The cylinder runs from z = -0.5 to 1.5, past both faces of the plate (0 to 1), so no end
        // cap coincides with a plate face.
        KernelMakeCylinderCone(Pt3D(1, 1, -0.5), Pt3D(1, 1, 1.5), 0.3, 0.3, &body);
        tool = Holding(body);
        source.SetKind(SOLID_KIND_SUBTRACT);
        // The plate is linked before the tool.
        LinkMgr::AddLink(plate.get(), &source, 50, 0, 4);
        LinkMgr::AddLink(tool.get(), &source, 50, 0, 4);
        pattern.SetKind(SOLID_KIND_RECT_PATTERN);
        pattern.XAxis = Pt3D(1, 0, 0);
        pattern.YAxis = Pt3D(0, 1, 0);
        pattern.S1 = kSide;
        pattern.S2 = kSide;
        pattern.Dim[0] = kSpacing;
        pattern.Dim[1] = kSpacing;
        LinkMgr::AddLink(&source, &pattern, LINK_SOLID_RECT_ARRAY, 0, 4);
    }
    ~HolePattern() { GEI_ResetIdCounter(); }
    std::unique_ptr<SolidClass> plate, tool;
    SolidClass source, pattern;
};

struct BossGrid {
    BossGrid() {
        GEI_StartKernel();
        BodyData* block = nullptr;
        BodyData* boss = nullptr;
        BodyData* joined = nullptr;
        KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(20, 20, 5), &block);
        KernelMakeCylinderCone(Pt3D(1, 1, 5), Pt3D(1, 1, 6), 0.3, 0.3, &boss);
        KernelBoolean(KernelBooleanOp::Unite, block, boss, &joined);
        // The union went into a body of its own, so both operands are deleted here.
        GEI_DeleteAcisEntity(block);
        GEI_DeleteAcisEntity(boss);
        source = Holding(joined);
        array.SetKind(SOLID_KIND_ARRAY_GRID);
        array.S1 = kSide;
        array.S2 = kSide;
        array.Dim[0] = kSpacing;
        array.Dim[1] = kSpacing;
        array.ExtraPt[0] = Pt3D(1, 0, 0);
        array.ExtraPt[1] = Pt3D(0, 1, 0);
        // The boss's faces: those whose every vertex lies above the block's top.
        BodyData* body = source->Body;
        // Kernel entity indices start at 1, hence the inclusive bound.
        for (int32_t i = 1; i <= KernelCount(body, KernelKind::Face); ++i) {
            const KernelRef face{body, KernelKind::Face, i};
            BodyData* piece = nullptr;
            if (!KernelCopyEntity(face, &piece).ok())
                continue;
            // The box of a copied single face decides. The block's sides start at z = 0 and fail
            // the first test, its top ends at 5 and fails the second; the boss's side (5 to 6) and
            // top (6 to 6) pass both.
            Pt3D low, high;
            if (KernelBodyBox(piece, &low, &high) == 1 && low.z > 5.0 - 1e-9 &&
                high.z > 5.0 + 1e-6)
                array.SetParam(SPARAM_ID, GEI_GetEntityId(face), 0, 0.0);
            GEI_DeleteAcisEntity(piece);
        }
    }
    ~BossGrid() { GEI_ResetIdCounter(); }
    std::unique_ptr<SolidClass> source;
    SolidClass array;
};

void BM_RectPattern100Holes(benchmark::State& state) {
    HolePattern setup;
    for (auto _ : state) {
        if (GEI_GridPatternFeature(&setup.pattern) != 1) {
            state.SkipWithError("the pattern failed");
            return;
        }
        benchmark::DoNotOptimize(setup.pattern.Body);
    }
}

void BM_FaceGrid100Bosses(benchmark::State& state) {
    BossGrid setup;
    // Exactly two ids are expected, the boss's side and its top; any other count would time a
    // different feature.
    if (setup.array.GetParamCount() != 2) {
        state.SkipWithError("the boss's faces were not found");
        return;
    }
    for (auto _ : state) {
        if (GEI_FaceGridArray(setup.source.get(), &setup.array) != 1) {
            state.SkipWithError("the array failed");
            return;
        }
        benchmark::DoNotOptimize(setup.array.Body);
    }
}

}  // namespace

BENCHMARK(BM_RectPattern100Holes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FaceGrid100Bosses)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
