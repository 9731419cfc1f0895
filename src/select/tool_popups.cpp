// The tool families' pop-ups as the start-up builds them.
#include "select/tool_popups.h"

#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"

namespace {

constexpr int16_t kSymbolsWindowSlot = 7;

}  // namespace

PopUpClass* ToolPopup_BuildFamily(int16_t cell, const ToolPopupItem* items, int count,
                                  const char* title, int32_t layoutKind) {
    auto* popup = new PopUpClass(2, layoutKind, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    for (int i = 0; i < count; ++i)
        popup->AddItem({items[i].icon, Menu_Text(items[i].text), Menu_Text(items[i].tip), ""});
    if (cell >= 0)
        popup->AttachToParent(kToolsPaletteId, cell, cell);
    if (!popup->Create(0)) {
        delete popup;
        return nullptr;
    }
    if (title)
        popup->SetTitle(title);
    return popup;
}

namespace {
PopUpClass* gPolygonPopup = nullptr;
}  // namespace

void PolygonToolPopup() {
    static const ToolPopupItem items[] = {{9000, 682, 676}, {9001, 683, 677}, {9002, 684, 678},
                                          {910, 685, 679},  {9003, 686, 680}, {9004, 657, 681}};
    gPolygonPopup = ToolPopup_BuildFamily(5, items, 6, "Polygon:", POPUP_SKINNED);
}

PopUpClass* PolygonTool_Popup() { return gPolygonPopup; }
void PolygonTool_ForgetPopup() { gPolygonPopup = nullptr; }

void SymbolToolPopup() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 100, 100);
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(140);
    palette->AddItem({158, Menu_Text(702), Menu_Text(701), "Symbol 1 Pt"});
    palette->AddItem({159, Menu_Text(704), Menu_Text(703), "Symbol 2 Pt"});
    if (!palette->Create(0)) {
        delete palette;
        return;
    }
    palette->SetTitle("Symbols:");
    // Window > Symbols shows and hides it.
    if (gAppContext)
        gAppContext->SetWindowInSlot(kSymbolsWindowSlot, palette->WindowId);
}

