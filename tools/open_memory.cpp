// The memory side of the open checks (tools/memory_check.sh): opens a document as the program
// does without a window ("zandor"; with "shaded" the open facets what a shaded window shows),
// or reads the same bodies with Open CASCADE alone ("occt": zd_bench_model's BREP file, which
// holds the program's triangles with the shapes), and prints the process's resident memory at the end and at its peak (VmRSS, VmHWM,
// in MB).
//   zd_open_memory zandor DOC.zd [shaded]
//   zd_open_memory occt BODIES.brep
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/alert_sink.h"
#include "base/memory.h"
#include "document/document.h"
#include "document/document_stream.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/doc_reader.h"
#include "files/open_events.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

// The display of a shaded window: the open facets what it shows.
struct ShadedDisplay : OpenEvents {
    bool ShowsFacets() const override { return true; }
};

// VmRSS and VmHWM of this process in MB.
void PrintMemory(const char* what, long long count) {
    std::ifstream status("/proc/self/status");
    std::string line;
    long long rss = 0, hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atoll(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            hwm = std::atoll(line.c_str() + 6);
    }
    std::printf("%s solids %lld rss_mb %lld hwm_mb %lld\n", what, count, rss / 1024, hwm / 1024);
}

int Usage() {
    std::fprintf(stderr, "usage: zd_open_memory zandor DOC.zd [shaded]\n"
                         "       zd_open_memory occt BODIES.brep\n");
    return 2;
}

int OpenWithOcct(const char* path) {
    TopoDS_Shape bodies;
    BRep_Builder reader;
    if (!BRepTools::Read(bodies, path, reader))
        return 1;
    long long count = 0;
    for (TopoDS_Iterator it(bodies); it.More(); it.Next())
        ++count;
    PrintMemory("occt", count);
    return 0;
}

int OpenWithZandor(const char* path, bool shaded) {
    TuneAllocator();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    ShadedDisplay display;
    if (shaded)
        OpenEvts_Install(&display);
    Document doc;
    gDocument = &doc;
    doc.layers = new LayerClass(1, 0);
    EntListClass list;
    doc.entities = &list;
    GEI_StartKernel();
    double version = 8.24;
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path, &version, 1);
    const bool read =
        s && FILE_ReadDocument(s, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1);
    if (read)
        PrintMemory(shaded ? "zandor_shaded" : "zandor", list.Count());
    list.Clear(true);
    doc.entities = nullptr;
    gDocument = nullptr;
    OpenEvts_Install(nullptr);
    Alerts_Install(nullptr);
    return read ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "zandor") == 0 && argc <= 4)
        return OpenWithZandor(argv[2], argc == 4 && std::strcmp(argv[3], "shaded") == 0);
    if (argc == 3 && std::strcmp(argv[1], "occt") == 0)
        return OpenWithOcct(argv[2]);
    return Usage();
}
