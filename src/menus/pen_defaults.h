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
