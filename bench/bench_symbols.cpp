// Benchmark of symbols: 5,000 instances of a symbol of 50 lines drawn through their placements
// into a target that projects every point through the view and keeps nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "curves/line_class.h"
#include "document/active_view.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/symbol_class.h"
#include "views/current_view_access.h"
#include "views/view_class.h"

namespace {

// Takes each polyline's points into the view as the drawing of a window does.
class ProjectingTarget : public DrawTarget {
public:
    void Polyline(int32_t n, const Pt3D* points, const dsLineFont*, int16_t) override {
        // ProjectPoints overwrites the points it is given, and these are const, so they are copied
        // first. The member vector keeps its capacity between calls, which spares an allocation
        // for each polyline. gCurrentView must be set before anything is drawn into this target.
        scratch_.assign(points, points + n);
        gCurrentView->ProjectPoints(n, scratch_.data(), 0);
        benchmark::DoNotOptimize(scratch_.data());
    }

private:
    std::vector<Pt3D> scratch_;
};

void BM_SymbolInstancesDraw(benchmark::State& state) {
    Document* doc = Document_CreateActive();
    ViewClass view;
    view.SetPixelRect(0, 0, 1000, 1000);
    view.SetViewWindow(0, 0, 0, 1000, 1000, 0);
    gCurrentView = &view;
    // The active view and the draw target that were installed before are kept, to be put back at
    // the end; the target installed here is a local and must not stay in use after the return.
    ActiveView* viewBefore = Doc_InstallActiveView(&Views_CurrentViewAccess());
    ProjectingTarget target;
    DrawTarget* before = DrawOut_Install(&target);
    SymbolClass* definition = nullptr;
    SymbolClass_CreateDefinition(&definition, Pt3D(0, 0, 0), "Bench");
    for (int i = 0; i < 50; ++i) {
        auto* line = new LineClass(Pt3D(i * 0.1, 0, 0), Pt3D(i * 0.1, 1 + i % 5 * 0.2, 0));
        line->Header.layer = SYMBOL_HIDDEN_LAYER;
        line->Header.shown = 0;
        DocEntities()->Add(line);
        LinkMgr::AddLink(line, definition, LINK_SYMBOL, 0, 3);
    }
    std::vector<SymbolClass*> instances;
    const double scale[3] = {1, 1, 1};
    for (int i = 0; i < 5000; ++i) {
        // Rows of 100 instances; i / 100 is a whole-number division. Instance 1234 lands at (340,
        // 240), turned by 2 * 45 = 90 degrees.
        const Pt3D at(i % 100 * 10.0, i / 100 * 20.0, 0);
        const double rotation[3] = {0, 0, i % 8 * 45.0};
        SymbolClass* s = SymbolClass_NewInstance(definition, 1, &at, 0, scale, rotation);
        DocEntities()->Add(s);
        s->Changed();
        instances.push_back(s);
    }
    for (auto _ : state)
        for (SymbolClass* s : instances)
            s->DrawGeometry(1);
    // An item is one instance, not one line: a pass counts 5,000 items though they stand for
    // 250,000 lines.
    state.SetItemsProcessed(state.iterations() * 5000);
    DrawOut_Install(before);
    Doc_InstallActiveView(viewBefore);
    // The view is a local, so the global pointer is cleared before the document is deleted;
    // gDocument follows, as it would otherwise point to freed memory.
    gCurrentView = nullptr;
    delete doc;
    gDocument = nullptr;
}
BENCHMARK(BM_SymbolInstancesDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
