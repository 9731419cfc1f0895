// The Ordinates dimension tool: a base ordinate at the first click and ordinates measured from
// it at every further click, X or Y chosen on the message line and remembered.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class DimenClass;
class InputEvent;

// Runs until the break flag rises; a click on the other kind's field starts a new run (with a
// new base ordinate) of that kind.
void OrdinateTool();
// One run of kind 96 (mode 77) or 97 (mode 78) until the break flag.
void OrdinateTool_Input(int16_t mode);
// The base ordinate of the current run (null before its first click).
DimenClass* OrdinateTool_Base();
// A new ordinate of kind 96 or 97 from the datum p0 to the measured point p1, its leader end
// the default first offset along the plane's Y (96) or X (97) axis; linked to the base when
// one is given, else itself the base (DimFlags 0x10). With undo command 3259 or 3260.
DimenClass* OrdinateTool_Create(uint8_t kind, const Pt3D& p0, const Pt3D& p1, DimenClass* base);
// The bar's text field: the default ordinate text (bounded); on Enter the bar's current
// ordinate takes it too in undo step 3261.
void OrdinateTool_OnTextField(char texts[kEntryBarTextSize * kEntryBarFields],
                              const uint8_t* kinds, int16_t edited, int16_t reason);
