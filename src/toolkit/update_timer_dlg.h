// A dialog that owns an update timer: while it is shown, its TimerTick runs once per interval
// from the timer manager (the false-colour plot dialogs; the zebra, environment-map and material
// dialogs of the rendering settings later).
#pragma once

#include <cstdint>

#include "base/qen_timer.h"
#include "toolkit/qen_dialog.h"

class qenUpdateTimerDlgC;

// The dialog's timer: each firing ticks the dialog (with redraw) and re-arms the timer.
class DlgUpdateTimer : public qenTimer {
public:
    explicit DlgUpdateTimer(qenUpdateTimerDlgC* dialog) : qenTimer(nullptr, 0), dialog_(dialog) {}
    void Notify(int32_t code) override;

private:
    qenUpdateTimerDlgC* dialog_;
};

class qenUpdateTimerDlgC : public qenDialog {
public:
    // A dialog without owner; the timer (inactive) ticks every `seconds`.
    qenUpdateTimerDlgC(int32_t id, const char* title, const Rect16& client, uint32_t seconds,
                       const char* iniName, uint32_t style, uint32_t option);
    // Stops the timer and takes it out of the manager before the dialog goes.
    ~qenUpdateTimerDlgC() override;
    // The dialog's shown event (as item 1) starts the timer; nothing else is done here.
    void HandleItem(int32_t id, qenEvent* event) override;
    // One step of the dialog's work; redraw 0 never touches the views.
    virtual void TimerTick(int16_t redraw) = 0;

    DlgUpdateTimer& UpdateTimer() { return timer_; }

private:
    DlgUpdateTimer timer_;
};
