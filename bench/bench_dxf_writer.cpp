// Benchmark of the drawing writers: a drawing of 100,000 lines on two layers written as R2000
// DXF text, in memory (the group output and the number formatting) and through the replacing
// file write, and as an R2000 DWG in memory (the layout routines, the links, the object map and
// the CRCs), with that file read back by the DWG reader; and as an R2004 DWG (the same objects in
// the paged container, its data pages compressed), its size and the R2000 size as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/dwg_writer.h"
#include "files/drawing/dxf_writer.h"

namespace {

const drawing::Database& Lines() {
    static const std::unique_ptr<drawing::Database> db = [] {
        auto d = drawing::createDatabase();
        const drawing::Handle walls = d->addRecord(std::make_unique<drawing::Layer>("Walls")).handle();
        for (int i = 0; i < 100000; ++i) {
            auto line = std::make_unique<drawing::Line>();
            line->start = {i * 0.25, (i % 1000) * 0.125, 0.0};
            line->end = {i * 0.25 + 1.0 / 3.0, (i % 1000) * 0.125 + 2.5, 0.0};
            line->layer = i % 2 ? walls : drawing::kNullHandle;
            d->appendEntity(d->modelSpaceId(), std::move(line));
        }
        return d;
    }();
    return *db;
}

void BM_WriteLinesR2000(benchmark::State& state) {
    const drawing::Database& db = Lines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = drawing::writeDxf(db);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLinesR2000)->Unit(benchmark::kMillisecond);

void BM_WriteLinesR2000File(benchmark::State& state) {
    const drawing::Database& db = Lines();
    const std::string path = (std::filesystem::temp_directory_path() / "zd_bench_dxf_writer.dxf").string();
    for (auto _ : state)
        drawing::writeDxfFile(db, path);
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteLinesR2000File)->Unit(benchmark::kMillisecond);

void BM_WriteLinesR2000Dwg(benchmark::State& state) {
    const drawing::Database& db = Lines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = drawing::writeDwg(db, drawing::Version::R2000);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLinesR2000Dwg)->Unit(benchmark::kMillisecond);

void BM_ReadBackLinesR2000Dwg(benchmark::State& state) {
    const std::string file = drawing::writeDwg(Lines(), drawing::Version::R2000);
    for (auto _ : state) {
        auto db = drawing::readDwg(file);
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadBackLinesR2000Dwg)->Unit(benchmark::kMillisecond);

void BM_WriteLinesR2004Dwg(benchmark::State& state) {
    const drawing::Database& db = Lines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = drawing::writeDwg(db, drawing::Version::R2004);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    const size_t r2000 = drawing::writeDwg(db, drawing::Version::R2000).size();
    const size_t literal = drawing::writeDwg(db, drawing::Version::R2004, nullptr, true).size();
    state.counters["r2004_bytes"] = static_cast<double>(bytes);
    state.counters["r2004_literal_bytes"] = static_cast<double>(literal);
    state.counters["r2000_bytes"] = static_cast<double>(r2000);
    state.counters["ratio_to_r2000"] = static_cast<double>(bytes) / static_cast<double>(r2000);
}
BENCHMARK(BM_WriteLinesR2004Dwg)->Unit(benchmark::kMillisecond);

void BM_ReadBackLinesR2004Dwg(benchmark::State& state) {
    const std::string file = drawing::writeDwg(Lines(), drawing::Version::R2004);
    for (auto _ : state) {
        auto db = drawing::readDwg(file);
        benchmark::DoNotOptimize(db.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadBackLinesR2004Dwg)->Unit(benchmark::kMillisecond);

// R2018: the objects' three streams and UTF-16 strings in the paged container.
void BM_WriteLinesR2018Dwg(benchmark::State& state) {
    const drawing::Database& db = Lines();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = drawing::writeDwg(db, drawing::Version::R2018);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["r2018_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteLinesR2018Dwg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
