// Benchmarks of the XForm tool's transform application: one translation of 1,000 blocks, which
// move in place with their facets, and of 1,000 feature solids, each replaced by a transformed
// copy rebuilt from its source, inside one undo command as a Translate pass makes it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "select/xform/xform_apply.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"

namespace {

constexpr int kSolids = 1000;

// A document with a row of selected solids, made afresh for every run.
struct SolidsDocument {
    explicit SolidsDocument(bool features) {
        KernelStart();
        doc = Document_CreateActive();
        if (!gSelect)
            Select_Create();
        for (int i = 0; i < kSolids; ++i) {
            const double x = 2.0 * (i % 40), y = 2.0 * (i / 40);
            SolidClass* s = nullptr;
            if (features) {
                BodyData* body = nullptr;
                if (!KernelMakeBlock(Pt3D(x, y, 0), Pt3D(x + 1, y + 1, 1), &body).ok())
                    continue;
                s = new SolidClass();
                s->SetKind(SOLID_KIND_UNION);  // a feature kind: a move needs a copy
                GEI_SetEntity(s, body, 1);
                DocEntities()->Add(s);
            } else {
                s = new BlockClass(Pt3D(x, y, 0), 1.0, 1.0, 1.0);
                DocEntities()->Add(s);
                s->Facet();
            }
            s->SetDirty(0);
            gSelect->SelectEntity(s, 0, 1, 0);
            list.Append(s);
        }
    }
    ~SolidsDocument() {
        gSelect->DeselectAll(0);
        gDocument = nullptr;
        delete doc;
    }
    Document* doc = nullptr;
    qenList list;
};

void Translate(benchmark::State& state, bool features) {
    Matrix3D m;
    m.Translate(3, 0, 0);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(3, 0, 0));
    for (auto _ : state) {
        SolidsDocument d(features);
        if (d.list.GetCount() != kSolids) {
            state.SkipWithError("the solids could not be made");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        DocUndo()->InitList("Move", 1);
        const int16_t ok = Xform_ApplyToSelection(&d.list, &m, 0, 0, nullptr);
        DocUndo()->CloseList();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok) {
            state.SkipWithError("the move failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSolids);
}

void BM_Translate1000Blocks(benchmark::State& state) { Translate(state, false); }
BENCHMARK(BM_Translate1000Blocks)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Translate1000FeatureSolids(benchmark::State& state) { Translate(state, true); }
BENCHMARK(BM_Translate1000FeatureSolids)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
