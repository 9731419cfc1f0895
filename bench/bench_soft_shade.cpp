// Benchmarks of the output without OpenGL: the software shading (mode 5 and zebra mode 33) of a
// solid of about 100k triangles into an 800 x 600 picture, and the depth-sorted facet list of
// the same solid built and sorted for vector output.
#include "display/gl/facet_list.h"
#include "display/render_options.h"
#include "display/gl/soft_shade.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "platform/plat/headless_host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "solids/solid_class.h"
#include "sphere_facets.h"
#include "views/view_class.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kFaces = 100;
constexpr int kGrid = 22;  // 22 x 22 quads a face, two triangles each: 96,800 in all
constexpr int kW = 800, kH = 600;

struct Scene {
    AppContext context;
    ViewClass view;
    SolidClass* solid = nullptr;
    w32::HDC dc = nullptr;
    w32::HBITMAP bitmap = nullptr;

    Scene() {
        w32::ResetWindowSystem();
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        gAppContext = &context;
        GEI_StartKernel();
        gRenderOptions = new RenderOptions();
        gDocument = new Document();
        gDocument->entities = new EntListClass();
        view.SetPixelRect(0, 0, kW, kH);
        view.SetStandardOrientation(7, 0);
        view.SetViewWindow(-1.5, -1.5, -10, 1.5, 1.5, 10);
        gCurrentView = &view;
        gDocument->layers = new LayerClass(1, 0);
        gDocument->layers->SetCurrentLayer(
            static_cast<uint16_t>(gDocument->layers->AddLayer("Model", 0)));
        solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        KernelMakeSphere(Pt3D(0, 0, 0), 1.0, &body);
        if (body)
            GEI_SetEntity(solid, body, 1);
        gDocument->entities->Add(solid);
        UpdateAllExtents(1);  // the box comes from the body
        BuildSphere();
        dc = w32::CreateCompatibleDC(nullptr);
        bitmap = w32::CreateBitmap(kW, kH, 1, 32, nullptr);
        w32::SelectObject(dc, bitmap);
        W2D_SetTargetDC(dc);
    }
    ~Scene() {
        W2D_SetTargetDC(nullptr);
        w32::DeleteDC(dc);
        w32::DeleteObject(bitmap);
        FacetList_Free();
        gCurrentView = nullptr;
        gAppContext = nullptr;
        w32::ResetWindowSystem();
        plat::InstallHost(nullptr);
    }
    // The unit sphere's body gives the document its box; its facets are replaced by kFaces
    // bands of kGrid x kGrid quads split into triangles.
    void BuildSphere() {
        delete solid->FaceList;
        solid->FaceList = BenchSphereFacets(kFaces, kGrid);
        solid->FacetsStale = 0;
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_SoftwareShade(benchmark::State& state) {
    TheScene();
    const int16_t mode = static_cast<int16_t>(state.range(0));
    int32_t pixels = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pixels = RENDER_SoftwareShade(mode));
    state.counters["pixels"] = pixels;
}
BENCHMARK(BM_SoftwareShade)->Arg(5)->Arg(33)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FacetListBuildAndSort(benchmark::State& state) {
    Scene& s = TheScene();
    int32_t count = 0;
    for (auto _ : state) {
        FacetItem* items = nullptr;
        benchmark::DoNotOptimize(FacetList_Build(s.solid, 200000, &items, &count));
    }
    state.counters["triangles"] = count;
}
BENCHMARK(BM_FacetListBuildAndSort)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
