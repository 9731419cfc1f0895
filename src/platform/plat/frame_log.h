// The frame log of the speed checks: with ZD_FRAME_LOG naming a file, every OpenGL frame the
// program finishes and every picture it hands to the screen is written there as a line
// ("frame" or "present", then the monotonic clock in microseconds), for tools/*_real_check.sh
// to set against what the X server showed. Without it nothing is written.
#pragma once

namespace plat {

enum class FrameEvent { Frame, Present };
void LogFrameEvent(FrameEvent event);

}  // namespace plat
