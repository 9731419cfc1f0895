// The enable and check states of the menu items that follow the selection and the clipboard.
#pragma once

#include <cstdint>
#include <unordered_set>

class EntData;
class SelectSet;

// Recomputes the states: fromSelection non-zero (the end of every deferred redraw of the
// selection, every box selection) brings the selection's items, the Show Points check and the
// hatch item up to date; 0 (start-up) turns the selection's items off and enables Paste when
// there is something to paste (it is not greyed here otherwise; a later call with 1 leaves it).
// Last, items 1-4 of menu 134 are greyed while a selected entity carries flag-mask bit
// 0x08000000. Answers 0 (also without a document).
int16_t UpdateEditMenus(int16_t fromSelection);
// Pen > Hatch Now (menu 134 item 13): mode 1 enables it while the selection's items, taken in
// order, reach an entity that can bound a hatch before one that is no live entity (logged);
// any other mode disables it.
void CrossHatch_UpdateMenu(int16_t mode);
// The document's entities (the set the selection's items are checked against).
std::unordered_set<const EntData*> Document_LiveEntities();
// The entity of selection item index when it is one of the live entities; null for an empty
// item, and for a stale one, which is logged and clears valid.
EntData* Selection_CheckedEntity(SelectSet* selection, int32_t index,
                                 const std::unordered_set<const EntData*>& live, bool* valid);
// The items that need a selection: mode 1 by the selection (on while an entity is
// highlighted), mode 2 all off.
void SelectionMenus_Update(int16_t mode);
// The Verify menu's items that follow the kinds of the selected entities (coordinates,
// distance, volume, check object, the check marks of the two display switches and the
// analysis submenu's entries): the measure commands above set them. UpdateEditMenus asks the
// installed rules first; while none are installed those items stay as they are.
class MeasureMenuStates {
public:
    virtual ~MeasureMenuStates() = default;
    virtual void Update() = 0;
};
// Installs the rules (null: none); the caller keeps them alive while installed. Answers the
// ones installed before.
MeasureMenuStates* MenuStates_InstallMeasure(MeasureMenuStates* states);
// The Text menu's check marks and case items, which show the first selected text's style or
// the default style: UpdateEditMenus asks them after every change of the selection.
class FontMenuStates {
public:
    virtual ~FontMenuStates() = default;
    virtual void Update() = 0;
};
// Installs them (null: none); answers the ones installed before.
FontMenuStates* MenuStates_InstallFont(FontMenuStates* states);

// The Dimension menu's check marks and grey states, which show the first selected dimension's
// settings or the defaults: UpdateEditMenus asks them after every change of the selection.
class DimensionMenuStates {
public:
    virtual ~DimensionMenuStates() = default;
    virtual void Update() = 0;
};
// Installs them (null: none); answers the ones installed before.
DimensionMenuStates* MenuStates_InstallDimension(DimensionMenuStates* states);

// Whether a displayable selected entity has bit 0x08000000 of its flag mask.
bool Selection_HasMaskBit();
// Enables or disables the listed items of one menu, in order.
void MenuItems_Enable(int16_t menu, const int16_t* items, int32_t count, int16_t on);
// The check mark of Edit > Show Points: the first displayable selected entity's show-points
// bit (fromSelection 1 and one exists) or the default.
void ShowPoints_UpdateCheck(int16_t fromSelection);
