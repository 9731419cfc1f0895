// Benchmark of the DWG reader: a 10 MB R2000 drawing of layers and xrecords (each two texts, a
// real, a point and integers; a hundred to a dictionary), composed once in memory through the
// layout routines' writing direction (the bench's own container: file header, header
// variables, classes, the objects and the object map), read into a drawing database: the object
// map and every object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "files/drawing/database.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"

namespace {

using namespace drawing;
using namespace drawing::dwg;

constexpr size_t kTargetBytes = 10u << 20;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

// A section framed by its sentinels, size and CRC.
std::string Framed(const char* begin, const char* end, const std::vector<uint8_t>& body) {
    std::string s(begin, 16);
    std::string sized;
    Put32(sized, static_cast<uint32_t>(body.size()));
    sized.append(body.begin(), body.end());
    s += sized;
    Put16(s, crc16(reinterpret_cast<const uint8_t*>(sized.data()), sized.size(), kCrcSeed));
    s.append(end, 16);
    return s;
}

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
        // The objects and the map.
        std::string objects;
        std::vector<std::pair<Handle, size_t>> map;
        const size_t objectsStart = 0x19 + 9 * 6 + 2 + 16;
        for (Handle h : db->handles()) {
            const Object& o = *db->getObject(h);
            if (o.isKindOf<Entity>())
                continue;  // the blocks' BLOCK and ENDBLK: the reader makes them
            const Bytes data = encodeObject(o, Version::R2000, 1252, classes);
            BitWriter ms(Version::R2000);
            ms.writeMS(static_cast<uint32_t>(data.size()));
            std::string chunk(ms.bytes().begin(), ms.bytes().end());
            chunk.append(data.begin(), data.end());
            map.push_back({h, objectsStart + objects.size()});
            objects += chunk;
            Put16(objects, crc16(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size(), kCrcSeed));
        }
        std::string mapBytes;
        Handle lastH = 0;
        int64_t lastLoc = 0;
        BitWriter page(Version::R2000);
        auto flush = [&](const std::vector<uint8_t>& pairs) {
            std::string p;
            p += static_cast<char>((pairs.size() + 2) >> 8);
            p += static_cast<char>((pairs.size() + 2) & 0xFF);
            p.append(pairs.begin(), pairs.end());
            const uint16_t crc = crc16(reinterpret_cast<const uint8_t*>(p.data()), p.size(), kCrcSeed);
            p += static_cast<char>(crc >> 8);
            p += static_cast<char>(crc & 0xFF);
            mapBytes += p;
        };
        for (const auto& [h, loc] : map) {
            BitWriter pair(Version::R2000);
            pair.writeMC(static_cast<int64_t>(h - lastH));
            pair.writeMC(static_cast<int64_t>(loc) - lastLoc);
            if (page.bytes().size() + pair.bytes().size() > 2030) {
                flush(page.bytes());
                page = BitWriter(Version::R2000);
            }
            page.append(pair);
            lastH = h;
            lastLoc = static_cast<int64_t>(loc);
        }
        flush(page.bytes());
        flush({});
        // The header variables and classes after the map.
        std::vector<HeaderVariable> vars = {
            {"$HANDSEED", {GroupValue::handle(5, db->handseed())}},
            {hv::kNamedObjects, {GroupValue::handle(5, db->namedObjectsDictionaryId())}},
            {"$INSUNITS", {GroupValue::integer(70, 4)}},
        };
        BitWriter hw(Version::R2000);
        headerVariables(hw, vars);
        BitWriter cw(Version::R2000);
        for (DwgClass& c : classes)
            classLayout(cw, c);
        const std::string header = Framed("\xCF\x7B\x1F\x23\xFD\xDE\x38\xA9\x5F\x7C\x68\xB8\x4E\x6D\x33\x5F",
                                          "\x30\x84\xE0\xDC\x02\x21\xC7\x56\xA0\x83\x97\x47\xB1\x92\xCC\xA0", hw.bytes());
        const std::string cls = Framed("\x8D\xA1\xC4\xB8\xC4\xA9\xF8\xC5\xC0\xDC\xF4\x5F\xE7\xCF\xB6\x8A",
                                       "\x72\x5E\x3B\x47\x3B\x56\x07\x3A\x3F\x23\x0B\xA0\x18\x30\x49\x75", cw.bytes());
        const size_t mapAt = objectsStart + objects.size();
        const size_t headerAt = mapAt + mapBytes.size();
        const size_t classesAt = headerAt + header.size();
        std::string f = "AC1015";
        f += std::string(5, '\0');
        f += '\x06';
        f += '\x01';
        Put32(f, 0);
        f += std::string(2, '\0');
        Put16(f, 30);
        Put32(f, 6);
        const std::pair<size_t, size_t> locators[6] = {{headerAt, header.size()}, {classesAt, cls.size()},
                                                      {mapAt, mapBytes.size()}, {0, 0}, {0, 0}, {0, 0}};
        for (int k = 0; k < 6; ++k) {
            f += static_cast<char>(k);
            Put32(f, static_cast<uint32_t>(locators[k].first));
            Put32(f, static_cast<uint32_t>(locators[k].second));
        }
        Put16(f, static_cast<uint16_t>(crc16(reinterpret_cast<const uint8_t*>(f.data()), f.size(), 0) ^ 0x8461));
        f.append("\x95\xA0\x4E\x28\x99\x82\x1A\xE5\x5E\x41\xE0\x5F\x9D\x3A\x4D\x00", 16);
        f += objects + mapBytes + header + cls;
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
