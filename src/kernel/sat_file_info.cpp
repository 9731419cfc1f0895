// The file information of SAT output kept by the adapter.
#include "kernel/sat_file_info.h"

#include <cmath>
#include <string>

#include "kernel/kernel_errors.h"

namespace {
double gSatUnits = 25.4;
}

int16_t GEI_SetSatUnits(double units) {
    if (!(units > 0.0) || !std::isfinite(units)) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "SAT units"), nullptr, nullptr);
        return 0;
    }
    gSatUnits = units;
    return 1;
}

double GEI_GetSatUnits() {
    return gSatUnits;
}
