// Picking the curves a corner joins: two curves with their pick points (checked planar, in one
// plane and in no group; under Shift a window pick may give them), and three curves for the
// arc tangent to all three. The fillet, chamfer and corner-trim tools and the angular
// dimension use the two-curve pick.
#pragma once

#include <cstdint>

#include "curves/corner_geometry.h"
#include "math/pt3d.h"

class CurveClass;
class PopUpClass;

// Which tool picks; it chooses the cursor shown once the first curve is picked.
constexpr int16_t kCornerPickFillet = 0;     // Fillet 2: cursor 93
constexpr int16_t kCornerPickChamfer = 1;    // Chamfer and Chamfer Ang: cursor 96
constexpr int16_t kCornerPickTrim = 2;       // Corner Trim: cursor 99
constexpr int16_t kCornerPickFillet3 = 3;    // Fillet 3: cursor 101
constexpr int16_t kCornerPickDimension = 4;  // the dimension tools: cursor 60

// Trim modes of the corner tools (the second-pick prompt follows the mode).
constexpr uint8_t kCornerNoTrim = kCornerModeNoTrim;
constexpr uint8_t kCornerTrim = kCornerModeTrim;
constexpr uint8_t kCornerSharp = kCornerModeSharp;

// What the picks share with the corner tools for the whole run: the tools' trim mode (3 trim,
// 1 no trim while Ctrl is held) and the two remembered pick points. A window pick writes its
// two hit points there, the corner tools the pick points of each corner they make; a pick
// whose two points coincide takes them instead.
struct CornerPickShared {
    uint8_t trimMode = kCornerTrim;
    Pt3D remembered[2];
};
CornerPickShared& Corner_Shared();

// Picks two curves: the first click on a curve, then a rubber band from it to the cursor until
// a click on another curve is released. A click on the first curve during the second pick is
// passed over. The prompts (both given or neither is shown) are shown for the second pick by
// the trim mode. The pop-up is the caller's: the "Corner:" pop-up (menu id 9) at Fillet 2 or
// Chamfer and the Trims pop-up (10) at Corner Trim let Shift start a window pick, whose first
// two curves are taken; it also chooses the title of the refusals (609, 5323, 5324 for the
// Corner pop-up's Fillet 2, Chamfer and Chamfer Ang, else none). True with a valid pair in out;
// false on a break, without two different curves, or when a curve is not planar (2094), the
// two are not in one plane (5321), a curve is a member of a group (3430) or the pair's plane
// cannot be found (no message).
bool Corner_PickTwoCurves(int16_t toolKind, CornerPick* out, const char* trimPrompt,
                          const char* noTrimPrompt, PopUpClass* popup);
// Picks three curves: two by Corner_PickTwoCurves (tool kind 3, no prompts, the pop-up given,
// normally the Corner pop-up at Fillet 3, which starts no window pick), then the curve under
// the cursor when a click is released. The third is not compared with the first two. True
// unless the pick failed or the break flag rose.
bool Corner_PickThreeCurves(CurveClass* curves[3], Pt3D picks[3], PopUpClass* popup);
// The Shift hook while a two-curve pick runs (installed only for the pop-ups above); always 1.
int16_t Corner_ShiftWindowHook(int16_t code);

// Whether the running two-curve pick has its first curve (the corner tools' Ctrl hooks choose
// their prompt by it).
bool Corner_PickHasFirst();

// Back to the start state (tests).
void Corner_ResetPicks();
