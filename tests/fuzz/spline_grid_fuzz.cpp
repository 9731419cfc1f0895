// libFuzzer target for spline grids as the older 3D format hands them over: random counts,
// degrees, knot counts, knots, points and weights with the collapsed-border clean-up set, made
// into a surface entity. The grid is either refused (the surface keeps the body it had) or made
// into the surface's sheet; nothing reads or writes past its arrays.
#include "fuzz_support.h"
#include "base/alert_sink.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/spline_surfaces.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfaces/spline_surface_entities.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Refusals are reported: answered silently.
struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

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
    static QuietAlerts quiet;
    Alerts_Install(&quiet);
    KernelStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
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
    // The surface holds a body before: a refused grid must leave it there.
    ASurfClass target;
    const Pt3D corners[3] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)};
    BodyData* before = nullptr;
    if (!KernelMakePolygonSheet(corners, 3, &before).ok())
        std::abort();
    GEI_SetEntity(&target, before, 0);
    BodyData* const held = GEI_GetEntity(&target);
    const int16_t made = GEI_MakeSplineFaceGrid(g, &target);
    if (made == 0 && GEI_GetEntity(&target) != held)
        std::abort();
    if (made == 1 && GEI_GetEntity(&target) == nullptr)
        std::abort();
    return 0;
}
