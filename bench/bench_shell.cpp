// Benchmarks of the application shell: the get-next-event function per posted message, with
// the frame, its MDI client and the application context as the program has them.
#include "display/frame_window.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/window_table.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMessages = 10000;

// Posts a batch of messages to the frame and takes each through Win_GetNextEvent in peek mode
// (the mode of the drag loops and of the start-up's idle wait).
void BM_GetNextEventPerPostedMessage(benchmark::State& state) {
    plat::InstallHost(std::make_unique<plat::HeadlessHost>());
    w32::ResetWindowSystem();
    RegisterWindowClasses();
    auto context = std::make_unique<AppContext>();
    gAppContext = context.get();
    gAppContext->activeWindow = 0;
    CreateFrameWindow();
    Win_PumpUntilIdle();
    const w32::HWND frame = Win_FrameWindow();
    int16_t x = 0, y = 0, buttons = 0, window = 0;
    uint8_t key = 0;
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i)
            w32::PostMessageA(frame, w32::WM_APP + 1, static_cast<w32::WPARAM>(i), 0);
        for (int i = 0; i < kMessages; ++i)
            Win_GetNextEvent(&x, &y, &key, &buttons, &window, kEventPeek);
        benchmark::DoNotOptimize(window);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    gAppContext = nullptr;
    w32::ResetWindowSystem();
    FrameWindow_Reset();
}
BENCHMARK(BM_GetNextEventPerPostedMessage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
