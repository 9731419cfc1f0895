// The pieces of a split solid (kind 205): kind-204 solids linked to it as children through
// LINK_SOLID_SPLIT, which keep their identity from one rebuild of the split to the next.
// During one rebuild a piece is used once it has received a new body; a piece left unused has
// lost its body and is hidden (hidden byte 3) with its dependants invalidated.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;

// The hidden byte of a piece that lost its body.
constexpr uint8_t kSplitPieceEmptied = 3;
// Corners of first edges within this (in each coordinate) match.
constexpr double kSplitMatchTolerance = 1e-6;

// The existing pieces of one split rebuild, in link order, with the ids of those used so far.
struct SplitPieces {
    std::vector<SolidClass*> pieces;
    std::set<int32_t> used;
    bool IsUsed(const SolidClass* piece) const;
    void MarkUsed(SolidClass* piece);
};

// The children of the split solid through LINK_SOLID_SPLIT (n = 1, 2, ...) that are solids.
SplitPieces SplitPiece_Collect(SolidClass* split);
// Forgets every used mark.
void SplitPiece_ClearUsedMarks(SplitPieces* pieces);
// The first free piece whose body matches the new body at index (0-based): the same face kind
// of the first face, the same number of faces, and the same start and end of the first edge
// within kSplitMatchTolerance. Asked only when there are more than index existing pieces; null
// when none matches. The new body stays the caller's.
SolidClass* SplitPiece_FindMatch(const std::vector<BodyData*>& bodies, size_t index,
                                 SplitPieces* pieces);
// The first free piece; null when every piece is used.
SolidClass* SplitPiece_FirstFree(SplitPieces* pieces);
// A piece that received its new body brought in step: changed mark cleared, the change passed
// on to its dependants, display and face lists renewed, extents dropped, rebuild guard idle,
// a failed state cleared, its feature references re-tied; shown again if it had been emptied.
void SplitPiece_Finish(SolidClass* piece);
// Every free piece hidden as emptied (hidden byte 3).
void SplitPiece_MarkEmptied(SplitPieces* pieces);
// The dependants of every free piece invalidated.
void SplitPiece_InvalidateEmptied(SplitPieces* pieces);
