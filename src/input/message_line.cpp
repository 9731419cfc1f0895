// The message line: prompts and the cursor coordinates.
#include "input/message_line.h"

void MsgLine_ShowCoordinates(int16_t, int32_t, int32_t) {}
