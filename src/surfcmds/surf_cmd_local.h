// The local surface edits of the "SurfLocal:" pop-up: Match Surface (an edge made to meet a
// neighbour with G1 or G2 continuity), Rebuild, Untrim, Elevate and Add Knot (a surface
// replaced by a spline version of itself). Each replacement is one undo step; the surface
// replaced stays in the document hidden or deleted, brought back by Undo.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class ASurfClass;
class EntData;

constexpr uint8_t kSurfKindMatch = 62;

// The commands of the pop-up's items 0 to 4; each runs until the break flag stays raised.
void SurfCmd_Match();
void SurfCmd_Rebuild();
void SurfCmd_Untrim();
void SurfCmd_Elevate();
void SurfCmd_AddKnot();

// The stored continuity as Match takes it: 1 (G1) or 2 (G1 then G2); anything else 1.
int16_t SurfCmd_MatchContinuity(double stored);
// The stored way of Add Knot: 1 (by count) or 2 (at a point); anything else 1.
int16_t SurfCmd_AddKnotWay(int32_t stored);

// The match of the surface's edge to the neighbour (mode 0 G1, 1 G1 then G2): a trimmed
// surface gets box 3385 (nothing else). The result (kind 62, linked to both, the edge and the
// mode stored) replaces the surface, which is hidden, in one undo step (2515) that cannot be
// redone. The result or null.
ASurfClass* SurfCmd_MatchApply(ASurfClass* surface, int32_t edgeId, ASurfClass* neighbour,
                               int16_t mode);
// Whether the surface is trimmed (holes, or a face short of its parameter box's corners).
bool SurfCmd_IsTrimmed(EntData* surface);

// The replacements; each the new surface (kind 225, with the old one's attributes and render
// material, in the document) in its own undo step, the old one deleted with undo; null when
// nothing was replaced.
// Rebuild: the faces made spline surfaces (4011).
ASurfClass* SurfCmd_RebuildApply(ASurfClass* surface);
// Untrim: the full spline surface without its trims (2512).
ASurfClass* SurfCmd_UntrimApply(ASurfClass* surface);
// Elevate: both degrees one higher (2510); a trimmed surface gets box 3388, a degree above 22
// box 2187.
ASurfClass* SurfCmd_ElevateApply(ASurfClass* surface);
// Add Knot by count: the count's knots in each direction inside the span at the middle of the
// parameter ranges (3387). A trimmed surface is left alone without a message.
ASurfClass* SurfCmd_AddKnotByCountApply(ASurfClass* surface, int16_t count);
// The direction of the knot that Add Knot puts in at the surface parameters (u, v) within the
// knot ranges: 1 (a v knot) on the u boundary, else 0 (a u knot) on the v boundary, else -1
// (one each way), each boundary within 1e-6.
int16_t SurfCmd_AddKnotDirection(double u, double v, double u0, double u1, double v0,
                                 double v1);
// Add Knot at the point of the surface nearest to the given one: on the u boundary a v knot, on
// the v boundary (only) a u knot, inside one knot each way (3387). A trimmed surface is left
// alone without a message.
ASurfClass* SurfCmd_AddKnotAtApply(ASurfClass* surface, const Pt3D& point);

// The Add Knot count kept for the program run (6 at start), and its entry-bar callback: the
// text read as a number and kept truncated.
int16_t& SurfCmd_AddKnotCount();
void AddKnotCmd_CountChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t edited, int16_t reason);

// Back to the start state (tests).
void SurfCmdLocal_Reset();
