// The state of the running command that every layer reads and sets: the last error code,
// the interrupt code, whether Escape may interrupt and progress may show, and whether
// regeneration may run.
#pragma once

#include <cstdint>

struct RunState {
    int16_t errorCode = 0;        // last error code; -100 after a failed allocation
    int16_t interruptCode = 0;    // 333 after Escape interrupted a kernel computation
    uint8_t escapeAllowed = 1;    // Escape may interrupt the running computation
    uint8_t progressAllowed = 1;  // progress may be shown (cleared around kernel calls)
    uint8_t regenAllowed = 1;     // cleared while a kernel error is shown
};

extern RunState gRunState;

// Back to the values above (start of a run, tests).
void RunState_Reset();

// Clears the two interruption flags (Escape and progress) while it lives, for a kernel call,
// and gives back what they were. Detached work on a worker leaves them alone: the main thread
// holds them off while it waits for that work.
class InterruptionsOff {
public:
    InterruptionsOff();
    ~InterruptionsOff();
    InterruptionsOff(const InterruptionsOff&) = delete;
    InterruptionsOff& operator=(const InterruptionsOff&) = delete;

private:
    bool touch_;
    uint8_t escape_ = 1;
    uint8_t progress_ = 1;
};
