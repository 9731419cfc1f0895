// libFuzzer target for the spline text file: any bytes, read as a spline file into an empty
// document with the kernel running, never crash or hang; every entity the reading adds has
// the points its kind needs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/spline_text_file.h"
#include "model/kernel_report.h"

namespace {

// Answers every question with OK, silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("splinetext"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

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
    const std::string path = Folder() + "/curves.spl";
    if (!WriteBytes(path, data, size))
        return 0;
    EntListClass list;
    gDocument->entities = &list;
    FileSpec spec(path.c_str());
    ReadSplineTextFile(&spec);
    for (EntListElement* n = list.GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || (e->GetNumPts() > 0 && !e->Pts))
            std::abort();
    }
    list.Clear(true);
    gDocument->entities = nullptr;
    return 0;
}
