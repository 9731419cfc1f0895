// The update-timer dialog and its timer.
#include "toolkit/update_timer_dlg.h"

#include "toolkit/qen_event.h"

void DlgUpdateTimer::Notify(int32_t code) {
    if (code != kTimerFired)
        return;
    if (dialog_)
        dialog_->TimerTick(1);
    // The base stops the timer and, while it repeats, arms it again from now.
    qenTimer::Notify(kTimerFired);
}

qenUpdateTimerDlgC::qenUpdateTimerDlgC(int32_t id, const char* title, const Rect16& client,
                                       uint32_t seconds, const char* iniName, uint32_t style,
                                       uint32_t option)
    : qenDialog(id, title, client, style, option, iniName), timer_(this) {
    timer_.SetIntervalSeconds(seconds);
}

qenUpdateTimerDlgC::~qenUpdateTimerDlgC() {
    timer_.Stop();
    // The timer's own destructor takes it out of the manager (before the dialog goes).
}

void qenUpdateTimerDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (id == 1 && event && event->group == kEvGroupDlg && event->reason == kEvDlgShown) {
        timer_.SetActive(1);
        event->handled = 1;
    }
}
