// Links between entities: every link is a pair of records, one in the parent's chain
// (direction 1, pointing at the child) and one in the child's (direction 2, pointing at the
// parent). The link manager makes, finds, walks, re-points and cuts them, marks the dependants
// of a changed entity and regenerates what was marked.
#pragma once

#include <cstdint>
#include <vector>

class EntData;
class qenList;

// Link kinds with a rule of their own in the entity code.
constexpr uint8_t LINK_TEXT_CURVE = 9;
// A dimension and the curves it measures (the curves are its parents).
constexpr uint8_t LINK_DIMENSION = 11;
constexpr uint8_t LINK_SYMBOL = 23;
constexpr uint8_t LINK_INSTANCE = 29;
constexpr uint8_t LINK_SOLID_EXTRUDE_VEC = 31;
constexpr uint8_t LINK_GROUP = 34;
constexpr uint8_t LINK_SOLID_SPLIT = 52;
constexpr uint8_t LINK_EDGE_SURF = 65;
constexpr uint8_t LINK_COPY = 66;
constexpr uint8_t LINK_PROFILE = 77;
constexpr uint8_t LINK_RENDER_PROPS = 87;
constexpr uint8_t LINK_AUXVIEW_CHILD = 91;
constexpr uint8_t LINK_AUXVIEW_VIEWDEPEND = 93;
// The deformation of a surface or a solid: the deformed entity is parent 1, the shapes it is
// deformed by the parents after it.
constexpr uint8_t LINK_SOLID_DEFORM = 94;
constexpr uint8_t LINK_AUXVIEW_COPY = 97;
constexpr uint8_t LINK_RENDER_DECAL = 99;
constexpr uint8_t LINK_HATCH = 100;
constexpr uint8_t LINK_SOLID_HISTORY = 105;
// The imprint: the source body is parent 1, the imprinted curves the parents after it.
constexpr uint8_t LINK_BODY_IMPRINT = 106;
constexpr uint8_t LINK_SKETCH = 115;
constexpr uint8_t LINK_SOLID_FEATURE_ARRAY = 125;
constexpr uint8_t LINK_LIGHT_CURVE = 126;    // source curve to the line light on it
constexpr uint8_t LINK_LIGHT_SURFACE = 127;  // source mesh, solid or surface to its area light
// Kind selectors of the queries.
constexpr uint8_t LINK_ALL = 255;         // any kind
constexpr uint8_t LINK_ALL_NO_FLAG4 = 254;  // any kind, flag-4 records skipped
constexpr uint8_t LINK_FLAG4_ONLY = 253;

constexpr uint8_t LINK_DIR_TO_CHILD = 1;   // the record sits on the parent
constexpr uint8_t LINK_DIR_TO_PARENT = 2;  // the record sits on the child

struct LinkRecord {
    uint8_t kind = 0;
    uint8_t direction = 0;
    uint8_t flag = 1;        // 1 dependent, 4 feature chain: cut with a cascade; 2, 3 references
    int16_t number = 0;
    EntData* other = nullptr;
    int32_t otherId = 0;
    int16_t dataLength = 0;
    uint8_t* data = nullptr;  // owned
    LinkRecord* next = nullptr;
};

// The name of a link kind as the link dump prints it; null for kinds without a name.
const char* LINK_KindName(uint8_t kind);

namespace LinkMgr {

// ---- making -------------------------------------------------------------------------------
// Makes both records of a link; nothing when parent is child or a record cannot be made.
// Number 0 takes the next free number of the parent's chain.
void AddLink(EntData* parent, EntData* child, uint8_t kind, int16_t number, uint8_t flag);
// AddLink(parent, child, kind, 0, flag) for each child in turn, with the parent's chain walked
// once instead of once a child (a drawing view takes thousands of curves at a time).
void AddLinks(EntData* parent, const std::vector<EntData*>& children, uint8_t kind, uint8_t flag);
// While one lives, AddLink and the record makers find the end and the next free number of a
// long chain through an index instead of walking it, so that an import hanging thousands of
// records on one entity (a polyline's segments on their group, a block's members and instances
// on its definition) makes each link in constant time. The answers and the order of records are
// those of a walk: every cut, move or rewrite of a record through the link manager drops what
// the index knows, and a chain appended to or replaced by other code is walked again. Code that
// changes the number of a record in place must not run while one lives. Scopes nest; the index
// is freed when the outermost ends.
class AppendIndex {
public:
    AppendIndex();
    ~AppendIndex();
    AppendIndex(const AppendIndex&) = delete;
    AppendIndex& operator=(const AppendIndex&) = delete;
};
// One direction-1 record (flag 1) on entity pointing at child, without its partner.
void AddChildRecord(EntData* entity, EntData* child, int16_t number, uint8_t kind);
// One record; packed = kind + direction * 256 + flag * 65536; number 0 takes the next free one;
// a positive length copies that many bytes of data. Nothing when entity is other.
void AddLinkRecord(EntData* entity, EntData* other, int32_t packed, int16_t number,
                   const void* data, int16_t length);
// Highest number of a chain plus one (0 for an empty chain).
int16_t NextLinkNumber(const LinkRecord* chain);
// Every field into target, with a copy of the data block; target's next becomes null.
// False when the data block cannot be copied (target then has none).
bool CopyRecord(const LinkRecord* source, LinkRecord* target);
// A deep copy of a chain (every record with its own data block); null for an empty chain or
// when memory runs out (nothing is left allocated then).
LinkRecord* CopyChain(const LinkRecord* chain);
// Frees every record of a chain with its data block.
void FreeChain(LinkRecord* chain);

// ---- finding and walking ------------------------------------------------------------------
// The n-th (from 1) child of a direction-1 record matching the kind selector; null others are
// not counted.
bool GetChild(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out);
// The n-th (from 1) parent of a direction-2 record matching the kind selector; null others are
// not counted.
bool GetParent(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out);
// The n-th parent through a direction-2 record of flag 4 whose parent is not deleted.
bool GetFlag4Parent(EntData* entity, int32_t n, EntData** out);
using LinkCallback = int16_t (*)(EntData* other, void* context);
// Calls back with each child of the kind (255 any) in chain order while it answers non-zero.
void ForEachChild(LinkRecord* chain, uint8_t kind, LinkCallback callback, void* context);
// The same over the parents, passing over records that point at entity itself; answers the
// callback's last answer (1 when it was never called).
int16_t ForEachParent(EntData* entity, uint8_t kind, LinkCallback callback, void* context);
// The n-th (from 1) parent through a direction-2 record of the kind (255 any), passing over
// records that point at entity itself; false, *out null, when there is none.
bool GetParent(EntData* entity, uint8_t kind, int32_t n, EntData** out);
// Whether a record matches: a live other entity, the direction and the selector.
bool RecordMatches(const LinkRecord* record, uint8_t direction, uint8_t selector);
// The first matching record behind after (from the head when after is null).
LinkRecord* FindNextMatching(EntData* entity, LinkRecord* after, uint8_t direction,
                             uint8_t selector, EntData** out);
// Empties the list and appends the other entity of every matching record; answers the count.
int32_t CollectLinked(qenList* list, EntData* entity, uint8_t direction, uint8_t selector);
int32_t CountLinked(EntData* entity, uint8_t direction, uint8_t selector);
// The first record of the kind in holder's chain whose other entity is target.
LinkRecord* FindLinkRecord(EntData* target, EntData* holder, uint8_t kind);
// The first record of entity's chain pointing at other, whatever its kind and direction.
LinkRecord* FindRecordFor(EntData* entity, EntData* other);

// ---- cutting ------------------------------------------------------------------------------
// Removes and frees the first record of entity's chain pointing at other.
bool RemoveLinkTo(EntData* other, EntData* entity);
// Every record of a's chain pointing at b and of b's pointing at a.
void Unlink(EntData* a, EntData* b);
// Takes a record out of the chain without freeing it; false when it is not in the chain.
bool DetachRecord(EntData* entity, LinkRecord* record);
// Takes a record out of the chain and frees it.
bool RemoveRecord(EntData* entity, LinkRecord* record);
// Removes a record of entity's chain and its partner on the other entity (the record of the
// same kind and number pointing back, else the first one pointing back); false when the record
// is not in the chain.
bool CutLinkPair(EntData* entity, LinkRecord* record);
// Cuts every link of an entity. Children linked with flag 1 or 4 lose every link of theirs the
// same way (the cascade runs over a work list, so long chains need no deep recursion); links of
// flag 2 or 3 and links to parents are cut pair by pair. With saveUndo every chain is recorded
// in the open undo command first; with demote (and no saveUndo) an entity that loses a parent
// becomes a plain body or plain spline surface.
void UnlinkEntity(EntData* entity, int16_t saveUndo, int16_t demote);
// A solid becomes kind 16 and a kernel surface kind 225; other entities stay as they are.
void DemoteOnParentLoss(EntData* entity);

// ---- re-pointing --------------------------------------------------------------------------
// New takes the place of old in every link of the document.
void ReplaceLinkedEntity(EntData* oldEntity, EntData* newEntity);

// Rewrites a record in place from source (kind, direction, flag, number, a copy of the data)
// pointing at other; its place in the chain stays. False when the data cannot be copied.
bool OverwriteRecord(LinkRecord* record, const LinkRecord* source, EntData* other);
// The owner's children of the kind are replaced in order by the new entities (added to the
// document); surplus old children are deleted with their dependants and unlinked.
void ReplaceResultsInOrder(EntData* owner, qenList* newList, uint8_t kind);
// Takes a feature solid out of its flag-4 chain (its next feature then acts on its target);
// 1 when there was a next feature, 2 otherwise, 0 when the chain's records do not agree.
int16_t RemoveFeatureFromChain(EntData* feature);
// Moves a feature between after and after's next feature; 1 (also when nothing was done).
int16_t MoveFeatureInChain(EntData* feature, EntData* after);

// ---- change propagation and regeneration --------------------------------------------------
// Marks the dependants of an entity changed (option 1 marks the entity too); 0 when nothing
// was done (propagation switched off, null or deleted entity).
int16_t PropagateChange(int16_t option, EntData* entity);
bool ShouldPropagateTo(EntData* child);
// Deletes (or with saveUndo records the deletion of) every dependant of an entity.
void InvalidateChildren(EntData* entity, int16_t saveUndo, int16_t alsoConsumedTargets);
// The same for one solid that a feature acts on: erased, and when it is consumed marked deleted
// (or with saveUndo its deletion recorded).
void InvalidateFeatureSolid(EntData* solid, int16_t saveUndo);
// Brings the inputs of an entity up to date; 0 when one failed to regenerate.
int16_t UpdateDependents(EntData* entity);
// Whether a parent must be rebuilt before the entity: it carries the changed mark, or it is a
// solid (a split solid: only for a split piece that lost its body), a kernel surface (other than
// kinds 50 to 54) or an edge curve of one of them whose kernel body is missing.
bool NeedsRegeneration(EntData* parent, EntData* entity);
int16_t UpdateSketchSources(EntData* parent);
// Regenerates every marked entity of the document; 1 when all was regenerated.
int16_t UpdateAll(int16_t strict);
int16_t RegenerateOne(EntData* entity, int32_t total, int32_t* index, bool* redrawView);
bool RebuildChangedSolids(bool* redrawView);
void ClearAllChanged();
void EnableResolveIfSolidsChanged();
// Whether changed entities wait for the Edit menu's Resolve Links (the item is offered while
// they do); every time it is set the interface is told (DocumentEvents::ResolvePendingChanged).
bool ResolvePending();
void RegenerateChangedCurves();
// The Edit menu's link commands: 5 "Remove Links"; 10 picks entities (with the current
// selection filter) and plays the sound entities among them; other values do nothing here.
void DoLinkCommand(int16_t command);

// ---- diagnostics --------------------------------------------------------------------------
// Writes "Link.Map" with the suffix into the temporary folder; false when it cannot be written.
bool DumpMap(const char* suffix);

} // namespace LinkMgr

// The n-th parent of a direction-2 record matching the kind; records without an entity are
// counted, and reaching one answers false.
bool LINK_GetPLink(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out);
// The n-th child through a direction-1 record of flag 4 whose child is not deleted; with
// throughSplit, the pieces of a split solid are looked through.
bool GetNthTargetSolid(EntData* entity, int32_t n, EntData** out, int16_t throughSplit);
// Entities of the document that are live and carry the changed mark; with a null count it
// stops at the first one. True when there is any.
bool CountDirtyEntities(int32_t* count);
// Whether the entity is a sound entity; its play hook does nothing here.
bool PlaySoundEntity(EntData* entity);
