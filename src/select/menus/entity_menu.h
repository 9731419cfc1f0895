// The entity context menu that a right click on entities opens: hide, hide the others, the
// attribute submenus, the information lines (the name line renames), and by kind the
// transparency of bodies and the clipping switch of planes. For several entities the menu has
// one summary line instead of the lines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "select/menus/entity_menu_attrs.h"
#include "toolkit/popup_menu.h"

class EntData;

constexpr int16_t kEntityMenuId = 34;
// Items of the menu for one entity (the several-entity menu has 4 and 5 as Edit Object and make
// symbol, then a separator and the summary line as 7).
enum EntityMenuItem : int16_t {
    kEntityItemHide = 1,
    kEntityItemHideOthers = 2,
    kEntityItemEditObject = 4,
    kEntityItemChangeType = 5,
    kEntityItemMakeSymbol = 6,
    kEntityItemName = 8,
};
// Make Symbol of the several-entity menu.
constexpr int16_t kEntitiesItemMakeSymbol = 5;

// A built menu and what its commands work on.
struct EntityMenu {
    std::unique_ptr<PopupMenu> menu;
    EntityMenuList list;        // the entities the menu is for
    EntData* entity = nullptr;  // the one entity of a single-entity menu, else null
    EntityLayerMenu layers;
    int16_t transparencyItem = 0;  // 0 when the menu has none
    int16_t clippingItem = 0;
    int16_t lastItem = 0;          // the highest item number used
};

// Builds the menu for one entity (its lines those of the information entity when one is given)
// after making the entity the only selected one.
EntityMenu EntityMenu_BuildForEntity(EntData* entity, EntData* infoEntity);
// Builds the menu for a list; a list of one entity is the single-entity menu, its information
// entity the one given or the edge curve under the pick.
EntityMenu EntityMenu_BuildForList(const EntityMenuList& list, EntData* infoEntity);
// Runs the command of (menu id, item); menu id 0 runs nothing.
void EntityMenu_Dispatch(EntityMenu& menu, int16_t menuId, int16_t item);
// Build, show at the screen point of the active document window, run the chosen command.
void EntityMenu_ShowForList(const EntityMenuList& list, EntData* infoEntity, int16_t x, int16_t y);
void EntityMenu_ShowForEntity(EntData* entity, EntData* infoEntity, int16_t x, int16_t y);

// Records a flag change of the entity in the open undo command and makes it (3 hides, 4 shows,
// 14 records the transparency flag): through the entity's class, else directly.
void EntityMenu_RecordFlag(EntData* entity, int32_t flag);

// The commands.
void EntityMenu_Hide(const EntityMenuList& list);
void EntityMenu_HideOthers(const EntityMenuList& list);
// The rename dialog on the entity's name (at most 255 characters); OK stores the name.
void EntityMenu_Rename(EntData* entity);
// Whether a group holds a solid, mesh or kernel surface, directly or in nested groups.
bool Group_HasBodyMembers(EntData* group);
void EntityMenu_ToggleTransparency(EntData* entity);
void EntityMenu_ToggleClipping(EntData* plane);
