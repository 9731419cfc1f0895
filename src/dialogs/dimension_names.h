// Renaming a dimension together with the equation of the same name, and the refresh of the
// panels that show both.
#pragma once

#include <cstdint>

class EntData;

// Where a rename started: the panel that started it is not refreshed again.
constexpr int16_t RENAME_FROM_EDIT_OBJECT = 1;
constexpr int16_t RENAME_FROM_FEATURE_TREE = 2;
constexpr int16_t RENAME_FROM_ENTITY_LISTING = 3;

// When the dimension's current name names an equation of the current equation list (case
// ignored), both take newName (the equation at most 254 characters); then the feature tree
// (unless source 2), the Edit Object palette (unless source 1) and the equations palette are
// refreshed. Otherwise, and for anything but a dimension, nothing changes.
void RenameDimensionInEquations(EntData* dimension, const char* newName, int16_t source);
