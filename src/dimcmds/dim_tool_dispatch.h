// The Dimension cell's dispatch to the tool of the "Dimen:" pop-up's current item, and the
// value-entry fields the dimension tools share: the text and the two tolerances of the next
// dimension (and of the one just made).
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

// The Dimension cell's tool: everything deselected, the last made dimension forgotten, then
// the tool of the pop-up's current item run until the break flag rises. Items without a tool
// yet (and items outside the pop-up) wait for the next command.
void DimensionToolDispatch();

// Which default text the text field edits.
constexpr int16_t kDimTextLinear = 1;
constexpr int16_t kDimTextRadius = 2;
constexpr int16_t kDimTextDiameter = 3;
constexpr int16_t kDimTextAngular = 4;

// The three fields: the default text of the kind (labels 439), the default upper (440) and
// lower (441) tolerance; the kind is remembered for the handler.
void DimTool_ShowTextFields(int16_t kind);
// The kind the text field edits now; the reset makes it the linear text again (tests).
int16_t DimTool_TextFieldKind();
void DimTool_ResetTextFieldKind();
// The bar's handler for those fields. The text becomes the kind's default text and the two
// numbers (read locale-free; a text holding no number keeps the tolerance) the default
// tolerances; on Enter (reason 0) the bar's current dimension takes them as well and is
// rebuilt, without an undo step.
void DimTool_OnTextField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);
// A number read from a field's text without the process locale; false (value untouched) when
// the text does not start with one.
bool DimTool_ReadNumber(const char* text, double* value);
