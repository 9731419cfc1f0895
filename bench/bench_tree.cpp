// Benchmarks of the tree control: painting one page of a 20,000-row tree (a scroll position
// far below 16 bits) and End on it, which walks every row to select and reveal the last.
#include "display/frame_window.h"
#include "display/render_options.h"
#include "document/document.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/tree_control.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Builds the whole surrounding of a dialog with one tree in it: host, window system, preferences,
// render options, application context, document and frame. The dialog is held by a unique_ptr, the
// tree by a plain pointer that the destructor doesn't delete, so the tree must not be used once
// the dialog is gone.
struct LongTree {
    explicit LongTree(int rows) {
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        w32::ResetWindowSystem();
        RegisterWindowClasses();
        PREFS_CreateStore();
        gRenderOptions = new RenderOptions();
        gAppContext = new AppContext();
        Document_CreateActive();
        if (!CreateFrameWindow())
            fprintf(stderr, "no frame\n");
        w32::ShowWindow(Win_FrameWindow(), w32::SW_SHOW);
        if (!Win_RegisterDialogClasses())
            fprintf(stderr, "no dialog classes\n");
        dialog = std::make_unique<qenDialog>(1, "Tree", Rect16{0, 0, 400, 700}, 0, 0, nullptr);
        tree = new qenTreeControl(dialog.get(), 0x10000 + 7, 0, Rect16{10, 10, 309, 609}, 0, 0);
        dialog->AddControl(tree);
        // Rows of ten children each, all expanded: 20,000 visible rows.
        for (int i = 0; i < rows / 10; ++i) {
            qenTreeItem* parent = tree->AddItem(new qenTreeItemChecked(("group " + std::to_string(i)).c_str(), i, 0, 0), 1);
            for (int j = 1; j < 10; ++j)
                parent->AddChild(new qenTreeItem(("row " + std::to_string(j)).c_str(), i * 10 + j, 0, 0), 1);
            int16_t changed = 0;
            parent->SetExpanded(1, 0, &changed);
        }
        w32::ShowWindow(dialog->GetSysObj(), w32::SW_SHOW);
        tree->SetLeadingWidth(22);
        tree->UpdateScrollBars(true);
        // 15000 * 23 = 345,000, well past the 65,535 that an unsigned 16-bit position could hold.
        tree->ScrollVertTo(15000 * 23);
    }
    ~LongTree() {
        // The dialog goes first, while the context, document and options it was built among still
        // exist.
        dialog.reset();
        delete gAppContext;
        gAppContext = nullptr;
        delete gDocument;
        gDocument = nullptr;
        delete gRenderOptions;
        gRenderOptions = nullptr;
        w32::ResetWindowSystem();
    }
    std::unique_ptr<qenDialog> dialog;
    qenTreeControl* tree = nullptr;
};

// One tree for the whole run: the window classes are registered once per process.
LongTree& Shared() {
    // Built on the first call and never deleted. The benchmarks share its scroll position and
    // selection, so each has to set its own starting state.
    static LongTree* tree = new LongTree(20000);
    return *tree;
}

void BM_PaintAPageOfALongTree(benchmark::State& state) {
    LongTree& t = Shared();
    t.tree->ScrollVertTo(15000 * 23);
    // A position under 32,768 would mean the scroll did not get past the signed 16-bit range, and
    // the paint would then measure another case.
    if (!t.tree->GetSysObj() || t.tree->GetVertPos() < 32768) {
        state.SkipWithError("no tree window");
        return;
    }
    // The device context is fetched once for all passes; only the scope around it is made and
    // ended within the timing.
    w32::HDC dc = w32::GetDC(t.tree->GetSysObj());
    for (auto _ : state) {
        W2D_DCScope scope(dc);
        t.tree->PaintRows(true);
    }
    w32::ReleaseDC(t.tree->GetSysObj(), dc);
}
BENCHMARK(BM_PaintAPageOfALongTree)->Unit(benchmark::kMillisecond);

void BM_EndOnALongTree(benchmark::State& state) {
    LongTree& t = Shared();
    if (!t.tree->GetSysObj()) {
        state.SkipWithError("no tree window");
        return;
    }
    for (auto _ : state) {
        // Going back to the first row makes every pass cover the full distance; without it the
        // second pass would start at the end already. This selection is part of the measured time.
        t.tree->Select(t.tree->GetNthItem(0, nullptr), true);
        qenEvent end(kEvKeyDown, kEvGroupBasic, t.tree);
        end.key = -120;
        t.tree->OnKey(t.dialog.get(), &end);
        benchmark::DoNotOptimize(t.tree->GetVertPos());
    }
}
BENCHMARK(BM_EndOnALongTree)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
