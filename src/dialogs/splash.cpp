// The splash window. Its picture comes with the program's artwork; until then the start-up
// shows none and only keeps its state.
#include "dialogs/splash.h"

namespace {
bool gShown = false;
}  // namespace

void Splash_Show(int16_t) { gShown = true; }
void Splash_Pump() {}
void Splash_Close() { gShown = false; }
bool Splash_IsShown() { return gShown; }
