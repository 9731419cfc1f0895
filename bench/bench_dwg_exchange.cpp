// Benchmark of the DWG exchange of the 100,000-entity drawing (large_drawing.h): its export at
// R2000 and R2004 and its import of the written file, each with its time and the memory it
// takes (the peak resident set's growth over the present one) per entity. Run one benchmark a
// process (--benchmark_filter) for its memory: a later one reuses what an earlier one freed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_spec.h"
#include "base/named_color_table.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "drafting/line_pattern_table.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "kernel/kernel_startup.h"
#include "large_drawing.h"

namespace {

// The resident set (VmRSS) or its peak since the last reset (VmHWM), in bytes.
double StatusBytes(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, std::strlen(key)) == 0)
            kb = std::atof(line + std::strlen(key));
    std::fclose(f);
    return kb * 1024.0;
}
// Starts a new peak: the kernel's peak resident set begins again at the present one.
void ResetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct Drawing {
    Drawing() {
        KernelStart();
        LinePattern_Reset();
        if (!gNamedColorTable)
            NamedColorTable_Create();
        doc = Document_CreateActive();
        counts = zdbench::AddLargeDrawing();
    }
    Document* doc = nullptr;
    zdbench::LargeDrawingCounts counts;
};

Drawing& Model() {
    static Drawing model;
    return model;
}

std::string PathOf(int32_t version) {
    return (std::filesystem::temp_directory_path() / ("zd_bench_exchange_" + std::to_string(version) + ".dwg")).string();
}

void BM_DwgExport(benchmark::State& state) {
    Drawing& m = Model();
    const int32_t version = static_cast<int32_t>(state.range(0));
    const std::string path = PathOf(version);
    ResetPeak();
    const double before = StatusBytes("VmRSS:");
    for (auto _ : state) {
        const bool ok = DxfWriter_Export(FileSpec(path.c_str()), 2, 0, 1, version);
        if (!ok)
            state.SkipWithError("the export failed");
    }
    const double entities = m.counts.entities();
    state.counters["us_per_entity"] = benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["peak_bytes_per_entity"] = (StatusBytes("VmHWM:") - before) / entities;
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / (1 << 20);
}
BENCHMARK(BM_DwgExport)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DwgImport(benchmark::State& state) {
    Drawing& m = Model();
    const int32_t version = static_cast<int32_t>(state.range(0));
    const std::string path = PathOf(version);
    if (!DxfWriter_Export(FileSpec(path.c_str()), 2, 0, 1, version)) {
        state.SkipWithError("the export failed");
        return;
    }
    ResetPeak();
    const double before = StatusBytes("VmRSS:");
    for (auto _ : state) {
        // Each import into a document of its own, which then goes.
        state.PauseTiming();
        Document* saved = gDocument;
        Document* target = Document_CreateActive();
        state.ResumeTiming();
        const bool ok = DxfReader_Import(FileSpec(path.c_str()), 1, true, true, true);
        state.PauseTiming();
        if (!ok)
            state.SkipWithError("the import failed");
        delete target;
        gDocument = saved;
        state.ResumeTiming();
    }
    const double entities = m.counts.entities();
    state.counters["us_per_entity"] = benchmark::Counter(entities, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
    state.counters["peak_bytes_per_entity"] = (StatusBytes("VmHWM:") - before) / entities;
    std::remove(path.c_str());
}
BENCHMARK(BM_DwgImport)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
