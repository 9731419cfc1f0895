// Ticks, the program clock, the delay and the thread timer.
#include "base/win_ticks.h"

#include "platform/plat/clock.h"
#include "platform/w32/user.h"

namespace {

constexpr uint32_t kTickTimerPeriodMs = 16;
constexpr uint32_t kDelayUnitMs = 10;

TickCallback gTickCallback = nullptr;
w32::UINT_PTR gTickTimerId = 0;

void TickTimerProc(w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
    if (gTickCallback)
        gTickCallback();
}

}  // namespace

uint32_t Win_Ticks(uint32_t* out) {
    const uint32_t ticks = plat::Ticks();
    if (out)
        *out = ticks;
    return ticks;
}

double Win_Clock() { return static_cast<double>(plat::NowMs()); }

void Win_Delay(int32_t count) {
    if (count > 0)
        plat::SleepMs(static_cast<uint32_t>(count) * kDelayUnitMs);
}

void SetTickTimer(TickCallback callback) {
    gTickCallback = callback;
    if (callback && gTickTimerId == 0) {
        gTickTimerId = w32::SetTimer(nullptr, 0, kTickTimerPeriodMs, TickTimerProc);
    } else if (!callback && gTickTimerId != 0) {
        w32::KillTimer(nullptr, gTickTimerId);
        gTickTimerId = 0;
    }
}

bool TickTimer_IsRunning() { return gTickTimerId != 0; }

void TickTimer_Reset() {
    gTickCallback = nullptr;
    gTickTimerId = 0;
}
