// Trim (a surface split by curves, surfaces, planes or solids into pieces under a hidden node),
// 2DBoolean (two surfaces united, subtracted or intersected) and Join (surfaces healed and
// stitched into one, with the Stitching Options behind a Control tap). The surfaces replaced
// stay in the document hidden, brought back by Undo.
#pragma once

#include <cstdint>
#include <vector>

class ASurfClass;
class EntData;

constexpr uint8_t kSurfKindTrimNode = 55;
constexpr uint8_t kSurfKindTrimPiece = 225;
constexpr uint8_t kSurfKindUnite = 33;
constexpr uint8_t kSurfKindSubtract = 34;
constexpr uint8_t kSurfKindIntersect = 35;
constexpr uint8_t kSurfKindJoin = 66;

// The commands of the "SurfUtls:" pop-up's items 4 (2DBoolean), 5 (Join) and 6 (Trim); each
// runs until the break flag stays raised.
void SurfCmd_Trim();
void SurfCmd_Boolean2D();
void SurfCmd_Join();

// Trim's work once the surface and its tools are picked: the tools imprinted on a copy of the
// surface's body, one kind-225 piece per face, each linked under one hidden kind-55 node that
// the surface and then every tool are linked to; the surface hidden, all in one undo step
// (1447). The pieces made; 0 (nothing made, no undo step) when the split fails or gives none.
int32_t SurfCmd_TrimApply(ASurfClass* surface, const std::vector<EntData*>& tools);

// The operation a stored choice stands for: 0 unite, 1 subtract, 2 intersect; anything else 1.
int16_t SurfCmd_Boolean2DOperation(int32_t stored);
// The result of the operation (kind 33 + operation) of the first and the second input, linked
// to both and regenerated: in the document with the first's attributes, both inputs hidden
// with undo, recorded as new in the caller's undo group. Null (nothing left behind) when the
// operation fails.
ASurfClass* SurfCmd_Boolean2DApply(EntData* first, EntData* second, int16_t operation);
// One turn's work after both picks: nothing for the same entity twice; else the operation in
// its own undo step (4441 + operation). The result or null.
ASurfClass* SurfCmd_Boolean2DTurn(EntData* first, EntData* second, int16_t operation);

// Join's options for one run of the command.
struct SurfJoinOptions {
    int16_t option1 = 0;  // simplify
    int16_t option2 = 1;  // make the healed body tolerant
};
SurfJoinOptions& SurfCmd_JoinOptions();
// The start of Join: options 0 and 1, heal tolerance 0.1 and stitch tolerance 0.0.
void SurfCmd_JoinStart();
// The surfaces of the list healed into one kind-66 surface that takes the first one's display
// attributes and layer: 2 joined closed (box 1534 too), 1 joined, both in one undo step (1454)
// with every input linked to it and hidden. 0 after box 1532 when nothing heals (nothing added,
// no undo step), and for a list whose first two entries are the same entity (no box). The
// result into *made when given.
int16_t SurfCmd_JoinApply(const std::vector<EntData*>& surfaces, ASurfClass** made = nullptr);
// Join's hook: a Control tap (the Control state -1 with code 0) opens the Stitching Options
// over the run's tolerances and options (the third option hidden) unless they are open
// already; OK takes them back. Answers 1.
int16_t JoinCmd_CtrlHook(int16_t code);

// Back to the start state (tests).
void SurfCmdCombine_Reset();
