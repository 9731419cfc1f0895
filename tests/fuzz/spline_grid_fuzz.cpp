// libFuzzer target for spline grids as the older 3D format hands them over: random counts,
// degrees, knot counts, knots, points and weights with the collapsed-border clean-up set. The
// grid is either refused or made into a sheet; nothing reads or writes past its arrays.
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/spline_surfaces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int8_t Small() { return at < size ? static_cast<int8_t>(data[at++]) : 0; }
    double Value() {
        // Mostly small grid values (so that borders do collapse), now and then raw doubles.
        if (at + 1 > size) return 0.0;
        const uint8_t tag = data[at++];
        if ((tag & 0xF0) != 0xF0 || at + sizeof(double) > size) return (tag & 0x0F) * 0.25;
        double v = 0.0;
        std::memcpy(&v, data + at, sizeof v);
        at += sizeof v;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KernelStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    SplineGridData g;
    g.degreeU = in.Small() % 6;
    g.degreeV = in.Small() % 6;
    g.nu = in.Small() % 10;
    g.nv = in.Small() % 10;
    g.knotCountU = in.Small() % 20;
    g.knotCountV = in.Small() % 20;
    g.rationalU = g.rationalV = in.Small() & 1;
    g.dropCollapsed = 1;
    // The arrays are as long as the bytes give, not as the counts say.
    const int nk = in.Small() & 31, np = in.Small() & 127;
    for (int k = 0; k < nk; ++k) g.knotsU.push_back(in.Value());
    for (int k = 0; k < nk; ++k) g.knotsV.push_back(in.Value());
    for (int k = 0; k < np; ++k) {
        const double x = in.Value(), y = in.Value(), z = in.Value();
        g.points.emplace_back(x, y, z);
        g.weights.push_back(1.0 + 0.25 * (in.Small() & 3));
    }
    BodyData* sheet = nullptr;
    const KernelResult r = KernelSplineSheetFromGrid(g, &sheet);
    if (r.ok() == (sheet == nullptr)) std::abort();
    if (sheet != nullptr) GEI_DeleteAcisEntity(sheet);
    return 0;
}
