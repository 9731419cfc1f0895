// libFuzzer target for the surface grid reader: any bytes never crash, hang or allocate for
// counts the bytes cannot back; a grid that is taken holds exactly n x m finite points with both
// counts at least 2 and within the limit, and a refused one holds none.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "surfaces/surface_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    SurfaceGridPoints grid;
    const bool ok = SurfaceGrid_ReadPoints(in, &grid);
    if (!ok) {
        if (!grid.points.empty() || grid.error == SurfaceGridError::None)
            std::abort();
        return 0;
    }
    if (grid.error != SurfaceGridError::None || grid.n < 2 || grid.m < 2 ||
        grid.n > kSurfaceGridMaxPoints / grid.m ||
        static_cast<int64_t>(grid.points.size()) != grid.n * grid.m)
        std::abort();
    // Every point line is at least six bytes ("0 0 0" and its end), so the points never
    // outnumber what the input could hold.
    if (grid.points.size() > size / 6 + 1)
        std::abort();
    for (const Pt3D& p : grid.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            std::abort();
    return 0;
}
