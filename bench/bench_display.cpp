// Benchmarks of the shaded display: frames per second of a 1280 x 800 Gouraud frame of a solid
// with about 100k triangles, drawn from its display arrays in one call against face by face
// from its facet cache, an empty frame (set-up, clear and read-back), and the dynamic-mode
// redraws per second while the view rotation tool turns the camera step by step.
#include "base/win_memory.h"
#include "display/render_entity.h"
#include "display/sys_gl.h"
#include "display/view_rotate_tool.h"
#include "facets/facet_cache.h"
#include "platform/plat/headless_host.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "sphere_facets.h"
#include "views/view_class.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace w32;

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

constexpr int kFaces = 100;
constexpr int kGrid = 22;  // 22 x 22 quads a face, two triangles each: 96,800 in all

struct Scene {
    HWND window = nullptr;
    AppContext context;
    ViewClass view;
    SolidClass solid;

    Scene() {
        ResetWindowSystem();
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BenchShaded";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchShaded", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800,
                                 nullptr, nullptr, nullptr, nullptr);
        gAppContext = &context;
        SYS_DetectPlatform(1);
        gStartupDone = 1;
        SYS_3DLibInit(window);
        view.SetPixelRect(0, 0, 1280, 800);
        view.SetStandardOrientation(7, 0);
        view.SetViewWindow(-1.5, -1.5, -10, 1.5, 1.5, 10);
        gCurrentView = &view;
        BuildSphere();
    }
    ~Scene() {
        SYS_ResetModuleState();
        gCurrentView = nullptr;
        gAppContext = nullptr;
        gStartupDone = 0;
        ResetWindowSystem();
        plat::InstallHost(nullptr);
    }
    // A unit sphere cut into kFaces bands of kGrid x kGrid quads split into triangles.
    void BuildSphere() {
        solid.SetKind(SOLID_KIND_BODY);
        solid.FaceList = BenchSphereFacets(kFaces, kGrid);
        solid.FacetsStale = 0;
    }
    void Frame() {
        Init3DDraw(&view, 3);
        context.glFrameOpen = 1;
        benchmark::DoNotOptimize(RENDER_DrawEntity(&solid, 3));
        context.glFrameOpen = 0;
        SYS_EndFrame();
    }
};

void BM_ShadedFrameArrays(benchmark::State& state) {
    Scene scene;
    scene.Frame();  // builds the display arrays once
    for (auto _ : state)
        scene.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShadedFrameArrays)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame with nothing in it: the set-up, the clear and the read-back into the window, what
// every frame costs whatever it shows.
void BM_EmptyFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Init3DDraw(&scene.view, 3);
        SYS_EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShadedFrameFaceByFace(benchmark::State& state) {
    Scene scene;
    // Too little memory for display arrays: every frame is drawn face by face.
    Win_SetFreeMemorySource([](int64_t* physical) {
        if (physical)
            *physical = int64_t(50) << 20;
        return int64_t(50) << 20;
    });
    for (auto _ : state)
        scene.Frame();
    Win_SetFreeMemorySource({});
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShadedFrameFaceByFace)->Unit(benchmark::kMillisecond)->UseRealTime();

// One trackball drag step of 4 pixels (amplified to 20) and the dynamic-mode redraw after it,
// as the rotation tool does for every mouse event of a drag.
void BM_RotationDragRedraws(benchmark::State& state) {
    Scene scene;
    scene.Frame();
    const Pt3D centre(0, 0, 0);
    int16_t x = 500;
    for (auto _ : state) {
        Pt3D eye, ref, up;
        ViewRotate_DragCamera(centre, x, 400, static_cast<int16_t>(x + 20), 400, 640, 400, 300,
                              &eye, &ref, &up);
        scene.view.SetCamera(eye, ref, up);
        scene.Frame();
        x = static_cast<int16_t>(x >= 700 ? 500 : x + 4);
    }
    state.counters["redraws/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotationDragRedraws)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
