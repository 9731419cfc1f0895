// The program's clock: steady milliseconds, the interface's ticks of 1/60 second and sleeping.
// Tests install a fake clock, so message times, double clicks, timers and delays follow it.
#pragma once

#include <cstdint>

namespace plat {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never decreasing.
    virtual uint64_t NowMs() = 0;
    // Waits the given milliseconds (a fake clock simply moves on by that much).
    virtual void SleepMs(uint32_t ms) = 0;
};

// The clock in use: the installed one, else the steady system clock (milliseconds since the
// first call).
Clock& CurrentClock();
// Installs a clock the caller keeps alive; null restores the system clock.
void SetClock(Clock* clock);

inline uint64_t NowMs() { return CurrentClock().NowMs(); }
inline void SleepMs(uint32_t ms) { CurrentClock().SleepMs(ms); }
// Ticks of 1/60 second: milliseconds * 60 / 1000 from the 64-bit milliseconds, kept to the
// low 32 bits.
uint32_t Ticks();

}  // namespace plat
