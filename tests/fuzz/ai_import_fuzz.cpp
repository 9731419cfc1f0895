// libFuzzer target for the Illustrator import: any bytes read line by line into a document with
// layers and the kernel running, with the three options picked by the first byte; never a
// crash, an overread, a leak of unpainted pieces or open groups, or an endless loop. Seeds: the
// files of tests/fixtures/ai.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "base/alert_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/ai_import.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    EntListClass& entities = *document.entities;
    gDocument = &document;
    Alerts_Install(&quiet);
    if (size < 1)
        return 0;
    AiImportOptions options;
    options.groupCurveSegs = (data[0] & 1) != 0;
    options.createPolyFromFills = (data[0] & 2) != 0;
    options.keepBezier = (data[0] & 4) != 0;
    AiImport_Bytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1), &options);
    entities.Clear(true);
    return 0;
}
