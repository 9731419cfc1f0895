// The frame log of the speed checks: with ZD_FRAME_LOG naming a file, every OpenGL frame the
// program finishes ("frame", the monotonic clock in microseconds and a hash of the frame's
// pixels), every picture it hands to the screen ("present") and every mouse or key message it
// takes ("input") is written there as a line, for tools/*_real_check.sh to set against what the
// X server showed. Without it nothing is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

enum class FrameEvent { Frame, Present, Input };
void LogFrameEvent(FrameEvent event, uint64_t hash = 0);
// Whether the log is written (a frame's hash is worth making).
bool FrameLogOn();
// The hash the log gives a frame: rows of `rowBytes` bytes, `stride` apart.
uint64_t FrameHash(const uint8_t* first, int rows, size_t rowBytes, size_t stride);

}  // namespace plat
