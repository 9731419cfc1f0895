// libFuzzer target for the native document reader: any bytes, opened as a binary and as an
// ASCII document into an empty document and merged behind one entity with the kernel running,
// never crash, and a failed read leaves exactly the entities that were there before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "files/doc_reader.h"
#include "files/open_events.h"
#include "model/kernel_report.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/document.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

// A display that shows facets: the read facets the solids it made too.
struct FacetingDisplay : OpenEvents {
    bool ShowsFacets() const override { return true; }
};

const std::string& Folder() { return zdfuzz::TempFolder("document"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace

// The kernel runs, so that the solids read get their bodies and the kernel data is exercised.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    static FacetingDisplay display;
    static Document document;
    gDocument = &document;
    Alerts_Install(&quiet);
    OpenEvts_Install(&display);
    const std::string path = Folder() + "/document.zd";
    if (!WriteBytes(path, data, size))
        return 0;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (int16_t mode : {FILE_READ_OPEN, FILE_READ_MERGE}) {
            EntListClass list;
            gDocument->entities = &list;
            EntData* mine = nullptr;
            if (mode == FILE_READ_MERGE) {
                mine = new EntData();
                mine->SetType(27);
                list.Add(mine);
            }
            double version = 8.24;
            DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), &version, 1);
            if (s && !FILE_ReadDocument(s, type, nullptr, version, mode, 1)) {
                if (list.Count() != (mine ? 1 : 0) || (mine && list.GetFirstEnt() != mine))
                    std::abort();
            }
            list.Clear(true);
            gDocument->entities = nullptr;
        }
    }
    return 0;
}
