// The splash window of the start-up and of Help > About.
#pragma once

#include <cstdint>

// Shows the splash (0 the start-up form, 1 the About form).
void Splash_Show(int16_t form);
// Repaints it.
void Splash_Pump();
// Closes it.
void Splash_Close();
bool Splash_IsShown();
