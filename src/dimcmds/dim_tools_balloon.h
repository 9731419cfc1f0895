// The Balloon dimension tool: a leader and an outline of the kind chosen on the message line,
// holding the typed texts at the typed size.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class DimenClass;

// Runs until the break flag rises; a click on another kind's field starts a new run.
void BalloonTool();
// One run of the kind (0 to 8) until the break flag.
void BalloonTool_Input(int16_t kind);
// The subtype of a kind: 0 to 7 give 84 to 91, any other kind 103.
uint8_t BalloonTool_Subtype(int16_t kind);
// A balloon of the kind from the arrow tip to the location with the default texts and size, in
// its own undo step (450).
DimenClass* BalloonTool_Create(int16_t kind, const Pt3D& tip, const Pt3D& location);
// The fields of the remembered kind.
void BalloonTool_ShowFields();
// The bar's handler: the texts (bounded) and the absolute size typed become the defaults (a
// size below 1e-6 is ignored with its texts); on Enter the bar's current balloon takes them in
// undo step 3262, a plain balloon (103) taking its text's width as its size.
void BalloonTool_OnFields(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                          int16_t edited, int16_t reason);
