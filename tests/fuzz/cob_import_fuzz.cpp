// libFuzzer target for the binary COB reader: any bytes read chunk by chunk into a
// document's meshes; never an overread, an unbounded allocation or an endless loop.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "base/alert_sink.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/cob_import.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    EntListClass& entities = *document.entities;
    gDocument = &document;
    Alerts_Install(&quiet);
    Cob_ReadBytes(std::string(reinterpret_cast<const char*>(data), size));
    entities.Clear(true);
    return 0;
}
