// The attribute submenus of the entity context menu: display quality, pen style, colour, line
// weight, line pattern and layer. Each marks the value all its entities share and changes them
// all as one undo step; pen style, weight and pattern go through the pen menu's commands.
#pragma once

#include <cstdint>
#include <vector>

#include "base/ds_line_font.h"

class EntData;
class PopupMenu;
class qenMenu;

using EntityMenuList = std::vector<EntData*>;

// Menu ids of the submenus.
constexpr int16_t kEntityQualityMenu = 37;
constexpr int16_t kEntityLayerMenu = 38;
constexpr int16_t kEntityColorMenu = 40;
constexpr int16_t kEntityPenStyleMenu = 43;
constexpr int16_t kEntityRemoveStyleMenu = 44;
constexpr int16_t kEntityEditStyleMenu = 45;
constexpr int16_t kEntityWeightMenu = 46;
constexpr int16_t kEntityPatternMenu = 47;
// The layer submenu's last item (the Change Layer dialog) and its most layer items.
constexpr int16_t kLayerMenuDialogItem = 254;
constexpr int32_t kLayerMenuMaxLayers = 250;

// Each builder appends its submenu to the menu and answers it.
// Items 1-5: display quality levels 4, 5, 3, 2, 1.
qenMenu* EntityMenu_BuildQualityMenu(const EntityMenuList& list, PopupMenu* menu);
// Items 1-8 fixed colours, 9 the colour dialog.
qenMenu* EntityMenu_BuildColorMenu(const EntityMenuList& list, PopupMenu* menu);
// Item 1 the Pen Style dialog, the remove (44) and edit (45) lists of user styles, items 5-13
// the built-in styles, 15 + n user style n.
qenMenu* EntityMenu_BuildPenStyleMenu(const EntityMenuList& list, PopupMenu* menu);
// Items 1-8 the named weights, 10-13 the widths 1 to 4, 15 a typed weight.
qenMenu* EntityMenu_BuildWeightMenu(const EntityMenuList& list, PopupMenu* menu);
// Items 1-11 the line patterns 0-10, 13 the line pattern dialog.
qenMenu* EntityMenu_BuildPatternMenu(const EntityMenuList& list, PopupMenu* menu);

// The layer submenu with the layer number of each of its items.
struct EntityLayerMenu {
    qenMenu* menu = nullptr;
    std::vector<uint16_t> layers;  // item n shows layers[n - 1]
};
// The layers the layer page lists, in its order, each child after its parent and indented three
// spaces a level (at most 250), then item 254, the Change Layer dialog; left out (no menu)
// when no layer page can be had.
EntityLayerMenu EntityMenu_BuildLayerMenu(const EntityMenuList& list, PopupMenu* menu);

// The check marks: the item of a value (10 for a colour none of the eight items has; 0 for a
// quality level or a style no item stands for).
int16_t EntityMenu_ItemOfQuality(int16_t level);
int16_t EntityMenu_ItemOfColor(const RGB8& colour);
RGB8 EntityMenu_ColorOfItem(int16_t item);
int16_t EntityMenu_PenStylePosition(int32_t styleIndex);
int16_t EntityMenu_ItemOfWeight(float weight);
int16_t EntityMenu_ItemOfPattern(int16_t pattern);

// The commands. Quality and colour act on the list; style, weight and pattern on the selection,
// which the context menu has made its list.
void EntityMenu_SetQuality(const EntityMenuList& list, int16_t item);
void EntityMenu_SetColor(const EntityMenuList& list, int16_t item);
void EntityMenu_ApplyPenStyleItem(int16_t item);
void EntityMenu_SetLayer(const EntityMenuList& list, const EntityLayerMenu& layers, int16_t item);
