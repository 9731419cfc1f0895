// libFuzzer target for the older Dorrin 3D file: any bytes opened as a file (header, sections)
// into a document with layers, then the record stream read with every letter; never an
// overread, an unbounded allocation or an endless loop.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_file.h"
#include "math/pt3d.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("drmfile"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// Reads records until the stream ends or a record cannot be framed: each body is read with a
// mix of every built-in letter, then skipped by its length.
void ReadRecords(DrmFile* f) {
    for (int32_t guard = 0; guard < 100000; ++guard) {
        int32_t cls = 0, length = 0;
        if (!DrmReadRecord(f, &cls, &length) || length == 0)
            return;
        const long body = std::ftell(f->stream);
        int8_t b = 0;
        int16_t s = 0;
        int32_t i[4] = {};
        uint8_t c[8] = {};
        float fl = 0;
        double d[3] = {};
        uint16_t cap = 16;
        char buffer[17] = {};
        char* text = nullptr;
        uint8_t layer = 0;
        Pt3D p;
        Pt3D* points[2] = {&p, nullptr};
        uint16_t flags = 0;
        const int32_t r = DrmRecord(f, "bs4i8cf3dDCSL2V.s", &b, &s, i, c, &fl, d, d, &cap, buffer,
                                    &text, &layer, points, int32_t{1}, &flags);
        DrmFreeText(&text);
        if (r < 0 || std::fseek(f->stream, body + length, SEEK_SET) != 0)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static QuietAlerts quiet;
    Document& document = zdfuzz::RunDocument();
    LayerClass& layers = *document.layers;
    gDocument = &document;
    Alerts_Install(&quiet);
    const std::string path = Folder() + "/model.drm";
    if (!WriteBytes(path, data, size))
        return 0;
    DrmFile* f = nullptr;
    if (DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeImport)) {
        ReadRecords(f);
        DrmFile_Close(f);
    }
    layers.Reset(1, 0);
    DrmImport().Reset();
    return 0;
}
