// Benchmark of the Design Explorer's feature tree: a full rebuild listing 1350 selected solids,
// each with its icon, link counts, mark and expanded state.
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/feature_tree_build.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "display/frame_window.h"
#include "shell/frame_layout.h"
#include "display/render_options.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct ShownTree {
    ShownTree() {
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        w32::ResetWindowSystem();
        RegisterWindowClasses();
        Win_RegisterDialogClasses();
        gRenderOptions = new RenderOptions();
        gAppContext = new AppContext();
        Document_CreateActive();
        Select_Create();
        // The palette's owner: a plain window of the frame's class.
        w32::WNDCLASSA wc{};
        wc.lpfnWndProc = w32::DefWindowProcA;
        wc.hInstance = w32::GetModuleHandleA(nullptr);
        wc.lpszClassName = kFrameClass;
        w32::RegisterClassA(&wc);
        w32::HWND frame = w32::CreateWindowExA(0, kFrameClass, "Zandor", w32::WS_OVERLAPPEDWINDOW, 0, 0,
                                               1024, 768, nullptr, nullptr,
                                               w32::GetModuleHandleA(nullptr), nullptr);
        w32::ShowWindow(frame, w32::SW_SHOW);
        for (int i = 0; i < kDEMaxListed; ++i) {
            auto* solid = new SolidClass();
            solid->SetKind(122);
            DocEntities()->Add(solid);
            gSelect->SelectEntity(solid, 0, 1, 0);
        }
        DesignExplorer_Command(1, 0);
        gAppContext->activeWindow = 1;  // a drawing window is active
    }
    ~ShownTree() {
        DesignExplorer_Command(0, 0);
        Select_Destroy();
        delete gDocument;
        gDocument = nullptr;
        delete gAppContext;
        gAppContext = nullptr;
        delete gRenderOptions;
        gRenderOptions = nullptr;
        WindowTable_Reset();
        w32::ResetWindowSystem();
    }
};

void BM_RebuildFor1350SelectedSolids(benchmark::State& state) {
    // Made once for every run of the benchmark: the window system keeps its dialog classes
    // registered for the process.
    static ShownTree shown;
    for (auto _ : state) {
        DEFeatTree_Rebuild(0);
        benchmark::DoNotOptimize(DEFeatTree_NodeCount());
    }
    if (DEFeatTree_NodeCount() != kDEMaxListed)
        state.SkipWithError("the tree did not list every solid");
    state.SetItemsProcessed(state.iterations() * kDEMaxListed);
}
BENCHMARK(BM_RebuildFor1350SelectedSolids)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
