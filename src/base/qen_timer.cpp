// Timer objects and the timer manager.
#include "base/qen_timer.h"

#include "base/win_ticks.h"

qenTimerMgr& TimerMgr() {
    // Never destroyed: timers held by other single instances may outlive it at exit.
    static qenTimerMgr* const manager = new qenTimerMgr();
    return *manager;
}

void qenTimerMgr_IdleCallback() { TimerMgr().FireDueTimers(); }

qenTimer::qenTimer(Callback callback, uint32_t intervalTicks)
    : interval_(intervalTicks), callback_(callback) {
    TimerMgr().AddTimer(this);
}

qenTimer::~qenTimer() {
    // Virtual calls from here reach this class's own functions only.
    TimerMgr().RemoveTimer(this);
}

void qenTimer::SetActive(int16_t on) {
    const int16_t state = on ? 1 : 0;
    if (state == active_)
        return;
    active_ = state;
    if (state)
        deadline_ = qenTimerMgr::GetTicks() + interval_;
    Notify(state ? kTimerStarted : kTimerStopped);
}

void qenTimer::Notify(int32_t code) {
    if (code == kTimerFired) {
        Stop();
        if (callback_)
            callback_(kTimerFired);
        if (oneShot == 0)
            SetActive(1);
        return;
    }
    if (callback_)
        callback_(code);
}

qenTimerMgr::~qenTimerMgr() { SetTickTimer(nullptr); }

int16_t qenTimerMgr::AddTimer(qenTimer* timer) {
    if (!timer)
        return 0;
    int32_t index = -1;
    int16_t ok = Find(nullptr, &index) ? SetAt(index, timer) : Append(timer);
    if (!ok)
        return 0;
    timer->Notify(kTimerAdded);
    SetTickTimer(qenTimerMgr_IdleCallback);
    return 1;
}

int16_t qenTimerMgr::RemoveTimer(qenTimer* timer) {
    int32_t index = -1;
    if (!timer || !Find(timer, &index))
        return 0;
    SetAt(index, nullptr);
    timer->Stop();
    timer->Notify(kTimerRemoved);
    return 1;
}

uint32_t qenTimerMgr::GetTicks(uint32_t* out) { return Win_Ticks(out); }

void qenTimerMgr::FireDueTimers() {
    const int32_t count = GetCount();
    const uint32_t now = GetTicks();
    for (int32_t i = 0; i < count; ++i) {
        auto* timer = static_cast<qenTimer*>(GetItem(i));
        if (!timer || !timer->IsActive() || !Ticks_Reached(now, timer->GetDeadline()))
            continue;
        timer->Stop();
        timer->Notify(kTimerFired);
    }
}
