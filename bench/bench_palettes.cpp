// Benchmarks of palette drawing: redrawing a skinned 13-cell Tools-style column whole, and
// pressing and releasing one of its cells.
#include "app/tool_palettes.h"
#include "display/frame_window.h"
#include "display/render_options.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "platform/plat/headless_host.h"
#include "platform/plat/host.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/window_table.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The staged program tree's pictures beside the benchmark (build/tree/bitmaps).
std::string BitmapFolder() {
    // readlink writes no terminating zero, so the string below is built from the returned length.
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    // A failed readlink returns -1, which gives an empty string here; rfind then finds nothing and
    // the folder becomes "/tree/bitmaps".
    std::string exe(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/')) + "/tree/bitmaps";
}

// Sets up a headless window system, the two global contexts and one palette of 13 icons, and takes
// them down again, so that each benchmark starts from a fresh state.
struct ToolsColumn {
    ToolsColumn() {
        plat::InstallHost(std::make_unique<plat::HeadlessHost>());
        w32::ResetWindowSystem();
        w32::SetBitmapFolder(BitmapFolder());
        RegisterWindowClasses();
        gRenderOptions = new RenderOptions();
        gAppContext = new AppContext();
        WindowRecord* first = WindowTable_AddRecord(WINDOW_KIND_TIP);  // slot 0
        Win_CreateAppWindow(first);
        palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 0, 72);
        palette->SetCellSize(0, 30, 24);
        const int16_t icons[] = {129, 400, 506, 501, 600, 1400, 705, 300, 224, 1300, 207, 1800, 1500};
        int16_t item = 0;
        for (int16_t icon : icons) {
            palette->AddItem({icon, "", "", ""});
            // Each cell is linked to its own index, 0 to 12.
            palette->SetItemLink(item, item);
            ++item;
        }
        palette->SetMenuId(100);
        palette->Create(0);
        // The id must be the one given to SetMenuId above.
        PopUp_Command(100, -1, -1, kPopUpOpen);
    }
    ~ToolsColumn() {
        PopUp_DeleteHoverTimer();
        PopUpTable_Reset();
        WindowTable_Reset();
        delete gAppContext;
        gAppContext = nullptr;
        delete gRenderOptions;
        gRenderOptions = nullptr;
        w32::ResetWindowSystem();
        w32::SetBitmapFolder(std::string());
    }
    PopUpClass* palette = nullptr;
};

void BM_RedrawSkinnedColumn(benchmark::State& state) {
    ToolsColumn c;
    for (auto _ : state)
        c.palette->Draw(0, -1, -1);
    // One redraw counts as 13 items, the number of icons the constructor adds; change both
    // together.
    state.SetItemsProcessed(state.iterations() * 13);
}
BENCHMARK(BM_RedrawSkinnedColumn);

void BM_PressAndReleaseACell(benchmark::State& state) {
    ToolsColumn c;
    int16_t item = 0;
    for (auto _ : state) {
        c.palette->SelectItem(item, 0);
        // Steps through cells 0 to 12 and back to 0, so consecutive presses never fall on the same
        // cell.
        item = static_cast<int16_t>((item + 1) % 13);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PressAndReleaseACell);

}  // namespace

BENCHMARK_MAIN();
