// The frame log of the speed checks: with ZD_FRAME_LOG naming a file, every OpenGL frame the
// program finishes ("frame", the monotonic clock in microseconds, a hash of the frame's pixels,
// the triangles the frame drew from triangle arrays and the line segments it drew), every
// picture it hands to the screen ("present") and every mouse or key message it takes ("input")
// is written there as a line, for tools/*_real_check.sh to set against what the
// X server showed, and values the program notes on the way ("NAME", the clock and the values;
// the coarse meshes of moving frames: "coarse" with their deflection and angle). Without it
// nothing is written.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

enum class FrameEvent { Frame, Present, Input };
void LogFrameEvent(FrameEvent event, uint64_t hash = 0);
// Whether the log is written (a frame's hash is worth making).
bool FrameLogOn();
// Adds triangles drawn to the frame being drawn (given with its "frame" line, then cleared).
void CountFrameTriangles(uint64_t triangles);
// Adds line segments drawn to the frame being drawn (given after its triangles, then cleared).
void CountFrameSegments(uint64_t segments);
// Writes a line of two values under a name of one word.
void LogFrameValues(const char* name, double first, double second);
// The hash the log gives a frame: rows of `rowBytes` bytes, `stride` apart.
uint64_t FrameHash(const uint8_t* first, int rows, size_t rowBytes, size_t stride);

}  // namespace plat
