// Benchmarks of the drafting assistant: one tracking step over a document of 10,000 lines and
// circles, the rebuild of the same document's snap-point caches, and a tracking step in a shaded
// view over blocks whose hidden corners and edges lie under the cursor (each candidate behind a
// face costs a ray pick), and a tracking step over 10,000 blocks whose snap points are built
// at open, built on demand and kept, or built on demand by that very step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "curves/circles/circle_class.h"
#include "display/render_options.h"
#include "display/views/view_draw_target.h"
#include "document/draw_target.h"
#include "kernel/kernel_startup.h"
#include "solids/primitives/prim_classes.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "input/draft_asst.h"
#include "views/current_view_access.h"
#include "views/view_class.h"

namespace {

constexpr int kEntities = 10000;

// A top view of a 100 x 100 field of 5,000 short lines and 5,000 small circles on a
// 1280 x 800 window.
struct Scene {
    ViewClass view;
    Scene() {
        Doc_InstallActiveView(&Views_CurrentViewAccess());
        view.SetStandardOrientation(1, 0);
        view.SetPixelRect(0, 0, 1280, 800);
        view.SetViewWindow(-5, -5, 0, 105, 105, 0);
        gCurrentView = &view;
        Document_CreateActive();
        for (int i = 0; i < kEntities; ++i) {
            const double x = (i % 100) * 1.0, y = (i / 100) * 1.0;
            EntData* e = nullptr;
            if (i % 2 == 0) {
                e = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.6, y + 0.3, 0));
            } else {
                auto* c = new CircleClass(Pt3D(x + 0.5, y + 0.5, 0), 0.2);
                c->Changed();
                e = c;
            }
            DocEntities()->Add(e);
        }
        DraftAsst::ResetSettings();
        DraftAsst::RebuildAllSnapPoints();
        UpdateAllExtents(1);
    }
    ~Scene() {
        delete gDocument;
        gDocument = nullptr;
        gCurrentView = nullptr;
        DraftAsst_Delete();
        Doc_InstallActiveView(nullptr);
    }
};

void BM_TrackStep(benchmark::State& state) {
    Scene scene;
    int16_t x = 300;
    for (auto _ : state) {
        // A new pixel each step, so that no step is skipped.
        x = static_cast<int16_t>(x == 300 ? 301 : 300);
        DraftAsst::Track(x, 400, 0, 0);
        benchmark::DoNotOptimize(DraftAsst::GetState());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kEntities));
}
BENCHMARK(BM_TrackStep)->Unit(benchmark::kMicrosecond);

void BM_RebuildAllSnapPoints(benchmark::State& state) {
    Scene scene;
    for (auto _ : state)
        DraftAsst::RebuildAllSnapPoints();
    state.SetItemsProcessed(state.iterations() * int64_t(kEntities));
}
BENCHMARK(BM_RebuildAllSnapPoints)->Unit(benchmark::kMillisecond);

// Five rows of five blocks 4 x 4 x 2 seen from (1, -1, 1), shaded, on a 1280 x 800 window; the
// cursor on the middle block's top face, over its bottom corner at the back.
struct ShadedBlocks {
    ViewClass view;
    RenderOptions* savedOptions = gRenderOptions;
    DrawTarget* savedTarget = nullptr;
    int16_t x = 0, y = 0;
    ShadedBlocks() {
        KernelStart();
        Doc_InstallActiveView(&Views_CurrentViewAccess());
        view.SetPixelRect(0, 0, 1280, 800);
        view.SetCamera(Pt3D(10, 10, 1) + Pt3D(1, -1, 1) * 100.0, Pt3D(10, 10, 1), Pt3D(0, 0, 1));
        view.SetViewWindow(-16, -10, -100, 16, 10, 100);
        gCurrentView = &view;
        gRenderOptions = new RenderOptions();
        gRenderOptions->StaticMode = 6;
        savedTarget = DrawOut_Install(&View_DrawTarget());
        Document_CreateActive();
        DraftAsst::ResetSettings();
        DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
        for (int i = 0; i < 25; ++i) {
            auto* block = new BlockClass(Pt3D((i % 5) * 5.0, (i / 5) * 5.0, 0), 4, 4, 2);
            DocEntities()->Add(block);
            block->Tessellate(1, 0, 0);
            DraftAsst::BuildSnapPoints(block);
            block->UpdateExtents(17);
        }
        UpdateAllExtents(1);
        // The middle block's base is centred on (10, 10, 0): its corner at the back.
        view.WorldToScreen(8, 12, 0, &x, &y);
    }
    ~ShadedBlocks() {
        delete gDocument;
        gDocument = nullptr;
        gCurrentView = nullptr;
        DraftAsst_Delete();
        DrawOut_Install(savedTarget);
        delete gRenderOptions;
        gRenderOptions = savedOptions;
        Doc_InstallActiveView(nullptr);
    }
};

void BM_TrackStepShadedOverHiddenCorners(benchmark::State& state) {
    ShadedBlocks scene;
    int16_t x = scene.x;
    for (auto _ : state) {
        x = static_cast<int16_t>(x == scene.x ? scene.x + 1 : scene.x);
        DraftAsst::Track(x, scene.y, 0, 0);
        benchmark::DoNotOptimize(DraftAsst::GetState());
    }
}
BENCHMARK(BM_TrackStepShadedOverHiddenCorners)->Unit(benchmark::kMicrosecond);

// A view from above of a 100 x 100 field of blocks 0.5 x 0.5 x 0.5 on a 1280 x 800 window, wireframe.
struct BlockField {
    ViewClass view;
    int16_t x = 0, y = 0;
    BlockField() {
        KernelStart();
        Doc_InstallActiveView(&Views_CurrentViewAccess());
        view.SetPixelRect(0, 0, 1280, 800);
        view.SetCamera(Pt3D(50, 50, 100), Pt3D(50, 50, 0), Pt3D(0, 1, 0));
        view.SetViewWindow(-55, -55, -100, 55, 55, 100);
        gCurrentView = &view;
        Document_CreateActive();
        DraftAsst::ResetSettings();
        DraftAsst::SetSnapEnabled(SNAP_GRID, 0, 0);
        for (int i = 0; i < kEntities; ++i) {
            auto* block = new BlockClass(Pt3D((i % 100) * 1.0, (i / 100) * 1.0, 0), 0.5, 0.5, 0.5);
            DocEntities()->Add(block);
            block->UpdateExtents(17);
        }
        UpdateAllExtents(1);
        // At a top corner of a block in the middle (its base centred on (50, 50, 0)).
        view.WorldToScreen(50.25, 50.25, 0.5, &x, &y);
    }
    ~BlockField() {
        delete gDocument;
        gDocument = nullptr;
        gCurrentView = nullptr;
        DraftAsst_Delete();
        Doc_InstallActiveView(nullptr);
    }
};

// Argument 0: every block's snap points built at open; 1: built on demand and kept from the
// first step on; 2: dropped before every step, so that the step builds those under the cursor.
void BM_TrackStepOverBlocks(benchmark::State& state) {
    static BlockField* field = new BlockField();  // made once for every run: kept to the end
    BlockField& scene = *field;
    const int64_t mode = state.range(0);
    if (mode == 0)
        DraftAsst::RebuildAllSnapPoints();
    else
        DraftAsst::DropAllSnapPoints();
    int16_t x = scene.x;
    for (auto _ : state) {
        if (mode == 2) {
            state.PauseTiming();
            DraftAsst::DropAllSnapPoints();
            state.ResumeTiming();
        }
        x = static_cast<int16_t>(x == scene.x ? scene.x + 1 : scene.x);
        DraftAsst::Track(x, scene.y, 0, 0);
        benchmark::DoNotOptimize(DraftAsst::GetState());
    }
    // Every way of keeping the points snaps to the same point of the block's top.
    static Pt3D first(0, 0, -1);
    Pt3D at;
    DraftAsst::GetCursorPoint(&at);
    if (mode == 0 && first.z < 0)
        first = at;
    if (std::fabs(at.z - 0.5) > 1e-9 || (at - first).Length() > 1e-9)
        state.SkipWithError("the step snapped elsewhere than the steps with points made at open");
}
BENCHMARK(BM_TrackStepOverBlocks)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
