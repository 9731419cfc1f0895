// The state of the running command.
#include "base/run_state.h"

#include "base/detached_work.h"

RunState gRunState;

void RunState_Reset() { gRunState = RunState(); }

InterruptionsOff::InterruptionsOff() : touch_(!InDetachedWork()) {
    if (!touch_)
        return;
    escape_ = gRunState.escapeAllowed;
    progress_ = gRunState.progressAllowed;
    gRunState.escapeAllowed = 0;
    gRunState.progressAllowed = 0;
}

InterruptionsOff::~InterruptionsOff() {
    if (!touch_)
        return;
    gRunState.escapeAllowed = escape_;
    gRunState.progressAllowed = progress_;
}
