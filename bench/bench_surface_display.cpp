// Benchmarks of a kernel surface's display: the edge and iso curves of a sheet of 400 faces
// (20 x 20 unit squares sewn into one) made anew, and the silhouettes of a cylinder's side made
// again on every view change while its edges stay.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "kernel/ops/body_cover.h"
#include "kernel/ops/body_heal.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "surfaces/asurf_class.h"
#include "views/view_class.h"

namespace {

constexpr int kSide = 20;  // squares along each side of the sheet

// The constructor fills globals that outlive the scene: a document is made only when none exists
// and stays for the next benchmark, while gCurrentView points into this object. A Scene must
// therefore stay where it was built, and a second one alive at the same time would take over the
// view pointer.
struct Scene {
    Scene() {
        GEI_StartKernel();
        if (!gDocument) {
            gDocument = new Document();
            gDocument->entities = new EntListClass();
            gDocument->undo = new UndoList();
        }
        gCurrentView = &view;
    }
    ~Scene() {
        // The surface is destroyed here, not with the other members, so that it goes while
        // gCurrentView still points to a live view.
        surface.reset();
        gCurrentView = nullptr;
        GEI_ResetIdCounter();
    }
    ViewClass view;
    std::unique_ptr<ASurfClass> surface;
};

// Returns the first body of the heal, or null when it gives none; any further bodies are deleted.
// A square that fails to be made is left out, so the result can have fewer than 400 faces and the
// caller has to count them.
BodyData* SewnGrid() {
    std::vector<BodyData*> squares;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            // Neighbours repeat exact whole-number corners: square (2, 3) has the edge (3, 3) to
            // (3, 4), which square (3, 3) has too. The gaps to be stitched are thus zero, well
            // within the tolerance of 1e-6.
            const Pt3D corners[4] = {Pt3D(i, j, 0), Pt3D(i + 1, j, 0), Pt3D(i + 1, j + 1, 0),
                                     Pt3D(i, j + 1, 0)};
            BodyData* b = nullptr;
            if (KernelMakePolygonSheet(corners, 4, &b).ok())
                squares.push_back(b);
        }
    std::vector<BodyData*> sewn;
    HealOptions options;
    options.stitchTolerance = 1e-6;
    GEI_HealBodies(squares, &sewn, options);
    for (BodyData* b : squares)
        GEI_DeleteAcisEntity(b);
    for (size_t i = 1; i < sewn.size(); ++i)
        GEI_DeleteAcisEntity(sewn[i]);
    return sewn.empty() ? nullptr : sewn[0];
}

void BM_TessellateSheet400Faces(benchmark::State& state) {
    Scene scene;
    BodyData* grid = SewnGrid();
    if (!grid || KernelCount(grid, KernelKind::Face) != kSide * kSide) {
        state.SkipWithError("the sheet of 400 faces could not be sewn");
        return;
    }
    scene.surface = std::make_unique<ASurfClass>();
    GEI_SetEntity(scene.surface.get(), grid, 0);
    scene.surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    scene.surface->IsoU = 2;
    scene.surface->IsoV = 2;
    scene.surface->SetSilhouetteMode(0);
    for (auto _ : state) {
        scene.surface->Tessellate(1, 0, 0);
        benchmark::DoNotOptimize(scene.surface->EdgeCurves.GetCount());
    }
}

void BM_SilhouettesOnViewChange(benchmark::State& state) {
    Scene scene;
    BodyData* cylinder = nullptr;
    KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, 4), 2.0, 2.0, &cylinder);
    BodyData* side = nullptr;
    // Face indexes start at 1. A null cylinder ends the loop before its faces are counted, and the
    // first match ends it through !side.
    for (int32_t i = 1; cylinder && i <= KernelCount(cylinder, KernelKind::Face) && !side; ++i) {
        BodyData* sheet = nullptr;
        Pt3D lo, hi;
        // The side is told from the caps by its height: its box spans 4 in z, a flat cap's about
        // 0, and the limit of 2 lies between. Sheets that don't match are deleted at once.
        if (KernelSheetFromFace(cylinder, i, &sheet).ok() && KernelBodyBox(sheet, &lo, &hi) &&
            hi.z - lo.z > 2.0)
            side = sheet;
        else
            GEI_DeleteAcisEntity(sheet);
    }
    GEI_DeleteAcisEntity(cylinder);
    if (!side) {
        state.SkipWithError("the cylinder's side could not be made");
        return;
    }
    scene.surface = std::make_unique<ASurfClass>();
    GEI_SetEntity(scene.surface.get(), side, 0);
    scene.surface->SetSilhouetteMode(ASURF_SILHOUETTE_AUTO);
    // The full tessellation is done once, outside the timing, so that the loop measures
    // RefreshViewCurves alone.
    scene.surface->Tessellate(1, 0, 0);
    int turn = 0;
    for (auto _ : state) {
        // A turn of the view about the axis: the outlines move, the edges stay.
        const double a = 0.1 * (++turn % 60);
        // The eye circles the axis at radius 10 and height 5, in steps of 0.1 radian. The angle
        // runs from 0.1 to 5.9 and then back to 0, so no two passes in a row share a view.
        scene.view.SetCamera(Pt3D(10 * std::cos(a), 10 * std::sin(a), 5), Pt3D(0, 0, 2),
                             Pt3D(0, 0, 1));
        scene.surface->RefreshViewCurves();
        benchmark::DoNotOptimize(scene.surface->SilhouetteCurves.GetCount());
    }
}

}  // namespace

BENCHMARK(BM_TessellateSheet400Faces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SilhouettesOnViewChange)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
