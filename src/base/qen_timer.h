// Timer objects and the timer manager: periodic or delayed actions of the interface, fired by
// the 16 ms thread timer while messages are pumped (also inside modal loops).
#pragma once

#include <cstdint>

#include "base/qen_list.h"

// Notification codes of a timer.
enum : int32_t {
    kTimerAdded = 0,    // registered with the manager (at construction)
    kTimerStarted = 1,  // inactive to active
    kTimerFired = 2,    // the deadline was reached
    kTimerStopped = 3,  // active to inactive
    kTimerRemoved = 4,  // removed from the manager (at destruction)
};

// A timer. It registers its own address with the manager, so it is never copied. Derived
// classes override Notify and, for kTimerFired, call the base afterwards (or instead).
class qenTimer {
public:
    using Callback = void (*)(int32_t code);

    // Inactive, the interval in ticks (1/60 s), deadline 0, repeating; registers with the
    // manager (the callback hears kTimerAdded).
    qenTimer(Callback callback, uint32_t intervalTicks);
    // Unregisters: a running timer stops (kTimerStopped), then kTimerRemoved. Both reach only
    // the callback, since a derived part is already gone.
    virtual ~qenTimer();
    qenTimer(const qenTimer&) = delete;
    qenTimer& operator=(const qenTimer&) = delete;

    // Starts (deadline = now + interval, kTimerStarted) or stops (kTimerStopped); nothing when
    // the state does not change, so starting a running timer keeps its deadline.
    virtual void SetActive(int16_t on);
    virtual void Stop() { SetActive(0); }
    // The notification. The base: for kTimerFired stops the timer (through the virtual Stop),
    // calls the callback with kTimerFired and, unless one-shot, starts it again from now; for
    // other codes calls the callback with the code.
    virtual void Notify(int32_t code);

    // Intervals; a running timer keeps its deadline, the new interval counts from the next
    // start. Tenths: n x 60 / 10 ticks; seconds: n x 60; minutes: n x 3600.
    void SetIntervalTenths(uint32_t n) { interval_ = n * 60u / 10u; }
    void SetIntervalSeconds(uint32_t n) { interval_ = n * 60u; }
    void SetIntervalMinutes(uint32_t n) { interval_ = n * 3600u; }
    void SetIntervalTicks(uint32_t ticks) { interval_ = ticks; }
    void SetCallback(Callback callback) { callback_ = callback; }

    int16_t IsActive() const { return active_; }
    uint32_t GetInterval() const { return interval_; }
    uint32_t GetDeadline() const { return deadline_; }

    // 0 (the default) re-arms the timer after every firing; any other value leaves it
    // stopped after it fired.
    int16_t oneShot = 0;

private:
    int16_t active_ = 0;
    uint32_t interval_ = 0;
    uint32_t deadline_ = 0;
    Callback callback_ = nullptr;
};

// The timer manager: a pointer list of the registered timers in which a removed timer leaves
// an empty slot that the next added timer takes, so other timers keep their indexes.
class qenTimerMgr : public qenList {
public:
    qenTimerMgr() = default;
    // Kills the thread timer; timers still registered are not notified.
    ~qenTimerMgr() override;

    // Stores the timer in the first empty slot (or appends it), notifies kTimerAdded and makes
    // sure the thread timer runs. 0 for a null timer or when the list cannot grow.
    int16_t AddTimer(qenTimer* timer);
    // Empties the timer's slot, stops it and notifies kTimerRemoved. 0 for a null timer or one
    // that is not registered.
    int16_t RemoveTimer(qenTimer* timer);
    // The current tick (also into *out when given).
    static uint32_t GetTicks(uint32_t* out = nullptr);
    // One pass: every active timer whose deadline has passed is stopped and notified
    // kTimerFired, once however late it is. Timers appended during the pass wait for the next.
    void FireDueTimers();
};

// The one manager of the program (made on first use, kept to the end of the process).
qenTimerMgr& TimerMgr();
// What the thread timer calls every 16 ms: one pass of the manager.
void qenTimerMgr_IdleCallback();
