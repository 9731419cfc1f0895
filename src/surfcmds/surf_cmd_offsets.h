// Offset (surfaces at a distance from picked faces of surfaces and solids, and moved copies of
// plane entities) and Blend (a surface joining two picked edges), with the typed distance and
// blend value that rebuild their last results.
#pragma once

#include <cstdint>
#include <vector>

#include "input/entry_bar.h"

class ASurfClass;
class EntData;

constexpr uint8_t kSurfKindOffset = 223;
constexpr uint8_t kSurfKindBlend = 25;

// The commands of the "SurfFeature:" pop-up's items 0 and 1; each runs until the break flag
// stays raised.
void SurfCmd_Offset();
void SurfCmd_Blend();

// ---- Offset -------------------------------------------------------------------------------
// Offsets the selection at the current distance and empties it: a plane entity gives a copy
// moved along its normal, a surface one offset surface, a solid one per picked face. The
// results share one undo group (1445), become the list of results and are selected; the first
// is the entry bar's entity. The number made.
int32_t SurfCmd_OffsetSelection();
// The results of the last build still in the document (emptied once a typed distance moved
// them).
std::vector<EntData*> SurfCmd_OffsetResults();
// The distance typed into the entry bar: kept as the offset distance; with reason 0 the list
// of results takes it in one undo group (1433) (surfaces get the distance, plane copies move
// on by it) and is emptied.
void SurfCmd_OffsetTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                         int16_t edited, int16_t reason);

// ---- Blend --------------------------------------------------------------------------------
struct BlendInputs {
    std::vector<EntData*> entities;  // in selection-item order
    int32_t edges[2] = {0, 0};
    int32_t faces[2] = {0, 0};
};
// The picks of a blend: two edges, then on each solid one face (prompt 2078). False when fewer
// than two entities were picked or the first face pick found nothing.
bool SurfCmd_PickBlendInputs(BlendInputs* in);
// The blend of the inputs with the current blend value (undo group 1438); null for a value of
// 0, fewer than two entities, or a blend that cannot be built.
ASurfClass* SurfCmd_MakeBlend(const BlendInputs& in);
// The value typed into the entry bar: kept as the blend value; with reason 0 the bar's blend
// is rebuilt with it in an undo group of its own (1430), undone at once when it cannot be.
void SurfCmd_BlendTyped(char texts[kEntryBarTextSize * kEntryBarFields], const uint8_t* kinds,
                        int16_t edited, int16_t reason);

// Back to the start state (tests).
void SurfCmdOffsets_Reset();
