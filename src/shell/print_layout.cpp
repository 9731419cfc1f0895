// The default printer's page read for the page arithmetic of drawing sheets, and the page
// layout of every document window.
#include "shell/print_layout.h"

#include "drafting/printer_info.h"
#include "shell/printing.h"
#include "shell/window_table.h"

namespace {

class PrintCommandPage : public PrinterPageSource {
public:
    bool Query(PrinterPageInfo* out) const override {
        plat::PrinterPage page;
        // A page without a resolution is refused as well, and *out is then left untouched.
        if (!out || !PRN_QueryPage(&page) || page.dpiX <= 0 || page.dpiY <= 0)
            return false;
        PrinterPageInfo info;
        info.resolutionX = page.dpiX;
        info.resolutionY = page.dpiY;
        // The origin is the first printable pixel, so the paper starts at negative coordinates.
        // With an offset of 100 and a paper height of 3508 the paper runs from -100 to 3407, both
        // rows included.
        info.paperTop = -page.offsetY;
        info.paperBottom = info.paperTop + page.paperHeight - 1;
        info.paperLeft = -page.offsetX;
        info.paperRight = info.paperLeft + page.paperWidth - 1;
        info.printableTop = 0;
        info.printableBottom = page.printableHeight - 1;
        info.printableLeft = 0;
        info.printableRight = page.printableWidth - 1;
        *out = info;
        return true;
    }
};

}  // namespace

const PrinterPageSource& Shell_PrinterPageSource() {
    // The one source lives until the program ends, so the reference may be kept.
    static PrintCommandPage source;
    return source;
}

void PrintLayout_RecomputeAll() {
    bool shown = false;
    for (DrawWindow* window : gWindows) {
        // Empty slots of the window table and windows of other kinds have no sheet to recompute.
        if (!window || window->kind != WINDOW_KIND_MODEL)
            continue;
        PrintLayout_Recompute(&window->pageSetup);
        // The redraw waits until every sheet is recomputed, so it happens once at most.
        shown = shown || window->pageSetup.ShowPages();
    }
    if (shown)
        RedrawAllWindows(0);
}
