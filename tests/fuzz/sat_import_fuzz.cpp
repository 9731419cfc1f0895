// libFuzzer target for the SAT and SAB import that builds entities: any bytes (the first byte
// picks the form), imported into an empty document with the kernel running, never crash or
// hang, and an import that reads nothing leaves the document empty.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/sat_files.h"
#include "kernel/sat/sat_tokens.h"
#include "model/gei_acis_data.h"
#include "model/kernel_report.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("satimport"); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(Folder() + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    static Document document;
    gDocument = &document;
    Alerts_Install(&quiet);
    if (size == 0)
        return 0;
    std::vector<char> bytes;
    if (data[0] & 1)
        bytes.assign(kSabMagic, kSabMagic + kSabMagicSize);
    bytes.insert(bytes.end(), data + 1, data + size);
    const std::string path = Folder() + ((data[0] & 1) ? "/import.sab" : "/import.sat");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written)
        return 0;
    EntListClass list;
    gDocument->entities = &list;
    std::string error;
    const int32_t read = GEI_ImportSatFile(path.c_str(), &error);
    if (read == 0 && list.Count() != 0)
        std::abort();
    list.Clear(true);
    gDocument->entities = nullptr;
    GEI_SetSatUnits(25.4);
    return 0;
}
