/*
 * Builds the catalog's palette on demand, shows or hides it, and turns its chosen item into a
 * library call. Showing, hiding and running a command each start with Registered(), so they use
 * the shared CatalogPalette pointer only while the popup table still returns that same object.
 * When it does not, the next Catalog_CommandMenu builds a new palette.
 */
#include "links/catalog_palette.h"

#include "input/tool_events.h"
#include "links/catalog_library.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_click.h"
#include "menus/popup_table.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"

PopUpClass* CatalogPalette = nullptr;

namespace {

struct CatalogItem {
    int16_t icon;
    uint32_t text, tip;
    const char* key;
    int32_t code;  // -1: the options dialog
};

// A row's position is its item number, because the palette is filled in this order and the current
// item indexes back into the table. Item 3, "Edit", thus sends code 1.
constexpr CatalogItem kItems[kCatalogPaletteItems] = {
    {975, 3660, 3661, "Insert", 0},     {976, 3662, 3663, "According", 5},
    {977, 3664, 3665, "View", 4},       {978, 3666, 3667, "Edit", 1},
    {979, 3668, 3669, "Change", 2},     {980, 3670, 3671, "Recalc", 3},
    {981, 3672, 3673, "EditSym", 3},    {982, 3674, 3675, "EditLinks", 6},
    {983, 3676, 3677, "Group", 7},      {984, 3678, 3679, "EditGM", 8},
    {985, 3680, 3681, "BOM", 10},       {986, 3682, 3683, "Options", -1},
};

// The palette while it is still registered (a reset of the palette table drops it).
PopUpClass* Registered() {
    // Only addresses are compared, so a pointer the table has dropped is never dereferenced.
    PopUpClass* p = nullptr;
    return CatalogPalette && PopUp_FindByMenuId(kCatalogPaletteId, &p) && p == CatalogPalette
               ? CatalogPalette
               : nullptr;
}

}  // namespace

void Catalog_CommandMenu() {
    PopUpClass* palette = Registered();
    if (!palette) {
        palette = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
        palette->SetCellSize(1, 30, 24);
        palette->SetMenuId(kCatalogPaletteId);
        for (const CatalogItem& item : kItems)
            palette->AddItem({item.icon, Menu_Text(item.text), Menu_Text(item.tip), item.key});
        palette->SetTitle("MechSoft:");
        palette->SetName("UniTools");
        // CatalogPalette is set only after Create succeeds, so a failed build is tried again on
        // the next call.
        if (!palette->Create(0)) {
            delete palette;
            return;
        }
        Win_SetAppWindowTitle(palette->WindowId, "UniTools");
        CatalogPalette = palette;
    }
    palette->Draw(2, -1, -1);
    palette->Shown = 1;
}

void Catalog_HidePalette() {
    if (PopUpClass* palette = Registered(); palette && palette->IsShown())
        PopUp_Command(kCatalogPaletteId, 0, 0, kPopUpClose);
}

int32_t Catalog_ItemCode(int16_t item) {
    return item >= 0 && item < kCatalogPaletteItems ? kItems[item].code : -1;
}

void Catalog_PaletteCommand(CInterJetLibrary* library) {
    PopUpClass* palette = Registered();
    const int16_t item = palette ? palette->GetCurrentItem() : -1;
    // Without a registered palette item is -1, so past this test palette is not null.
    if (!library || item < 0 || item >= kCatalogPaletteItems) {
        EVT_IdleUntilCommand();
        return;
    }
    // Code 0 is a real function ("Insert"), so only negative codes open the dialog.
    if (kItems[item].code >= 0)
        library->CallUTFunction(kItems[item].code);
    else
        library->ShowOptionsDialog();
    PopUp_ResolveCancel(palette);
    TOOL_ActivateSelect();
}
