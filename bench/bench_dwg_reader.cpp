// Benchmark of the DWG reader: a 10 MB R2000 drawing of layers and xrecords (each two texts, a
// real, a point and integers; a hundred to a dictionary), composed once in memory through the
// layout routines' writing direction and the container writer, read into a drawing database:
// the object map and every object. The same drawing in R2004's paged container (its pages
// decompressed, checksummed and joined first) and in R2007's coded one (its pages' Reed-Solomon
// blocks checked, decompressed and their CRC64s verified first), and the R2004 decompression of
// 10 MB alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "files/drawing/database.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/container_writer.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"

namespace {

using namespace drawing;
using namespace drawing::dwg;

constexpr size_t kTargetBytes = 10u << 20;

std::string Compose(Version version) {
    {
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
                parts.objects.push_back({h, encodeObject(o, version, 1252, classes)});
        }
        parts.variables = {
            {"$HANDSEED", {GroupValue::handle(5, db->handseed())}},
            {hv::kNamedObjects, {GroupValue::handle(5, db->namedObjectsDictionaryId())}},
            {"$INSUNITS", {GroupValue::integer(70, 4)}},
        };
        parts.version = version;
        return writeContainer(parts);
    }
}

const std::string& Drawing() {
    static const std::string file = Compose(Version::R2000);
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

void BM_ReadR2004Drawing(benchmark::State& state) {
    static const std::string file = Compose(Version::R2004);
    size_t objects = 0;
    for (auto _ : state) {
        const auto db = readDwg(file);
        objects = db->objectCount();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadR2004Drawing)->Unit(benchmark::kMillisecond);

void BM_ReadR2007Drawing(benchmark::State& state) {
    static const std::string file = Compose(Version::R2007);
    size_t objects = 0;
    for (auto _ : state) {
        const auto db = readDwg(file);
        objects = db->objectCount();
        benchmark::DoNotOptimize(objects);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadR2007Drawing)->Unit(benchmark::kMillisecond);

// 10 MB of pages (0x7400 bytes each) of a stream with runs and matches of every length form.
void BM_DecompressR2004(benchmark::State& state) {
    static const std::vector<Bytes> pages = [] {
        std::vector<Bytes> out;
        for (size_t total = 0; total < kTargetBytes; total += kDataPageSize) {
            Bytes p = {0x00, 0x01};  // a run of 19
            for (int i = 0; i < 19; ++i)
                p.push_back(static_cast<uint8_t>('a' + i));
            size_t n = 19;
            for (int k = 0; n + 40 < kDataPageSize; ++k) {
                if (k % 2) {
                    // 14 bytes from 13 back, two literals.
                    p.insert(p.end(), {0xF2, 0x03, 'x', 'y'});
                    n += 16;
                } else {
                    // 33 bytes from 9 back, then a run of 4.
                    p.insert(p.end(), {0x3F, 0x20, 0x00, 0x01, 'm', 'n', 'o', 'p'});
                    n += 37;
                }
            }
            p.push_back(0x11);
            out.push_back(std::move(p));
        }
        return out;
    }();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const Bytes& p : pages)
            bytes += decompressR2004(p.data(), p.size(), kDataPageSize, "bench").size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DecompressR2004)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
