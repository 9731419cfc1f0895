// The tool palettes as the shell needs them. The palette windows and their pictures come with
// the palettes themselves; the main tool palette exists here as its item state.
#include "menus/tool_palettes.h"

#include <memory>

#include "app/app_context.h"
#include "app/main_loop.h"
#include "base/istring.h"
#include "base/qen_timer.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "model/kernel_report.h"
#include "select/select_tool.h"

namespace {

constexpr int16_t kMainPaletteId = 100;
constexpr uint32_t kHoverDelayTenths = 5;

// Not owned while registered: the palette table deletes it at shut-down.
PopUpClass* gMainPalette = nullptr;
std::unique_ptr<qenTimer> gHoverTimer;
int16_t gToolsBottom = 0;

struct ToolItem {
    int16_t icon;
    uint32_t displayText, tipText;
    const char* cmdName;
};

const ToolItem kToolItems[] = {
    {129, 1586, 1587, "Select"},   {400, 1588, 1589, "Line"},      {506, 1590, 1591, "Arc"},
    {501, 1592, 1593, "Circle"},   {600, 1594, 1595, "Ellipse"},   {1400, 1596, 1597, "Polygon"},
    {705, 1598, 1599, "Spline"},   {300, 1600, 1601, "Text"},      {224, 480, 4451, "Dimension"},
    {1300, 1602, 1603, "Fillet"},  {207, 1604, 1605, "Trim"},      {1800, 1606, 1607, "CrvUtils"},
    {1500, 1608, 1609, "Xforms"},
};

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

}  // namespace

int16_t ToolsPalette_Build() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 0, 72);
    palette->SetCellSize(0, 30, 24);
    int16_t position = 0;
    for (const ToolItem& item : kToolItems) {
        palette->AddItem({item.icon, Text(item.displayText), Text(item.tipText), item.cmdName});
        palette->SetItemLink(position, position);
        ++position;
    }
    palette->SetMenuId(kMainPaletteId);
    palette->Create(0);
    palette->SetTitle(Text(1585));
    palette->SetName("Tools:");
    gMainPalette = palette;
    gToolsBottom = static_cast<int16_t>(72 + palette->GetHeight());
    return 1;
}

int16_t ToolsPalette_Bottom() { return gToolsBottom; }

void Palettes_CreateToolPalettes() {
    ToolsPalette_Build();
    gMainPalette->SetCurrentItem(0);
    SelectMenu_Build();
    // Until the palette placements are restored at start-up, the Tools palette opens at its
    // place.
    PopUp_Command(kMainPaletteId, -1, -1, kPopUpOpen);
    gHoverTimer = std::make_unique<qenTimer>(nullptr, 0);
    gHoverTimer->SetIntervalTenths(kHoverDelayTenths);
    gHoverTimer->oneShot = 1;
    GEI_StartKernel();
    if (gAppContext) {
        gAppContext->pendingPalette = kMainPaletteId;
        gAppContext->pendingItem = 0;
    }
}

void Palettes_DestroyToolPalettes() {
    SelectMenu_Destroy();
    if (!gMainPalette)
        return;
    gMainPalette->DestroyWindow();
    delete gMainPalette;
    gMainPalette = nullptr;
}

void Palettes_ForgetToolPalettes() {
    SelectMenu_Forget();
    bool registered = false;
    for (int i = 0; i < kPopUpTableSlots; ++i)
        registered = registered || (gMainPalette && PopUpTable_At(i) == gMainPalette);
    if (!registered)
        delete gMainPalette;
    gMainPalette = nullptr;
}

PopUpClass* PopUp_MainToolPalette() { return gMainPalette; }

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

void PopUp_FreeHoverTimer() { gHoverTimer.reset(); }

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
