// Simple Trim, Relimit Trim and Segment: a curve cut where it meets the selected cutting curves,
// surfaces or solids, and its pieces kept by the tool's rule; a kernel surface cut by the
// selected curves the same way. The trims pop-up's run function dispatches to them and to
// Break Location, Divide and Join Curve (crv_tool_break_join.h).
#pragma once

#include <cstdint>
#include <vector>

#include "math/pt3d.h"

class EntData;

// The tools' modes, which are also the pop-up's first three items.
constexpr int16_t kTrimSimple = 0;
constexpr int16_t kTrimRelimit = 1;
constexpr int16_t kTrimSegment = 2;

// The most cut points one pick gathers from all cutters together.
constexpr size_t kTrimMaxCuts = 50;

// A point where the curve to trim meets a cutter, with its parameter on that curve (0 at the
// start, 1 at the end).
struct TrimCut {
    Pt3D point;
    double t = 0.0;
};
using TrimCuts = std::vector<TrimCut>;

// The tool of the mode: the cutters picked first when none are selected, then one curve or
// surface trimmed per click until the break flag is raised.
void CrvTool_TrimSegment(int16_t mode);

// The mode of the running pick (the tool's, or swapped by Control) and the Segment pen switch.
int16_t Trim_Mode();
void Trim_SetMode(int16_t mode);
bool Trim_AppliesPen();

// The Control hooks (flag 0 from the event pump, 1 for the tool's own re-arm while the key is
// still held): held, Simple Trim keeps the clicked piece, Relimit drops it, Segment gives its
// pieces the current pen.
int16_t SimpleTrim_CtrlHook(int16_t flag);
int16_t Relimit_CtrlHook(int16_t flag);
int16_t Segment_CtrlHook(int16_t flag);

// One click of a trim with the current mode: the entity under the click (a curve or kernel
// surface) trimmed by the selected cutters, as one undo step. Nothing for other entities. The
// trim's undo group is closed when this returns. 1 when something changed.
int16_t Trim_ApplyPick(EntData* entity, const Pt3D& click);

// The cut points of the curve with every shown, selected entity other than itself (at most
// kTrimMaxCuts). Relimit lengthens a two-point line to reach the cutters first, and moves the
// nearer end of an arc that does not reach a cutter onto the cutter (the cuts then used up).
void Trim_CollectCutPoints(EntData* curve, int16_t mode, const Pt3D& click, TrimCuts* cuts);

// The cut points to split at, sorted: all of them with one cut or in Segment; otherwise the two
// around the click parameter, or the last (after the last cut) or the first (before the first)
// alone on an open curve, the last and the first on a closed one.
TrimCuts Trim_ChooseCutPoints(TrimCuts cuts, double clickT, bool closed, int16_t mode);

// The curve split at the chosen cut points and its pieces kept by the current mode; without a
// cut point Simple Trim offers to delete the whole curve. 1 when the document changed.
int16_t Trim_ApplyCuts(EntData* curve, const Pt3D& click, const TrimCuts& cuts);

// Whether a trim of the entity may go on (1): unlinked, or linked only to a constraint record
// or a sketch, or the user agreed (Segment detaches the links first). Without asking a linked
// entity answers 0.
int16_t Trim_CheckLinks(EntData* entity, int16_t ask, int16_t mode);

// The kernel surface cut by the selected curves into pieces; the piece under the click is
// dropped (mode 0), kept alone (1), or every piece kept (2). 1 when the surface was replaced.
int16_t Trim_TrimSurface(EntData* surface, const Pt3D& click, int16_t mode);

// Back to the start state (tests).
void CrvTool_ResetTrimTools();
