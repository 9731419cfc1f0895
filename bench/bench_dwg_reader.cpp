// Benchmark of the DWG reader: a 10 MB R2000 drawing of layers and xrecords (each two texts, a
// real, a point and integers; a hundred to a dictionary), composed once in memory through the
// layout routines' writing direction and the container writer, read into a drawing database:
// the object map and every object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "files/drawing/database.h"
#include "files/drawing/dwg/container_writer.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"

namespace {

using namespace drawing;
using namespace drawing::dwg;

constexpr size_t kTargetBytes = 10u << 20;

const std::string& Drawing() {
    static const std::string file = [] {
        auto db = createDatabase(1);
        const Handle bench = db->addToDictionary(db->namedObjectsDictionaryId(), "BENCH", std::make_unique<Dictionary>()).handle();
        Handle store = kNullHandle;
        for (int i = 0; i < 200; ++i) {
            auto layer = std::make_unique<Layer>("Layer" + std::to_string(i));
            layer->color = Color::fromIndex(1 + i % 250);
            db->addRecord(std::move(layer));
        }
        std::vector<DwgClass> classes;
        int16_t number = type::kFirstClass;
        for (const auto& [dxf, cpp] : std::vector<std::pair<const char*, const char*>>{
                 {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"}, {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
                 {"LAYOUT", "AcDbLayout"}, {"XRECORD", "AcDbXrecord"}, {"DICTIONARYVAR", "AcDbDictionaryVar"}})
            classes.push_back({number++, 0, "ObjectDBX Classes", cpp, dxf, false, 0x1F3});
        // Xrecords until the objects fill the target size.
        size_t estimate = 0;
        for (int i = 0; estimate < kTargetBytes; ++i) {
            auto x = std::make_unique<Xrecord>();
            x->data = {GroupValue::text(1, "bench record " + std::to_string(i)), GroupValue::real(40, i * 0.5),
                       GroupValue::real(10, i), GroupValue::real(20, -i), GroupValue::real(30, 2.0),
                       GroupValue::integer(70, i % 1000), GroupValue::integer(90, i),
                       GroupValue::text(1, "a second text of the record")};
            // A hundred records a dictionary.
            if (i % 100 == 0)
                store = db->addToDictionary(bench, "D" + std::to_string(i / 100), std::make_unique<Dictionary>()).handle();
            db->addToDictionary(store, "R" + std::to_string(i), std::move(x));
            estimate += 150;
        }
        ContainerParts parts;
        parts.classes = classes;
        for (Handle h : db->handles()) {
            const Object& o = *db->getObject(h);
            if (!o.isKindOf<Entity>())  // the blocks' BLOCK and ENDBLK: the reader makes them
                parts.objects.push_back({h, encodeObject(o, Version::R2000, 1252, classes)});
        }
        parts.variables = {
            {"$HANDSEED", {GroupValue::handle(5, db->handseed())}},
            {hv::kNamedObjects, {GroupValue::handle(5, db->namedObjectsDictionaryId())}},
            {"$INSUNITS", {GroupValue::integer(70, 4)}},
        };
        std::string f = writeContainer(parts);
        return f;
    }();
    return file;
}

void BM_ReadR2000Drawing(benchmark::State& state) {
    const std::string& file = Drawing();
    size_t objects = 0;
    for (auto _ : state) {
        const auto db = readDwg(file);
        objects = db->objectCount();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadR2000Drawing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
