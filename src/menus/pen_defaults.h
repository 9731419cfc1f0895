// The default pen and fill: their loading from zdPrefs.ini at start-up, the queries that tell
// which pen and which fill are in effect (those of the selection, else the defaults), the
// selection-or-default rule the pen pop-ups follow, and the Patterns pop-up (the fill pattern
// palette, menu id 252).
//
// zdPrefs.ini, section "DefaultPen": "PenPattern", "PenPatScale", "PenWeight", "PenColor",
// "PenArrowStartStyle", "PenArrowStartShow", "PenArrowEndStyle", "PenArrowEndShow",
// "PenArrowLength", "PenArrowWidth"; section "DefaultFill": "FillColor", "FillPattern". Each
// writer opens the file, writes its keys and closes it at once.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"

class EntData;
class PopUpClass;

constexpr int16_t kFillColorPopUp = 250;
constexpr int16_t kPenColorPopUp = 251;
constexpr int16_t kPatternsPopUp = 252;

// Bits of the differs mask the fill query adds.
constexpr uint32_t kDiffersFillColor = 0x20;
constexpr uint32_t kDiffersFillPattern = 0x40;

// Start-up: reads the default pen and fill, loads the pen weights, creates the Patterns, Pen
// Color and Fill Color pop-ups and copies the default pen into the current layer's pen.
void PEN_LoadDefaults();

// The first entity of the document's list that is displayable and selected; null without one
// (or without a document).
EntData* PEN_FirstSelectedEntity();
// The same among polygons.
EntData* PEN_FirstSelectedPolygon();
bool PEN_IsPolygon(EntData* entity);

// The pen in effect: the first selected entity's (flag 0), else the default pen (flag 1).
const dsLineFont* PEN_GetCurrentPen(int16_t* isDefault = nullptr);
// The fill in effect: the first selected polygon's (flag 0) or the defaults (flag 1). With a
// mask, every selected polygon is compared with the first: a different colour sets
// kDiffersFillColor, a different pattern kDiffersFillPattern.
void PEN_GetFillAttributes(RGB8* colour, uint8_t* pattern, int16_t* isDefault, uint32_t* differs);

// The Patterns pop-up and its callbacks (each answers 1).
PopUpClass* PEN_CreatePatternsPopup();
int16_t PEN_PatternsDraw(PopUpClass* palette);
int16_t PEN_PatternsPress(PopUpClass* palette, int16_t pressed);
int16_t PEN_PatternsChoice(PopUpClass* palette);
// Makes the default fill pattern the Patterns pop-up's current cell and redraws it when shown.
void PEN_ShowDefaultFillPattern();

// The pen and fill menus' marks and the open pen pop-ups follow the pen and fill in effect (of
// the selection, else the defaults); the colour pop-ups move their current cell to the colour
// in effect when `move` is set.
void PEN_RefreshMenus(int16_t move);
// The pen fields in which the selected entities differ from the given pen (bits 1 style, 2
// colour, 4 weight, 8 arrow style, 0x10 pattern, 0x80 and 0x100 the arrow flags).
uint32_t PEN_PenDiffers(const dsLineFont& first);
// Marks the pen and fill menus for the pen and fill (null: the defaults). Menus bits: 1 the
// arrow items of 134, 2 menu 188, 4 189, 8 191, 0x10 190, 0x20 192, 0x40 147; menu 187 always.
// A differs bit leaves its menu without a mark.
void PEN_UpdateMenuMarks(const dsLineFont* pen, const RGB8* fillColour, const uint8_t* fillPattern,
                         uint32_t menus, uint32_t differs);
// Items 1-11 of the line pattern submenu (190) show the patterns' names and samples; items past
// the pattern table read "unused" and are grey.
void PEN_FillPatternMenu();

// Writers of the default keys (each opens zdPrefs.ini, writes, closes).
void PEN_WritePenColor();
void PEN_WriteFillColor();
void PEN_WriteFillPattern();

// The selection-or-default rule: the chosen value is made the default, ApplyPenToSelection
// applies it to the selection; when that changed an entity the default is put back and false
// is answered, else the default keeps the value (the caller writes it) and true is answered.
bool PEN_ApplyOrKeepDefault(int16_t kind, const RGB8* colour, int16_t pattern);

// Path of zdPrefs.ini.
const char* PEN_PrefsPath();
