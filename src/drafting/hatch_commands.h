// Hatching the selection: a hatch entity bounded by the selected curves.
#pragma once

// Hatch entities come with their own work; until then the command says so on the message line
// and changes nothing.
void HATCH_HatchSelection();
