// The interface's time: ticks of 1/60 second and milliseconds of the program clock, the delay,
// and the one 16 ms thread timer that drives the timer objects.
#pragma once

#include <cstdint>

// Ticks of 1/60 second since the program clock started (milliseconds x 60 / 1000, taken from
// the 64-bit milliseconds and kept to 32 bits); also written to *out when given.
uint32_t Win_Ticks(uint32_t* out = nullptr);
// Milliseconds of the program clock.
double Win_Clock();
// Sleeps count x 10 milliseconds on the program clock; no messages are handled meanwhile.
void Win_Delay(int32_t count);

// True when the tick `now` has reached `deadline`, across the 32-bit wrap of the tick count
// (the two are taken to lie within half the tick range of each other).
inline bool Ticks_Reached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

// The callback of the thread timer, called every 16 ms while messages are pumped.
using TickCallback = void (*)();
// Stores the callback. With a callback and no timer, makes the window-less 16 ms thread timer;
// without a callback, kills the timer. Calling it again with a callback only replaces the
// callback.
void SetTickTimer(TickCallback callback);
// Whether the thread timer runs now (tests, status).
bool TickTimer_IsRunning();
// Forgets the timer without killing it (after the window system was reset; tests).
void TickTimer_Reset();
