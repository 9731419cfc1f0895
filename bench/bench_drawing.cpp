// Benchmark of the drawing database: 100,000 lines appended to the model space of a new drawing
// (with the database's current layer, line type and colour), and a walk over them that reads
// each line's points and layer, as the import's walk does; the walk runs over a drawing in which
// every tenth line is erased.
#include <benchmark/benchmark.h>

#include "files/drawing/database.h"

namespace {

constexpr int kLines = 100000;

void AppendLines(drawing::Database& db) {
    const drawing::Handle ms = db.modelSpaceId();
    for (int i = 0; i < kLines; ++i) {
        auto line = std::make_unique<drawing::Line>();
        db.setDatabaseDefaults(*line);
        line->start = {double(i % 1000), double(i / 1000), 0.0};
        line->end = {double(i % 1000) + 0.5, double(i / 1000) + 0.5, 0.0};
        db.appendEntity(ms, std::move(line));
    }
}

void BM_DrawingCreateLines(benchmark::State& state) {
    for (auto _ : state) {
        auto db = drawing::createDatabase();
        AppendLines(*db);
        benchmark::DoNotOptimize(db->handseed());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DrawingCreateLines)->Unit(benchmark::kMillisecond);

void BM_DrawingWalkLines(benchmark::State& state) {
    auto db = drawing::createDatabase();
    AppendLines(*db);
    const drawing::Handle ms = db->modelSpaceId();
    const auto& block = db->open<drawing::BlockRecord>(ms);
    for (size_t i = 0; i < block.entities.size(); i += 10)
        db->erase(block.entities[i]);
    for (auto _ : state) {
        double length = 0.0;
        size_t onLayerZero = 0;
        for (drawing::EntityWalk w = db->entities(ms); !w.done(); w.step()) {
            const auto& line = drawing::cast<drawing::Line>(w.object());
            length += (line.end - line.start).length();
            onLayerZero += db->layerName(line) == "0";
        }
        benchmark::DoNotOptimize(length);
        benchmark::DoNotOptimize(onLayerZero);
    }
    state.SetItemsProcessed(state.iterations() * kLines * 9 / 10);
}
BENCHMARK(BM_DrawingWalkLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
