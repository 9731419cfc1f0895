// The state of the running command.
#include "base/run_state.h"

RunState gRunState;

void RunState_Reset() { gRunState = RunState(); }
