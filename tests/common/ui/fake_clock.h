// A clock for tests: time moves only when the test (or a sleep) moves it.
#pragma once

#include "platform/plat/clock.h"

namespace zdtest::ui {

class FakeClock : public plat::Clock {
public:
    explicit FakeClock(uint64_t startMs = 100000) : now_(startMs) {}
    uint64_t NowMs() override { return now_; }
    void SleepMs(uint32_t ms) override { now_ += ms; }
    void Advance(uint64_t ms) { now_ += ms; }

private:
    uint64_t now_;
};

}  // namespace zdtest::ui
