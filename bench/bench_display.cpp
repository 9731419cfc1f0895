// Benchmarks of the shaded display: frames per second of a 1280 x 800 Gouraud frame of a solid
// with about 100k triangles, drawn from its display arrays in one call against face by face
// from its facet cache, an empty frame (set-up, clear and read-back), and the dynamic-mode
// redraws per second while the view rotation tool turns the camera step by step; and 500 sphere
// solids (about 743,000 triangles) in a 1280 x 1024 frame drawn still (the fine triangles) and
// while the view moves (their coarser triangles), the first moving frame before those are made,
// and their making in the background (the copies made on the main thread, and all of it); and
// a moving frame of the spheres through the view's whole OpenGL pass; the heap a still frame
// leaves held.
#include "base/win_memory.h"
#include "display/gl/render_entity.h"
#include "display/draw_window_ops.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw_target.h"
#include "display/views/view_redraw.h"
#include "display/views/view_rotate_tool.h"
#include "document/document.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "facets/facet_cache.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "platform/plat/headless_host.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "sphere_facets.h"
#include "views/view_class.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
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

// The orbit check's model: 500 spheres of radius 1 to 1.5 on a grid 25 wide, 3 apart, shaded
// in a 1280 x 1024 frame showing all of them, from view 7.
struct Spheres {
    HWND window = nullptr;
    AppContext context;
    ViewClass view;
    RenderOptions options;
    Document doc;
    EntListClass list;

    Spheres() {
        ResetWindowSystem();
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BenchSpheres";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchSpheres", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 1024,
                                 nullptr, nullptr, nullptr, nullptr);
        gAppContext = &context;
        gRenderOptions = &options;
        SYS_DetectPlatform(1);
        gStartupDone = 1;
        SYS_3DLibInit(window);
        GEI_StartKernel();
        doc.layers = new LayerClass(1, 0);
        doc.entities = &list;
        gDocument = &doc;
        for (int i = 0; i < 500; ++i)
            list.Add(new SphereClass(Pt3D(3.0 * (i % 25), 3.0 * (i / 25), 0), 1.0 + 0.001 * i));
        view.SetPixelRect(0, 0, 1280, 1024);
        view.SetStandardOrientation(7, 0);
        Pt3D corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = Pt3D(i & 1 ? 74.5 : -1.5, i & 2 ? 58.5 : -1.5, i & 4 ? 1.5 : -1.5);
        view.ProjectPoints(8, corners, 0);
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt3D& p : corners) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        const double cx = 0.5 * (x0 + x1), cy = 0.5 * (y0 + y1);
        const double half = 0.52 * std::max(x1 - x0, (y1 - y0) * 1280.0 / 1024.0);
        view.SetViewWindow(cx - half, cy - half * 1024.0 / 1280.0, -200, cx + half,
                           cy + half * 1024.0 / 1280.0, 200);
        gCurrentView = &view;
    }
    ~Spheres() {
        RENDER_StopCoarseMeshes();
        list.Clear(true);
        doc.entities = nullptr;
        gDocument = nullptr;
        SYS_ResetModuleState();
        gCurrentView = nullptr;
        gRenderOptions = nullptr;
        gAppContext = nullptr;
        gStartupDone = 0;
        ResetWindowSystem();
        plat::InstallHost(nullptr);
    }
    int64_t Frame() {
        Init3DDraw(&view, 3);
        context.glFrameOpen = 1;
        int64_t triangles = 0;
        for (EntListElement* n = list.GetFirst(); n; n = n->GetNext())
            triangles += RENDER_DrawEntity(n->GetEnt(), 3);
        context.glFrameOpen = 0;
        SYS_EndFrame();
        return triangles;
    }
    // The whole frame as the window's paint draws it: the scene's entities through their own
    // drawing (faces, edges, the curves on top), the overlay pass and the read-back.
    void ViewFrame() {
        options.StaticMode = 3;
        options.DynamicMode = 3;
        gDrawingSuspended = 0;
        DrawTarget* previous = DrawOut_Install(&View_DrawTarget());
        ViewClass::DrawView(&view, 3, 0, 0, nullptr);
        DrawOut_Install(previous);
        gDrawingSuspended = 1;
    }
};

void SpheresFrames(benchmark::State& state, bool moving) {
    Spheres scene;
    scene.Frame();  // facets, display arrays and their buffers
    scene.options.InMotion = moving ? 1 : 0;
    scene.Frame();  // while moving: the making of the coarse arrays begun
    RENDER_FinishCoarseMeshes();
    const int64_t triangles = scene.Frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.Frame());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_SpheresFrameStill(benchmark::State& state) { SpheresFrames(state, false); }
BENCHMARK(BM_SpheresFrameStill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SpheresFrameMoving(benchmark::State& state) { SpheresFrames(state, true); }
BENCHMARK(BM_SpheresFrameMoving)->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of a drag drawn through the view's own OpenGL pass, as the program draws it (the
// solids' faces, their edges, the curves on top, the read-back); the camera turns a little
// each frame.
void BM_SpheresViewFrameMoving(benchmark::State& state) {
    Spheres scene;
    scene.ViewFrame();
    scene.options.InMotion = 1;
    scene.ViewFrame();
    RENDER_FinishCoarseMeshes();
    // The argument tilts the view first, by a drag of that many pixels upwards.
    const Pt3D centre(36.5, 28.5, 0);
    for (int64_t i = 0; i < state.range(0); i += 10) {
        Pt3D eye, ref, up;
        ViewRotate_DragCamera(centre, 500, 500, 500, 510, 640, 512, 400, &eye, &ref, &up);
        scene.view.SetCamera(eye, ref, up);
    }
    int16_t x = 500;
    int64_t segments = 0;
    for (auto _ : state) {
        Pt3D eye, ref, up;
        ViewRotate_DragCamera(centre, x, 500, static_cast<int16_t>(x + 4), 500, 640, 512, 400,
                              &eye, &ref, &up);
        scene.view.SetCamera(eye, ref, up);
        scene.context.segmentCount = 0;
        scene.ViewFrame();
        segments += scene.context.segmentCount;
        x = static_cast<int16_t>(x >= 700 ? 500 : x + 4);
    }
    scene.options.InMotion = 0;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    // The line segments a frame sends (edges and curves).
    state.counters["segments"] =
        static_cast<double>(segments) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_SpheresViewFrameMoving)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(0)
    ->Arg(90);

// The heap a still frame of the spheres leaves held once it has ended (the fine triangles, in
// "kept MB"): as the program ends it (0) and with the frame's end taken for a moving frame's
// (1), which leaves the implementation its tile batches (llvmpipe keeps them until it draws
// into them again).
void BM_SpheresStillFrameKeptHeap(benchmark::State& state) {
    Spheres scene;
    scene.Frame();
    auto inUse = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
    };
    scene.Frame();
    const double before = inUse();  // after a still frame ended as the program ends it
    double kept = 0.0;
    for (auto _ : state) {
        Init3DDraw(&scene.view, 3);
        scene.context.glFrameOpen = 1;
        for (EntListElement* n = scene.list.GetFirst(); n; n = n->GetNext())
            benchmark::DoNotOptimize(RENDER_DrawEntity(n->GetEnt(), 3));
        scene.context.glFrameOpen = 0;
        scene.options.InMotion = state.range(0) ? 1 : 0;
        SYS_EndFrame();
        scene.options.InMotion = 0;
        kept = inUse() - before;
    }
    state.counters["kept MB"] = kept;
}
BENCHMARK(BM_SpheresStillFrameKeptHeap)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Arg(0)
    ->Arg(1);

void ForgetCoarse(Spheres& scene) {
    RENDER_StopCoarseMeshes();
    for (EntListElement* n = scene.list.GetFirst(); n; n = n->GetNext()) {
        DisplayArrays& d = static_cast<SolidClass*>(n->GetEnt())->Display;
        d.coarse.reset();
        d.coarseDeflection = 0.0;
    }
}

// The first frame of a drag before the coarse triangles are made: the fine ones drawn, the
// making begun (the shapes copied) and not waited for.
void BM_SpheresFirstMovingFrame(benchmark::State& state) {
    Spheres scene;
    scene.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        ForgetCoarse(scene);
        scene.options.InMotion = 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(scene.Frame());
    }
    ForgetCoarse(scene);
}
BENCHMARK(BM_SpheresFirstMovingFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The coarse triangles of all 500 spheres made in the background after a drag's first frame
// began them: "main ms" is that frame's share (the fine triangles drawn, the shapes copied),
// the time until every coarse mesh is handed over.
void BM_SpheresCoarseMeshesInBackground(benchmark::State& state) {
    Spheres scene;
    scene.Frame();
    double mainSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetCoarse(scene);
        scene.options.InMotion = 1;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        mainSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        RENDER_FinishCoarseMeshes();
        state.PauseTiming();
        scene.options.InMotion = 0;
        state.ResumeTiming();
    }
    state.counters["main ms"] = 1000.0 * mainSeconds / static_cast<double>(state.iterations());
    ForgetCoarse(scene);
}
BENCHMARK(BM_SpheresCoarseMeshesInBackground)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
