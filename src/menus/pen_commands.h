// The line style (187), line weight (189) and line pattern (190) commands of the pen menu, the
// selection-or-default rule they share with the other pen commands, and the marks of every pen
// and fill menu (with the user-style items of the line style menu and its delete and edit
// lists, rebuilt on every marking).
#pragma once

#include <cstdint>
#include <functional>

#include "base/ds_line_font.h"

class EntData;

// An entity the pen commands act on: in the list, not deleted, displayable and highlighted.
bool PEN_IsSelected(EntData* entity);
// A curve (category 1).
bool PEN_IsCurve(EntData* entity);
// Entities that take a line weight: curves, groups, polygons, kernel surfaces, hatches, solids.
bool PEN_TakesWeight(EntData* entity);
// The first selected entity of the document's list (with curvesOnly, the first curve); null
// without one or without a document.
EntData* PEN_FirstSelected(int16_t curvesOnly);
// The first selected entity that takes a line weight.
EntData* PEN_FirstWeightTarget();

// The rule of the pen commands: when a selected entity passes the test, one undo command (the
// language text of undoText) over every such entity: each recorded once before any change
// (with withMembers a group's members too), erased, changed and drawn again; then the menus
// and pop-ups follow (PEN_RefreshMenus(1)) and true is answered. False, with nothing done,
// when no such entity is selected; the caller then changes the default.
bool PEN_ApplyToSelection(uint32_t undoText, const std::function<bool(EntData*)>& test,
                          const std::function<void(EntData*)>& change, bool withMembers = false);

// Menu 187: item 1 the Pen Style dialog for the default pen, items 5-13 the built-in styles
// 1-9, items 15 on the user styles (item 14 + the style's place in the table).
void PEN_DoStyleMenu(int16_t item);
// Gives style n + 1 to every selected entity, else to the default pen (with its four keys).
void PEN_ApplyStyle(int16_t n);
// Menu 189: the pen weights 1-8 (their negated widths), the widths 1-4 (items 10-13) or a
// typed weight (item 15); to every selected weight target, groups with their members, else
// to the default pen ("PenWeight").
void PEN_DoWeightMenu(int16_t item);
// Menu 190: line patterns 0-10 (items 1-11) or the line pattern dialog (item 13); solids and
// kernel surfaces rebuild their display; with nothing selected the default pen ("PenPattern").
// Other items, and patterns the table does not hold, beep four times.
void PEN_DoPatternMenu(int16_t item);

// Marks the pen and fill menus for the pen and fill (null: the defaults). Menus bits: 1 the
// arrow items of 134, 2 menu 188, 4 189, 8 191, 0x10 190, 0x20 192, 0x40 147; menu 187 always.
// A differs bit (the same bits, 1 the style, 0x80 and 0x100 the arrow items) leaves its menu
// without a mark.
void PEN_UpdateMenuMarks(const dsLineFont* pen, const RGB8* fillColour, const uint8_t* fillPattern,
                         uint32_t menus, uint32_t differs);
// Menu 187 from position 15 on: one item (14 + its place in the table) per user pen style; the
// delete (207) and edit (208) lists one item per user style, their entries greyed without one.
void PEN_RebuildStyleMenus();

// Four system beeps: an item or menu that stands for nothing.
void PEN_Beep4();
// Times the commands beeped (tests).
int32_t PEN_BeepCount();
// Writes keys of zdPrefs.ini: opens the file, calls write, closes it.
void PEN_WritePrefs(const std::function<void(class IniFile&)>& write);
