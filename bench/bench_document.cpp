// Benchmarks of native documents: writing and reading a document of 100,000 line records and
// 1,000 solids with their kernel bodies in the binary form, reported in MB/s; and a document of
// 1,000 solids of four kinds opened and saved against Open CASCADE's own binary read and write of
// the same bodies (the "ratio" counters), with the meshing of the open alone.
#include <BinTools.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Builder.hxx>
#include <OSD_Parallel.hxx>
#include <TopoDS_Compound.hxx>

#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/memory.h"
#include "kernel/occ_body.h"
#include "kernel/kernel_body.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"
#include "model/entity_facets.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"
#include "base/alert_sink.h"
#include "document/stream/doc_container.h"
#include "files/doc_reader.h"
#include "files/doc_writer.h"
#include "files/open_events.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "kernel/kernel_startup.h"
#include "math/pt3d.h"
#include "prefs/file_prefs_group.h"
#include "solids/primitives/prim_classes.h"
#include "model/kernel_report.h"
#include "document/document.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

// A display that shows facets: the read facets the solids it made, as in the program.
struct FacetingDisplay : OpenEvents {
    bool ShowsFacets() const override { return true; }
};

// A line record: a line's record is its frame alone (points, header, name).
class BenchLine : public EntData {
public:
    BenchLine() { SetType(QEN_LINE); }
};

struct BenchDocument {
    Document doc;
    QuietAlerts quiet;
    FacetingDisplay display;
    std::string folder;
    std::string path;
    BenchDocument() {
        Alerts_Install(&quiet);
        OpenEvts_Install(&display);
        gDocument = &doc;
        doc.layers = new LayerClass(1, 0);
        char pattern[] = "/tmp/zdbench-document-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
        path = folder + "/bench.zd";
        }
    ~BenchDocument() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        Alerts_Install(nullptr);
        OpenEvts_Install(nullptr);
        gDocument = nullptr;
    }
    void Fill(EntListClass* list, int lines, int solids) {
        for (int i = 0; i < lines; ++i) {
            auto* e = new BenchLine();
            Pt3D pts[2] = {Pt3D(i, 0, 0), Pt3D(i, 1, 2)};
            e->AssignPts(pts, 2);
            list->Add(e);
        }
        // Every solid stores its body in its record.
        PREFS_FilePrefs().SetCompactFile(false);
        GEI_StartKernel();
        for (int i = 0; i < solids; ++i)
            list->Add(new BlockClass(Pt3D(3.0 * i, 0, 0), 1.0, 2.0, 0.5 + 0.001 * i));
    }
    bool Write() {
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, path.c_str(), nullptr, 1);
        if (!s)
            return false;
        return FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT) != 0;
    }
};

constexpr int kLines = 100000;
constexpr int kSolids = 1000;

void BM_WriteDocument(benchmark::State& state) {
    BenchDocument doc;
    EntListClass list;
    gDocument->entities = &list;
    doc.Fill(&list, kLines, kSolids);
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!doc.Write()) {
            state.SkipWithError("write failed");
            break;
        }
        bytes += static_cast<int64_t>(std::filesystem::file_size(doc.path));
    }
    state.SetBytesProcessed(bytes);
    list.Clear(true);
    gDocument->entities = nullptr;
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state) {
    BenchDocument doc;
    EntListClass list;
    gDocument->entities = &list;
    doc.Fill(&list, kLines, kSolids);
    doc.Write();
    list.Clear(true);
    const int64_t size = static_cast<int64_t>(std::filesystem::file_size(doc.path));
    int64_t bytes = 0;
    for (auto _ : state) {
        double version = 8.24;
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, doc.path.c_str(), &version, 1);
        if (!s || !FILE_ReadDocument(s, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1)) {
            state.SkipWithError("read failed");
            break;
        }
        bytes += size;
        state.PauseTiming();
        list.Clear(true);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    list.Clear(true);
    gDocument->entities = nullptr;
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

// ---- 1,000 solids against the kernel's own binary form ---------------------------------------

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Blocks, cylinders, spheres and cones in turn, each a little different.
void FillMixedSolids(EntListClass* list, int solids) {
    PREFS_FilePrefs().SetCompactFile(false);
    GEI_StartKernel();
    for (int i = 0; i < solids; ++i) {
        const Pt3D at(3.0 * (i % 40), 3.0 * (i / 40), 0);
        const double d = 0.001 * i;
        switch (i % 4) {
        case 0: list->Add(new BlockClass(at, 1.0 + d, 2.0, 0.5)); break;
        case 1: list->Add(new CylinderClass(at, 0.6 + d, 0.6 + d, 1.5)); break;
        case 2: list->Add(new SphereClass(at, 0.8 + d)); break;
        default: list->Add(new ConeClass(at, 0.9 + d, 1.2)); break;
        }
    }
}

// The bodies of the list's solids as one compound.
TopoDS_Compound BodiesOf(EntListClass* list) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
        if (BodyData* body = GEI_GetEntity(n->GetEnt()))
            builder.Add(compound, body->Shape());
    }
    return compound;
}

// A document of the mixed solids, the current document while it lives.
struct MixedDocument {
    BenchDocument doc;
    EntListClass list;
    MixedDocument() {
        gDocument->entities = &list;
        FillMixedSolids(&list, kSolids);
    }
    ~MixedDocument() {
        list.Clear(true);
        gDocument->entities = nullptr;
    }
    // The solids' bodies in the kernel's own binary form.
    std::string KernelBytes() {
        std::ostringstream out;
        BinTools::Write(BodiesOf(&list), out);
        return out.str();
    }
};

// Seconds BinTools::Read takes for the bytes.
double TimeKernelRead(const std::string& bytes) {
    const auto start = std::chrono::steady_clock::now();
    std::istringstream in(bytes);
    TopoDS_Shape shape;
    BinTools::Read(shape, in);
    benchmark::DoNotOptimize(shape);
    return Seconds(start);
}

bool ReadInto(const std::string& path) {
    double version = 8.24;
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), &version, 1);
    return s && FILE_ReadDocument(s, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1);
}

// The solids' bodies in the stored form of the document (SAB), as the open decodes them.
struct StoredBodies {
    std::vector<std::vector<uint8_t>> bytes;
    std::vector<std::pair<const char*, size_t>> inputs;
    explicit StoredBodies(EntListClass* list) {
        for (EntListElement* n = list->GetFirst(); n; n = n->GetNext()) {
            std::vector<uint8_t> one;
            std::string error;
            if (KernelBodyToSab(GEI_GetEntity(n->GetEnt()), 7, 0, one, error))
                bytes.push_back(std::move(one));
        }
        for (const auto& one : bytes)
            inputs.emplace_back(reinterpret_cast<const char*>(one.data()), one.size());
    }
    // Seconds the decoding of every body takes (several at a time, as the open does).
    double TimeDecode() const {
        const auto start = std::chrono::steady_clock::now();
        std::vector<SatLoadResult> results = SatLoadBodiesOfMany(inputs);
        const double seconds = Seconds(start);
        for (SatLoadResult& r : results)
            for (SatReadBody& b : r.bodies)
                GEI_DeleteAcisEntity(b.body);
        return seconds;
    }
};

// Open of the document (bodies decoded and meshed as the open does) against BinTools::Read of
// the same bodies ("ratio") and against the decoding of the bodies alone ("ratio_decode"),
// alternating in one run.
void BM_OpenThousandSolidsRatio(benchmark::State& state) {
    MixedDocument mixed;
    const std::string kernelBytes = mixed.KernelBytes();
    const StoredBodies stored(&mixed.list);
    mixed.doc.Write();
    mixed.list.Clear(true);
    double open = 0.0, kernel = 0.0, decode = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!ReadInto(mixed.doc.path)) {
            state.SkipWithError("read failed");
            break;
        }
        open += Seconds(start);
        state.PauseTiming();
        mixed.list.Clear(true);
        decode += stored.TimeDecode();
        state.ResumeTiming();
        kernel += TimeKernelRead(kernelBytes);
    }
    state.counters["ratio"] = kernel > 0.0 ? open / kernel : 0.0;
    state.counters["ratio_decode"] = decode > 0.0 ? open / decode : 0.0;
    state.counters["open_s"] = open / std::max<double>(1.0, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OpenThousandSolidsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The decoding of the bodies' stored data alone (as the open decodes them, several at a time)
// against BinTools::Read of the same bodies.
void BM_DecodeThousandSolidsRatio(benchmark::State& state) {
    MixedDocument mixed;
    const std::string kernelBytes = mixed.KernelBytes();
    const StoredBodies stored(&mixed.list);
    double decode = 0.0, kernel = 0.0;
    for (auto _ : state) {
        decode += stored.TimeDecode();
        kernel += TimeKernelRead(kernelBytes);
    }
    state.counters["ratio"] = kernel > 0.0 ? decode / kernel : 0.0;
    state.counters["decode_s"] = decode / std::max<double>(1.0, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DecodeThousandSolidsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

// The serial step of an open that finds where each body's stored data ends (SatBinaryExtent,
// records walked and not kept) against the full parse of the same data it replaced, in turn.
void BM_BodyExtentThousandSolidsRatio(benchmark::State& state) {
    MixedDocument mixed;
    const StoredBodies stored(&mixed.list);
    double extent = 0.0, parse = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        size_t total = 0;
        std::string error;
        for (const auto& [data, size] : stored.inputs) {
            size_t used = 0;
            if (SatBinaryExtent(data, size, &used, error))
                total += used;
        }
        extent += Seconds(start);
        benchmark::DoNotOptimize(total);
        start = std::chrono::steady_clock::now();
        for (const auto& [data, size] : stored.inputs) {
            SatFile file;
            size_t used = 0;
            if (SatParseBinary(data, size, file, error, &used))
                total += used;
        }
        parse += Seconds(start);
        benchmark::DoNotOptimize(total);
    }
    state.counters["ratio"] = parse > 0.0 ? extent / parse : 0.0;
    state.counters["extent_ms"] =
        1e3 * extent / std::max<double>(1.0, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BodyExtentThousandSolidsRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// Save of the document against BinTools::Write of the same bodies.
void BM_SaveThousandSolidsRatio(benchmark::State& state) {
    MixedDocument mixed;
    const TopoDS_Compound bodies = BodiesOf(&mixed.list);
    double save = 0.0, kernel = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!mixed.doc.Write()) {
            state.SkipWithError("write failed");
            break;
        }
        save += Seconds(start);
        start = std::chrono::steady_clock::now();
        std::ostringstream out;
        BinTools::Write(bodies, out);
        benchmark::DoNotOptimize(out.str().size());
        kernel += Seconds(start);
    }
    state.counters["ratio"] = kernel > 0.0 ? save / kernel : 0.0;
}
BENCHMARK(BM_SaveThousandSolidsRatio)->Unit(benchmark::kMillisecond)->Iterations(5);

// The meshing of the open (every solid's body with the values its faceting uses, several at a
// time) against raw BRepMesh over the same bodies in parallel with the same values.
void BM_MeshThousandSolidsRatio(benchmark::State& state) {
    MixedDocument mixed;
    std::vector<FacetJob> jobs;
    std::vector<BodyData*> bodies;
    for (EntListElement* n = mixed.list.GetFirst(); n; n = n->GetNext()) {
        FacetJob job;
        job.entity = n->GetEnt();
        int16_t refine = 0;
        GetFacetParams(job.entity, &job.params, &refine);
        job.fullTolerance = refine != 0;
        jobs.push_back(job);
        bodies.push_back(GEI_GetEntity(job.entity));
    }
    double ours = 0.0, raw = 0.0;
    for (auto _ : state) {
        for (BodyData* body : bodies)
            KernelDeleteFacets(body);
        auto start = std::chrono::steady_clock::now();
        GEI_PremeshEntities(jobs);
        ours += Seconds(start);
        // The values the run used, read back, for the raw meshing.
        std::vector<std::pair<double, double>> values;
        for (BodyData* body : bodies)
            values.emplace_back(body->meshDeflection, body->meshAngle);
        for (BodyData* body : bodies)
            KernelDeleteFacets(body);
        start = std::chrono::steady_clock::now();
        OSD_Parallel::For(0, static_cast<int>(bodies.size()), [&](int i) {
            BRepMesh_IncrementalMesh mesher(bodies[static_cast<size_t>(i)]->Shape(),
                                            values[static_cast<size_t>(i)].first, Standard_False,
                                            values[static_cast<size_t>(i)].second, Standard_False);
        });
        raw += Seconds(start);
    }
    state.counters["ratio"] = raw > 0.0 ? ours / raw : 0.0;
    state.counters["mesh_s"] = ours / std::max<double>(1.0, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MeshThousandSolidsRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
