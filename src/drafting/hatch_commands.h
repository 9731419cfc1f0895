// Hatching the selection: a hatch entity bounded by the selected entities.
#pragma once

struct HatchPattern;

// The hatch command: a hatch of an empty pattern (it draws no lines until it is given one)
// bounded by every selected entity, in one undo step; with nothing selected, text 696 on the
// message line.
void HATCH_HatchSelection();
// The same with a pattern (Hatch Now gives the current one).
void HATCH_HatchSelectionWith(const HatchPattern& pattern);
