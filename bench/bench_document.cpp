// Benchmarks of native documents: writing and reading a document of 100,000 line records and
// 1,000 solids with their kernel bodies in the binary form, reported in MB/s.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/app_folders.h"
#include "base/alert_sink.h"
#include "document/doc_container.h"
#include "files/doc_reader.h"
#include "files/doc_writer.h"
#include "files/open_events.h"
#include "document/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "kernel/kernel_startup.h"
#include "math/pt3d.h"
#include "prefs/file_prefs_group.h"
#include "solids/prim_classes.h"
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
        if (!FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT)) {
            STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
            return false;
        }
        return true;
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

}  // namespace

BENCHMARK_MAIN();
