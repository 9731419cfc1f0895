// The named-plane submenus of the work-plane menu: 12 makes a plane current, 13 edits one,
// 14 deletes one.
#pragma once

#include <cstdint>

constexpr int16_t kWorkPlaneMenuId = 133;

// Empties menus 12, 13 and 14; when all three exist lists the base plane (named by language
// text 4668, when the document has it) as item 1 of each and then every other named plane in
// document order; marks the current plane in 12, greys item 1 of 14 (the base plane) and
// enables entries 12 to 14 of the work-plane menu while anything is listed.
void WorkPlaneMenu_BuildNamedPlaneMenus();
// The callback of the named-plane items: the plane listed under the item's text is made
// current (12), edited (13) or deleted (14) by WorkPlaneMenu_NamedPlaneCommand. Answers 1.
int16_t WorkPlaneMenu_NamedPlaneItem(int16_t menuId, int16_t item);
// A work-plane pop-up list's choice: items below 18 run WorkPlaneMenu_Command; item 18 + i
// makes the i-th plane of the named-plane submenus current (the base plane first). 0 when
// nothing was run.
int16_t WorkPlaneMenu_Select(int16_t item);
