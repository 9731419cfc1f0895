// Modify Value: the text of one dimension retyped in the value-entry bar and applied, with the
// entity the dimension drives rebuilt, in one undo step that a failed rebuild takes back.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

class EntData;
class DimenClass;

// With a dimension: its text in the bar's one field, the bar's handler and current entity.
// With null: the field holds "0.0" and the handler is installed without an entity. Any other
// entity: nothing. Answers 0.
int16_t ModifyValue_Begin(EntData* entity);
// The one field: label 439, the dimension's text (at most 254 characters) or "0.0".
void ModifyValue_ShowField(DimenClass* dimension);
// The bar's handler: the first field's text becomes the current dimension's text.
void ModifyValue_OnField(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);

class DimensionValueEditor;
// Modify Value for the one dimension the Select tool offers to the entry bar.
DimensionValueEditor& ModifyValue_Editor();

// The sketch whose geometry a dimension drives: the undeleted sketch solid that its measured
// curve or point belongs to (through the sketch link, else the sketch-axis link); none when a
// link is missing, as always once a read flattened the model.
EntData* FindDimensionTarget(DimenClass* dimension);
