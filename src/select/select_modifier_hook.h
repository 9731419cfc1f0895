// The first modifier hook of the tools that pick with the drafting assistant while a selection
// stands (the trims): Shift held switches the assistant off and tells that a click adds to the
// selection; its release switches the assistant back.
#pragma once

#include <cstdint>

// Called by the event pump as the Shift gesture changes (its state: the press time while held,
// -1 just released, 0 idle). A new press turns the assistant off and shows hint 891; a release
// clears the hint and gives the assistant back its state.
int16_t Select_ModifierHook(int16_t flag);
// Gives the assistant back when a press is still pending and forgets the press (a tool that
// ends removes the hook with this).
void Select_ModifierHookReset();
