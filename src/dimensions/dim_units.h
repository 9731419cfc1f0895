// Dimensions and their menu labels brought in line with the document unit.
#pragma once

#include <cstdint>

class DimenClass;
class EntData;

// When the unit's system differs from the one labelled last (none before the first call),
// relabels text-size items 11 to 15 of the Dimension menu's size submenu (179): "3.5 mm", "5.0",
// "7.0", "10.0", "15.0" for metric units, the language texts 1938 to 1942 otherwise. Then every
// dimension of the document that is not angular and whose text was not typed takes the unit
// and is rebuilt; the typed texts follow (DIM_UpdateOverriddenTexts); the defaults take the
// unit, and their text and arrow sizes the unit's system (DimDefaults_FollowUnitSystem).
void DIM_OnDocumentUnitsChanged();
// Forgets the system labelled last (tests, a new menu bar).
void DIM_ResetUnitLabels();
// The typed texts of the dimensions after `after` (all with null) whose unit is not the
// document's: the number read in the old unit, written in the new one.
void DIM_UpdateOverriddenTexts(EntData* after);
// Whether the document unit differs from the dimension's own (a dimension following the
// document, unit -1, always counts as other).
bool DIM_HasOtherUnits(const DimenClass* dimension);
