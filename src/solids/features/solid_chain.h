// Feature chain queries: a blank solid is consumed by a feature, whose result may be consumed by
// the next feature, and so on. These answer where a chain ends and starts, which solid of it
// holds a face or an edge, which faces and edges a feature made itself, and they move a
// feature's body to where its result lies at the end of the chain for the chain preview; and
// which feature a kernel report names.
#pragma once

#include <cstdint>

#include "kernel/kernel_types.h"

class EntData;
class SolidClass;
class qenList;

// The last solid of the chain from this solid forward. A result that is deleted (unless
// acceptDeleted) or hidden (unless acceptHidden) is passed over: the walk takes its result in
// turn. The acceptance of hidden results holds for the first step only. A null entity or one
// that is not a solid is answered itself.
EntData* WalkFeatureChain(EntData* solid, int32_t acceptDeleted, int32_t acceptHidden,
                          int32_t unused);
// The last entity reached by following results, or, where there is none, the first parent that
// is not deleted. The walk stops before an entity it met already and answers where it stands.
EntData* FindChainEnd(EntData* entity);
// The first solid of the chain, following blank (flag-4) parents backwards; a non-solid is
// answered itself.
EntData* FindRootSolid(EntData* solid);
// From the chain's first solid forward, the first solid whose face-id (listKind 1) or edge-id
// (listKind 2) list holds the id; true when found.
bool FindHistorySolid(EntData* solid, int32_t id, SolidClass** out, int16_t listKind,
                      int16_t flag);
// The solid that holds the face or edge this feature was applied to, or the chain's root, by
// the feature's kind; 1 when found.
int16_t FindFeatureBaseSolid(EntData* solid, SolidClass** out);
// Does nothing: this program makes no history result solids. Answers 0.
int16_t SyncHistoryResultAttributes(EntData* source, EntData* target, int32_t flags);

// The chain preview over the whole document: every highlighted solid with its chain-preview
// flag is moved to the end of its chain, and put back.
void PlaceHighlightedSolids();
void RestoreHighlightedSolids();

// Created-id lists. The solid's own ids: edges from its body, else from its edge-id list; faces
// from its body, else its face-id list. The parent's: the same for its first parent of any link
// kind when that is a solid.
void Solid_CollectEdgeIds(SolidClass* solid, qenList* out);
void Solid_CollectFaceIds(SolidClass* solid, qenList* out);
// The own ids, in order, that match none of the first parent's (derived ids not matched), at
// most as many as the larger of the two lists; appended to out.
void Solid_FindNewEdgeIds(SolidClass* solid, qenList* out);
void Solid_FindNewFaceIds(SolidClass* solid, qenList* out);
// Whether the id list lacks the id (plain equality).
bool IdListLacks(const qenList& list, int32_t id);
// Appends the face ids the feature made: for a deform solid (kind 244) with a parent only its
// referenced face; with a parent its own face ids the parent lacks; without one all of its
// own. Answers 1.
int16_t Solid_CollectNewFaceIds(SolidClass* solid, qenList* out);
// Appends ": ", text 5000, a blank and the name of the feature of the solid's chain that made
// the first edge of the entity the result blames, when that feature is not the solid itself.
void GEI_AppendFeatureName(SolidClass* solid, const KernelResult& result, char* buffer,
                           int32_t capacity);
