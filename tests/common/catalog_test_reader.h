// A drawing reader the catalog's 2D-part tests put in place of the program's.
#pragma once

#include <string>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/filters/dxf_filter.h"
#include "files/import_helpers.h"

namespace zdtest {

// A reader that fails after the layers were prepared.
inline int16_t CatalogFailingReader(const FileSpec&, qenDXFFilterC*) { return 0; }

}  // namespace zdtest
