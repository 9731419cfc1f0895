// The Tools palette (palette 100) and the operations that make a palette item current from
// outside a click.
#include "menus/main_tool_palette.h"

#include "base/istring.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "workplane/cp_class.h"

namespace {

// Not owned while registered: the palette table deletes it at shut-down.
PopUpClass* gMainPalette = nullptr;
// Builds the Tools palette from a fixed item table and changes the current item of palettes found
// by menu id. Building sets the palette pointer and the bottom coordinate that the accessors
// return, and both teardown functions reset them. ToolsPalette_Destroy deletes the palette itself,
// whereas ToolsPalette_Forget leaves that to the popup table if the palette is still in it.
int16_t gToolsBottom = 0;

// The two texts are string ids, looked up through Text only when the palette is built.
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

constexpr uint32_t kToolsTitleText = 1585;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    // Copied into a std::string first, so the result outlives the release of the id.
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

}  // namespace

int16_t ToolsPalette_Build() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 0, kToolsPaletteTop);
    gMainPalette = palette;
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kToolsPaletteId);
    for (const ToolItem& item : kToolItems)
        palette->AddItem({item.icon, Text(item.displayText), Text(item.tipText), item.cmdName});
    for (int16_t i = 0; i < palette->GetNumItems(); ++i)
        palette->SetItemLink(i, i);
    palette->Create(0);
    palette->SetTitle(Text(kToolsTitleText));
    palette->SetName("Tools:");
    // Taken after Create and narrowed to 16 bits; until then ToolsPalette_Bottom answers 0.
    gToolsBottom = static_cast<int16_t>(kToolsPaletteTop + palette->GetHeight());
    if (gAppContext) {
        gAppContext->paletteWindow = palette->WindowId;
        // Window > Tools shows and hides it through its slot.
        gAppContext->SetWindowInSlot(kToolsWindowSlot, palette->WindowId);
    }
    return 1;
}

int16_t ToolsPalette_Bottom() { return gToolsBottom; }

void ToolsPalette_Destroy() {
    // Makes a second call, or one before the palette is built, do nothing.
    if (!gMainPalette)
        return;
    gMainPalette->DestroyWindow();
    delete gMainPalette;
    gMainPalette = nullptr;
    gToolsBottom = 0;
}

void ToolsPalette_Forget() {
    bool registered = false;
    for (int i = 0; i < kPopUpTableSlots; ++i)
        registered = registered || (gMainPalette && PopUpTable_At(i) == gMainPalette);
    // Deleting a palette that the table still holds would lead to a second delete at shut-down.
    // With no palette, the delete acts on null and has no effect.
    if (!registered)
        delete gMainPalette;
    gMainPalette = nullptr;
    gToolsBottom = 0;
}

PopUpClass* PopUp_MainToolPalette() { return gMainPalette; }

// ---- making items current ----

void TOOL_ActivateSelect() {
    if (gAppContext) {
        gAppContext->pendingPalette = kToolsPaletteId;
        gAppContext->pendingItem = 0;
    }
    gBreakFlag = 1;
    PopUp_ShowCurrentItem(kToolsPaletteId, 0);
}

void PopUp_ShowCurrentItem(int16_t menuId, int16_t item) {
    PopUpClass* palette = nullptr;
    if (!PopUp_FindByMenuId(menuId, &palette) || !palette) {
        // Without such a palette the active draw window is selected instead, or -1 when there is
        // no application context.
        SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
        return;
    }
    PopUp_ClearHighlights(nullptr);
    // The mark has to come off before SelectItem, while sel still names the old item; the later
    // MarkItem reads sel again for the new one.
    palette->MarkItem(3, 0, palette->sel);
    palette->SelectItem(item, 0);
    palette->MarkItem(3, 1, palette->sel);
}

// Follows the item's link to a child palette and moves the mark there. A missing palette, an item
// out of range, a link of -1 or a link back to the same palette changes nothing.
void PopUp_SetChildCurrentItem(int16_t menuId, int16_t item, int16_t subItem) {
    PopUpClass* palette = nullptr;
    if (!PopUp_FindByMenuId(menuId, &palette) || !palette || item < 0 ||
        item >= palette->GetNumItems())
        return;
    const int16_t link = palette->LinkId[static_cast<size_t>(item)];
    PopUpClass* child = nullptr;
    if (link == -1 || !PopUp_FindByMenuId(link, &child) || !child || child == palette)
        return;
    child->MarkItem(3, 0, child->sel);
    child->SetCurrentItem(subItem);
    child->MarkItem(3, 1, child->sel);
}

int16_t PopUp_ItemHook(PopUpItemRecord* record) {
    if (!record)
        return 0;
    // Set before the callback runs, so the callback can already see the record as chosen.
    record->chosen = 1;
    if (record->callback)
        record->callback(1);
    return 1;
}
