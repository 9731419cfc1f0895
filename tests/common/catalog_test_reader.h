// Drawing readers the catalog's 2D-part tests put in place of the program's.
#pragma once

#include <string>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "files/dwgdxf/catalog/catalog_import.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"

namespace zdtest {

// The program's reader keeping the layers the part leaves empty, so that every catalog layer
// of the part drawing is there to be named, coloured and hidden.
inline int16_t CatalogKeepLayersReader(const FileSpec& file, qenDXFFilterC* filter) {
    if (filter)
        filter->KeepEmptyLayers = 1;
    return DxfToolkit_ImportFile(file, 1, filter);
}

// A reader that fails after the layers were prepared.
inline int16_t CatalogFailingReader(const FileSpec&, qenDXFFilterC*) { return 0; }

}  // namespace zdtest
