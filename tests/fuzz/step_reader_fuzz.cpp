// libFuzzer target for the STEP reader: any bytes go through OCCT's STEP parser by stream
// (XSControl_Reader::ReadStream, in the kernel's exchange) and, when items come back, through
// the converters into an empty document; nothing may crash or hang, and a failed read hands
// back no items. Seeds: tests/fixtures/step/*.stp.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/step_files.h"
#include "kernel/exchange/exchange_step.h"
#include "model/kernel_report.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("stepread"); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(Folder() + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    GEI_SetErrorReporting(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    static Document document;
    gDocument = &document;
    Alerts_Install(&quiet);
    std::vector<ExchangeItem> items;
    const KernelResult read = StepReadBytes(reinterpret_cast<const char*>(data), size,
                                            Folder() + "/STEPRead.LOG", &items, nullptr);
    if (!read.ok() && !items.empty())
        std::abort();
    EntListClass list;
    gDocument->entities = &list;
    for (ExchangeItem& item : items) {
        BodyData* body = item.body;
        item.body = nullptr;
        switch (item.kind) {
        case ExchangeKind::Body: StepImportBody(body, 1); break;
        case ExchangeKind::Face: StepImportFace(body); break;
        case ExchangeKind::Edge: StepImportEdge(body); break;
        case ExchangeKind::Vertex: StepImportVertex(body); break;
        }
    }
    list.Clear(true);
    gDocument->entities = nullptr;
    return 0;
}
