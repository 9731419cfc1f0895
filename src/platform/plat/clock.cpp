// The steady system clock and the switch to an installed (test) clock.
#include "platform/plat/clock.h"

#include <chrono>
#include <thread>

namespace plat {
namespace {

class SteadyClock : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    uint64_t NowMs() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count());
    }
    void SleepMs(uint32_t ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::chrono::steady_clock::time_point start_;
};

SteadyClock& SystemClock() {
    static SteadyClock clock;
    return clock;
}

Clock* gInstalled = nullptr;

}  // namespace

Clock& CurrentClock() { return gInstalled ? *gInstalled : SystemClock(); }

void SetClock(Clock* clock) { gInstalled = clock; }

uint32_t Ticks() {
    // Scaled from the full 64-bit milliseconds: the count wraps only when the 32-bit tick
    // itself does, never when the milliseconds pass 32 bits.
    return static_cast<uint32_t>(NowMs() * 60u / 1000u);
}

}  // namespace plat
