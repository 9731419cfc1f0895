// libFuzzer target for the catalog-part import: the bytes as a drawing file, read by the
// drawing's readers and, when they read, converted (tables, blocks, every entity converter) into
// a list of new entities with the kernel running. A damaged part gives the reader's error and no
// entities; never a crash, an overread or an endless loop.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/app_folders.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/import_helpers.h"
#include "model/kernel_report.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FILE_SetUserRoot(zdfuzz::TempFolder("catalog_import") + "/");
    if (GEI_StartKernel() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    Document& document = zdfuzz::RunDocument();
    gDocument = &document;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    DxfToolkitDrawing drawing;
    std::string error;
    if (!drawing.openBytes(bytes, &error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    ImpResult r;
    qenList* list = nullptr;
    if (ImpNewList(&r, &list) != 0 || !list)
        return 0;
    DxfToolkit_BeginConversion(&drawing, list, DxfToolkitOptions());
    DxfToolkit_ConvertDrawing();
    DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
    ImpDeleteList(&r, list);
    document.layers->Reset(1, 0);
    return 0;
}
