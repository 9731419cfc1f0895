// The Sweep, Pipe and two-rail sweep commands of the Profiles pop-up: a profile moved along
// picked paths (kind 3), a round tube along every chain of picked curves (kind 217) and profile
// curves carried along two rails (kind 245), with the value-entry bar callbacks of the first
// two.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;
class qenList;
struct SelFilter;

// Undo texts of the commands.
constexpr uint32_t kUndoSweep = 1029;
constexpr uint32_t kUndoSweepEdit = 1022;
constexpr uint32_t kUndoPipe = 1017;
constexpr uint32_t kUndoPipeEdit = 1013;
constexpr uint32_t kUndoTwoRail = 1444;

// ---- Sweep -------------------------------------------------------------------------------------
// The command: the style and termination choices on the message line, one run per pair.
void SolidCrv_Sweep();
// The Sweep loop for one pair of options (style 1 where drawn, 2 from a picked start point, 3
// rigid; termination 1 the whole path, 2 up to a body, 3 between two path points).
void SolidCrv_SweepRun(int16_t style, int16_t termination);
// What one Sweep turn picked, handed to the build.
struct SweepInputs {
    EntData* profile = nullptr;   // the profile entity of the pick
    int32_t faceId = 0;           // the face id the pick answered
    qenList* paths = nullptr;     // the path curves in selection order
    int16_t storedStyle = 1;      // the style as stored in S1: 1, 0 (start point) or 2 (rigid)
    int16_t termination = 1;
    const Pt3D* startPoint = nullptr;  // stored style 0: the start point on the profile
    const Pt3D* portion = nullptr;     // termination 3: the two points on the path
    EntData* target = nullptr;         // termination 2: the body to sweep to (may be null)
};
// Builds, links, adds and regenerates the sweep solid; on success one undo group 1029 holds the
// start marker, the profile (not a text) and the solid, and the solid is answered. On failure
// nothing is left: the solid and its marker unlinked and deleted, the profile discarded.
SolidClass* SolidCrv_NewSweep(const SweepInputs& in);
// Prompt 4746 and one pick of a solid or kernel surface; the first picked entity or null.
EntData* SolidCrv_PickSweepTarget();
// The path fractions of the solid's two definition points on the paths into dimensions 5 and 6
// (a point farther than 0.001 from every path leaves its dimension as it is).
void SolidCrv_SetSweepPortion(SolidClass* solid, qenList* paths);
// The entry-bar callback: twist (its absolute value) and draft angle.
void SolidCrv_SweepFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
// Shows the remembered twist and draft angles in the entry bar.
void SolidCrv_ShowSweepFields();

// ---- Pipe --------------------------------------------------------------------------------------
void SolidCrv_Pipe();
// Pipes along every chain of the entities (groups give their members): each made pipe is
// appended to `made`; the first opens the undo group 1017 that holds them all. The count made.
int32_t SolidCrv_MakePipes(qenList* picked, qenList* made);
// The entry-bar callback: outer and inner diameters.
void SolidCrv_PipeFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                                const uint8_t* kinds, int16_t edited, int16_t reason);
void SolidCrv_ShowPipeFields();

// ---- two-rail sweep ----------------------------------------------------------------------------
void SolidCrv_TwoRailSweep();
// The three picks: the profile entities, then the first and second rail (an edge picked on a
// kernel surface becomes a new edge curve, not in the document). True when all three are
// there. `filter` is the filter to start from (null: the selection set's).
bool SolidCrv_PickTwoRailInputs(const SelFilter* filter, qenList* profiles, EntData** rail1,
                                EntData** rail2);
// True when the profile list closes; otherwise the open-profile question, and false.
bool SolidCrv_CheckClosedProfile(qenList* list);
// Builds the two-rail sweep of the picks with the key option. Success: added, selected, one undo
// group 1444 with the solid and the edge curves the picks made (added to the document then).
// Failure: the solid's links removed and the solid destroyed, the made edge curves too.
SolidClass* SolidCrv_NewTwoRailSweep(qenList* profiles, EntData* rail1, EntData* rail2);
// The second key hook while the two-rail sweep runs: the Ctrl key held down switches the key
// option and the prompt. Answers 0.
int16_t SolidCrv_TwoRailKeyHook(int16_t flag);
// The two-rail sweep's command state.
struct TwoRailState {
    int16_t pickState = 0;      // 0 profile, 1 first rail, 2 second rail
    int16_t keyOption = 0;      // 1 while Ctrl is held down
    int32_t lastKeyTime = -1;   // the last key-down time seen
};
TwoRailState& SolidCrv_TwoRailState();

// The id of the last sweep and pipe made (0 for none), and back to the start (tests).
int32_t SolidCrv_LastSweepId();
int32_t SolidCrv_LastPipeId();
void SolidCrv_ResetSweepCommands();
