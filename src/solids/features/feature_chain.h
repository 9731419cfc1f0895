// Feature chains as a whole: a root solid, then each feature solid acting on the one before it
// through a flag-4 link. Collecting a chain, rebuilding it in order with progress and failure
// messages, applying edited features, finding which of two features comes first, and copying
// an entity together with everything it is built from.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class EntData;
class SolidClass;

// Appends the solid's chain behind it (each next feature, looking through split solids). A
// solid of the chain without a feature reference list gets one first, the given one included.
// True when the list is not empty.
bool CollectTargetChain(EntData* solid, std::vector<EntData*>& list);
// Rebuilds the chain of the solid from its root in order: the root when it is changed or has
// no body, then every changed solid behind it and every one without a body (split solids
// excepted). 1 on success; 0 after message 5175 (references not found) or 5177 (a rebuild
// failed, the chain's changed solids then marked failed).
int16_t FeatureChain_Rebuild(EntData* solid, int16_t showProgress);
// Every solid of the list that carries the changed mark loses it and gets feature state 3.
void MarkChainFailed(const std::vector<EntData*>& list);
// Rebuilds, with progress, the chain of every solid child of the entity. Answers 1.
int16_t RebuildChainsOfChildren(EntData* entity);
// Whichever of two solids comes first in the chain of a's root (the root counts); null when
// neither is met.
EntData* FindEarlierInChain(EntData* a, EntData* b);
// Regenerate edited feature solids in list order: 1, or 0 after message 5175 or 5174. With the
// "AutoRegen" preference the answer is that of a full update at the end.
int16_t ApplyFeatureEdits(const std::vector<EntData*>& list);
// The same, except that a solid that failed before (state 3) is passed over when it fails
// again, and a rebuild failure shows message 5176.
int16_t ApplyFeatureEditsKeepFailed(const std::vector<EntData*>& list);
// Shows a feature failure in an OK box titled with text 4633.
void ShowFeatureError(const char* text);
// For a transformed copy (its chain's root a solid of kind 220): the end of the feature chain
// of the copy's source, with *fromHistory set; else null.
EntData* GetFeatureSource(EntData* entity, int16_t* fromHistory);

// The old-to-new map of one copy operation.
using EntityCopyMap = std::map<EntData*, EntData*>;
// Copies the entity with every entity it is built from into new entities (appended to list in
// the order made) and links the copies as the originals are linked. *out is the entity's copy.
// 1 on success, 0 when the copy failed.
int16_t CopyWithInputs(EntData* entity, std::vector<EntData*>& list, EntData** out);
// The copy of from in the map, or a new one (entered in the map and appended to list).
EntData* MapOrCopy(EntData* from, std::vector<EntData*>& list, EntityCopyMap& map);
// Copies from and its inputs; refFrom is the dependant whose copy refTo needs from's copy.
EntData* CopyRecursive(EntData* from, EntData* refFrom, EntData* refTo,
                       std::vector<EntData*>& list, EntityCopyMap& map);
// The first record of fromA's chain pointing at fromB is repeated on toA pointing at toB, and
// the first of fromB's pointing at fromA on toB pointing at toA.
void RelinkCopies(EntData* fromA, EntData* fromB, EntData* toA, EntData* toB);
// Solid_CopyFromTo, the untransformed copy of one solid, is declared in solids/solid_edit.h.
