// Benchmarks of the drafting assistant: one tracking step over a document of 10,000 lines and
// circles, and the rebuild of the same document's snap-point caches.
#include <benchmark/benchmark.h>

#include "curves/circle_class.h"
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

}  // namespace
BENCHMARK_MAIN();
