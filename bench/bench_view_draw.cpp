// Benchmarks of polyline drawing: a dashed polyline of 10,000 segments per frame, through the
// OpenGL pass of a 1280 x 800 window and through the device into a captured picture.
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/views/view_draw.h"
#include "drafting/line_pattern_table.h"
#include "platform/plat/headless_host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "views/view_class.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace w32;

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

constexpr int kSegments = 10000;
constexpr int kWidth = 1280, kHeight = 800;

// The globals point at this object's own members, so only one Scene may be alive at a time and it
// must not move. The destructor clears those pointers in its body, before the members themselves
// are destroyed.
struct Scene {
    HWND window = nullptr;
    AppContext context;
    RenderOptions options;
    ViewClass view;
    std::vector<Pt3D> points;
    dsLineFont pen;

    Scene() {
        ResetWindowSystem();
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BenchViewDraw";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchViewDraw", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, nullptr, nullptr, nullptr, nullptr);
        gAppContext = &context;
        gRenderOptions = &options;
        SYS_DetectPlatform(1);
        gStartupDone = 1;
        SYS_3DLibInit(window);
        view.SetPixelRect(0, 0, kWidth, kHeight);
        view.SetStandardOrientation(3, 0);
        view.SetViewWindow(-1.1, -1.1, -10, 1.1, 1.1, 10);
        gCurrentView = &view;
        // A spiral of 10,000 segments with a dash-dot pattern.
        for (int i = 0; i <= kSegments; ++i) {
            // 40 pi makes 20 turns while the radius grows from 0.05 to 1.0, inside the view window
            // of 1.1 each way. Halfway, at i = 5000, t is 20 pi and r is 0.525, which gives the
            // point (0.525, 0).
            const double t = 40.0 * M_PI * i / kSegments;
            const double r = 0.05 + 0.95 * i / kSegments;
            points.emplace_back(r * std::cos(t), r * std::sin(t), 0.0);
        }
        LinePattern_Reset();
        const double dashes[4] = {0.02, -0.01, 0.0, -0.01};
        LinePattern_Add("bench", "", 4, dashes);
        // The pattern just added is the last in the table, so its index is the count less one. The
        // index is cut to 8 bits and holds only while the table has at most 256 entries.
        pen.pattern = static_cast<uint8_t>(LinePattern_GetCount() - 1);
    }
    ~Scene() {
        LinePattern_Reset();
        SYS_ResetModuleState();
        gCurrentView = nullptr;
        gRenderOptions = nullptr;
        gAppContext = nullptr;
        gStartupDone = 0;
        // The windows are reset while the host is still installed; the host is removed last.
        ResetWindowSystem();
        plat::InstallHost(nullptr);
    }
};

void BM_DashedPolylineOpenGL(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Init3DDraw(&scene.view, 1);
        // Both flags are up only around the draw call: they are raised after Init3DDraw and
        // lowered in reverse order before SYS_EndFrame. Each pass is thus a complete frame, and
        // its start and end are timed along with the polyline.
        scene.context.glFrameOpen = 1;
        scene.context.glDrawing = 1;
        ViewDrawPolyline(kSegments + 1, scene.points.data(), &scene.pen, 2);
        scene.context.glDrawing = 0;
        scene.context.glFrameOpen = 0;
        SYS_EndFrame();
    }
    // kIsRate divides the count by the elapsed time, which UseRealTime makes wall-clock time: 50
    // passes in 2 seconds show as 25.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DashedPolylineOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same spiral without a pattern: one line strip, the frame's own cost.
void BM_PlainPolylineOpenGL(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        Init3DDraw(&scene.view, 1);
        scene.context.glFrameOpen = 1;
        scene.context.glDrawing = 1;
        // The null pen is the only difference from the dashed run, so the gap between the two
        // results is the cost of the pattern.
        ViewDrawPolyline(kSegments + 1, scene.points.data(), nullptr, 2);
        scene.context.glDrawing = 0;
        scene.context.glFrameOpen = 0;
        SYS_EndFrame();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainPolylineOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DashedPolylineDevice(benchmark::State& state) {
    Scene scene;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    // The bitmap gives the memory context its 1280 x 800 surface at 32 bits. The object it
    // replaces is kept, because a bitmap has to be selected out again before it is deleted.
    HGDIOBJ old = SelectObject(mem, bitmap);
    W2D_SetTargetDC(mem);
    W2D_SetPen(1, 1, 1);
    scene.context.printing = 1;
    for (auto _ : state) {
        const RECT r{0, 0, kWidth, kHeight};
        // Each pass starts from a white picture instead of drawing over the last one; the fill
        // counts in the measured time.
        FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ViewDrawPolyline(kSegments + 1, scene.points.data(), &scene.pen, 2);
    }
    scene.context.printing = 0;
    // The drawing layer lets go of the context before it is deleted, so that it doesn't keep a
    // dead handle.
    W2D_SetTargetDC(nullptr);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DashedPolylineDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
