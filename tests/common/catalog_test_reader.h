// The drawing reader the catalog's 2D-part tests put in place of the program's: the drawing
// read and converted by the catalog-part import's conversion into the document, with the
// filter's layer and unit options (what the program's reader of those parts does).
#pragma once

#include <string>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"

namespace zdtest {

inline int16_t CatalogTestReader(const FileSpec& file, qenDXFFilterC* filter) {
    char path[2 * kFileSpecTextSize + 2];
    file.GetFullPath(path, sizeof path);
    DxfToolkitDrawing drawing;
    std::string error;
    if (!drawing.open(path, &error))
        return 0;
    DxfToolkitOptions options;
    if (filter) {
        static const int16_t kUnitCodes[5] = {1, 2, 4, 5, 6};
        options.createLayers = filter->CreateLayers != 0;
        options.keepEmptyLayers = filter->KeepEmptyLayers != 0;
        options.displayAllLayers = filter->DisplayAllLayers != 0;
        if (filter->Units >= 0 && filter->Units < 5)
            options.unitCode = kUnitCodes[filter->Units];
    }
    qenList* list = nullptr;
    ImpResult r = 0;
    ImpNewList(&r, &list);
    DxfToolkit_BeginConversion(&drawing, list, options);
    const int16_t ok = DxfToolkit_ConvertDrawing();
    DxfToolkit_BeginConversion(nullptr, nullptr, DxfToolkitOptions());
    if (ok)
        ImpAddToDocument(&r, &list, 0, 1);
    ImpDeleteList(&r, list);
    return ok;
}

// A reader that fails after the layers were prepared.
inline int16_t CatalogFailingReader(const FileSpec&, qenDXFFilterC*) { return 0; }

}  // namespace zdtest
