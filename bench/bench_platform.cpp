// Benchmarks of the platform layer: a 1280 x 800 model window frame (OpenGL clear and a small
// scene, read back into the window, XOR feedback on top, composed for the screen), the
// read-back alone, and XOR lines drawn with our own line rule.
#include "platform/plat/gl_context.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/snapshot.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace w32;

// A fixture opens a headless window with an OpenGL context, and the benchmarks draw into it by
// OpenGL, by GDI or by both. In the full frame the order matters: the scene is drawn, the buffer
// swap brings it into the window, the XOR rectangle goes on top, and the composed image is taken
// last. The read-back benchmark repeats the swap alone, and the line benchmark uses GDI alone.
LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// The context stays null when OpenGL cannot be had, so a benchmark that uses it must test gl
// first.
struct Frame {
    HWND window = nullptr;
    std::unique_ptr<plat::GlContext> gl;

    Frame() {
        ResetWindowSystem();
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        WNDCLASSA wc;
        // With CS_OWNDC the window keeps one device context for its lifetime, as an OpenGL window
        // needs.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BenchModel";
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "BenchModel", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, nullptr,
                                 nullptr, nullptr, nullptr);
        gl = plat::GlContext::Create(window);
    }
    ~Frame() {
        // The context is released before its window goes; left to member destruction, it would
        // outlive the window system.
        gl.reset();
        ResetWindowSystem();
        plat::InstallHost(nullptr);
    }
    // Needs the context to be current. The identity matrices and the -1 to 1 box let the vertices
    // be given directly in clip range.
    void Scene() {
        glViewport(0, 0, 1280, 800);
        glClearColor(0.9f, 0.9f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < 200; ++i) {
            // Twenty triangles a row in ten rows: i = 25 starts at (-0.5, -0.8).
            const float x = -1 + (i % 20) * 0.1f, y = -1 + (i / 20) * 0.2f;
            glColor3ub(static_cast<GLubyte>(i), 100, static_cast<GLubyte>(255 - i));
            glVertex3f(x, y, 0);
            glVertex3f(x + 0.09f, y, 0.1f);
            glVertex3f(x, y + 0.18f, -0.1f);
        }
        glEnd();
    }
};

void BM_ModelWindowFrame(benchmark::State& state) {
    Frame f;
    if (!f.gl) {
        state.SkipWithError("OpenGL is not available");
        return;
    }
    HDC dc = GetDC(f.window);
    // With no brush, Rectangle draws its outline only and leaves the scene inside it untouched.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_NOTXORPEN);
    plat::Image composed;
    for (auto _ : state) {
        f.gl->MakeCurrent();
        f.Scene();
        f.gl->SwapBuffers();
        Rectangle(dc, 100, 100, 900, 600);  // rubber band over the frame
        plat::ComposeWindowInto(f.window, composed);  // what the screen gets
        benchmark::DoNotOptimize(composed.Pixel(640, 400));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    ReleaseDC(f.window, dc);
}
BENCHMARK(BM_ModelWindowFrame)->Unit(benchmark::kMillisecond);

void BM_ReadBackOnly(benchmark::State& state) {
    Frame f;
    if (!f.gl) {
        state.SkipWithError("OpenGL is not available");
        return;
    }
    f.gl->MakeCurrent();
    // The scene is drawn once, before the timing, so the loop measures the swap alone.
    f.Scene();
    for (auto _ : state)
        f.gl->SwapBuffers();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadBackOnly)->Unit(benchmark::kMillisecond);

void BM_XorLines(benchmark::State& state) {
    // No test of gl is needed, since these lines go through GDI only.
    Frame f;
    HDC dc = GetDC(f.window);
    SetROP2(dc, R2_XORPEN);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    int64_t pixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            // Starts move right from 0 to 1188 while ends move left from 1279 to 91, so the lines
            // cover many slopes.
            MoveToEx(dc, i * 12, 0, nullptr);
            LineTo(dc, 1279 - i * 12, 799);
            pixels += 1279 - 2 * i * 12 > 799 ? std::abs(1279 - 2 * i * 12) : 799;
        }
    }
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
    ReleaseDC(f.window, dc);
}
BENCHMARK(BM_XorLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
