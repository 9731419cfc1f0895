// Gives the selected entities one attribute of the default pen or fill, as one undo command.
#pragma once

#include <cstdint>

// Attribute kinds.
constexpr int16_t kApplyPenColor = 0;     // the default pen's colour, to every entity
constexpr int16_t kApplyFillPattern = 1;  // the default fill pattern, to polygons
constexpr int16_t kApplyFillColor = 3;    // the default fill colour, to polygons

// 0 and no change when no entity of the document is selected. Otherwise one undo command named
// by text 893 + kind holds the change of every selected, displayable entity that carries the
// attribute (each recorded, erased, changed and drawn again); answers how many were changed.
// An entity that does not carry the attribute is left alone and recorded nowhere, so a command
// that changed nothing leaves no undo step.
int32_t ApplyPenToSelection(int16_t kind, const void* record = nullptr);
