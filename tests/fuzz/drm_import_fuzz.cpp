// libFuzzer target for the older Dorrin 3D import: any bytes behind a valid header opened and
// imported into a document with layers and the kernel running, through File > Open's settings
// or the filter's (the first byte picks); every record class the import reads is reached by
// the class table the bytes give. Never a crash, an overread or an endless loop, and a file that
// is refused adds nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/drm/drm_file.h"
#include "files/drm/drm_import.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("drmimport"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(Folder() + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    LayerClass& layers = *document.layers;
    gDocument = &document;
    Alerts_Install(&quiet);
    if (size < 2)
        return 0;
    // A header the probe accepts (magic, version 5, data at 64), then the bytes as they come:
    // the section offsets and everything after them.
    std::vector<uint8_t> bytes = {0x00, 0xAB, 0xCD, 0xE0, 0, 0, 0, 5, 0, 0, 0, 64};
    bytes.insert(bytes.end(), data + 1, data + size);
    const std::string path = Folder() + "/model.drm";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        return 0;
    EntListClass& list = *document.entities;
    DrmImportOptions options;
    options.createLayers = (data[0] & 2) ? 1 : 0;
    options.keepEmptyLayers = (data[0] & 4) ? 1 : 0;
    const int16_t read = DrmFile_Import(FileSpec(path.c_str()), (data[0] & 1) ? &options : nullptr);
    if (read == 0 && list.Count() != 0)
        std::abort();
    list.Clear(true);
    layers.Reset(1, 0);
    DrmImport().Reset();
    return 0;
}
