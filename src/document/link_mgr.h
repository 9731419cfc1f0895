// Links between entities: every link is a pair of records, one in the parent's chain
// (direction 1, pointing at the child) and one in the child's (direction 2, pointing at the
// parent). The link manager makes, finds, walks and cuts them, and marks the dependants of a
// changed entity.
#pragma once

#include <cstdint>

class EntData;
class qenList;

// Link kinds with a rule of their own in the entity code.
constexpr uint8_t LINK_GROUP = 34;
constexpr uint8_t LINK_AUXVIEW_CHILD = 91;
constexpr uint8_t LINK_AUXVIEW_VIEWDEPEND = 93;
constexpr uint8_t LINK_RENDER_DECAL = 99;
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

namespace LinkMgr {

// Makes both records of a link; nothing when parent is child or a record cannot be made.
// Number 0 takes the next free number of the parent's chain.
void AddLink(EntData* parent, EntData* child, uint8_t kind, int16_t number, uint8_t flag);
// The n-th (from 1) child of a direction-1 record matching the kind selector; null others are
// not counted.
bool GetChild(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out);
// Whether a record matches: a live other entity, the direction and the selector.
bool RecordMatches(const LinkRecord* record, uint8_t direction, uint8_t selector);
// Empties the list and appends the other entity of every matching record; answers the count.
int32_t CollectLinked(qenList* list, EntData* entity, uint8_t direction, uint8_t selector);
int32_t CountLinked(EntData* entity, uint8_t direction, uint8_t selector);
// Removes and frees the first record of entity's chain pointing at other.
bool RemoveLinkTo(EntData* other, EntData* entity);
// Cuts every link of an entity: dependants (flag 1 and 4) lose their links the same way.
void UnlinkEntity(EntData* entity, int16_t saveUndo, int16_t demote);
// Marks the dependants of an entity changed (option 1 marks the entity too); 0 when nothing
// was done (propagation switched off, null or deleted entity).
int16_t PropagateChange(int16_t option, EntData* entity);
bool ShouldPropagateTo(EntData* child);

} // namespace LinkMgr

// The n-th parent of a direction-2 record matching the kind; records without an entity are
// counted, and reaching one answers false.
bool LINK_GetPLink(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out);
