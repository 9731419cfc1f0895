// Benchmarks of the 2D drawing wrappers: line and fill throughput on a 1280 x 800 window, and
// an XOR label's first (rendered) and cached draw.
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/gdi_wrappers.h"
#include "shell/win2d.h"
#include "shell/win_fonts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

w32::LRESULT PlainProc(w32::HWND h, w32::UINT m, w32::WPARAM w, w32::LPARAM l) {
    return w32::DefWindowProcA(h, m, w, l);
}

// A 1280 x 800 window whose DC is the drawing target.
struct Window1280 {
    Window1280() {
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        w32::ResetWindowSystem();
        w32::WNDCLASSA wc;
        wc.style = w32::CS_OWNDC;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "BenchDraw";
        w32::RegisterClassA(&wc);
        hwnd = w32::CreateWindowExA(0, "BenchDraw", "", w32::WS_POPUP | w32::WS_VISIBLE, 0, 0,
                                    1280, 800, nullptr, nullptr, nullptr, nullptr);
        W2D_SetTargetDC(w32::GetDC(hwnd));
        W2D_SetPen(1, 1, 1);
    }
    ~Window1280() {
        W2D_SetTargetDC(nullptr);
        W2D_FreeXorLabels();
        w32::ResetWindowSystem();
    }
    w32::HWND hwnd = nullptr;
};

void BM_Lines(benchmark::State& state) {
    Window1280 w;
    int i = 0;
    for (auto _ : state) {
        const auto k = static_cast<int16_t>(i++ % 800);
        W2D_LineTo(0, k, 1279, static_cast<int16_t>(799 - k));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lines);

void BM_Fills(benchmark::State& state) {
    Window1280 w;
    const RGB8 colour(10, 200, 30);
    W2D_SetColor(&colour);
    for (auto _ : state)
        W2D_FillRect(2, 0, 0, 1280, 800, 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fills)->Unit(benchmark::kMicrosecond);

void BM_XorLabelFirstDraw(benchmark::State& state) {
    Window1280 w;
    FONT_LoadSystemFonts();
    int i = 0;
    for (auto _ : state) {
        const std::string text = "Endpoint " + std::to_string(i++);  // a new label each time
        W2D_DrawXorLabel(100, 100, text.c_str(), false);
    }
}
BENCHMARK(BM_XorLabelFirstDraw)->Unit(benchmark::kMicrosecond);

void BM_XorLabelCachedDraw(benchmark::State& state) {
    Window1280 w;
    FONT_LoadSystemFonts();
    W2D_DrawXorLabel(100, 100, "Endpoint", false);
    for (auto _ : state)
        W2D_DrawXorLabel(100, 100, "Endpoint", false);
}
BENCHMARK(BM_XorLabelCachedDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
