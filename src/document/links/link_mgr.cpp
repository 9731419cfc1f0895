// The link manager: making, finding, re-pointing and cutting link records.
#include "document/links/link_mgr.h"

#include "base/alert_sink.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/win_folders.h"
#include "base/app_folders.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/entity_names.h"
#include "document/undo/undo_list.h"
#include "document/document.h"

namespace {

// Falls back to an empty text while gIString is null, so the alerts raised below need no check of
// their own.
const char* LinkText(uint32_t id) { return gIString ? gIString->GetString(id) : ""; }

// The index is the kind number: entry 9 is LINK_TEXT_CURVE and entry 34 is LINK_GROUP. Entries 0
// and 124 are null, so a caller of LINK_KindName has to be ready for a kind without a name. An
// entry added or dropped in the middle would shift the name of each kind after it.
const char* const kKindNames[128] = {
    nullptr, "LINK_SPATIAL", "LINK_DATA", "LINK_AUDIO_FILE", "LINK_PICT_FILE", "LINK_VIDEO_FILE",
    "LINK_TEXT_FILE", "LINK_HYPERCARD_FILE", "LINK_ANIM_PATH", "LINK_TEXT_CURVE", "LINK_POLY_HOLE",
    "LINK_DIMENSION", "LINK_WALL", "LINK_EXTRUDE_MESH", "LINK_SWEEP_MESH", "LINK_LATHE_MESH",
    "LINK_CMESH", "LINK_RULED_SURF", "LINK_POLY_SURF", "LINK_FREE_EMPTY", "LINK_SOR_SURF",
    "LINK_SCULPT_SURF", "LINK_TEXTURE", "LINK_SYMBOL", "LINK_PLNCURVE_ISECT", "LINK_CONSTRAINTS",
    "LINK_FILLET", "LINK_POLYGON", "LINK_OBJECTINTERSECT", "LINK_INSTANCE",
    "LINK_SOLID_SWEEP_PATH", "LINK_SOLID_EXTRUDE_VEC", "LINK_SOLID_LATHE_AXIS",
    "LINK_CURVE_SOLID", "LINK_GROUP", "LINK_WALL_INSERT", "LINK_ISECT_SURFSURF",
    "LINK_ISECT_PLNSURF", "LINK_ISECT_CRVSURF", "LINK_ISECT_PROJSURF", "LINK_ISECT_CRVSURFPROJ",
    "LINK_WALL_INSERT_SYMB", "LINK_PT_ALONG_CURVE", "LINK_COONS_SURF", "LINK_TUBE_SURF",
    "LINK_SWEEP_SURF", "LINK_DIM_ORD_BASE", "LINK_DIM_TOLERANCE", "LINK_DIM_FRACTION",
    "LINK_SOLID_UNION", "LINK_SOLID_SUBTRACT", "LINK_SOLID_INTERSECT", "LINK_SOLID_SPLIT",
    "LINK_SOLID_FILLET", "LINK_SOLID_CHAMFER", "LINK_SOLID_HOLE", "LINK_SOLID_PID",
    "LINK_SOLID_BOSS", "LINK_SOLID_PIPE", "LINK_SOLID_CUTOUT", "LINK_SOLID_ADDON",
    "LINK_SURFACE_SKIN", "LINK_SURFACE_OFFSET", "LINK_SOLID_SURFACE", "LINK_SOLID_SECTION",
    "LINK_EDGE_SURF", "LINK_COPY", "LINK_BLEND_SURF", "LINK_TANGENT_SURF", "LINK_FILLET_SURF",
    "LINK_SOLID_POLAR_ARRAY", "LINK_SOLID_RECT_ARRAY", "LINK_ORIGIN_MARKER", "LINK_AERO_BODY",
    "LINK_TRIM_SURF", "LINK_SURFACE_BOOLEAN", "LINK_SURFACE_NET", "LINK_PROFILE", "LINK_DIM_TEXT",
    "LINK_SOLID_SHELL", "LINK_SOLID_TAPER", "LINK_SOLID_PARTINGLINE", "LINK_SOLID_REMOVE_FACE",
    "LINK_SOLID_MOVE_FACE", "LINK_SOLID_WARP", "LINK_SOLID_OFFSET_FACE", "LINK_SOLID_LOFT_FACE",
    "LINK_RENDER_PROPS", "LINK_SOLID_THIN", "LINK_SOLID_THICKEN", "LINK_AUXVIEW_PARENT",
    "LINK_AUXVIEW_CHILD", "LINK_SOLID_REPLACE_FACE", "LINK_AUXVIEW_VIEWDEPEND",
    "LINK_SOLID_DEFORM", "LINK_AUXVIEW_DIMENSION", "LINK_ASSEMBLY", "LINK_AUXVIEW_COPY",
    "LINK_SPACE_SPLINE", "LINK_RENDER_DECAL", "LINK_HATCH", "LINK_SOLID_LOFT", "LINK_SOLID_BEND",
    "LINK_SOLID_TWIST", "LINK_SOLID_STRETCH", "LINK_SOLID_HISTORY", "LINK_BODY_IMPRINT",
    "LINK_SURFACE_HOLDLINE", "LINK_SURFACE_GUIDECURVE", "LINK_SOLID_GUIDECURVE", "LINK_SOLID_RIB",
    "LINK_SOLID_LIP", "LINK_SURFACE_MATCH", "LINK_SOLID_SHAVE", "LINK_SURFACE_JOIN", "LINK_SKETCH",
    "LINK_SOLID_2RAIL_SWEEP", "LINK_ATT_BOM", "LINK_ATT_BOM_TABLE", "LINK_BRANCHED_SURF",
    "LINK_SOLID_SHELL_CORE", "LINK_SKETCH_AXIS", "LINK_SURFACE_CLIP", "LINK_SKETCH_PROJECT",
    nullptr, "LINK_SOLID_FEATURE_ARRAY", "LINK_LIGHT_CURVE", "LINK_LIGHT_SURFACE"};

// The record is built by placement new in a block from MemAlloc, so it starts with its default
// values and has to go back through FreeRecord, which pairs the destructor with MemFree; a plain
// delete would not match. Null when no block can be had.
LinkRecord* NewRecord() {
    void* block = MemAlloc(sizeof(LinkRecord));
    return block ? new (block) LinkRecord() : nullptr;
}

// ---- the append index ----------------------------------------------------------------------
// While a LinkMgr::AppendIndex lives, the end (last record, highest number) of every chain of
// at least kIndexedLength records that a link was appended to is remembered, so that the next
// append to it costs no walk. An entry answers only while nothing but appends changed chains
// since it was made (the generation, raised by every cut, move and rewrite of a record here),
// the entity still holds the chain it was made for (its head) and its last record is still the
// last (records appended by other code make the next append walk again). Interface thread only.
constexpr int32_t kIndexedLength = 16;

struct IndexedEnd {
    const LinkRecord* head = nullptr;
    LinkRecord* last = nullptr;
    int32_t highest = -1;
    // Zero can't equal the index's own generation, which starts at 1 and is only raised, so a
    // default entry gives no answer.
    uint64_t generation = 0;
};

struct AppendIndexState {
    // The number of AppendIndex objects alive. Entries are made and used only while it is above 0.
    int32_t depth = 0;
    uint64_t generation = 1;
    std::unordered_map<const EntData*, IndexedEnd> ends;
};

AppendIndexState gAppendIndex;

// Every change of a chain other than an append: the index forgets what it knew.
void ChainsChanged() { ++gAppendIndex.generation; }

// The end of a chain: its last record (null for an empty chain) and its highest number (-1).
struct ChainEnd {
    LinkRecord* last = nullptr;
    int32_t highest = -1;
};

// Answers from the index or by walking the whole chain; the entity must not be null. With an
// AppendIndex alive, a chain numbered 0 to 15 is walked once and remembered with highest 15, and
// the next append takes 16 without a walk.
ChainEnd EndOf(EntData* entity) {
    AppendIndexState& index = gAppendIndex;
    if (index.depth > 0) {
        auto it = index.ends.find(entity);
        // The generation is compared before last is followed. FreeRecord raises it, so an entry
        // whose last record was freed there is turned down before its pointer is read.
        if (it != index.ends.end() && it->second.generation == index.generation &&
            it->second.head == entity->Links && it->second.last->next == nullptr)
            return {it->second.last, it->second.highest};
    }
    ChainEnd end;
    int32_t length = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->number > end.highest)
            end.highest = r->number;
        end.last = r;
        ++length;
    }
    // A shorter chain is cheap to walk and gets no entry. A stale entry of the same entity is
    // overwritten here.
    if (index.depth > 0 && length >= kIndexedLength)
        index.ends[entity] = {entity->Links, end.last, end.highest, index.generation};
    return end;
}

// Appends the record behind the end found by EndOf (nothing changed the chain in between).
void AppendAt(EntData* entity, const ChainEnd& end, LinkRecord* record) {
    record->next = nullptr;
    if (end.last)
        end.last->next = record;
    else
        entity->Links = record;
    AppendIndexState& index = gAppendIndex;
    if (index.depth > 0) {
        auto it = index.ends.find(entity);
        // The entry moves along with the append; otherwise its last record would have a successor
        // and EndOf would walk again. An entry of an older generation is left alone, since the
        // rest of it describes a chain that has changed since.
        if (it != index.ends.end() && it->second.generation == index.generation) {
            it->second.head = entity->Links;
            it->second.last = record;
            if (record->number > it->second.highest)
                it->second.highest = record->number;
        }
    }
}

// The record must already be out of its chain, because nothing here repairs the pointer that leads
// to it. Null is accepted, which lets the failure paths hand over whatever they got.
void FreeRecord(LinkRecord* record) {
    if (!record)
        return;
    // The index may hold this record as the last of a chain, so its entries have to lapse when the
    // memory goes.
    ChainsChanged();
    MemFree(record->data);
    record->data = nullptr;
    record->~LinkRecord();
    MemFree(record);
}

void AppendRecord(EntData* entity, LinkRecord* record) { AppendAt(entity, EndOf(entity), record); }

// Three selector values are not kinds: everything, everything but flag 4, and flag 4 alone. They
// are tested first, so a kind that had one of these values could not be selected by itself.
bool SelectorMatches(const LinkRecord* r, uint8_t selector) {
    if (selector == LINK_ALL)
        return true;
    if (selector == LINK_ALL_NO_FLAG4)
        return r->flag != 4;
    if (selector == LINK_FLAG4_ONLY)
        return r->flag == 4;
    return r->kind == selector;
}

// Gives the target its own copy of the data. A block the target already had is forgotten, not
// freed, so the caller has to keep hold of it, as OverwriteRecord does. Null data or a length of 0
// or below leaves the record without data and counts as success; only a failed allocation answers
// false.
bool CopyData(LinkRecord* target, const void* data, int16_t length) {
    target->data = nullptr;
    target->dataLength = 0;
    if (!data || length <= 0)
        return true;
    auto* block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(length)));
    if (!block)
        return false;
    std::memcpy(block, data, static_cast<size_t>(length));
    target->data = block;
    target->dataLength = length;
    return true;
}

// The partner of a record on the other entity: the record of the same link (same kind and
// number, the other direction) pointing back, else the first record pointing back at all.
LinkRecord* FindPartner(EntData* holder, const LinkRecord* record, EntData* other) {
    if (!other)
        return nullptr;
    LinkRecord* any = nullptr;
    for (LinkRecord* r = other->Links; r; r = r->next) {
        if (r->other != holder)
            continue;
        if (r->kind == record->kind && r->number == record->number &&
            r->direction != record->direction)
            return r;
        // The fallback serves links whose two ends carry different numbers, which can happen when
        // each side was added by itself and numbered from its own chain.
        if (!any)
            any = r;
    }
    return any;
}

// Callers run this before they touch the chain. It does nothing without the undo flag, an undo
// list or an entity.
void SaveChain(int16_t saveUndo, EntData* entity) {
    if (saveUndo && DocUndo() && entity)
        DocUndo()->SaveLinks(entity);
}

// The two records of one link: the parent's, pointing to the child, and the child's, pointing
// back. False (neither made) when memory runs out.
bool NewRecordPair(EntData* parent, EntData* child, uint8_t kind, int16_t number, uint8_t flag,
                   LinkRecord** upOut, LinkRecord** downOut) {
    LinkRecord* up = NewRecord();
    LinkRecord* down = NewRecord();
    // Either allocation may have failed alone; FreeRecord ignores the null one and releases the
    // other.
    if (!up || !down) {
        FreeRecord(up);
        FreeRecord(down);
        return false;
    }
    // Both ends share kind and number and differ in direction, which is exactly what FindPartner
    // looks for when the link is cut. Appending the two records is left to the caller, who owns
    // them until then.
    up->kind = down->kind = kind;
    up->flag = down->flag = flag;
    up->number = down->number = number;
    up->direction = LINK_DIR_TO_CHILD;
    up->other = child;
    up->otherId = child->GetId();
    down->direction = LINK_DIR_TO_PARENT;
    down->other = parent;
    down->otherId = parent->GetId();
    *upOut = up;
    *downOut = down;
    return true;
}

} // namespace

const char* LINK_KindName(uint8_t kind) { return kind < 128 ? kKindNames[kind] : nullptr; }

// ---- making ---------------------------------------------------------------------------------

int16_t LinkMgr::NextLinkNumber(const LinkRecord* chain) {
    // Starting at -1 gives an empty chain the number 0. A chain numbered 0, 1 and 5 gives 6: gaps
    // are not filled.
    int32_t highest = -1;
    for (const LinkRecord* r = chain; r; r = r->next)
        if (r->number > highest)
            highest = r->number;
    return static_cast<int16_t>(highest + 1);
}

// A number of 0 asks for the next one, taken from the parent's chain alone and used on both
// records, so the child's chain may hold the same number several times under different parents. A
// null end or a link of an entity to itself is refused without a sign to the caller.
void LinkMgr::AddLink(EntData* parent, EntData* child, uint8_t kind, int16_t number, uint8_t flag) {
    if (!parent || !child || parent == child)
        return;
    // The end is found before the pair is made and still holds at the append, because making the
    // pair changes no chain when it succeeds.
    const ChainEnd parentEnd = EndOf(parent);
    if (number == 0)
        number = static_cast<int16_t>(parentEnd.highest + 1);
    LinkRecord* up = nullptr;
    LinkRecord* down = nullptr;
    if (!NewRecordPair(parent, child, kind, number, flag, &up, &down))
        return;
    AppendAt(parent, parentEnd, up);
    AppendRecord(child, down);
}

LinkMgr::AppendIndex::AppendIndex() { ++gAppendIndex.depth; }

// The end of an inner object only lowers the depth, so the entries made so far go on serving the
// outer one. They are dropped with the outermost object.
LinkMgr::AppendIndex::~AppendIndex() {
    if (--gAppendIndex.depth == 0)
        gAppendIndex.ends.clear();
}

// Walks the parent's chain once for all children. With a highest number of 4, three children get
// the links 5, 6 and 7; a null child, the parent itself or a failed allocation is passed over and
// uses up no number. The parent's records bypass AppendAt, so an index entry for the parent finds
// a successor behind its last record and EndOf walks again.
void LinkMgr::AddLinks(EntData* parent, const std::vector<EntData*>& children, uint8_t kind,
                       uint8_t flag) {
    if (!parent)
        return;
    // The highest number and the end of the parent's chain, kept up to date as the records
    // are appended: each child gets the number AddLink would give it.
    int32_t highest = -1;
    LinkRecord** tail = &parent->Links;
    for (LinkRecord* r = parent->Links; r; r = r->next) {
        if (r->number > highest)
            highest = r->number;
        tail = &r->next;
    }
    for (EntData* child : children) {
        if (!child || child == parent)
            continue;
        const auto number = static_cast<int16_t>(highest + 1);
        LinkRecord* up = nullptr;
        LinkRecord* down = nullptr;
        if (!NewRecordPair(parent, child, kind, number, flag, &up, &down))
            continue;
        up->next = nullptr;
        *tail = up;
        tail = &up->next;
        AppendRecord(child, down);
        if (number > highest)
            highest = number;
    }
}

// Makes the entity's side only, with flag 1; the child gets no record pointing back. Kind,
// direction and flag travel in one packed number, a byte each from the lowest up.
void LinkMgr::AddChildRecord(EntData* entity, EntData* child, int16_t number, uint8_t kind) {
    AddLinkRecord(entity, child, kind + LINK_DIR_TO_CHILD * 256 + 1 * 65536, number, nullptr, 0);
}

// Appends one record to one chain and leaves the other entity alone. For example, packed 65845 is
// 53 + 256 + 65536 and comes apart as kind 53, direction 1 and flag 1. The other entity may be
// null, which is stored with the id -1, and the data is copied, so the caller keeps its own
// buffer.
void LinkMgr::AddLinkRecord(EntData* entity, EntData* other, int32_t packed, int16_t number,
                            const void* data, int16_t length) {
    if (!entity || entity == other)
        return;
    LinkRecord* r = NewRecord();
    if (!r)
        return;
    r->kind = static_cast<uint8_t>(packed & 0xFF);
    r->direction = static_cast<uint8_t>((packed >> 8) & 0xFF);
    r->flag = static_cast<uint8_t>((packed >> 16) & 0xFF);
    const ChainEnd end = EndOf(entity);
    r->number = number == 0 ? static_cast<int16_t>(end.highest + 1) : number;
    r->other = other;
    r->otherId = other ? other->GetId() : -1;
    if (!CopyData(r, data, length)) {
        // The record has not been appended yet, so it can be freed without detaching it first.
        FreeRecord(r);
        return;
    }
    AppendAt(entity, EndOf(entity), r);
}

// Copies everything but the place in the chain: next becomes null, so a caller that overwrites a
// record in use has to save and restore it. Both records then point to the same other entity, but
// each owns its own data block.
bool LinkMgr::CopyRecord(const LinkRecord* source, LinkRecord* target) {
    if (!source || !target)
        return false;
    target->kind = source->kind;
    target->direction = source->direction;
    target->flag = source->flag;
    target->number = source->number;
    target->other = source->other;
    target->otherId = source->otherId;
    target->next = nullptr;
    return CopyData(target, source->data, source->dataLength);
}

// The copies point to the same entities as the source, yet those entities get no records pointing
// back. If one copy fails, those made so far are freed. Null is therefore the answer both for an
// empty source and for a failure.
LinkRecord* LinkMgr::CopyChain(const LinkRecord* chain) {
    LinkRecord* head = nullptr;
    LinkRecord** tail = &head;
    for (const LinkRecord* r = chain; r; r = r->next) {
        LinkRecord* copy = NewRecord();
        if (!copy || !CopyRecord(r, copy)) {
            // The failed copy is not in the new chain yet, so it is freed apart from the chain.
            FreeRecord(copy);
            FreeChain(head);
            return nullptr;
        }
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

// Works on a bare chain: an entity that still points to its head has to be reset by the caller.
// The successor is read before each record is freed.
void LinkMgr::FreeChain(LinkRecord* chain) {
    while (chain) {
        LinkRecord* next = chain->next;
        FreeRecord(chain);
        chain = next;
    }
}

// ---- finding and walking --------------------------------------------------------------------

namespace {
// The n-th other entity of the records of one direction that match the selector.
bool NthLinked(LinkRecord* chain, uint8_t direction, uint8_t kind, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    int32_t count = 0;
    for (LinkRecord* r = chain; r; r = r->next) {
        if (r->direction != direction || !r->other || !SelectorMatches(r, kind))
            continue;
        // Counting starts at 1, so an n of 0 or below matches nothing and the answer is false with
        // a null out.
        if (++count == n) {
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}
}  // namespace

bool LinkMgr::GetChild(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out) {
    return NthLinked(chain, LINK_DIR_TO_CHILD, kind, n, out);
}

bool LinkMgr::GetParent(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out) {
    return NthLinked(chain, LINK_DIR_TO_PARENT, kind, n, out);
}

// Unlike GetParent, this counts records that have lost their entity. With a first parent record
// pointing nowhere and a second pointing to A, n = 1 answers false and n = 2 gives A, where
// GetParent would give A for n = 1.
bool LINK_GetPLink(LinkRecord* chain, uint8_t kind, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    int32_t count = 0;
    for (LinkRecord* r = chain; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_PARENT || !SelectorMatches(r, kind))
            continue;
        if (++count == n) {
            if (!r->other)
                return false;
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

bool LinkMgr::GetFlag4Parent(EntData* entity, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    if (!entity)
        return false;
    int32_t count = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        // RecordMatches also turns down deleted entities, so n counts live flag-4 parents only,
        // and the entity handed out is not null.
        if (!RecordMatches(r, LINK_DIR_TO_PARENT, LINK_FLAG4_ONLY))
            continue;
        if (++count == n) {
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

// Finds the n-th live entity reached by a flag-4 child link, counted from 1. With throughSplit, a
// live solid of subtype 205 behind the first split link takes over: n then counts that solid's own
// split children.
bool GetNthTargetSolid(EntData* entity, int32_t n, EntData** out, int16_t throughSplit) {
    if (out)
        *out = nullptr;
    if (!entity)
        return false;
    if (throughSplit) {
        EntData* split = nullptr;
        if (LinkMgr::GetChild(entity->Links, LINK_SOLID_SPLIT, 1, &split) && split &&
            split->IsType(QEN_SOLID) && split->IsSubType(255) == 205 && !split->IsDeleted(255)) {
            EntData* piece = nullptr;
            if (LinkMgr::GetChild(split->Links, LINK_SOLID_SPLIT, n, &piece) && piece &&
                !piece->IsDeleted(255)) {
                if (out)
                    *out = piece;
                return true;
            }
            // Once the split solid was found, its answer is final; the flag-4 children are not
            // searched as a substitute for a missing or deleted piece.
            return false;
        }
    }
    int32_t count = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (!LinkMgr::RecordMatches(r, LINK_DIR_TO_CHILD, LINK_FLAG4_ONLY))
            continue;
        if (++count == n) {
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

// The successor is read from the record after the callback returns, so the callback must not cut
// the record being visited. An answer of false from it ends the walk.
void LinkMgr::ForEachChild(LinkRecord* chain, uint8_t kind, LinkCallback callback, void* context) {
    if (!callback)
        return;
    for (LinkRecord* r = chain; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_CHILD || !r->other || !SelectorMatches(r, kind))
            continue;
        if (!callback(r->other, context))
            return;
    }
}

// Answers 0 only when the callback stopped the walk; a null entity or callback counts as a
// completed walk and gives 1. As with ForEachChild, the callback must leave the current record in
// place. Links of the entity to itself are passed over.
int16_t LinkMgr::ForEachParent(EntData* entity, uint8_t kind, LinkCallback callback, void* context) {
    if (!entity || !callback)
        return 1;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_PARENT || !r->other || r->other == entity ||
            !SelectorMatches(r, kind))
            continue;
        if (!callback(r->other, context))
            return 0;
    }
    return 1;
}

// Differs from the form that takes a chain in knowing the entity, which lets it leave out links of
// the entity to itself. Deleted parents still count here.
bool LinkMgr::GetParent(EntData* entity, uint8_t kind, int32_t n, EntData** out) {
    if (out)
        *out = nullptr;
    if (!entity || n < 1)
        return false;
    int32_t seen = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (r->direction != LINK_DIR_TO_PARENT || !r->other || r->other == entity ||
            !SelectorMatches(r, kind))
            continue;
        if (++seen == n) {
            if (out)
                *out = r->other;
            return true;
        }
    }
    return false;
}

// A link to a deleted entity counts as no link at all. The searches built on this test skip such
// records, while GetChild, GetParent and the ForEach walks still visit them.
bool LinkMgr::RecordMatches(const LinkRecord* record, uint8_t direction, uint8_t selector) {
    return record && record->other && !record->other->IsDeleted(255) &&
           record->direction == direction && SelectorMatches(record, selector);
}

// Resumes behind the given record, or at the head when it is null. Passing each answer back in
// visits all matches, as long as the record passed in is still part of the chain.
LinkRecord* LinkMgr::FindNextMatching(EntData* entity, LinkRecord* after, uint8_t direction,
                                      uint8_t selector, EntData** out) {
    if (out)
        *out = nullptr;
    if (!entity)
        return nullptr;
    for (LinkRecord* r = after ? after->next : entity->Links; r; r = r->next) {
        if (RecordMatches(r, direction, selector)) {
            if (out)
                *out = r->other;
            return r;
        }
    }
    return nullptr;
}

// The list is emptied before the entity is checked, so a null entity leaves it empty, not stale. A
// null list is allowed and only the count is taken, which is how CountLinked uses it.
int32_t LinkMgr::CollectLinked(qenList* list, EntData* entity, uint8_t direction,
                               uint8_t selector) {
    if (list)
        list->RemoveAll(0, 0);
    if (!entity)
        return 0;
    int32_t count = 0;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        if (!RecordMatches(r, direction, selector))
            continue;
        if (list)
            list->Append(r->other);
        ++count;
    }
    return count;
}

int32_t LinkMgr::CountLinked(EntData* entity, uint8_t direction, uint8_t selector) {
    return CollectLinked(nullptr, entity, direction, selector);
}

// The entity pointed to comes first and the owner of the chain second. Direction plays no part:
// the first record of that kind pointing to the target is the answer.
LinkRecord* LinkMgr::FindLinkRecord(EntData* target, EntData* holder, uint8_t kind) {
    if (!holder)
        return nullptr;
    for (LinkRecord* r = holder->Links; r; r = r->next)
        if (r->kind == kind && r->other == target)
            return r;
    return nullptr;
}

// The first record pointing to the other entity wins, whatever its kind or direction. When two
// entities share several links, the order in the chain decides which is found.
LinkRecord* LinkMgr::FindRecordFor(EntData* entity, EntData* other) {
    if (!entity)
        return nullptr;
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (r->other == other)
            return r;
    return nullptr;
}

// ---- cutting --------------------------------------------------------------------------------

bool LinkMgr::DetachRecord(EntData* entity, LinkRecord* record) {
    if (!entity || !record)
        return false;
    ChainsChanged();
    // Walking the pointers that lead to the records, not the records themselves, lets the head be
    // taken out in the same way as a later one.
    LinkRecord** at = &entity->Links;
    while (*at && *at != record)
        at = &(*at)->next;
    if (!*at)
        return false;
    *at = record->next;
    record->next = nullptr;
    return true;
}

bool LinkMgr::RemoveRecord(EntData* entity, LinkRecord* record) {
    if (!DetachRecord(entity, record))
        return false;
    FreeRecord(record);
    return true;
}

// Takes the first record pointing to the other entity out of the entity's own chain; the other
// side is not touched. When none is left, the null record makes RemoveRecord answer false, which
// ends the loops in Unlink and UnlinkEntity.
bool LinkMgr::RemoveLinkTo(EntData* other, EntData* entity) {
    if (!entity)
        return false;
    return RemoveRecord(entity, FindRecordFor(entity, other));
}

// Removes every link between the two, of all kinds and in both directions, whereas CutLinkPair
// takes out a single link.
void LinkMgr::Unlink(EntData* a, EntData* b) {
    if (!a || !b)
        return;
    while (RemoveLinkTo(b, a)) {
    }
    while (RemoveLinkTo(a, b)) {
    }
}

bool LinkMgr::CutLinkPair(EntData* entity, LinkRecord* record) {
    if (!entity || !record)
        return false;
    EntData* other = record->other;
    // The partner has to be found first, because the search reads kind, number and direction from
    // the record that is freed next. A link of the entity to itself is cut on this one record
    // only.
    LinkRecord* partner = other && other != entity ? FindPartner(entity, record, other) : nullptr;
    if (!RemoveRecord(entity, record))
        return false;
    if (partner)
        RemoveRecord(other, partner);
    return true;
}

void LinkMgr::DemoteOnParentLoss(EntData* entity) {
    if (!entity)
        return;
    // Without a kernel there is no body to take over from the feature chain; the solid keeps
    // what it has and becomes a plain body.
    if (entity->IsType(QEN_SOLID))
        entity->SetSubType(16);
    else if (entity->IsType(QEN_ASURFACE))
        entity->SetSubType(225);
}

// Cuts the links of an entity at both ends and carries on into children held by flag 1 or 4. If E
// has a flag-1 child C and a flag-2 child D, then C is queued and loses its other links too, while
// D loses only the one to E. Parents are cut loose but not followed. An entity without records
// returns at once.
void LinkMgr::UnlinkEntity(EntData* entity, int16_t saveUndo, int16_t demote) {
    if (!entity || !entity->Links)
        return;
    // Entities are demoted only when no undo is saved; with undo on, the demote request has no
    // effect.
    const bool demoting = demote && !saveUndo;
    // A work list instead of recursion: every entity reached through a flag-1 or flag-4 child
    // link loses all of its links as well.
    std::vector<EntData*> work{entity};
    std::unordered_set<EntData*> done;
    while (!work.empty()) {
        EntData* e = work.back();
        work.pop_back();
        // The set keeps an entity that is reached twice, or through a ring of links, from being
        // handled again, so the work list runs dry.
        if (!done.insert(e).second || !e->Links)
            continue;
        SaveChain(saveUndo, e);
        // A record that lost its entity, then a link of the entity to itself.
        for (LinkRecord* r = e->Links; r; r = r->next)
            if (!r->other) {
                RemoveRecord(e, r);
                break;
            }
        for (LinkRecord* r = e->Links; r; r = r->next)
            if (r->other == e) {
                RemoveRecord(e, r);
                Win_Beep(0);
                break;
            }
        LinkRecord* r = e->Links;
        while (r) {
            // The record may be freed in this round, so its successor is taken first.
            LinkRecord* next = r->next;
            EntData* other = r->other;
            if (!other) {
                r = next;
                continue;
            }
            if (r->direction == LINK_DIR_TO_CHILD) {
                // These children go with the entity: their record pointing back is cut and they
                // are queued for the same treatment. The partner is looked up while the record
                // still exists.
                if (r->flag == 1 || r->flag == 4) {
                    SaveChain(saveUndo, other);
                    if (demoting)
                        DemoteOnParentLoss(other);
                    RemoveRecord(other, FindPartner(e, r, other));
                    RemoveRecord(e, r);
                    work.push_back(other);
                } else if (r->flag == 2 || r->flag == 3) {
                    SaveChain(saveUndo, other);
                    LinkRecord* partner = FindPartner(e, r, other);
                    RemoveRecord(e, r);
                    RemoveRecord(other, partner);
                }
            } else if (r->direction == LINK_DIR_TO_PARENT) {
                // The parent's chain is saved as well, since it loses its record of this entity.
                // In this branch it is the entity itself that is demoted, having lost the parent.
                SaveChain(saveUndo, other);
                if (demoting)
                    DemoteOnParentLoss(e);
                LinkRecord* partner = FindPartner(e, r, other);
                RemoveRecord(e, r);
                RemoveRecord(other, partner);
            } else {
                // A record with an unknown direction is reported and stays for now; the closing
                // loop below removes it.
                Alerts().ShowMessage(1, LinkText(926));
            }
            r = next;
        }
        // What is left (unknown flags or directions) goes with the entity; the other ends lose
        // their records pointing here, so that no chain keeps a pointer to an unlinked entity.
        while (LinkRecord* left = e->Links) {
            // The head is unhooked by hand here, not by DetachRecord, so the index has to be told
            // separately.
            ChainsChanged();
            e->Links = left->next;
            if (left->other && left->other != e) {
                SaveChain(saveUndo, left->other);
                // This removes every record the other entity has of this one, not just the
                // partner, so no search for the matching record is needed.
                while (RemoveLinkTo(e, left->other)) {
                }
            }
            FreeRecord(left);
        }
    }
}

// ---- re-pointing ----------------------------------------------------------------------------

void LinkMgr::ReplaceLinkedEntity(EntData* oldEntity, EntData* newEntity) {
    if (!oldEntity || !newEntity || oldEntity == newEntity)
        return;
    bool any = false;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node && !any;
         node = node->GetNext())
        if (EntData* e = node->GetEnt())
            any = FindRecordFor(e, oldEntity) != nullptr;
    if (!any)
        return;
    // The links the new entity had go at both ends before it takes the old one's place.
    if (newEntity->Links) {
        Alerts().ShowMessage(1, LinkText(921));
        // Each round takes the head record off together with its partner, so the loop ends with an
        // empty chain.
        while (newEntity->Links)
            CutLinkPair(newEntity, newEntity->Links);
    }
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        bool changed = false;
        for (LinkRecord* r = e->Links; r; r = r->next)
            if (r->other == oldEntity) {
                // The stored id has to follow the pointer, or the record would name one entity and
                // point to another.
                r->other = newEntity;
                r->otherId = newEntity->GetId();
                changed = true;
            }
        if (changed)
            PropagateChange(0, e);
    }
    // The chain moves over whole, so its records keep their numbers, data and order. The
    // neighbours' records were turned above, which leaves both ends of each link in agreement.
    ChainsChanged();
    newEntity->Links = oldEntity->Links;
    oldEntity->Links = nullptr;
    PropagateChange(0, newEntity);
}

// ---- diagnostics ----------------------------------------------------------------------------

bool LinkMgr::DumpMap(const char* suffix) {
    std::string path;
    FILE_GetTempFilePath(path, std::string("Link.Map") + (suffix ? suffix : ""));
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    char name[256];
    char typeName[256];
    char otherName[256];
    char kindText[32];
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* e = node->GetEnt();
        if (!e)
            continue;
        e->GetName(name, sizeof name);
        BuildEntityName(e->IsType(0), static_cast<uint8_t>(e->IsSubType(255)), typeName,
                        sizeof typeName, 0);
        std::fprintf(f, "\n[%5d]   %sName: %s (%s,%d)\n", e->GetId(),
                     e->IsDeleted(255) ? "DELETED\t" : "", name, typeName, e->IsSubType(255));
        for (LinkRecord* r = e->Links; r; r = r->next) {
            const char* mark = "  ";
            if (r->flag == 4)
                mark = r->direction == LINK_DIR_TO_PARENT ? "-H" : "-h";
            char direction[32];
            if (r->direction == 0)
                std::snprintf(direction, sizeof direction, "none");
            else if (r->direction == 1)
                std::snprintf(direction, sizeof direction, "Parent->Child");
            else if (r->direction == 2)
                std::snprintf(direction, sizeof direction, "Child->Parent");
            else
                std::snprintf(direction, sizeof direction, "%d UNKNOWN", r->direction);
            if (r->other)
                r->other->GetName(otherName, sizeof otherName);
            else
                std::snprintf(otherName, sizeof otherName, "NULL");
            const char* kind = LINK_KindName(r->kind);
            if (!kind) {
                std::snprintf(kindText, sizeof kindText, "%d other", r->kind);
                kind = kindText;
            }
            // The id printed is the one stored in the record, not one asked from the entity, so a
            // record whose id and pointer have drifted apart can be spotted in the map.
            std::fprintf(f, "[%5d]%s %sLink: %s => %s (%s)\n", r->otherId, mark,
                         r->other && r->other->IsDeleted(255) ? "DELETED " : "", direction,
                         otherName, kind);
        }
    }
    std::fprintf(f, "%s %ld \n", "CURID: ", static_cast<long>(GetEntityIdCounter()));
    // Buffered text may be written out only at the close, so the result of fclose decides whether
    // the dump succeeded.
    return std::fclose(f) == 0;
}

// ---- feature chains and result replacement --------------------------------------------------

bool LinkMgr::OverwriteRecord(LinkRecord* record, const LinkRecord* source, EntData* other) {
    if (!record || !source)
        return false;
    ChainsChanged();
    LinkRecord* next = record->next;
    uint8_t* oldData = record->data;
    const bool ok = CopyRecord(source, record);
    MemFree(oldData);
    record->next = next;
    record->other = other;
    record->otherId = other ? other->GetId() : -1;
    return ok;
}

// Takes a feature out from between its target and the feature after it. In T, F, N the removal of
// F leaves T linked straight to N. Answers 1 when there is a feature after it, 2 when there is
// none or the feature is null, and 0 when one of the four records to be joined can't be found.
int16_t LinkMgr::RemoveFeatureFromChain(EntData* feature) {
    if (!feature)
        return 2;
    EntData* target = nullptr;
    EntData* next = nullptr;
    GetFlag4Parent(feature, 1, &target);
    GetNthTargetSolid(feature, 1, &next, 1);
    // The chains are saved before the first record is changed: those of both neighbours and of the
    // feature between them.
    if (DocUndo()) {
        if (target)
            DocUndo()->SaveLinks(target);
        if (target || next)
            DocUndo()->SaveLinks(feature);
        if (next)
            DocUndo()->SaveLinks(next);
    }
    if (!feature->IsDeleted(255))
        feature->UndoAction(UNDO_FLAG, 1);
    if (target && next) {
        // All four records are looked up before any is changed, because the searches go by the
        // entity pointed to and would miss a record that was already turned.
        LinkRecord* nextToFeature = FindRecordFor(next, feature);
        LinkRecord* featureToNext = FindRecordFor(feature, next);
        LinkRecord* featureToTarget = FindRecordFor(feature, target);
        LinkRecord* targetToFeature = FindRecordFor(target, feature);
        if (!nextToFeature || !featureToNext || !featureToTarget || !targetToFeature)
            return 0;
        // Target now acts on next with next's own link kind.
        OverwriteRecord(targetToFeature, featureToNext, next);
        // Only the entity and its id change on this side; the record keeps its own kind, number
        // and data.
        nextToFeature->other = target;
        nextToFeature->otherId = target->GetId();
        // The feature's two chain records go singly, without a search for partners, since the
        // neighbours' records now belong to the new link. UnlinkEntity would otherwise find them
        // and follow the flag-4 link into the next feature.
        if (RemoveRecord(feature, featureToTarget))
            RemoveRecord(feature, featureToNext);
        UnlinkEntity(feature, 1, 0);
        PropagateChange(1, next);
        return 1;
    }
    // Reached with a target but no later feature: the link is cut at both ends, the feature's
    // remaining links follow, and the target's drawn flag is set.
    if (target) {
        if (CutLinkPair(feature, FindRecordFor(feature, target)))
            UnlinkEntity(feature, 1, 0);
        if (target->Header.consumed)
            target->UndoAction(UNDO_FLAG, 5);
        target->Header.drawn = 1;
    }
    return next ? 1 : 2;
}

// Moves a feature to the place right behind another. With T, F, N, A, B, moving F behind A gives
// T, N, A, F, B. The answer is 1 in every case, including those where nothing was moved.
int16_t LinkMgr::MoveFeatureInChain(EntData* feature, EntData* after) {
    if (!feature || !after || feature == after)
        return 1;
    EntData* target = nullptr;
    EntData* next = nullptr;
    EntData* afterNext = nullptr;
    GetFlag4Parent(feature, 1, &target);
    GetNthTargetSolid(feature, 1, &next, 0);
    GetNthTargetSolid(after, 1, &afterNext, 0);
    LinkRecord* afterToAfterNext = FindRecordFor(after, afterNext);
    LinkRecord* targetToFeature = FindRecordFor(target, feature);
    LinkRecord* afterNextToAfter = FindRecordFor(afterNext, after);
    LinkRecord* featureToTarget = FindRecordFor(feature, target);
    // The searches above accept null entities, so their results are judged together here. There
    // has to be an entity behind the new place and a target before the old one; a feature that
    // already stands behind the given one stays where it is.
    if (!afterNext || !target || !afterToAfterNext || !targetToFeature || !afterNextToAfter ||
        !featureToTarget || afterNext == feature)
        return 1;
    PropagateChange(1, target);
    if (next)
        PropagateChange(1, next);
    PropagateChange(1, afterNext);
    if (DocUndo())
        for (EntData* e : {feature, next, target, after, afterNext})
            if (e)
                DocUndo()->SaveLinks(e);
    // The values each link had before the move.
    LinkRecord oldTargetToFeature, oldAfterToAfterNext, oldFeatureToNext;
    // The copies are needed because the three forward records trade values among themselves, and
    // the first overwrite would destroy what a later one reads. Each copy owns its data block,
    // which is freed at the end.
    CopyRecord(targetToFeature, &oldTargetToFeature);
    CopyRecord(afterToAfterNext, &oldAfterToAfterNext);
    // Both records are found before the overwrites. If the next feature is also the one to move
    // behind, it will soon hold a second record pointing to the moved feature, and a later search
    // could pick the wrong one.
    LinkRecord* featureToNext = next ? FindRecordFor(feature, next) : nullptr;
    LinkRecord* nextToFeature = next ? FindRecordFor(next, feature) : nullptr;
    if (featureToNext)
        CopyRecord(featureToNext, &oldFeatureToNext);
    // The values that led from the target to the feature travel with the feature, so its own kind
    // of link now leads to it from its new predecessor.
    OverwriteRecord(afterToAfterNext, &oldTargetToFeature, feature);
    // The old link behind the new place now starts at the feature, and the target takes over the
    // feature's former link to its successor. In the example, F to B gets what A to B had, and T
    // to N gets what F to N had.
    if (featureToNext) {
        OverwriteRecord(featureToNext, &oldAfterToAfterNext, afterNext);
        OverwriteRecord(targetToFeature, &oldFeatureToNext, next);
    }
    // The records pointing back keep their kind, number and data; only the entity and id are
    // turned.
    featureToTarget->other = after;
    featureToTarget->otherId = after->GetId();
    afterNextToAfter->other = feature;
    afterNextToAfter->otherId = feature->GetId();
    if (nextToFeature) {
        nextToFeature->other = target;
        nextToFeature->otherId = target->GetId();
    }
    // A feature from the end of the chain has no forward record to overwrite, so one is made from
    // the copy of the old link behind the new place. The target's record of the feature is
    // dropped, as nothing follows the target there any more.
    if (!next) {
        LinkRecord* added = NewRecord();
        if (added && CopyRecord(&oldAfterToAfterNext, added)) {
            added->other = afterNext;
            added->otherId = afterNext->GetId();
            AppendRecord(feature, added);
        } else {
            FreeRecord(added);
        }
        RemoveRecord(target, targetToFeature);
    }
    MemFree(oldTargetToFeature.data);
    MemFree(oldAfterToAfterNext.data);
    MemFree(oldFeatureToNext.data);
    return 1;
}

// Pairs the old results of the owner with the new ones by position. With three old and two new
// results, two are replaced and the third is deleted and unlinked; with two old and three new, the
// third gets a fresh link to the owner.
void LinkMgr::ReplaceResultsInOrder(EntData* owner, qenList* newList, uint8_t kind) {
    if (!owner || !newList)
        return;
    // The old results are gathered before any is replaced, because ReplaceLinkedEntity turns the
    // owner's records to the new entities and a walk along the chain would then meet those.
    qenList oldChildren;
    for (LinkRecord* r = owner->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_CHILD && r->other && r->kind == kind)
            oldChildren.Append(r->other);
    EntData* lastReplaced = nullptr;
    const int32_t count = newList->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        auto* fresh = static_cast<EntData*>(newList->GetItem(i));
        if (!fresh)
            continue;
        if (DocEntities())
            DocEntities()->Add(fresh);
        if (i < oldChildren.GetCount()) {
            auto* old = static_cast<EntData*>(oldChildren.GetItem(i));
            ReplaceLinkedEntity(old, fresh);
            // The new entity takes over the old one's deleted and consumed states, so a result
            // that a later feature had used up does not reappear.
            fresh->Header.deleted = old->Header.deleted;
            fresh->Header.consumed = old->Header.consumed;
            EntData::CopyAttributes(old, fresh);
            if (old->IsDisplayable()) {
                old->Draw(5);
                fresh->Draw(5);
            }
            old->SetDeleted(2);
            lastReplaced = old;
        } else {
            // A new result beyond the old ones gets a link with the next free number and flag 1,
            // which makes it go with the owner in UnlinkEntity. Its attributes come from the last
            // result that was replaced, if there was one.
            AddLink(owner, fresh, kind, 0, 1);
            if (lastReplaced)
                EntData::CopyAttributes(lastReplaced, fresh);
            fresh->Header.shown = 1;
            if (fresh->IsDisplayable())
                fresh->Draw(5);
        }
    }
    for (int32_t i = count; i < oldChildren.GetCount(); ++i) {
        auto* old = static_cast<EntData*>(oldChildren.GetItem(i));
        old->Draw(5);
        old->SetDeleted(1);
        InvalidateChildren(old, 0, 1);
    }
    // Unlinking waits for a second pass, so InvalidateChildren has run for each surplus result
    // before this loop cuts any of their links.
    for (int32_t i = count; i < oldChildren.GetCount(); ++i)
        UnlinkEntity(static_cast<EntData*>(oldChildren.GetItem(i)), 0, 0);
}
