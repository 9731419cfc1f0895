// The import helper that makes a named view entity from a camera read out of a file.
#pragma once

#include "files/import_helpers.h"

// A view named name looking from eye at reference with the up point given; -1 without an out
// pointer, for an empty name, when eye and reference coincide or the camera is degenerate.
ImpResult ImpCreateView(ImpResult* result, const char* name, const Pt3D& eye, const Pt3D& reference,
                        const Pt3D& up, EntData** viewOut);
