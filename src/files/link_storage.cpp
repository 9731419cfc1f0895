// The link section of native documents and the repair pass after a read.
#include "files/link_storage.h"

#include "base/alert_sink.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/istring.h"
#include "dimensions/dimen_class.h"
#include "files/file_progress.h"
#include "base/log.h"
#include "files/doc_writer.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "solids/solid_record.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "math/matrix3d.h"
#include "document/document.h"

namespace {

int32_t gUnresolvedReports = 0;
// Records the repair cut for want of a partner since the last take.
int32_t gOneSidedCut = 0;

// Field offsets of the two block layouts.
struct BlockLayout {
    int type, scale, angle, xAxis, yAxis, origin;
};
constexpr BlockLayout kWide = {128, 136, 144, 152, 176, 200};
constexpr BlockLayout kPacked = {128, 132, 140, 148, 172, 196};

const BlockLayout* LayoutFor(int16_t length) {
    if (length == LINK_MATRIX_BLOCK)
        return &kWide;
    if (length == LINK_MATRIX_BLOCK_PACKED)
        return &kPacked;
    return nullptr;
}

void PutDouble(uint8_t* at, double v) { std::memcpy(at, &v, sizeof v); }
double GetDouble(const uint8_t* at) {
    double v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void PutPoint(uint8_t* at, const Pt3D& p) {
    PutDouble(at, p.x);
    PutDouble(at + 8, p.y);
    PutDouble(at + 16, p.z);
}
Pt3D GetPoint(const uint8_t* at) { return Pt3D(GetDouble(at), GetDouble(at + 8), GetDouble(at + 16)); }

void ReverseBytes(uint8_t* at, int n) { std::reverse(at, at + n); }

// The entities behind lastOld, in list order.
std::vector<EntData*> ReadEntities(EntData* lastOld) {
    std::vector<EntData*> out;
    if (!DocEntities())
        return out;
    EntListElement* n = lastOld ? DocEntities()->GetNextAfter(lastOld) : DocEntities()->GetFirst();
    for (; n; n = n->GetNext())
        if (n->GetEnt())
            out.push_back(n->GetEnt());
    return out;
}

LinkRecord* LastRecord(EntData* e) {
    LinkRecord* r = e->Links;
    while (r && r->next)
        r = r->next;
    return r;
}

int16_t WriteRecord(const LinkRecord* r, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    STRM_WriteByte(s, type, r->kind);
    STRM_WriteByte(s, type, r->direction);
    STRM_WriteByte(s, type, r->flag);
    STRM_WriteShort(s, type, r->number);
    // The three reference fields carry no meaning in a file: written as 0.
    STRM_WriteHex32(s, type, 0);
    STRM_WriteLong(s, type, r->other ? r->other->GetId() : -1);
    const int16_t length = r->data ? r->dataLength : 0;
    STRM_WriteShort(s, type, length);
    STRM_WriteHex32(s, type, 0);
    STRM_WriteHex32(s, type, 0);
    if (length <= 0)
        return 1;
    Matrix3D m;
    if (formatVersion >= 2 && LINK_BlockToMatrix(r->data, length, &m))
        return m.Write(s, type) ? 1 : 0;
    for (int16_t i = 0; i < length; ++i)
        STRM_WriteByte(s, type, r->data[i]);
    return 1;
}

// Reads one record and appends it to e's chain; false when the stream fails.
bool ReadRecord(EntData* e, DocumentStream* s, uint8_t type, int16_t sectionLevel) {
    const uint8_t kind = STRM_ReadByte(s, type);
    const uint8_t direction = STRM_ReadByte(s, type);
    const uint8_t flag = STRM_ReadByte(s, type);
    const int16_t number = STRM_ReadShort(s, type);
    STRM_ReadHex32(s, type);
    const int32_t otherId = STRM_ReadLong(s, type);
    const int16_t length = STRM_ReadShort(s, type);
    STRM_ReadHex32(s, type);
    STRM_ReadHex32(s, type);
    if (s->LastReadFailed() || length < 0)
        return false;
    std::vector<uint8_t> data;
    if (length > 0) {
        data.assign(static_cast<size_t>(length), 0);
        Matrix3D m;
        if (sectionLevel > 0 && LayoutFor(length)) {
            if (!m.Read(s, type) || s->LastReadFailed())
                return false;
            LINK_MatrixToBlock(m, data.data(), length);
        } else {
            // Every stored byte takes at least one byte of the file.
            if (length > StreamBytesLeft(s))
                return false;
            for (int16_t i = 0; i < length; ++i)
                data[static_cast<size_t>(i)] = STRM_ReadByte(s, type);
            if (s->LastReadFailed())
                return false;
            if (length == LINK_MATRIX_BLOCK) {
                int16_t word;
                std::memcpy(&word, data.data() + kWide.type, sizeof word);
                if (word & 0x7f00)
                    LINK_SwapMatrixBlock(data.data());
            }
        }
    }
    LinkRecord* before = LastRecord(e);
    LinkMgr::AddLinkRecord(e, nullptr, kind + direction * 256 + flag * 65536, 1,
                           data.empty() ? nullptr : data.data(), length);
    LinkRecord* made = LastRecord(e);
    if (!made || made == before)
        return false;
    made->number = number;
    made->otherId = otherId;
    made->other = nullptr;
    return true;
}

// Pairs every record of the entities with one record of the other end pointing back the other
// way, each record taken once: first those of the same kind and number, then any of the other
// direction. A record left without a partner (the other end holds fewer records back, or the
// record's direction is neither of the two) is cut, so that no chain keeps a pointer that the
// other end's unlinking would not take away. Answers how many records were cut.
int32_t CutUnpairedRecords(const std::vector<EntData*>& entities) {
    std::unordered_set<const LinkRecord*> paired;
    std::vector<std::pair<EntData*, LinkRecord*>> unpaired;
    const auto partnerOf = [&](EntData* e, const LinkRecord* r, bool exact) -> LinkRecord* {
        for (LinkRecord* q = r->other->Links; q; q = q->next) {
            if (q->other != e || q->direction == r->direction || paired.count(q) ||
                (q->direction != LINK_DIR_TO_CHILD && q->direction != LINK_DIR_TO_PARENT))
                continue;
            if (!exact || (q->kind == r->kind && q->number == r->number))
                return q;
        }
        return nullptr;
    };
    for (bool exact : {true, false}) {
        for (EntData* e : entities) {
            for (LinkRecord* r = e->Links; r; r = r->next) {
                if (!r->other || paired.count(r))
                    continue;
                const bool directed =
                    r->direction == LINK_DIR_TO_CHILD || r->direction == LINK_DIR_TO_PARENT;
                if (!directed || r->other == e) {
                    if (!exact)
                        unpaired.emplace_back(e, r);
                    continue;
                }
                if (LinkRecord* q = partnerOf(e, r, exact)) {
                    paired.insert(r);
                    paired.insert(q);
                } else if (!exact) {
                    unpaired.emplace_back(e, r);
                }
            }
        }
    }
    for (const auto& [e, r] : unpaired)
        LinkMgr::RemoveRecord(e, r);
    return static_cast<int32_t>(unpaired.size());
}

LinkRecord* GroupRecordTo(EntData* holder, EntData* target) {
    for (LinkRecord* r = holder->Links; r; r = r->next)
        if (r->kind == LINK_GROUP && r->direction == LINK_DIR_TO_PARENT && r->other == target)
            return r;
    return nullptr;
}

// One tidy-up step of groups; false when there was none left to do.
bool TidyOneGroupLink() {
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* g = n->GetEnt();
        if (!g || !g->IsType(QEN_GROUP))
            continue;
        if (LinkRecord* self = GroupRecordTo(g, g)) {
            LinkMgr::RemoveRecord(g, self);
            return true;
        }
        for (LinkRecord* r = g->Links; r; r = r->next) {
            EntData* other = r->other;
            if (r->kind != LINK_GROUP || r->direction != LINK_DIR_TO_PARENT || !other ||
                !other->IsType(QEN_GROUP))
                continue;
            if (LinkRecord* back = GroupRecordTo(other, g)) {
                LinkMgr::RemoveRecord(other, back);
                LinkMgr::RemoveRecord(g, r);
                other->Header.consumed = 0;
                return true;
            }
        }
    }
    return false;
}

bool HasParent(EntData* e) {
    for (LinkRecord* r = e->Links; r; r = r->next)
        if (r->direction == LINK_DIR_TO_PARENT && r->other)
            return true;
    return false;
}

}  // namespace

// ---- matrix blocks ------------------------------------------------------------------------------

bool LINK_MatrixToBlock(const Matrix3D& m, uint8_t* block, int16_t length) {
    const BlockLayout* l = LayoutFor(length);
    if (!l || !block)
        return false;
    std::memset(block, 0, static_cast<size_t>(length));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            PutDouble(block + 8 * (r * 4 + c), m.m[r][c]);
    std::memcpy(block + l->type, &m.type, sizeof m.type);
    PutDouble(block + l->scale, m.scale);
    PutDouble(block + l->angle, m.angle);
    PutPoint(block + l->xAxis, m.xAxis);
    PutPoint(block + l->yAxis, m.yAxis);
    PutPoint(block + l->origin, m.origin);
    return true;
}

bool LINK_BlockToMatrix(const uint8_t* block, int16_t length, Matrix3D* m) {
    const BlockLayout* l = LayoutFor(length);
    if (!l || !block || !m)
        return false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] = GetDouble(block + 8 * (r * 4 + c));
    std::memcpy(&m->type, block + l->type, sizeof m->type);
    m->scale = GetDouble(block + l->scale);
    m->angle = GetDouble(block + l->angle);
    m->xAxis = GetPoint(block + l->xAxis);
    m->yAxis = GetPoint(block + l->yAxis);
    m->origin = GetPoint(block + l->origin);
    return true;
}

void LINK_SwapMatrixBlock(uint8_t* block) {
    if (!block)
        return;
    for (int i = 0; i < 16; ++i)
        ReverseBytes(block + 8 * i, 8);
    ReverseBytes(block + kWide.type, 2);
    ReverseBytes(block + kWide.scale, 8);
    ReverseBytes(block + kWide.angle, 8);
    for (int i = 0; i < 9; ++i)
        ReverseBytes(block + kWide.xAxis + 8 * i, 8);
}

// ---- the section --------------------------------------------------------------------------------

int32_t LinkMgr::UnresolvedReports() { return gUnresolvedReports; }
void LinkMgr::ResetUnresolvedReports() { gUnresolvedReports = 0; }

int32_t LinkMgr::TakeCutOneSidedRecords() {
    const int32_t n = gOneSidedCut;
    gOneSidedCut = 0;
    return n;
}

int16_t LinkMgr::CountRecords(EntData* entity) {
    if (!entity)
        return 0;
    int32_t n = 0;
    for (const LinkRecord* r = entity->Links; r; r = r->next)
        ++n;
    return static_cast<int16_t>(std::min<int32_t>(n, INT16_MAX));
}

int16_t LinkMgr::WriteAll(int16_t writeAll, DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s || !DocEntities())
        return 0;
    if (type == STRM_RAW_BINARY)
        return 1;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        // Exactly the entities whose records were written, with as many records as their
        // stored link count says.
        if (!e || !FILE_WillWriteEntity(e, writeAll ? 0 : 1, formatVersion))
            continue;
        // Counted again rather than taken from the header: a save for the oldest format
        // rebuilds solids as it writes them, and a rebuild marks the field.
        int16_t left = static_cast<int16_t>(LinkMgr::CountRecords(e));
        for (const LinkRecord* r = e->Links; r && left > 0; r = r->next, --left)
            if (!WriteRecord(r, s, type, formatVersion))
                return 0;
    }
    return std::ferror(s->GetFile()) ? 0 : 1;
}

bool LinkMgr::ReadAll(DocumentStream* s, uint8_t type, EntData* lastOld, int16_t sectionLevel,
                      double version) {
    if (!s || !DocEntities())
        return false;
    const std::vector<EntData*> read = ReadEntities(lastOld);
    bool ok = true;
    if (type != STRM_RAW_BINARY) {
        Alerts().ShowMessage(4, FILE_MessageText(924).c_str());
        for (EntData* e : read) {
            const int16_t count = e->Header.linkCount;
            e->Links = nullptr;
            for (int16_t i = 0; ok && i < count; ++i) {
                if (!ReadRecord(e, s, type, sectionLevel)) {
                    LOGGER_Error("Damaged document: the link records end early", __FILE__, __LINE__);
                    ok = false;
                }
            }
            if (!ok)
                break;
        }
    }

    // Phase 2: the other entities are found again among the entities read, by id.
    Alerts().ShowMessage(4, FILE_MessageText(925).c_str());
    std::unordered_map<int32_t, EntData*> byId;
    for (EntData* e : read) {
        e->SourceMark = e->Header.id;
        byId.emplace(e->Header.id, e);
    }
    bool reported = false;
    for (EntData* e : read) {
        for (LinkRecord* r = e->Links; r; r = r->next) {
            r->other = nullptr;
            if (r->otherId == -1)
                continue;
            auto it = byId.find(r->otherId);
            if (it != byId.end() && it->second != e) {
                r->other = it->second;
                continue;
            }
            r->otherId = -1;
            if (!reported) {
                reported = true;
                ++gUnresolvedReports;
                Alerts().ShowMessage(4, FILE_MessageText(923).c_str());
            }
        }
    }

    // Ids of a merge are raised past those of the open document.
    const bool merge = lastOld != nullptr;
    const int32_t raise = merge ? GetEntityIdCounter() : 0;
    int64_t highestRaised = 0;
    for (EntData* e : read)
        highestRaised = std::max<int64_t>(highestRaised, int64_t(e->Header.id) + raise);
    int32_t highest = 0;
    if (highestRaised >= int64_t(INT32_MAX)) {
        // Ids past the range (a damaged document, or a merge that would carry them there) are
        // not wrapped: the entities read are numbered again in order, their links with them.
        LOGGER_Error("Entity ids past the range of ids: the entities read are numbered again",
                     __FILE__, __LINE__);
        // A merge numbers them past the open document's own ids and the counter; when there is
        // no room left there, from 1 on, passing over the ids the open document uses.
        int64_t base = 1;
        std::unordered_set<int32_t> taken;
        if (merge) {
            base = GetEntityIdCounter();
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
                if (EntData* old = n->GetEnt()) {
                    base = std::max<int64_t>(base, int64_t(old->Header.id) + 1);
                    taken.insert(old->Header.id);
                }
                if (n->GetEnt() == lastOld)
                    break;
            }
        }
        if (base + int64_t(read.size()) >= int64_t(INT32_MAX))
            base = 1;
        int32_t id = static_cast<int32_t>(base);
        for (EntData* e : read) {
            while (taken.count(id))
                ++id;
            e->Header.id = id++;
        }
        for (EntData* e : read)
            for (LinkRecord* r = e->Links; r; r = r->next)
                r->otherId = r->other ? r->other->Header.id : -1;
        highest = id - 1;
    } else {
        for (EntData* e : read) {
            e->Header.id += raise;
            for (LinkRecord* r = e->Links; r; r = r->next)
                if (r->otherId != -1)
                    r->otherId += raise;
            highest = std::max(highest, e->Header.id);
            // The texts a dimension owns carry ids of their own.
            if (auto* d = dynamic_cast<DimenClass*>(e))
                highest = std::max(highest, d->RaiseOwnedIds(raise));
        }
    }
    int32_t next = std::max(highest + 1, 2);
    if (merge)
        next = std::max(next, GetEntityIdCounter());
    if (!read.empty() || next > GetEntityIdCounter())
        SetEntityIdCounter(next);

    RepairAfterRead(lastOld, version);
    return ok;
}

int32_t LinkMgr::RepairAfterRead(EntData* lastOld, double version) {
    if (!DocEntities())
        return 0;
    std::vector<EntData*> read = ReadEntities(lastOld);
    gOneSidedCut += CutUnpairedRecords(read);

    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && !e->Links && (e->IsType(QEN_GROUP) || e->Header.consumed == 2))
            e->SetDeleted(1);
    }
    while (TidyOneGroupLink()) {
    }

    if (version <= 2.61 + 0.00001) {
        for (EntData* e : read) {
            if (!e->IsType(QEN_SOLID))
                continue;
            if (e->Header.subtype == 53) {
                EntData* child = nullptr;
                if (GetChild(e->Links, LINK_ALL, 1, &child))
                    PropagateChange(1, e);
            } else if (e->Header.subtype == 205) {
                for (LinkRecord* r = e->Links; r; r = r->next) {
                    if (r->kind != LINK_SOLID_SPLIT || r->direction != LINK_DIR_TO_CHILD || !r->other)
                        continue;
                    if (r->flag == 1)
                        r->flag = 4;
                    if (LinkRecord* back = FindLinkRecord(e, r->other, LINK_SOLID_SPLIT))
                        if (back->flag == 1)
                            back->flag = 4;
                }
            }
        }
    }

    // The passes below only mark entities; none leaves the list before the reader purges.
    for (EntData* e : read) {
        if (e->IsType(QEN_SOLID)) {
            // A body whose kernel data could not be read keeps its bytes: it is not lost here.
            // The body of an old record comes later, with the document's kernel data block.
            if (e->Header.subtype == 16 && !GEI_GetEntity(e) && !GEI_GetRawAcisData(e) &&
                !SolidRecord_AwaitsBody(e)) {
                e->SetDeleted(2);
                InvalidateChildren(e, 0, 0);
            } else if (!SolidClass_IsPrimitiveKind(e->Header.subtype) && e->Header.subtype != 248 &&
                       !HasParent(e)) {
                e->SetSubType(16);
                e->Header.changed = 0;
            }
        } else if (e->IsType(QEN_ASURFACE) && e->Header.subtype != 225 && e->Header.subtype != 29 &&
                   !HasParent(e)) {
            e->SetSubType(225);
            e->Header.changed = 0;
        }
        // This product keeps no feature history: a used-up solid or surface without links goes.
        if ((e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)) && !e->Links && e->Header.consumed)
            e->SetDeleted(2);
    }

    int32_t dropped = 0;
    for (EntData* e : read) {
        if (e->IsType(QEN_RENDERPROPS))
            e->Header.changed = 0;
        if (!e->Links && e->Header.drawingViewId != 0) {
            e->SetDeleted(1);
            ++dropped;
        }
    }
    return dropped;
}

void LinkMgr::MarkWithParents(EntData* entity) {
    std::vector<EntData*> work;
    std::unordered_set<EntData*> seen;
    if (entity)
        work.push_back(entity);
    while (!work.empty()) {
        EntData* e = work.back();
        work.pop_back();
        if (!seen.insert(e).second)
            continue;
        e->Header.highlight = 1;
        for (LinkRecord* r = e->Links; r; r = r->next)
            if (r->direction == LINK_DIR_TO_PARENT && r->other)
                work.push_back(r->other);
    }
}
