// The file information of SAT output kept by the adapter.
#include "kernel/sat/sat_file_info.h"

#include <cmath>
#include <string>

namespace {
double gSatUnits = 25.4;
}

KernelResult KernelSetSatUnits(double units) {
    if (!(units > 0.0) || !std::isfinite(units))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "SAT units");
    gSatUnits = units;
    return KernelResult::Success();
}

double GEI_GetSatUnits() {
    return gSatUnits;
}
