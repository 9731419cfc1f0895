// The surfaces swept from curves: Swept1 (profiles along a straight vector), Swept2 (one profile
// along a path with its style and end option), Swept3 (sections along two rails) and Tube (a
// circle of the tube diameter along a curve), with the typed values that rebuild their results.
#pragma once

#include <cstdint>
#include <vector>

#include "input/entry_bar.h"
#include "math/pt3d.h"
#include "shell/app_context.h"
#include "surfcmds/surf_palette.h"

class ASurfClass;
class EntData;

constexpr uint8_t kSurfKindSwept1 = 28;
constexpr uint8_t kSurfKindSwept2 = 21;
constexpr uint8_t kSurfKindSwept3 = 23;
constexpr uint8_t kSurfKindTube = 20;
constexpr uint8_t kSurfKindTubeSpace = 32;
// The hidden point that gives a Swept2 surface its profile origin.
constexpr uint8_t kLinkOriginMarker = 72;

// The commands of the "Surf:" pop-up's items 5 to 8; each runs until the break flag stays
// raised.
void SurfCmd_Swept1();
void SurfCmd_Swept2();
void SurfCmd_Swept3();
void SurfCmd_Tube();

// ---- Swept1 -------------------------------------------------------------------------------
// Sweeps the selected entities (groups already replaced by their curves; a surface item stands
// for the edge curve of its picked edge) along p1 - p0 as one surface in one undo group; plain
// curves are linked in chain order. The list of last results becomes it. Null when nothing
// was made.
ASurfClass* SurfCmd_Swept1Build(const Pt3D& p0, const Pt3D& p1);
// The surfaces of the last Swept1 turn that are still in the document.
std::vector<ASurfClass*> SurfCmd_LastSwept();
// The vector typed into the entry bar (x, y, z, length): kept as the settings; with reason 0
// every last result is swept again by it in one undo group. A zero vector or a typed length of
// 0 changes nothing.
void SurfCmd_Swept1Typed(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);

// ---- Swept2 -------------------------------------------------------------------------------
// The sweep mode of a style (0 to 3): 1 for style 1, 2 for style 3, else 0.
int16_t SurfCmd_SweepModeOf(int16_t style);
// A stored style or end option as the command takes it: 0 to 3, anything else the default 1.
int16_t SurfCmd_SweepChoice(int32_t stored);
struct Swept2Inputs {
    int16_t style = 0;
    int16_t endOption = 0;
    SurfInput profile;
    SurfInput path;
    Pt3D origin;        // sweep mode 0: where the profile is placed from
    Pt3D ends[2];       // end option 3: the two points the sweep runs between
    EntData* bound = nullptr;  // end option 2: the solid or surface the sweep runs up to
};
// The record of the surface before it is regenerated (not in the document): kind, counts, end
// points and parameters, the profile, the path and the bound linked in that order, and in sweep
// mode 0 the origin marker. The inputs to commit with it (the marker among them) go to inputs.
ASurfClass* SurfCmd_NewSwept2(const Swept2Inputs& in, SurfInputs* inputs);
// Builds the surface (undo group 1444); null when it fails, the profile and path are missing
// or the same entity (the edge curves made here are deleted then).
ASurfClass* SurfCmd_MakeSwept2(Swept2Inputs& in);

// ---- Swept3 -------------------------------------------------------------------------------
// Sweeps the sections along the two rails, closed when asked (undo group 1444); the surface
// is selected. Null when it fails.
ASurfClass* SurfCmd_MakeSwept3(SurfInputs& sections, SurfInput rail1, SurfInput rail2,
                               int16_t closed);
// The step of the current pick (0 sections, 1 first rail, 2 second rail) and the closed
// switch the Control hook sets.
int16_t& SurfCmd_Swept3Step();
int16_t SurfCmd_Swept3Closed();
// The Control hook of Swept3's picks: a new Control press stamp sets the closed switch with
// the closed prompt of the step; an ended (-1) or no press clears it with the plain prompt.
// Answers 0.
int16_t SurfCmd_Swept3Hook(int16_t code);

// ---- Tube ---------------------------------------------------------------------------------
// The tube of the current radius around the path: kind 32 for a curve not lying in one plane,
// else 20 (undo group 1446). Null when it fails.
ASurfClass* SurfCmd_MakeTube(SurfInput path);
// The diameter typed into the entry bar: half of it becomes the tube radius; with reason 0 the
// bar's tube is rebuilt with it in an undo group of its own, undone at once when it cannot be.
void SurfCmd_TubeTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                       int16_t edited, int16_t reason);

// Back to the start state (tests).
void SurfCmdSweeps_Reset();
