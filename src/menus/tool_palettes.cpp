// The tool palettes as the shell needs them. The palette windows and their pictures come with
// the palettes themselves; the main tool palette exists here as its item state.
#include "menus/tool_palettes.h"

#include <memory>

#include "app/app_context.h"
#include "app/main_loop.h"
#include "base/qen_timer.h"
#include "menus/popup_class.h"
#include "model/kernel_report.h"

namespace {

constexpr int16_t kMainPaletteId = 100;
constexpr uint32_t kHoverDelayTenths = 5;

std::unique_ptr<PopUpClass> gMainPalette;
std::unique_ptr<qenTimer> gHoverTimer;

}  // namespace

void Palettes_CreateToolPalettes() {
    gMainPalette = std::make_unique<PopUpClass>(kMainPaletteId);
    gMainPalette->Open(true);
    gMainPalette->SetCurrentItem(0);
    gHoverTimer = std::make_unique<qenTimer>(nullptr, 0);
    gHoverTimer->SetIntervalTenths(kHoverDelayTenths);
    gHoverTimer->oneShot = 1;
    GEI_StartKernel();
    if (gAppContext) {
        gAppContext->pendingPalette = kMainPaletteId;
        gAppContext->pendingItem = 0;
    }
}

void Palettes_DestroyToolPalettes() { gMainPalette.reset(); }

PopUpClass* PopUp_MainToolPalette() { return gMainPalette.get(); }

void PopUp_ResolveCancel(PopUpClass*) {}

int16_t PopUp_ItemHook(PopUpItemRecord* record) {
    if (!record)
        return 0;
    record->chosen = 1;
    if (record->callback)
        record->callback(1);
    return 1;
}

void PopUp_StopHoverTimer(int16_t restart) {
    if (!gHoverTimer)
        return;
    gHoverTimer->Stop();
    if (restart)
        gHoverTimer->SetActive(1);
}

void PopUp_DeleteHoverTimer() { gHoverTimer.reset(); }

namespace {
int16_t gPreviousPalette = 100;
int16_t gPreviousItem = 0;
}  // namespace

void PopUp_PostCommand(int16_t palette, int16_t item) {
    if (gAppContext) {
        if (palette == 0 && item == 0) {
            gAppContext->pendingPalette = gPreviousPalette;
            gAppContext->pendingItem = gPreviousItem;
        } else {
            gPreviousPalette = gAppContext->pendingPalette;
            gPreviousItem = gAppContext->pendingItem;
            gAppContext->pendingPalette = palette;
            gAppContext->pendingItem = item;
        }
    }
    gBreakFlag = 1;
}
