// Draft, Fillet and Tangent Cover of the SurfFeature pop-up: the picks, the surfaces they make
// (kinds 27, 30 and 63), the Control switches of Draft and Fillet and the typed values that
// rebuild the entry bar's draft or fillet.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"

class ASurfClass;
class EntData;

constexpr uint8_t kSurfKindDraft = 27;
constexpr uint8_t kSurfKindFillet = 30;
constexpr uint8_t kSurfKindTangentCover = 63;

// The commands; each runs until the break flag is raised.
void SurfCmd_Draft();
void SurfCmd_Fillet();
void SurfCmd_TangentCover();

// The switches Control sets while it is held during a pick (both cleared when a command starts).
bool SurfCmd_DraftSwitch();
bool SurfCmd_TrimSwitch();
// The switch hooks (the application context's second event hook): with the Control gesture
// just ended (stamp -1, code 0) or idle (stamp 0) the switch is cleared with the message line;
// a new press sets it and shows its message. They answer 0.
int16_t SurfCmd_DraftSwitchHook(int16_t code);
int16_t SurfCmd_TrimSwitchHook(int16_t code);

// The draft from a reference (the surface or solid whose edge, or face, was picked) and the
// curve picked first (null when an edge was picked): regenerated and, on success, one undo step
// and the entry bar's entity. A draft that cannot be built is unlinked and stays marked deleted;
// null then.
ASurfClass* SurfCmd_MakeDraft(EntData* reference, EntData* curve, int32_t edgeId, int32_t faceId);
// The fillet of the first two selection items (their entities, first hit points and face ids):
// regenerated and, on success, one undo step that with the trim switch also hides both inputs.
// Null (nothing left in the document but the failed fillet, unlinked and marked deleted) when it
// cannot be built or fewer than two items are selected.
ASurfClass* SurfCmd_MakeFillet();
// The tangent cover's record from the selection (not in the document): every item linked in
// order, the first five items' first indices as parameters 1 to 5, parameter 6 10.0. Null
// without a kernel surface among the items.
ASurfClass* SurfCmd_NewTangentCover();
// The record regenerated: on success added in one undo step; on failure unlinked, deleted and
// reported (1508, 1509). Null when nothing was made.
ASurfClass* SurfCmd_MakeTangentCover();

// The entry-bar handlers: the draft's angle (field 0) and length (field 1), the fillet's
// radius (field 0). On Enter with a draft (fillet) as the entry bar's entity it is rebuilt with
// them in an undo step of its own, which is undone at once when the rebuild fails.
void SurfCmd_DraftTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                        int16_t edited, int16_t reason);
void SurfCmd_FilletTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);

// The switches back to the start state (tests).
void SurfCmdFeatures_Reset();
