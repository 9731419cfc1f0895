// Caps over closed boundaries: each closed loop of a wire body filled with one face, planar
// where the loop is planar and flat, else a filled (plate) surface through the loop that may
// rise as a dome by a magnitude.
#pragma once

#include "kernel/kernel_errors.h"

class BodyData;

// The caps of the wires' closed loops, the first loop with magnitudes[0], the second with
// magnitudes[1]: a loop with magnitude 0 that lies in a plane gets a planar face; any other
// loop a filled face through its edges, which with a magnitude other than 0 passes through
// the loop's middle moved along its normal (right-hand rule of the loop's direction) by the
// magnitude times the loop's mean distance from its middle (a negative magnitude goes the
// other way). A sheet body, one face a loop, in *out; edge ids carried from the wires. Fails
// without a closed loop, with more than two or with a loop the filling cannot span.
KernelResult KernelCapLoops(const BodyData* wires, const double magnitudes[2], BodyData** out);
