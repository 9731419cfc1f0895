// The demo player's movie frame timer, made at start-up and deleted at shut-down.
#pragma once

class qenTimer;

void Demo_CreateFrameTimer();
void Demo_DeleteFrameTimer();
// The timer while it exists (stopped until a demo plays).
qenTimer* Demo_FrameTimer();
