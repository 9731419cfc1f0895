// libFuzzer target for the drawing import: any bytes the DXF reader accepts are walked by the
// converters into a document with layers and the kernel running (polylines with any vertices
// and bulges, meshes naming any vertex numbers with any grid sizes, modeler data of any kind
// and the rest), scaled by a unit mode the first byte picks. Never a crash, an overread, an
// endless loop or a read past a mesh's vertices; a walk that fails adds nothing. Seeds: the
// drawings ezdxf wrote (tests/fixtures/dxf/), those of tests/fixtures/fuzz/dxf_import_fuzz/.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/drawing/database.h"
#include "files/drawing/dxf_reader.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "model/kernel_report.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

const std::string& Folder() { return zdfuzz::TempFolder("dxfimport"); }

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
    if (size < 1)
        return 0;
    static const int16_t kModes[] = {1, 4, -1, 6};
    const int16_t mode = kModes[data[0] & 3];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::unique_ptr<drawing::Database> db;
    try {
        db = drawing::readDxf(bytes);
    } catch (const drawing::Error&) {
        return 0;
    }
    EntListClass& list = *document.entities;
    ExProtocolExtension registry;
    registry.initialize();
    try {
        DxfReader_ImportDatabase(*db, mode, (data[0] & 4) == 0, (data[0] & 8) != 0, true);
    } catch (const drawing::Error&) {
        if (list.Count() != 0)
            std::abort();  // a walk that fails adds nothing
    }
    registry.uninitialize();
    list.Clear(true);
    layers.Reset(1, 0);
    return 0;
}
