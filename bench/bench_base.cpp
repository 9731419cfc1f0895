// Benchmarks of the foundation services.
#include "base/ini_document.h"
#include "base/qen_list.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <string>
#include <unistd.h>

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

// ---- ini document engine ----------------------------------------------------------------------

namespace {

// A generated settings file of 10,000 lines, written once into a private temporary folder.
class IniBenchFile {
public:
    explicit IniBenchFile(int sections) {
        char pattern[] = "/tmp/zdbench-ini-XXXXXX";
        if (mkdtemp(pattern))
            folder_ = pattern;
        path_ = folder_ + "/bench.ini";
        const int linesPerSection = 10000 / sections;
        std::ofstream out(path_, std::ios::binary);
        out.imbue(std::locale::classic());
        for (int s = 0; s < sections; ++s) {
            out << "[Section " << s << "]\r\n";
            for (int k = 1; k < linesPerSection; ++k)
                out << "Key" << k << " = " << (k * 37 % 1000) << ".25, some text; [x]\r\n";
        }
    }
    ~IniBenchFile() {
        std::remove(path_.c_str());
        if (!folder_.empty())
            rmdir(folder_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
};

// Reads a 10,000-line file; the argument is the number of sections it is spread over (one
// section of 10,000 keys shows the cost of the linear key lookups while reading).
void BM_IniReadTenThousandLines(benchmark::State& state) {
    IniBenchFile file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniDocument doc;
        IniReader(file.path()).Read(doc);
        benchmark::DoNotOptimize(doc.Sections().size());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_IniReadTenThousandLines)->Arg(100)->Arg(1)->Unit(benchmark::kMillisecond);

// The goal as a ratio: 10,000 keys in one section against the same keys in 100 sections, read
// in alternation in the same run (goal: at most 2).
void BM_IniOneSectionRatio(benchmark::State& state) {
    IniBenchFile spread(100);
    IniBenchFile single(1);
    double spreadTime = 0.0;
    double singleTime = 0.0;
    const auto timeRead = [](const std::string& path) {
        const auto start = std::chrono::steady_clock::now();
        IniDocument doc;
        IniReader(path).Read(doc);
        benchmark::DoNotOptimize(doc.Sections().size());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        spreadTime += timeRead(spread.path());
        singleTime += timeRead(single.path());
    }
    state.counters["ratio"] = spreadTime > 0.0 ? singleTime / spreadTime : 0.0;
}
BENCHMARK(BM_IniOneSectionRatio)->Unit(benchmark::kMillisecond);

} // namespace


BENCHMARK_MAIN();
