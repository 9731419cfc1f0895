// The ambient light of the document, edited from the View menu.
#pragma once

#include <cstdint>

// Edits the document's ambient light; both arguments are ignored. Lights are not in the
// program yet: says so and answers 1.
int16_t AmbientLight_Edit(int16_t menuId, int16_t item);
// How often the ambient light was asked for (tests).
int32_t AmbientLight_EditCount();
void AmbientLight_ResetCount();
