// libFuzzer target for the IGES reader: any bytes go through OCCT's IGES parser by stream (in
// the kernel's exchange), and the same bytes as a file through the document reader (the
// conversions, attributes and healing) into an empty document; nothing may crash or hang, and
// a failed read hands back no items. Seeds: tests/fixtures/iges/*.igs.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/iges_files.h"
#include "kernel/exchange/exchange_iges.h"
#include "model/kernel_report.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("igesread"); }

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
    const KernelResult read = IgesReadBytes(reinterpret_cast<const char*>(data), size,
                                            Folder() + "/IGSRead.LOG", IgesReadOptions(), &items,
                                            nullptr);
    if (!read.ok() && !items.empty())
        std::abort();
    ExchangeItems_Free(items);
    const std::string path = Folder() + "/input.igs";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    EntListClass list;
    gDocument->entities = &list;
    const int16_t answer = IgesRead(FileSpec(path.c_str()), nullptr);
    if (answer == 0 && list.GetFirst())
        std::abort();  // a failed read changes nothing
    list.Clear(true);
    gDocument->entities = nullptr;
    return 0;
}
