// The check marks and grey states of the Dimension menu, and the standards submenu refilled from
// the standards table.
#include "dimcmds/dim_menu_update.h"

#include <algorithm>

#include "base/named_color_table.h"
#include "base/numeric_helpers.h"
#include "dialogs/palettes/palette_dialogs.h"
#include "dimcmds/dim_menu_ids.h"
#include "dimcmds/dim_selection.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/entity_defaults.h"
#include "document/menu_host.h"
#include "entities/font_table.h"
#include "menus/menu_items.h"
#include "menus/menu_states.h"
#include "menus/pen_weights.h"
#include "shell/ui_text.h"

namespace {

constexpr uint32_t kOtherStandardText = 3736;
constexpr int32_t kLinearFormatPosition = 3;
constexpr int32_t kLinearTolPosition = 4;
constexpr int32_t kAngularFormatPosition = 5;

// Only sets a mark and never clears one, so callers uncheck the submenu first. The range test goes
// in as the condition, so an item number computed from an out-of-range value never reaches the
// menu.
void CheckIf(MenuHost& menus, int32_t menu, int32_t item, bool on) {
    if (on)
        menus.CheckItem(menu, item, 1);
}

// Finds the colour's slot in the named colour table and marks the item that stands for that slot:
// slot 8 marks item 4, slot 7 marks item 8.
void ShowColour(MenuHost& menus, const RGB8& colour) {
    static constexpr int32_t kSlotOfItem[8] = {0, 1, 2, 8, 4, 5, 3, 7};
    menus.UncheckMenu(kDimColourMenu);
    // Without a table the slot is -1, the same answer as for a colour that has no name, and item
    // 10 gets the mark.
    const int32_t slot = gNamedColorTable ? gNamedColorTable->FindByColor(colour, -1, 0) : -1;
    for (int32_t item = 1; item <= 8; ++item)
        CheckIf(menus, kDimColourMenu, item, slot == kSlotOfItem[item - 1]);
    CheckIf(menus, kDimColourMenu, 10, slot == -1);
}

// Weights of zero or less stand for table widths and positive ones for pixels. A weight of 2 skips
// the first loop, matches k = 2 in the second and marks item 11; a weight neither loop recognises
// marks item 15.
void ShowWeight(MenuHost& menus, float w) {
    menus.UncheckMenu(kDimWeightMenu);
    int32_t marked = 0;
    // The table is asked for the positive width, hence the sign change. The loop stops at the
    // first match, so one item at most is marked.
    for (int16_t i = 1; i <= 8 && marked == 0 && w <= 0.0f; ++i)
        if (PEN_WeightHasWidth(i, -w))
            marked = i;
    for (int16_t k = 1; k <= 4 && marked == 0; ++k)
        if (!FltNotEqual(w, static_cast<float>(k)))
            marked = 9 + k;
    menus.CheckItem(kDimWeightMenu, marked != 0 ? marked : 15, 1);
}

// Marks font, size and style, and passes the same three choices to the font palette with selectors
// 1, 2 and 3, so that menu and palette agree.
void ShowFont(MenuHost& menus, const DimStdDef& record, double height) {
    for (int16_t menu : {kDimFontMenu, kDimStyleMenu, kDimSizeMenu})
        menus.UncheckMenu(menu);
    const int16_t index = FONT_FindIndexById(record.FontNumber);
    menus.CheckItem(kDimFontMenu, index, 1);
    SelectDimFontDlg_Command(1, index);
    int16_t pointItem = 0;
    const int16_t drawingItem = FONT_HeightToSizeItems(height, &pointItem);
    // A height can match a point item and a drawing size item at once, and then both are marked.
    // Without a point item the drawing item alone is marked, even when it is the "other" one, and
    // the palette gets size 0.
    if (pointItem != 0) {
        menus.CheckItem(kDimSizeMenu, pointItem, 1);
        SelectDimFontDlg_Command(2, pointItem);
        if (drawingItem != kTextSizeOther)
            menus.CheckItem(kDimSizeMenu, drawingItem, 1);
    } else {
        menus.CheckItem(kDimSizeMenu, drawingItem, 1);
        SelectDimFontDlg_Command(2, 0);
    }
    // The style is a set of bits, so several items can be marked together: style 5 marks items 2
    // and 4. Item 1 stands for no bits at all.
    const uint8_t style = record.FontStyle;
    CheckIf(menus, kDimStyleMenu, 1, style == 0);
    CheckIf(menus, kDimStyleMenu, 2, (style & 0x1) != 0);
    CheckIf(menus, kDimStyleMenu, 3, (style & 0x2) != 0);
    CheckIf(menus, kDimStyleMenu, 4, (style & 0x4) != 0);
    SelectDimFontDlg_Command(3, style);
}

void ShowLinear(MenuHost& menus, const DimStdDef& record) {
    const bool fractional = record.IsStackedFraction() || record.TolDisplayMode == 9 ||
                            record.TolDisplayMode == 10;
    // The rebuild comes before the marks, because marks set earlier would belong to the list it
    // replaces.
    DIM_RebuildLinearFormatMenu(fractional ? 1 : 0);
    menus.UncheckMenu(kDimLinearMenu);
    // Decimals and tolerance modes share this submenu: 0 to 6 decimals mark items 1 to 7, modes 1
    // to 8 mark items 9 to 16. Modes 9 and 10 have no mark here and show only through the fraction
    // form.
    CheckIf(menus, kDimLinearMenu, record.TolDisplayMode + 8,
            record.TolDisplayMode >= 1 && record.TolDisplayMode <= 8);
    CheckIf(menus, kDimLinearMenu, record.Decimals + 1, record.Decimals >= 0 && record.Decimals <= 6);
    menus.UncheckMenu(kDimLinearTolMenu);
    CheckIf(menus, kDimLinearTolMenu, record.TolDecimals + 1,
            record.TolDecimals >= 0 && record.TolDecimals <= 5);
}

// The standard is found by comparing settings, not by its stored number, so a dimension whose
// settings were changed by hand falls back to the "other" item. The first match in table order
// wins.
void ShowStandard(MenuHost& menus, const DimStdDef& record) {
    menus.UncheckMenu(kDimStandardsMenu);
    const DimStdDefs* table = DimStdDefs_Get();
    const int32_t count = table ? std::min(table->Count(), kDimStandardsMenuLimit) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const DimStdDefItem* item = table->GetAt(i);
        if (item && DimStdDef::IsSameStyle(item->Record, record)) {
            menus.CheckItem(kDimStandardsMenu, i + 1, 1);
            return;
        }
    }
    menus.CheckItem(kDimStandardsMenu, kDimOtherStandardItem, 1);
}

// Borrowed, not owned: the installed object must outlive its use here or be replaced through
// DIM_InstallMenuLists.
DimensionMenuLists* gLists = nullptr;

// The fallback object's methods do nothing, so callers need no null test.
DimensionMenuLists& Lists() {
    static DimensionMenuLists none;
    return gLists ? *gLists : none;
}

class DimensionStates : public DimensionMenuStates {
public:
    // Both calls are needed: the first sets marks and the grey states of items inside the menu,
    // the second the state of the menu's own title.
    void Update() override {
        DIM_UpdateDimensionMenu();
        DIM_EnableDimensionMenu();
    }
};

}  // namespace

DimensionMenuStates& DIM_MenuStates() {
    static DimensionStates states;
    return states;
}

// With two lines selected the title is greyed; adding one dimension to them enables it again. The
// walk ends at the first selected dimension, since nothing later can change the answer.
void DIM_EnableDimensionMenu() {
    bool any = false, dimension = false;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n && !dimension; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (!e || e->Header.deleted != 0 || e->Header.highlight == 0 || !e->IsDisplayable())
            continue;
        any = true;
        dimension = e->IsType(QEN_DIMENSION) != 0;
    }
    Menus().EnableMenu(kDimMenu, !any || dimension ? 1 : 0);
}

void DIM_BuildStandardsMenu() {
    MenuHost& menus = Menus();
    if (!menus.HasMenu(kDimStandardsMenu))
        return;
    // Creates the table on first need. If that fails too, the submenu still gets its separator and
    // "other" item.
    DimStdDefs* table = DimStdDefs_Get();
    if (!table)
        table = DimStdDefs_Create();
    menus.TruncateMenu(kDimStandardsMenu, 1);
    const int32_t count = table ? std::min(table->Count(), kDimStandardsMenuLimit) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const DimStdDefItem* item = table->GetAt(i);
        if (!item)
            continue;
        // The command id follows the position in the table: the first standard gets 184 x 256 + 1
        // = 47105 and the 255th 47359, just below 47360, where menu 185 begins.
        menus.AppendItemWithId(kDimStandardsMenu, item->Record.Standard,
                               kDimStandardsMenu * 256 + i + 1, item->Record.GetName(nullptr, 0),
                               DIM_MenuItemCallback);
    }
    menus.AppendSeparator(kDimStandardsMenu);
    menus.AppendItemWithId(kDimStandardsMenu, kDimOtherStandardItem,
                           kDimStandardsMenu * 256 + kDimOtherStandardItem,
                           Menu_Text(kOtherStandardText).c_str(), DIM_MenuItemCallback);
}

void DIM_UpdateDimensionMenu() {
    MenuHost& menus = Menus();
    if (!menus.HasMenu(kDimMenu))
        return;
    // Must run before ShowStandard, whose mark would be lost with the items this refill removes.
    DIM_BuildStandardsMenu();
    DimenClass* angular = nullptr;
    DimenClass* d = DIM_FindSelectedDimensions(&angular);
    const DimStdDef& record = d ? d->GetSettings() : DimDefaults();
    const DimDefaultValues& values = DimDefaultsValues();
    const int16_t angularDecimals = angular ? angular->GetDecimals() : values.angularDecimals;
    const dsLineFont& pen = d ? d->Header.lineStyle : gEntityDefaults.dimensionPen;
    // The finder returns the angular dimension itself only when no other kind is selected, so
    // equality here means "angular ones only" and greys the linear submenus.
    const bool linearEnabled = !d || d != angular;
    // An angular dimension anywhere in the selection is enough, even when the settings shown come
    // from a linear one.
    const bool angularEnabled = !d || angular != nullptr;

    ShowFont(menus, record, d ? d->GetFontHeight(false) : record.FontHeight);

    menus.UncheckMenu(kDimPlacementMenu);
    CheckIf(menus, kDimPlacementMenu, record.TextPlacement,
            record.TextPlacement >= 1 && record.TextPlacement <= 4);

    menus.EnableItem(kDimMenu, kAngularFormatPosition, angularEnabled ? 1 : 0);
    menus.UncheckMenu(kDimAngularMenu);
    CheckIf(menus, kDimAngularMenu, angularDecimals + 1, angularDecimals >= 0 && angularDecimals <= 5);

    menus.EnableItem(kDimMenu, kLinearFormatPosition, linearEnabled ? 1 : 0);
    menus.EnableItem(kDimMenu, kLinearTolPosition, linearEnabled ? 1 : 0);
    // Skipped for a purely angular selection: the greyed linear submenus keep the form and marks
    // they had.
    if (linearEnabled)
        ShowLinear(menus, record);

    ShowStandard(menus, record);
    ShowColour(menus, pen.GetColor());
    ShowWeight(menus, pen.GetWeight());

    menus.UncheckMenu(kDimArrowMenu);
    CheckIf(menus, kDimArrowMenu, record.ArrowType, record.ArrowType >= 1 && record.ArrowType <= 11);
    // These two are independent switches set to 0 or 1 directly, so this submenu needs no uncheck
    // beforehand.
    menus.CheckItem(kDimWitnessMenu, 1, record.WitnessStart ? 1 : 0);
    menus.CheckItem(kDimWitnessMenu, 2, record.WitnessEnd ? 1 : 0);
}

int16_t DIM_MenuItemCallback(int16_t menu, int16_t item) {
    Menu_Commands().Run(menu, item);
    return 1;
}

// Returning the previous lists lets a caller put them back afterwards.
DimensionMenuLists* DIM_InstallMenuLists(DimensionMenuLists* lists) {
    DimensionMenuLists* before = gLists;
    gLists = lists;
    return before;
}

void DIM_RebuildLinearFormatMenu(int16_t fractional) { Lists().RebuildLinearFormat(fractional); }

void DIM_RebuildFontListsMenu() { Lists().RebuildFontLists(); }
