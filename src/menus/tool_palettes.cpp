// The Tools palette, the start-up order of the tool palettes and the operations that make a
// palette item current from outside a click.
#include "menus/tool_palettes.h"

#include "app/app_context.h"
#include "app/main_loop.h"
#include "base/istring.h"
#include "display/show_tool.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "workplane/cp_class.h"
#include "menus/pen_defaults.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "model/kernel_report.h"
#include "render/light_list.h"
#include "select/select_tool.h"
#include "select/tool_popups.h"
#include "solidcmds/solid_tools.h"

namespace {

// Not owned while registered: the palette table deletes it at shut-down.
PopUpClass* gMainPalette = nullptr;
// Set by ToolsPalette_Build and put back to 0 when the palette is destroyed or forgotten.
int16_t gToolsBottom = 0;
// Step names in the order the steps began; Palettes_CreateToolPalettes clears them, so a separate
// ToolPopups_Build call appends to what is there.
std::vector<std::string> gTrace;

// The texts are held as string ids and looked up only when the palette is built.
struct ToolItem {
    int16_t icon;
    uint32_t displayText, tipText;
    const char* cmdName;
};

// Row order is the item number and also the link set in ToolsPalette_Build. Select must stay row
// 0, because start-up and TOOL_ActivateSelect post item 0.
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
    // Copied into a string of its own before the id is released, so the result does not depend on
    // the string table afterwards.
    std::string text = gIString->GetString(id);
    gIString->ReleaseString(id);
    return text;
}

template <typename F>
void Run(const char* name, F&& step) {
    // Recorded before the step runs, so nested steps follow their parent: "ToolPopups_Build" comes
    // first, then "HoverTimer".
    gTrace.emplace_back(name);
    step();
}

}  // namespace

int16_t ToolsPalette_Build() {
    auto* palette = new PopUpClass(3, POPUP_SKINNED, 3, 1, 0, kToolsPaletteTop);
    gMainPalette = palette;
    palette->SetCellSize(0, 30, 24);
    palette->SetMenuId(kToolsPaletteId);
    for (const ToolItem& item : kToolItems)
        palette->AddItem({item.icon, Text(item.displayText), Text(item.tipText), item.cmdName});
    // Each link equals the item's own index, so Line in row 1 links to 1.
    // PopUp_SetChildCurrentItem looks such a link up as a menu id.
    for (int16_t i = 0; i < palette->GetNumItems(); ++i)
        palette->SetItemLink(i, i);
    palette->Create(0);
    palette->SetTitle(Text(kToolsTitleText));
    palette->SetName("Tools:");
    // The height is read after Create and the title; with a top of 72, a height of 300 would give
    // 372.
    gToolsBottom = static_cast<int16_t>(kToolsPaletteTop + palette->GetHeight());
    if (gAppContext)
        gAppContext->paletteWindow = palette->WindowId;
    return 1;
}

int16_t ToolsPalette_Bottom() { return gToolsBottom; }

void Palettes_CreateToolPalettes() {
    gTrace.clear();
    if (gAppContext) {
        gAppContext->pendingPalette = kToolsPaletteId;
        gAppContext->pendingItem = 0;
    }
    Run("ToolsPalette_Build", ToolsPalette_Build);
    Run("SurfMenus_Build", SurfMenus_Build);
    Run("SolidMenus_Build", SolidMenus_Build);
    Run("PEN_LoadDefaults", PEN_LoadDefaults);
    Run("ToolPopups_Build", ToolPopups_Build);
    // The lambda supplies the arguments, since Run calls its step with none.
    Run("CPClass::UpdateMenu", [] { CPClass::UpdateMenu(nullptr, 0); });
    Run("GEI_StartKernel", GEI_StartKernel);
    Run("ViewPalette_Create", ViewPalette_Create);
    // Until the palette placements are restored at start-up, the Tools and view palettes open
    // where they were built.
    PopUp_Command(kToolsPaletteId, -1, -1, kPopUpOpen);
    PopUp_Command(kViewPaletteId, -1, -1, kPopUpOpen);
}

const std::vector<std::string>& ToolPalettes_BuildTrace() { return gTrace; }

void ToolPopups_Build() {
    Run("HoverTimer", PopUp_CreateHoverTimer);
    Run("SelectMenu_Build", SelectMenu_Build);
    Run("CrvTool_BuildLinesPopup", CrvTool_BuildLinesPopup);
    Run("CrvTool_BuildPointsPopup", CrvTool_BuildPointsPopup);
    Run("CrvTool_BuildCirclesPopup", CrvTool_BuildCirclesPopup);
    Run("CrvTool_BuildArcsPopup", CrvTool_BuildArcsPopup);
    Run("CrvTool_BuildEllipsesPopup", CrvTool_BuildEllipsesPopup);
    Run("CrvTool_BuildSplinesPopup", CrvTool_BuildSplinesPopup);
    Run("CornerToolPopup", CornerToolPopup);
    Run("CrvTool_BuildCurveUtilsPopup", CrvTool_BuildCurveUtilsPopup);
    Run("CrvTool_BuildTrimsPopup", CrvTool_BuildTrimsPopup);
    Run("XFormMenu_Build", XFormMenu_Build);
    Run("TextModeMenu_Build", TextModeMenu_Build);
    Run("DimensionToolPopup", DimensionToolPopup);
    Run("PolygonToolPopup", PolygonToolPopup);
    Run("SymbolToolPopup", SymbolToolPopup);
    Run("HideShowToolPopup", HideShowToolPopup);
    Run("LightToolPopup", [] { LightToolPopup(1); });
    Run("Sketch_NoOp16", Sketch_NoOp16);
}

void Palettes_DestroyToolPalettes() {
    // The loop works on copies of the two pointers and leaves the globals as they are, so nothing
    // may use those palettes between the deletion here and the Forget calls below.
    for (PopUpClass* p : {gViewPalette, gShowPalette}) {
        if (p) {
            p->DestroyWindow();
            delete p;
        }
    }
    ViewPalette_Forget();
    ShowTool_ForgetPalette();
    SelectMenu_Destroy();
    // The view, show and select parts above are torn down even when no Tools palette was built.
    if (!gMainPalette)
        return;
    gMainPalette->DestroyWindow();
    delete gMainPalette;
    gMainPalette = nullptr;
    gToolsBottom = 0;
}

void Palettes_ForgetToolPalettes() {
    ViewPalette_Forget();
    ShowTool_ForgetPalette();
    SelectMenu_Forget();
    // A palette found in the table is left for the table to delete; one that never got a slot is
    // deleted here. This has to run before the table deletes its palettes: afterwards the search
    // would miss the pointer and it would be deleted twice.
    bool registered = false;
    for (int i = 0; i < kPopUpTableSlots; ++i)
        registered = registered || (gMainPalette && PopUpTable_At(i) == gMainPalette);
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
    // Raised after the pending pair is stored, so the command is already in place when the running
    // tool ends.
    gBreakFlag = 1;
    PopUp_ShowCurrentItem(kToolsPaletteId, 0);
}

void PopUp_ShowCurrentItem(int16_t menuId, int16_t item) {
    PopUpClass* palette = nullptr;
    if (!PopUp_FindByMenuId(menuId, &palette) || !palette) {
        // Without a palette of that menu id the active window is selected for drawing instead, or
        // -1 when there is no application context.
        SelectDrawWindow(gAppContext ? gAppContext->activeWindow : -1, 0);
        return;
    }
    PopUp_ClearHighlights(nullptr);
    // Both MarkItem calls read palette->sel, so this one must come before SelectItem to reach the
    // old item and the other after it. Moving from item 2 to item 5 clears the mark on 2 and sets
    // it on 5.
    palette->MarkItem(3, 0, palette->sel);
    palette->SelectItem(item, 0);
    palette->MarkItem(3, 1, palette->sel);
}

void PopUp_SetChildCurrentItem(int16_t menuId, int16_t item, int16_t subItem) {
    PopUpClass* palette = nullptr;
    // The range check must precede the LinkId access, where a negative item would turn into a huge
    // index.
    if (!PopUp_FindByMenuId(menuId, &palette) || !palette || item < 0 ||
        item >= palette->GetNumItems())
        return;
    const int16_t link = palette->LinkId[static_cast<size_t>(item)];
    PopUpClass* child = nullptr;
    // A link of -1 means the item has no child. A link that leads back to the palette itself is
    // ignored too, so a parent is never treated as its own child.
    if (link == -1 || !PopUp_FindByMenuId(link, &child) || !child || child == palette)
        return;
    child->MarkItem(3, 0, child->sel);
    child->SetCurrentItem(subItem);
    child->MarkItem(3, 1, child->sel);
}

int16_t PopUp_ItemHook(PopUpItemRecord* record) {
    if (!record)
        return 0;
    // Set before the callback runs, so a callback that looks at the record already finds it
    // chosen; a record without a callback still answers 1.
    record->chosen = 1;
    if (record->callback)
        record->callback(1);
    return 1;
}
