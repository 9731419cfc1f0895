// Benchmark of the DXF import against Debian's dxflib reading the same file: a drawing of 100,000
// entities (lines, arcs, light-weight polylines with a bulge, texts and 15,000 inserts of 50
// blocks; written once by dxflib beside the benchmark program) read by dxflib into plain records
// and imported by the program the way File > Import does (the DXF filter with its default
// options, one undo step, into a fresh document), in turn round after round so that both see
// the same load (ZD_BENCH_DXF_ROUNDS, 3 unless set); once in inches (the units list's first
// entry: nothing to scale) and once in millimetres (every object scaled into inches). "ratio" is
// the median of the rounds' ratios (the goal: at most 3), beside the peer's and the program's
// own times, the program's parse alone, the heap the import left held (undo records included)
// a drawing entity and the machine's load at the start and end. Then one light-weight polyline
// of 10,000, 30,000 and 300,000 bulged vertices imported in inches, and the last also in
// millimetres (the goal: 300,000 in under 3 s), and a drawing of 2,000 blocks and 20,000
// inserts of them against dxflib.
// `bench_dxf_import --profile [file]` imports the 100,000-entity file (or the file) once, for a
// profiler, and `--polyline N` the polyline of N vertices (ZD_BENCH_DXF_UNITS: the units list's
// index, 0 unless set).
#include <benchmark/benchmark.h>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/drawing/host_services.h"
#include "files/filters/dxf_filter.h"
#include "kernel/kernel_startup.h"

namespace {

constexpr int kBlocks = 50;
constexpr int kLines = 30000, kArcs = 20000, kPolylines = 20000, kTexts = 15000, kInserts = 15000;
constexpr int kEntities = kLines + kArcs + kPolylines + kTexts + kInserts;
static_assert(kEntities == 100000);

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
    // The import log's question is answered No, so that nothing is opened.
    int32_t RunBox(const char*, const char*, int32_t) override { return 0; }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double LoadNow() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : 0.0;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

int Rounds() {
    const char* n = std::getenv("ZD_BENCH_DXF_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 3;
}

std::string BesideProgram(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()).string() + "/" + name;
}

const DL_Attributes& OnLayer(int i) {
    static const std::vector<DL_Attributes> layers = [] {
        std::vector<DL_Attributes> all;
        for (int k = 0; k < 10; ++k)
            all.emplace_back("Layer" + std::to_string(k), 256, -1, "BYLAYER", 1.0);
        return all;
    }();
    return layers[static_cast<size_t>(i % 10)];
}

// Header and tables as dxflib's manual orders them, with the ten layers and the block records;
// the caller writes the blocks' contents and the entities between the two calls.
DL_WriterA* BeginFile(DL_Dxf& dxf, const std::string& path, int blocks) {
    DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1015);
    if (!dw)
        return nullptr;
    dxf.writeHeader(*dw);
    dw->sectionEnd();
    dw->sectionTables();
    dxf.writeVPort(*dw);
    dw->tableLinetypes(3);
    dxf.writeLinetype(*dw, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(*dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw->tableEnd();
    dw->tableLayers(11);
    dxf.writeLayer(*dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (int k = 0; k < 10; ++k)
        dxf.writeLayer(*dw, DL_LayerData("Layer" + std::to_string(k), 0),
                       DL_Attributes("", 1 + k, 25, "CONTINUOUS", 1.0));
    dw->tableEnd();
    dw->tableStyle(1);
    dxf.writeStyle(*dw, DL_StyleData("standard", 0, 2.5, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw->tableEnd();
    dxf.writeView(*dw);
    dxf.writeUcs(*dw);
    dw->tableAppid(1);
    dxf.writeAppid(*dw, "ACAD");
    dw->tableEnd();
    dxf.writeDimStyle(*dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(*dw);
    for (int b = 0; b < blocks; ++b)
        dxf.writeBlockRecord(*dw, "Part" + std::to_string(b));
    dw->tableEnd();
    dw->sectionEnd();
    dw->sectionBlocks();
    dxf.writeBlock(*dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Model_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space");
    dxf.writeBlock(*dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*dw, "*Paper_Space0");
    return dw;
}

bool EndFile(DL_Dxf& dxf, DL_WriterA* dw) {
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    delete dw;
    return true;
}

void WritePolyline(DL_Dxf& dxf, DL_WriterA& dw, int vertices, double x0, double y0, int closed) {
    dxf.writePolyline(dw, DL_PolylineData(vertices, 0, 0, closed), OnLayer(0));
    for (int v = 0; v < vertices; ++v)
        dxf.writeVertex(dw, DL_VertexData(x0 + v, y0 + (v % 2) * 0.5, 0.0, v % 2 ? 0.41421356237 : -0.2));
    dxf.writePolylineEnd(dw);
}

// The 100,000-entity drawing (made once; a file of another generation's name is left alone).
std::string MixedFile() {
    const std::string path = BesideProgram("bench_dxf_import_100k_v1.dxf");
    if (std::filesystem::exists(path))
        return path;
    const std::string part = path + ".part";
    DL_Dxf dxf;
    DL_WriterA* dw = BeginFile(dxf, part, kBlocks);
    if (!dw)
        return {};
    for (int b = 0; b < kBlocks; ++b) {
        const std::string name = "Part" + std::to_string(b);
        dxf.writeBlock(*dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        const DL_Attributes a("0", 256, -1, "BYLAYER", 1.0);
        dxf.writeLine(*dw, DL_LineData(0, 0, 0, 2 + b * 0.01, 0, 0), a);
        dxf.writeLine(*dw, DL_LineData(2, 0, 0, 2, 1, 0), a);
        dxf.writeArc(*dw, DL_ArcData(1, 1, 0, 1, 0, 180), a);
        dxf.writeCircle(*dw, DL_CircleData(1, 0.5, 0, 0.25), a);
        dxf.writeEndBlock(*dw, name);
    }
    dw->sectionEnd();
    dw->sectionEntities();
    int i = 0;
    const auto at = [](int k, double* x, double* y) {
        *x = 10.0 * (k % 300);
        *y = 10.0 * (k / 300);
    };
    double x = 0, y = 0;
    for (int k = 0; k < kLines; ++k, ++i) {
        at(i, &x, &y);
        dxf.writeLine(*dw, DL_LineData(x, y, 0, x + 5, y + 3, 0), OnLayer(i));
    }
    for (int k = 0; k < kArcs; ++k, ++i) {
        at(i, &x, &y);
        dxf.writeArc(*dw, DL_ArcData(x, y, 0, 2.5, 15.0 + k % 30, 200.0 + k % 40), OnLayer(i));
    }
    for (int k = 0; k < kPolylines; ++k, ++i) {
        at(i, &x, &y);
        dxf.writePolyline(*dw, DL_PolylineData(5, 0, 0, k % 2), OnLayer(i));
        for (int v = 0; v < 5; ++v)
            dxf.writeVertex(*dw, DL_VertexData(x + v, y + (v % 2), 0.0, v == 2 ? 0.41421356237 : 0.0));
        dxf.writePolylineEnd(*dw);
    }
    for (int k = 0; k < kTexts; ++k, ++i) {
        at(i, &x, &y);
        dxf.writeText(*dw,
                      DL_TextData(x, y, 0, x, y, 0, 2.5, 1.0, 0, 0, 0, "Room " + std::to_string(k),
                                  "standard", (k % 4) * 30.0),
                      OnLayer(i));
    }
    for (int k = 0; k < kInserts; ++k, ++i) {
        at(i, &x, &y);
        dxf.writeInsert(*dw,
                        DL_InsertData("Part" + std::to_string(k % kBlocks), x, y, 0, 1, 1, 1,
                                      (k % 8) * 45.0, 1, 1, 0, 0),
                        OnLayer(i));
    }
    EndFile(dxf, dw);
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return ec ? std::string() : path;
}

// One light-weight polyline of the vertices, every segment bulged.
std::string PolylineFile(int vertices) {
    const std::string path = BesideProgram("bench_dxf_import_polyline_" + std::to_string(vertices) + "_v1.dxf");
    if (std::filesystem::exists(path))
        return path;
    const std::string part = path + ".part";
    DL_Dxf dxf;
    DL_WriterA* dw = BeginFile(dxf, part, 0);
    if (!dw)
        return {};
    dw->sectionEnd();
    dw->sectionEntities();
    WritePolyline(dxf, *dw, vertices, 0.0, 0.0, 0);
    EndFile(dxf, dw);
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return ec ? std::string() : path;
}

// Many blocks of several lines each and inserts of them all, the last blocks inserted most.
std::string BlocksFile(int blocks, int linesPerBlock, int inserts) {
    const std::string path = BesideProgram("bench_dxf_import_blocks_" + std::to_string(blocks) + "_" +
                                           std::to_string(inserts) + "_v1.dxf");
    if (std::filesystem::exists(path))
        return path;
    const std::string part = path + ".part";
    DL_Dxf dxf;
    DL_WriterA* dw = BeginFile(dxf, part, blocks);
    if (!dw)
        return {};
    const DL_Attributes a("0", 256, -1, "BYLAYER", 1.0);
    for (int b = 0; b < blocks; ++b) {
        const std::string name = "Part" + std::to_string(b);
        dxf.writeBlock(*dw, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
        for (int k = 0; k < linesPerBlock; ++k)
            dxf.writeLine(*dw, DL_LineData(k, 0, 0, k + 0.5, 1, 0), a);
        dxf.writeEndBlock(*dw, name);
    }
    dw->sectionEnd();
    dw->sectionEntities();
    for (int k = 0; k < inserts; ++k)
        dxf.writeInsert(*dw,
                        DL_InsertData("Part" + std::to_string(blocks - 1 - k % blocks), 10.0 * (k % 300),
                                      10.0 * (k / 300), 0, 1, 1, 1, 0.0, 1, 1, 0, 0),
                        OnLayer(k));
    EndFile(dxf, dw);
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    return ec ? std::string() : path;
}

// The peer: dxflib hands every entity over and the reader keeps it as a plain record, as a
// program on dxflib does before it makes anything of its own.
class KeepingReader : public DL_CreationAdapter {
public:
    void addLayer(const DL_LayerData& d) override { layers.push_back(d); }
    void addBlock(const DL_BlockData& d) override { blocks.push_back(d); }
    void addLine(const DL_LineData& d) override { lines.push_back(d); }
    void addArc(const DL_ArcData& d) override { arcs.push_back(d); }
    void addCircle(const DL_CircleData& d) override { circles.push_back(d); }
    void addPolyline(const DL_PolylineData& d) override {
        polylines.push_back(d);
        vertexStart.push_back(vertices.size());
    }
    void addVertex(const DL_VertexData& d) override { vertices.push_back(d); }
    void addText(const DL_TextData& d) override { texts.push_back(d); }
    void addInsert(const DL_InsertData& d) override { inserts.push_back(d); }
    size_t Count() const {
        return lines.size() + arcs.size() + circles.size() + polylines.size() + texts.size() + inserts.size();
    }

    std::vector<DL_LayerData> layers;
    std::vector<DL_BlockData> blocks;
    std::vector<DL_LineData> lines;
    std::vector<DL_ArcData> arcs;
    std::vector<DL_CircleData> circles;
    std::vector<DL_PolylineData> polylines;
    std::vector<size_t> vertexStart;
    std::vector<DL_VertexData> vertices;
    std::vector<DL_TextData> texts;
    std::vector<DL_InsertData> inserts;
};

double PeerSeconds(const std::string& path, size_t* count = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    KeepingReader reader;
    DL_Dxf dxf;
    const bool ok = dxf.in(path, &reader);
    const double seconds = Seconds(start);
    if (count)
        *count = ok ? reader.Count() : 0;
    benchmark::DoNotOptimize(reader.lines.data());
    return seconds;
}

// The program's own parse into its drawing database, without making entities.
double ParseSeconds(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    MyServices services;
    auto db = services.readFile(path);
    benchmark::DoNotOptimize(db.get());
    return Seconds(start);
}

// A fresh active document for one import; freed with its entities.
struct ImportDocument {
    ImportDocument() : doc(Document_CreateActive()) {}
    ~ImportDocument() {
        gDocument = nullptr;
        delete doc;
    }
    Document* doc;
};

struct ImportResult {
    double seconds = 0.0;
    int32_t entities = 0;
    double heapBytes = 0.0;
};

// File > Import of the file with the DXF filter's default options (layers made; the units
// list's first entry, inches, unless another index is given: 2 reads the drawing in
// millimetres, so that every object is scaled into inches), merged into a fresh document as one
// undo step.
ImportResult ImportSeconds(const std::string& path, int16_t units = 0) {
    ImportResult out;
    ImportDocument into;
    const size_t heapBefore = mallinfo2().uordblks;
    qenDXFFilterC filter(nullptr, 0, nullptr, "*.DXF");
    filter.mergeOrSelection = 1;
    filter.Units = units;
    const FileSpec spec(path.c_str());
    const auto start = std::chrono::steady_clock::now();
    const int16_t ok = filter.Import(&spec);
    out.seconds = Seconds(start);
    out.heapBytes = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heapBefore);
    out.entities = ok ? into.doc->entities->Count() : 0;
    return out;
}

void Setup() {
    static QuietAlerts quiet;
    static bool done = false;
    if (done)
        return;
    done = true;
    KernelStart();
    Alerts_Install(&quiet);
}

// The 100,000-entity drawing read by dxflib and imported by the program, in turn; range(0) is
// the units list's index (0 inches, 2 millimetres: every object scaled).
void BM_Import100kAgainstDxflib(benchmark::State& state) {
    Setup();
    const std::string path = MixedFile();
    if (path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    state.counters["load_start"] = LoadNow();
    std::vector<double> peer, own, parse, ratios;
    size_t peerCount = 0;
    ImportResult last;
    for (auto _ : state) {
        peer.push_back(PeerSeconds(path, &peerCount));
        parse.push_back(ParseSeconds(path));
        last = ImportSeconds(path, static_cast<int16_t>(state.range(0)));
        own.push_back(last.seconds);
        ratios.push_back(peer.back() > 0 ? own.back() / peer.back() : 0.0);
    }
    state.counters["dxflib_s"] = Median(peer);
    state.counters["import_s"] = Median(own);
    state.counters["parse_s"] = Median(parse);
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0.0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["dxflib_entities"] = static_cast<double>(peerCount);
    state.counters["entities"] = last.entities;
    state.counters["bytes_per_entity"] = last.heapBytes / kEntities;
    state.counters["load_end"] = LoadNow();
}
BENCHMARK(BM_Import100kAgainstDxflib)->ArgName("units")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(Rounds());

// One light-weight polyline of range(0) bulged vertices, imported with the units list's index
// range(1) (2, millimetres: each segment scaled too); read by dxflib beside it.
void BM_ImportBulgedPolyline(benchmark::State& state) {
    Setup();
    const std::string path = PolylineFile(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    state.counters["load_start"] = LoadNow();
    std::vector<double> peer, own;
    ImportResult last;
    for (auto _ : state) {
        peer.push_back(PeerSeconds(path));
        last = ImportSeconds(path, static_cast<int16_t>(state.range(1)));
        own.push_back(last.seconds);
    }
    state.counters["dxflib_s"] = Median(peer);
    state.counters["import_s"] = Median(own);
    state.counters["entities"] = last.entities;
    state.counters["bytes_per_vertex"] = last.heapBytes / static_cast<double>(state.range(0));
    state.counters["load_end"] = LoadNow();
}
BENCHMARK(BM_ImportBulgedPolyline)->ArgNames({"vertices", "units"})->Args({10000, 0})->Args({30000, 0})
    ->Args({300000, 0})->Args({300000, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 2,000 blocks of 10 lines each and 20,000 inserts of them, read by dxflib and imported by the
// program in turn (each insert finds its block by name among the 22,000 objects made before).
void BM_ImportManyBlocksAgainstDxflib(benchmark::State& state) {
    Setup();
    const std::string path = BlocksFile(2000, 10, 20000);
    if (path.empty()) {
        state.SkipWithError("the drawing could not be written");
        return;
    }
    state.counters["load_start"] = LoadNow();
    std::vector<double> peer, own, ratios;
    ImportResult last;
    for (auto _ : state) {
        peer.push_back(PeerSeconds(path));
        last = ImportSeconds(path);
        own.push_back(last.seconds);
        ratios.push_back(peer.back() > 0 ? own.back() / peer.back() : 0.0);
    }
    state.counters["dxflib_s"] = Median(peer);
    state.counters["import_s"] = Median(own);
    state.counters["ratio"] = Median(ratios);
    state.counters["entities"] = last.entities;
    state.counters["load_end"] = LoadNow();
}
BENCHMARK(BM_ImportManyBlocksAgainstDxflib)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Rounds());

int Profile(const char* file, int16_t units) {
    Setup();
    const std::string path = file ? std::string(file) : MixedFile();
    const double peer = PeerSeconds(path);
    const ImportResult r = ImportSeconds(path, units);
    std::printf("dxflib %.3f s, import %.3f s (ratio %.2f), %d entities, %.0f bytes a drawing entity\n", peer,
                r.seconds, peer > 0 ? r.seconds / peer : 0.0, r.entities, r.heapBytes / kEntities);
    return r.entities > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // ZD_BENCH_DXF_UNITS: the units list's index of the two runs below (0 unless set).
    const char* unitsText = std::getenv("ZD_BENCH_DXF_UNITS");
    const auto units = static_cast<int16_t>(unitsText ? std::atoi(unitsText) : 0);
    if (argc >= 2 && std::strcmp(argv[1], "--profile") == 0)
        return Profile(argc >= 3 ? argv[2] : nullptr, units);
    if (argc >= 2 && std::strcmp(argv[1], "--polyline") == 0 && argc >= 3) {
        Setup();
        const std::string path = PolylineFile(std::atoi(argv[2]));
        const ImportResult r = ImportSeconds(path, units);
        std::printf("polyline of %s vertices: import %.3f s, %d entities\n", argv[2], r.seconds, r.entities);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
