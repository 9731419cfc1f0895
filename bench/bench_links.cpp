// Benchmarks of the link manager: the flattening pass on an already flat model (it runs at every
// turn of the main loop), change propagation over a long chain and the undo of many commands.
#include <benchmark/benchmark.h>

#include <vector>

#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/history_flatten.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "document/document.h"

namespace {

class BenchEntity : public EntData {
public:
    BenchEntity() { SetType(QEN_LINE); }
};

// A flat model: groups of ten members each, linked by kept links only.
void BM_FlattenFlatModel(benchmark::State& state) {
    Document doc;
    gDocument = &doc;
    EntListClass list;
    doc.entities = &list;
    const int64_t groups = state.range(0) / 10;
    for (int64_t g = 0; g < groups; ++g) {
        auto* group = new BenchEntity();
        group->SetType(QEN_GROUP);
        list.Add(group);
        for (int m = 0; m < 9; ++m) {
            auto* member = new BenchEntity();
            list.Add(member);
            LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
        }
    }
    for (auto _ : state)
        FlattenDocumentHistory();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    list.Clear(true);
    doc.entities = nullptr;
    gDocument = nullptr;
}
BENCHMARK(BM_FlattenFlatModel)->Arg(10000)->Arg(100000);

// Marks a chain of dependants changed, then clears the marks.
void BM_PropagateChain(benchmark::State& state) {
    std::vector<BenchEntity*> chain(static_cast<size_t>(state.range(0)));
    for (auto& e : chain)
        e = new BenchEntity();
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        LinkMgr::AddLink(chain[i], chain[i + 1], 11, 0, 1);
    for (auto _ : state) {
        LinkMgr::PropagateChange(1, chain.front());
        state.PauseTiming();
        for (auto* e : chain)
            e->SetDirty(0);
        state.ResumeTiming();
    }
    for (auto* e : chain)
        delete e;
}
BENCHMARK(BM_PropagateChain)->Arg(1000)->Arg(100000);

// Records and undoes point edits, one command each.
void BM_UndoPointEdits(benchmark::State& state) {
    Document doc;
    gDocument = &doc;
    EntListClass list;
    doc.entities = &list;
    UndoList undo;
    doc.undo = &undo;
    auto* e = new BenchEntity();
    const Pt3D pts[4] = {};
    e->AssignPts(pts, 4);
    list.Add(e);
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            undo.InitList("Move", 1);
            undo.SavePts(e);
            e->SetPts(0, Pt3D(i, 0, 0));
            undo.CloseList();
        }
        while (!undo.IsUndoEmpty())
            undo.PerformUndo(0);
    }
    undo.ClearAll();
    list.Clear(true);
    doc.undo = nullptr;
    doc.entities = nullptr;
    gDocument = nullptr;
}
BENCHMARK(BM_UndoPointEdits)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
