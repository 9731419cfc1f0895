// The enable states of the selection- and clipboard-dependent menu items.
#include "menus/menu_states.h"

#include <iterator>
#include <unordered_set>

#include "base/log.h"
#include "drafting/hatch_class.h"

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/selection/selection_commands.h"
#include "menus/menu_bar.h"
#include "shell/app_context.h"
#include "shell/win_clipboard.h"

namespace {
// Recomputes which menu items are enabled or checked after the selection changes, and applies the
// results through qenMenuBar. UpdateEditMenus drives it: the installed measure rules run first,
// then the items that need a selection, then the font and dimension rules, and finally the first
// four items of menu 134. Two sources describe the selection: the highlight flags of the
// document's entities, and gSelect's own list, whose entries are checked against the live entities
// before use.
constexpr int16_t kEditMenu = 130;
constexpr int16_t kLayerMenu = 131;
constexpr int16_t kDrawMenu = 134;
constexpr int16_t kVerifyMenu = 137;
constexpr int16_t kWindowMenu = 138;
constexpr int16_t kGroupMenu = 141;
constexpr int16_t kCutItem = 4;
constexpr int16_t kCopyItem = 5;
constexpr int16_t kPasteItem = 7;
constexpr int16_t kSelectChainItem = 10;
constexpr int16_t kShowPointsItem = 19;
constexpr int16_t kHatchNowItem = 13;
constexpr int16_t kSolidsPaletteItem = 4;
constexpr uint32_t kMaskNoDrawEdit = 0x08000000;



// Deleted entities are passed over, so a highlight flag left on one does not enable anything.
bool AnyHighlighted() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt(); e && e->Header.deleted == 0 && e->Header.highlight != 0)
            return true;
    return false;
}

}  // namespace



void MenuItems_Enable(int16_t menu, const int16_t* items, int32_t count, int16_t on) {
    for (int32_t i = 0; items && i < count; ++i)
        qenMenuBar::EnableItem(menu, items[i], on);
}

bool Selection_HasMaskBit() {
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // The first highlighted, displayable entity settles the answer; later ones are not looked
        // at. Without such an entity the answer is false.
        if (e && e->Header.highlight != 0 && e->IsDisplayable())
            return e->TestFlags(kMaskNoDrawEdit, true) != 0;
    }
    return false;
}

void SelectionMenus_Update(int16_t mode) {
    static constexpr int16_t kGroupItems[] = {1, 2, 3};
    static constexpr int16_t kLayerItems[] = {7, 8};
    static constexpr int16_t kEditItems[] = {13, 14, 15, 16, 23, 17};
    // Verify items 1, 4, 8 and 17 follow the kinds of the selection (MeasureMenuStates).
    static constexpr int16_t kVerifyOn[] = {6, 7, 9, 10, 12, 13};
    static constexpr int16_t kVerifyOff[] = {6, 7, 9, 10, 12, 13};
    // A mode other than 1 gives 0 without walking the entities. The one value then drives the
    // group, layer and edit items together, so they cannot disagree.
    const int16_t on = mode == 1 && AnyHighlighted() ? 1 : 0;
    MenuItems_Enable(kGroupMenu, kGroupItems, std::size(kGroupItems), on);
    MenuItems_Enable(kLayerMenu, kLayerItems, std::size(kLayerItems), on);
    MenuItems_Enable(kEditMenu, kEditItems, std::size(kEditItems), on);
    // Cut and Copy act on the selection too.
    qenMenuBar::EnableItem(kEditMenu, kCutItem, on);
    qenMenuBar::EnableItem(kEditMenu, kCopyItem, on);
    if (on) {
        MenuItems_Enable(kVerifyMenu, kVerifyOn, std::size(kVerifyOn), 1);
        // Select Chain needs a selection to start from; it is not greyed again without one.
        qenMenuBar::EnableItem(kEditMenu, kSelectChainItem, 1);
    } else {
        MenuItems_Enable(kVerifyMenu, kVerifyOff, std::size(kVerifyOff), 0);
    }
}

void ShowPoints_UpdateCheck(int16_t fromSelection) {
    qenMenuBar::CheckItem(kEditMenu, kShowPointsItem, ShowPoints_State(fromSelection));
}

namespace {
MeasureMenuStates* gMeasureStates = nullptr;
FontMenuStates* gFontStates = nullptr;
DimensionMenuStates* gDimensionStates = nullptr;
}  // namespace

DimensionMenuStates* MenuStates_InstallDimension(DimensionMenuStates* states) {
    // The previous rules are handed back so that a caller can restore them later; with null
    // installed, UpdateEditMenus skips this step.
    DimensionMenuStates* before = gDimensionStates;
    gDimensionStates = states;
    return before;
}

FontMenuStates* MenuStates_InstallFont(FontMenuStates* states) {
    FontMenuStates* before = gFontStates;
    gFontStates = states;
    return before;
}

MeasureMenuStates* MenuStates_InstallMeasure(MeasureMenuStates* states) {
    MeasureMenuStates* before = gMeasureStates;
    gMeasureStates = states;
    return before;
}

int16_t UpdateEditMenus(int16_t fromSelection) {
    if (!gDocument)
        return 0;
    if (gMeasureStates)
        gMeasureStates->Update();
    if (fromSelection) {
        ShowPoints_UpdateCheck(1);
        SelectionMenus_Update(1);
        CrossHatch_UpdateMenu(1);
    } else {
        SelectionMenus_Update(2);
        ShowPoints_UpdateCheck(2);
        CrossHatch_UpdateMenu(2);
        if (Win_CanPaste())
            qenMenuBar::EnableItem(kEditMenu, kPasteItem, 1);
        qenMenuBar::EnableItem(kWindowMenu, kSolidsPaletteItem, 1);
    }
    if (gFontStates)
        gFontStates->Update();
    if (gDimensionStates)
        gDimensionStates->Update();
    // The count is tested first, so an empty selection skips the walk over the entities. The loop
    // sets items 1 to 4 both ways, which turns them on again once masked is false.
    const bool masked = Select_Count(0) > 0 && Selection_HasMaskBit();
    for (int16_t item = 1; item <= 4; ++item)
        qenMenuBar::EnableItem(kDrawMenu, item, masked ? 0 : 1);
    return 0;
}

std::unordered_set<const EntData*> Document_LiveEntities() {
    // Built once per update so that testing a selection item is a hash lookup instead of a list
    // walk. The set is a snapshot and must be rebuilt after entities are added or removed.
    std::unordered_set<const EntData*> live;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            live.insert(e);
    return live;
}

EntData* Selection_CheckedEntity(SelectSet* selection, int32_t index,
                                 const std::unordered_set<const EntData*>& live, bool* valid) {
    // Set before the early return, so an empty item gives null with valid still true. Only a stale
    // pointer gives null with false, which lets the caller tell the two apart.
    if (valid)
        *valid = true;
    SelHit* item = selection ? selection->Item(index) : nullptr;
    if (!item || !item->entity)
        return nullptr;
    // The item's pointer is compared with the document's entities before it is used: an item
    // left behind by an entity that is gone is never read through.
    if (!live.count(item->entity)) {
        LOGGER_Assert("_CheckIsEntDataValidPointer gSelect->SelList is not EntData* pointer",
                      "modeling/dialogs/crosshatchdlg", 1689);
        if (valid)
            *valid = false;
        return nullptr;
    }
    return item->entity;
}

void CrossHatch_UpdateMenu(int16_t mode) {
    bool on = false;
    if (mode == 1 && gSelect) {
        const std::unordered_set<const EntData*> live = Document_LiveEntities();
        // Stops at the first hatchable entity. With an empty item, then an entity that cannot be
        // hatched, then a hatchable one, the third makes on true; were the second stale, the break
        // would leave on false and the third would not be reached.
        for (int32_t i = 0; i < gSelect->GetCount() && !on; ++i) {
            bool valid = true;
            EntData* e = Selection_CheckedEntity(gSelect, i, live, &valid);
            if (!valid)
                break;
            on = e && HATCH_IsHatchable(e);
        }
    }
    qenMenuBar::EnableItem(kDrawMenu, kHatchNowItem, on ? 1 : 0);
}
