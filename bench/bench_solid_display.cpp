// Benchmarks of a solid's display: the display curves and facets of 1,000 blocks and of one
// plate with 100 holes, and the translation of 1,000 blocks in place (body, facets and curves
// moved) against the same move followed by a forced rebuild of each block; the ratio of the two
// is what the in-place transform saves.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"

namespace {

constexpr int kBlocks = 1000;

struct Scene {
    Scene() {
        GEI_StartKernel();
        // The document is global and outlives the scene: the first Scene makes it, with its entity
        // list and undo list, and later ones find it set and reuse it.
        if (!gDocument) {
            gDocument = new Document();
            gDocument->entities = new EntListClass();
            gDocument->undo = new UndoList();
        }
    }
    // The blocks go first, so that none made under the old numbering is left in this scene when
    // the id counter starts over.
    ~Scene() {
        solids.clear();
        GEI_ResetIdCounter();
    }
    void MakeBlocks() {
        // Rows of 40 at a pitch of 3.0, more than the longest side of 2.0, so no two blocks touch.
        // The integer division picks the row: block 999 lands at (117, 72).
        for (int i = 0; i < kBlocks; ++i)
            solids.push_back(std::make_unique<BlockClass>(Pt3D(3.0 * (i % 40), 3.0 * (i / 40), 0),
                                                          1.0, 2.0, 1.5));
    }
    std::vector<std::unique_ptr<SolidClass>> solids;
};

void BM_Tessellate1000Blocks(benchmark::State& state) {
    Scene scene;
    scene.MakeBlocks();
    for (auto _ : state) {
        for (auto& s : scene.solids) {
            // Cleared on each pass so that the two calls below start from no display, not from
            // that of the pass before.
            s->ClearDisplay();
            s->Tessellate(1, 0, 0);
            s->Facet();
        }
    }
}

void BM_TessellatePlate100Holes(benchmark::State& state) {
    Scene scene;
    BodyData* plate = nullptr;
    KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 1), &plate);
    std::vector<BodyData*> tools;
    for (int i = 0; i < 100; ++i) {
        // One hole per unit cell, at its middle: i = 37 gives (7.5, 3.5). With a radius of 0.3,
        // neighbouring holes keep 0.4 of material between them.
        const Pt3D at(0.5 + i % 10, 0.5 + i / 10, 1.0);
        BodyData* cylinder = nullptr;
        // The cylinder runs from z = -0.5 to 1.5, past both faces of the plate, so its caps never
        // coincide with them.
        KernelMakeCylinderCone(Pt3D(at.x, at.y, -0.5), Pt3D(at.x, at.y, 1.5), 0.3, 0.3, &cylinder);
        tools.push_back(cylinder);
    }
    // A vector of BodyData* does not convert to one of const BodyData*, so the pointers are
    // copied; the bodies stay with tools and are deleted after the loop.
    const std::vector<const BodyData*> cutters(tools.begin(), tools.end());
    if (!KernelSubtractAll(plate, cutters).ok()) {
        state.SkipWithError("the plate could not be drilled");
        return;
    }
    auto solid = std::make_unique<SolidClass>();
    solid->SetKind(SOLID_KIND_BODY);
    GEI_SetEntity(solid.get(), plate, 1);
    for (auto _ : state) {
        solid->ClearDisplay();
        solid->Tessellate(1, 0, 0);
        solid->Facet();
    }
    for (BodyData* t : tools)
        GEI_DeleteAcisEntity(t);
}

void Translate1000(benchmark::State& state, bool forceRebuild) {
    Scene scene;
    scene.MakeBlocks();
    // The curves are built before timing starts, so the loop moves blocks that already have a
    // display.
    for (auto& s : scene.solids)
        s->Tessellate(1, 0, 0);
    Matrix3D there;
    there.Translate(0.5, 0, 0);
    there.SetType(MATRIX_TRANSLATION);
    Matrix3D back;
    back.Translate(-0.5, 0, 0);
    back.SetType(MATRIX_TRANSLATION);
    // Passes alternate between +0.5 and -0.5, so the blocks never drift: three passes leave them
    // 0.5 from the start.
    bool forth = true;
    for (auto _ : state) {
        const Matrix3D& m = forth ? there : back;
        forth = !forth;
        for (auto& s : scene.solids) {
            s->Transform(XFORM_ALL_POINTS, &m);
            // The rebuild comes on top of the same Transform, so the two benchmarks differ only by
            // these two calls.
            if (forceRebuild) {
                s->Regenerate();
                s->Tessellate(1, 0, 0);
            }
        }
    }
}

void BM_Translate1000_InPlace(benchmark::State& state) { Translate1000(state, false); }
void BM_Translate1000_ForcedRebuild(benchmark::State& state) { Translate1000(state, true); }

}  // namespace

BENCHMARK(BM_Tessellate1000Blocks)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TessellatePlate100Holes)->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration moves all 1000 blocks, so the reported time is per thousand, not per block.
BENCHMARK(BM_Translate1000_InPlace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Translate1000_ForcedRebuild)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
