// The input-set base of the dialogs.
#include "input/qen_input_set.h"

#include "input/message_line.h"
#include "platform/w32/user.h"

qenInputSet::~qenInputSet() = default;

// Matches no control, as the base holds no value pairs.
int16_t qenInputSet::Contains(qenControl*) { return 0; }

void qenInputSet::Start(int16_t) {}

int16_t qenInputSet::TakeControl(int32_t) {
    w32::MessageBeep(0);
    w32::MessageBeep(0);
    return 0;
}

int16_t qenInputSet::RunInputStep() { return 0; }

int16_t qenInputSet::Activate() {
    // The answer is held across the message line call, which runs whether or not the step
    // succeeded.
    const int16_t done = RunInputStep();
    MsgLine_Show(5, 0, nullptr);
    return done;
}
