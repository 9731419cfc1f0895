// The view context menu that a right click on empty space of a document window opens: the
// Select tool, zooms, the dynamic view tools, the standard and saved views, the work planes
// with the document's named planes, and select, show and hide by category.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/popup_menu.h"

class EntData;

constexpr int16_t kViewMenuId = 35;
constexpr int16_t kViewViewsMenu = 41;
constexpr int16_t kViewWorkPlaneMenu = 42;
constexpr int16_t kViewShowMenu = 58;
constexpr int16_t kViewHideMenu = 59;
constexpr int16_t kViewSelectMenu = 62;
constexpr int16_t kViewItemDeselectAll = 11;
// The first item of the named planes in the work-plane submenu.
constexpr int16_t kViewFirstNamedPlane = 18;

struct ViewMenu {
    std::unique_ptr<PopupMenu> menu;
    std::vector<EntData*> namedPlanes;  // item 18 + k is namedPlanes[k]
};

ViewMenu ViewMenu_Build();
// Runs the command of (menu id, item); menu id 0 runs nothing.
void ViewMenu_Dispatch(const ViewMenu& menu, int16_t menuId, int16_t item);
// Builds, shows at the screen point, runs the choice; then the menu bar's work-plane menu
// follows. Answers the chosen item (0 for none).
int16_t ViewMenu_Show(int16_t x, int16_t y);

void ViewMenu_StandardView(int16_t item);
void WorkPlaneMenu_SelectFromList(int16_t item, const std::vector<EntData*>& namedPlanes);
// Item 1 every entity, 2 curves, 3 kernel surfaces, 4 solids, 5 dimensions and texts (the
// select submenu: dimensions only), 6 constraint records (show only).
void ViewMenu_ShowByCategory(int16_t item);
void ViewMenu_HideByCategory(int16_t item);
void ViewMenu_SelectByCategory(int16_t item);
void ViewMenu_DeselectAll();
