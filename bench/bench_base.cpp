// Benchmarks of the foundation services.
#include "base/qen_list.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kAppends = 1'000'000;

struct Item24 {
    int64_t a;
    int64_t b;
    int64_t c;
};

// Appends a million pointers to a pointer list; the argument is the grow step.
void BM_qenListAppendPointers(benchmark::State& state) {
    for (auto _ : state) {
        qenList list;
        list.SetGrowBy(static_cast<int32_t>(state.range(0)));
        for (int i = 0; i < kAppends; ++i)
            list.Append(reinterpret_cast<void*>(static_cast<intptr_t>(i + 1)));
        benchmark::DoNotOptimize(list.GetStorage());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_qenListAppendPointers)->Arg(10)->Arg(-1)->Unit(benchmark::kMillisecond);

// Appends a million 24-byte items to a fixed-size list; the argument is the grow step.
void BM_qenListAppendItems24(benchmark::State& state) {
    for (auto _ : state) {
        qenList list(sizeof(Item24), static_cast<int32_t>(state.range(0)));
        for (int i = 0; i < kAppends; ++i) {
            Item24 item{i, i + 1, i + 2};
            list.Append(&item);
        }
        benchmark::DoNotOptimize(list.GetStorage());
    }
    state.SetItemsProcessed(state.iterations() * kAppends);
}
BENCHMARK(BM_qenListAppendItems24)->Arg(10)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
