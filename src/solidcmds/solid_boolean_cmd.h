// The Boolean commands of the Solids palette's Features pop-up: unite, subtract and intersect
// solids taken from the selection or picked, the inputs hidden in the result under one undo
// group.
#pragma once

#include <cstdint>
#include <vector>

class SolidClass;

constexpr int16_t kSolidBooleanUnite = 0;
constexpr int16_t kSolidBooleanSubtract = 1;
constexpr int16_t kSolidBooleanIntersect = 2;

// The commands: turns until the break flag holds 1 (2 starts a new turn).
void SolidCmd_Unite();
void SolidCmd_Subtract();
void SolidCmd_Intersect();
void SolidCmd_Boolean(int16_t op);

// The solids of the selection a Boolean can take: shown, displayable and live, each once, in
// selection order.
std::vector<SolidClass*> SolidBoolean_SelectedSolids();
// Builds the feature of the blank and the tools (intersect: the first tool only), adds it to
// the document and regenerates it. On success the result is recorded as made, takes the
// blank's data and hides the inputs, all in one undo group, and the selection is emptied; on
// failure nothing stays in the document and the inputs are untouched. Tools equal to the blank
// or repeated are left out. The result, or null.
SolidClass* SolidBoolean_Apply(int16_t op, SolidClass* blank, const std::vector<SolidClass*>& tools);
