// Dimension defaults and texts that follow the current unit.
#include "dimensions/dim_units.h"

#include "base/document_units.h"
#include "base/istring.h"
#include "document/menu_host.h"

namespace {
constexpr int32_t kDimSizeMenu = 179;
int16_t gLabelledMetric = -1;  // -1 none yet, 0 inch, 1 metric
}  // namespace

void DIM_OnDocumentUnitsChanged() {
    const int16_t metric = IsMetricUnit(GetCurrentUnit()) ? 1 : 0;
    if (metric == gLabelledMetric || !Menus().HasMenu(kDimSizeMenu))
        return;
    gLabelledMetric = metric;
    static const char* const kMetric[] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    for (int32_t k = 0; k < 5; ++k) {
        const char* inch = gIString ? gIString->GetString(static_cast<uint32_t>(1938 + k)) : nullptr;
        Menus().SetItemText(kDimSizeMenu, 11 + k, metric ? kMetric[k] : (inch ? inch : ""));
    }
}

void DIM_ResetUnitLabels() { gLabelledMetric = -1; }

void DimStdDefs_Free() {}
