// Spline surfaces of entities (see spline_surface_entities.h).
#include "surfaces/spline_surface_entities.h"

#include <charconv>
#include <new>
#include <cstdio>
#include <string>

#include "base/log.h"

#include <vector>

#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_types.h"
#include "kernel/spline_surfaces.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"

namespace {

int16_t Store(EntData* target, BodyData* sheet) {
    // The sheet is handed to the target here, so callers must not delete or reuse it afterwards.
    GEI_SetEntity(target, sheet, 0);
    return 1;
}

}  // namespace

namespace {

// One value a line, in the shortest form that reads back to the same value, whatever the
// locale.
template <class T>
void PutValue(std::string& out, T value) {
    // The shortest form of a double takes at most 24 characters, so 40 is enough. No terminating
    // zero is written, hence the append up to r.ptr.
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
    out.push_back('\n');
}

}  // namespace

bool SplineSurf_WriteTextDump(const SplineSurfData& r, const char* path) {
    if (path == nullptr || *path == 0)
        return false;
    std::string text;
    for (int32_t v : {r.nu, r.nv, r.knotCountU, r.knotCountV})
        PutValue(text, v);
    for (int16_t v : {r.degreeU, r.degreeV, r.rationalU, r.rationalV, r.formU, r.formV, r.poleU,
                      r.poleV})
        PutValue(text, static_cast<int32_t>(v));
    for (double k : r.knotsU)
        PutValue(text, k);
    for (double k : r.knotsV)
        PutValue(text, k);
    for (double w : r.weights)
        PutValue(text, w);
    for (const Pt3D& p : r.points) {
        PutValue(text, p.x);
        PutValue(text, p.y);
        PutValue(text, p.z);
    }
    // Binary mode keeps the line ends as single newlines on Windows too. The text is complete
    // before the file is opened.
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The close comes first in the condition so that it runs even after a short write; it can also
    // fail itself when buffered data cannot be flushed.
    return std::fclose(f) == 0 && written;
}

int16_t GEI_DumpSplineSurface(EntData* entity, SplineSurfData* record, const char* path) {
    if (entity == nullptr || record == nullptr)
        return 0;
    BodyData* body = GEI_GetEntity(entity);
    if (body == nullptr)
        return 0;
    // Filling a local record keeps the caller's unchanged when the kernel call fails.
    SplineSurfData filled;
    if (!KernelDumpSplineSurface(body, &filled).ok())
        return 0;
    // A failed write only logs a warning, and the function still answers 1 with the record filled.
    // The dump has to precede the move, which empties the local record.
    if (path != nullptr && !SplineSurf_WriteTextDump(filled, path))
        Log::Warning(std::string("The spline surface could not be written to ") + path);
    *record = std::move(filled);
    return 1;
}

int16_t GEI_MakeSplineFaceFromPoints(const SplineSurfData* record, EntData* target) {
    if (record == nullptr || target == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    // The target is touched only after the kernel has made the sheet, so a refusal leaves its old
    // body in place.
    const KernelResult r = KernelSplineSheetFromRecord(*record, &sheet);
    if (!r.ok()) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    return Store(target, sheet);
}

int16_t GEI_MakeSplineSurface(EntData* surface, const SplineSurfData* record) {
    // The surface must already hold a body; asking is enough (no copy is made).
    if (surface == nullptr || record == nullptr || GEI_GetEntity(surface) == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    if (!KernelSplineSheetFromRecord(*record, &sheet).ok())
        return 0;
    return Store(surface, sheet);
}

int16_t GEI_MakeSplineFaceGrid(SplineGridData grid, EntData* target) {
    if (grid.points.empty() || target == nullptr)
        return 0;
    BodyData* sheet = nullptr;
    // The grid was passed by value, so the kernel call works on this function's own copy and the
    // caller's stays as it was.
    const KernelResult r = KernelSplineSheetFromGrid(grid, &sheet);
    if (!r.ok()) {
        GEI_ReportError(r, target, nullptr);
        return 0;
    }
    return Store(target, sheet);
}

int16_t GEI_FitSplineSurface(int32_t nu, int32_t nv, double tolerance, const Pt3D* points,
                             EntData* target) {
    if (target == nullptr)
        return 0;
    std::vector<Pt3D> grid;
    // Null points switch to the surface's own data, and the nu, nv and tolerance passed in are
    // then overwritten.
    if (points == nullptr) {
        auto* surface = dynamic_cast<ASurfClass*>(target);
        if (surface == nullptr)
            return 0;
        tolerance = surface->FitTolerance;
        nu = surface->FitCountU;
        nv = surface->FitCountV;
        const Pt3D* own = surface->AccessPts(-99);
        // The product is formed in 64 bits: 70000 x 70000 is 4,900,000,000, beyond a 32-bit
        // integer, and would otherwise compare wrongly with the point count.
        if (own == nullptr || nu < 1 || nv < 1 ||
            surface->GetNumPts() < static_cast<int64_t>(nu) * nv)
            return 0;
        grid.assign(own, own + static_cast<size_t>(nu) * nv);
    } else {
        if (nu < 1 || nv < 1)
            return 0;
        // The caller must supply at least nu * nv points; the length cannot be checked from a bare
        // pointer.
        grid.assign(points, points + static_cast<size_t>(nu) * nv);
    }
    BodyData* sheet = nullptr;
    if (!KernelFitSplineSheet(nu, nv, tolerance, grid, &sheet).ok())
        return 0;
    return Store(target, sheet);
}

ASurfClass* ASurf_NewSplineSurface(SplineSurfData record, std::string* refusal) {
    BodyData* sheet = nullptr;
    const KernelResult r = KernelSplineSheetFromRecord(record, &sheet);
    // The refusal text is set only here; a null answer from the later steps leaves it untouched,
    // so an empty text does not mean success.
    if (!r.ok() || !sheet) {
        if (refusal)
            *refusal = r.Message();
        return nullptr;
    }
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface) {
        // No entity holds the sheet yet, so it has to be deleted directly.
        GEI_DeleteAcisEntity(sheet);
        return nullptr;
    }
    // Kind, body and record are all in place before Regenerate runs. The record is moved last
    // because the kernel needed it above.
    surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    GEI_SetEntity(surface, sheet, 0);
    surface->SplineData = std::move(record);
    if (surface->Regenerate() != 1) {
        // The surface is unlinked while it still exists, then deleted. Any answer other than 1
        // counts as a failure.
        LinkMgr::UnlinkEntity(surface, 0, 0);
        delete surface;
        return nullptr;
    }
    return surface;
}
