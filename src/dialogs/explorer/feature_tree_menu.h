// The feature tree's node menu and its commands: refresh, rename, Edit Object on the node's
// entity, deleting render properties and drawing views, and the commands on the points that
// position a hole or boss feature.
#pragma once

#include <cstdint>

class EntData;
class qenDETreeItem;

// The menu id of the node menu: item n carries the command id 30 x 256 + n.
constexpr int32_t kDEFeatTreeMenuId = 30;
// The items.
constexpr int16_t kDEItemRename = 1;
constexpr int16_t kDEItemDelete = 6;
constexpr int16_t kDEItemEdit = 7;
constexpr int16_t kDEItemAddMaterialToLib = 18;
constexpr int16_t kDEItemEditMaterial = 19;
constexpr int16_t kDEItemRefresh = 20;
constexpr int16_t kDEItemRemovePosition = 25;
constexpr int16_t kDEItemMovePosition = 26;

// The right click on a node with an entity: builds the menu for the entity's kind, tracks it at
// the client point (x, y) of the node's tree control and runs the chosen item. The rename's,
// Edit Object's (1 or 0) and delete's (1) answers; 0 for every other item and when dismissed.
int16_t DEFeatTree_OnContextMenu(qenDETreeItem* node, int16_t x, int16_t y);

// The items the menu offers for the entity, in order; 0 stands for a separator.
int32_t DEFeatTree_MenuItems(EntData* entity, int16_t* items, int32_t capacity);

// Opens the Edit Object palette on this entity alone; the selection is as before afterwards.
// 0 when a call is already running, else 1.
int16_t DEFeatTree_EditEntity(EntData* entity);
// Item 18: the material of the render properties into the Render Library (Add Material to
// Library); its edited-material flag is cleared when the material was added.
int16_t DEFeatTree_AddMaterialToLibrary(EntData* entity);
// Edits the material of render properties on their owner (the last solid of a solid's feature
// chain) in the render material dialog, then gives the node the icon the properties have now.
// Nothing happens without an owner; 1 after OK.
int16_t DEFeatTree_EditMaterial(EntData* props, qenDETreeItem* node);
// Deletes a render-properties entity or a drawing view in one undo step and selects its
// topmost ancestor alone; 1 (also for a null entity).
int16_t DEFeatTree_DeleteEntity(EntData* entity);

// The hole or boss feature a position point serves: its first child by the position link, when
// that is a hole or boss solid (the same link kind names array copies elsewhere); null else.
EntData* DEFeatTree_PositionedFeature(EntData* point);
// Takes the point away from the feature's positions in one undo step and regenerates the
// feature (undone again when that fails); the tree is rebuilt on every path.
void DEFeatTree_RemoveHolePosition(EntData* point);
// Picks a point that replaces this one as a position of the feature, the new one last in the
// feature's positions; one undo step, undone again when the regeneration fails. A broken off
// pick or a picked entity that is not a point changes nothing.
void DEFeatTree_MoveHolePosition(EntData* point);
