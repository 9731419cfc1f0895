// A vertex of a solid moved to a new place: the faces that meet at the vertex are made again on
// their moved boundaries (the kernel's vertex move) and the body replaces the old one under
// undo; a move that would leave the body invalid is refused and changes nothing.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class SolidClass;

// Modes of Solid_MovePoint: the point is the vertex's new place, or the way it moves.
constexpr int16_t kMovePointAbsolute = 1;
constexpr int16_t kMovePointRelative = 2;

// What Solid_MovePoint answers.
enum class SolidPointMove {
    Moved,      // the body was replaced (undo recorded in the open command)
    Unchanged,  // the vertex stays where it is: nothing to do
    Refused,    // the kernel could not move it, or the body would not be valid: nothing changed
    NoVertex,   // the solid has no body or no vertex at the index
};

// Moves vertex `index` (the kernel's vertex order, as the vertex picks number them) of the
// solid's body, under undo in the open command. A plain body takes the moved body itself; any
// other solid, whose definition no longer gives the body, is replaced by a new plain body in the
// document (its links moved over, the solid deleted), which *replacement receives (the solid
// itself when it kept the body; untouched unless moved). The new body must pass the kernel's
// check (with its self-intersection test), be closed and enclose a positive volume.
SolidPointMove Solid_MovePoint(SolidClass* solid, int16_t mode, int32_t index, const Pt3D& point,
                               SolidClass** replacement = nullptr);
