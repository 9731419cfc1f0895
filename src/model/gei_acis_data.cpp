// Kernel data in native documents: file information, save selection, and the SAB data of each
// solid, kernel surface and kernel curve record.
#include "model/gei_acis_data.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "base/app_folders.h"
#include "base/log.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_file_info.h"
#include "model/body_entity.h"
#include "platform/plat/file_version_info.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "prefs/file_prefs_group.h"

namespace {
int32_t gUnreadBodies = 0;
std::string gProductId = std::string("Zandor v") + ZD_VERSION_STRING;
int16_t gSaveMajor = 7, gSaveMinor = 0;
int16_t gSaveSelection = 1;
std::unordered_map<EntData*, std::vector<uint8_t>> gRaw;
// Bodies read while a document is read, held back to be decoded together at its end.
struct HeldBody {
    EntData* entity;
    std::vector<uint8_t> bytes;
};
bool gHolding = false;
std::vector<HeldBody> gHeld;

int16_t GiveReadBody(EntData* entity, std::vector<uint8_t>&& bytes, bool ok,
                     std::vector<SatReadBody>& bodies, const std::string& error);

bool IsAsciiStream(DocumentStream* s) {
    uint8_t t = s->GetType();
    return !(t == 2 || t == 4 || t == 11);
}
}  // namespace

double GEI_SaveVersionForFormat(int16_t format, int16_t* major, int16_t* minor) {
    int16_t ma = 7, mi = 0;
    switch (format) {
    case 0: ma = 4; break;
    case 1: case 2: ma = 5; break;
    case 5: ma = 6; break;
    case 6: ma = 7; break;
    case 7: ma = 8; break;
    case 8: ma = 12; break;
    default: ma = 7; break;  // our kernel's own version
    }
    if (major) *major = ma;
    if (minor) *minor = mi;
    return ma + mi * 0.1;
}

double GEI_GetSaveVersion(int16_t* major, int16_t* minor) {
    return GEI_SaveVersionForFormat(GetFileFormatVersion(), major, minor);
}

void GEI_SetSatProductId(const char* text) { gProductId = text ? text : ""; }
const std::string& GEI_GetSatProductId() { return gProductId; }

int16_t GEI_SetSatSaveVersion(int16_t major, int16_t minor) {
    if (major < 4 || major > 16 || minor < 0 || minor > 9) {
        GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "SAT save version"), nullptr, nullptr);
        return 0;
    }
    gSaveMajor = major;
    gSaveMinor = minor;
    return 1;
}

void GEI_GetSatSaveVersion(int16_t* major, int16_t* minor) {
    if (major) *major = gSaveMajor;
    if (minor) *minor = gSaveMinor;
}

int16_t GEI_SetSatUnits(double units) {
    const KernelResult r = KernelSetSatUnits(units);
    GEI_ReportFailure(r);
    return r.ok() ? 1 : 0;
}

void GEI_SetSatFileInfo() {
    GEI_SetSatProductId(("Zandor v" + FileVersionInfo_ProgramVersion()).c_str());
    int16_t major = 7, minor = 0;
    GEI_GetSaveVersion(&major, &minor);
    GEI_SetSatSaveVersion(major, minor);
    if (GEI_GetSatUnits() != 25.4) GEI_SetSatUnits(25.4);
}

void GEI_SetSaveSelection(int16_t mode) { gSaveSelection = mode; }
int16_t GEI_GetSaveSelection() { return gSaveSelection; }

int16_t GEI_IsSavable(EntData* entity, int16_t mode) {
    if (!entity) return 0;
    switch (mode) {
    case 3: return entity->IsHighlighted(255) != 0 && entity->IsDeleted(255) == 0 ? 1 : 0;
    case 4: return entity->IsDisplayable() ? 1 : 0;
    case 5: return entity->Header.consumed == 0 ? 1 : 0;
    default: return 1;
    }
}

int16_t GEI_HasAcisData(EntData* entity) {
    if (!entity) return 0;
    int32_t type = entity->IsType(0);
    if (type == QEN_GENERIC) {
        // A generic entity stands for the type its kept record was stored under.
        type = entity->StoredTypeCode();
        return type == QEN_SOLID || type == QEN_ASURFACE || type == QEN_ACURVE ? 1 : 0;
    }
    if (type == 4 || type == 15) return 1;
    if (type == 16) {
        if (entity->IsSubType(255) == 1) {
            auto* curve = dynamic_cast<BodyEntity*>(entity);
            if (curve && curve->IsTrackingCurve()) return 0;
        }
        return 1;
    }
    return 0;
}

AcisEntityList::~AcisEntityList() {
    for (BodyData* body : owned_) GEI_DeleteAcisEntity(body);
}

bool AcisEntityList::Add(const BodyData* body) {
    if (!body || std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) return false;
    bodies_.push_back(body);
    return true;
}

void AcisEntityList::AddOwned(BodyData* body) {
    if (!body) return;
    owned_.push_back(body);
    if (!Add(body)) {
        owned_.pop_back();
        GEI_DeleteAcisEntity(body);
    }
}

void GEI_CollectBodyEntity(EntData* entity, AcisEntityList* list, int16_t /*keepAll*/, int16_t colour) {
    // Solids keep their body in every save here: nothing marks a body as not to be saved.
    if (!entity || !list) return;
    BodyData* body = GEI_GetEntity(entity);
    if (!body) return;
    if (colour) GEI_SetEntityColor(entity, body);
    list->Add(body);
}

void GEI_CollectCurveEntity(EntData* entity, AcisEntityList* list, int16_t asWire, int16_t colour) {
    if (!entity || !list) return;
    if (asWire) {
        BodyData* wire = nullptr;
        if (!GEI_EntityToWire(entity, &wire) || !wire) return;
        if (colour) GEI_SetEntityColor(entity, wire);
        list->AddOwned(wire);
        return;
    }
    // The curve's own kernel entity: a wire body carries its edges with it.
    BodyData* kernel = GEI_GetEntity(entity);
    if (!kernel) return;
    if (colour) GEI_SetEntityColor(entity, kernel);
    list->Add(kernel);
}

namespace {
struct GroupWalk {
    AcisEntityList* list;
    int16_t asWire;
    int16_t colour;
    std::vector<EntData*> groups;  // entered already (a link cycle stops here)
};

int16_t CollectMember(EntData* member, void* context) {
    auto* walk = static_cast<GroupWalk*>(context);
    if (!member) return 1;
    switch (member->IsType(0)) {
    case QEN_SOLID:
    case QEN_ASURFACE:
        GEI_CollectBodyEntity(member, walk->list, walk->colour, 1);
        break;
    case QEN_ACURVE:
        GEI_CollectCurveEntity(member, walk->list, walk->asWire, 1);
        break;
    case QEN_GROUP:
        if (std::find(walk->groups.begin(), walk->groups.end(), member) == walk->groups.end()) {
            walk->groups.push_back(member);
            LinkMgr::ForEachParent(member, LINK_GROUP, CollectMember, walk);
        }
        break;
    default:
        break;
    }
    return 1;  // never stops early
}
}  // namespace

void GEI_CollectGroupMembers(EntData* group, AcisEntityList* list, int16_t asWire, int16_t colour) {
    if (!group || !list) return;
    GroupWalk walk{list, asWire, colour, {group}};
    LinkMgr::ForEachParent(group, LINK_GROUP, CollectMember, &walk);
}

bool GEI_IsBodyInUse(EntData* entity, std::vector<EntData*>* visited) {
    if (!entity || !visited) return false;
    if (entity->IsSubType(255) == 53) return false;
    if (entity->Header.consumed == 0 && entity->IsDeleted(255) == 0) return true;
    for (LinkRecord* r = entity->Links; r; r = r->next) {
        EntData* other = r->other;
        if (!other || std::find(visited->begin(), visited->end(), other) != visited->end()) continue;
        visited->push_back(other);
        if (GEI_IsBodyInUse(other, visited)) return true;
    }
    return false;
}

bool GEI_ShouldWriteBody(EntData* entity) {
    if (!entity) return false;
    if (entity->IsType(0) != QEN_SOLID) return true;
    std::vector<EntData*> visited{entity};
    return GEI_IsBodyInUse(entity, &visited);
}

bool KernelBodyToSab(const BodyData* body, int16_t major, int16_t minor, std::vector<uint8_t>& out,
                     std::string& error) {
    SatWriteOptions opt;
    opt.major = major;
    opt.minor = minor;
    opt.units = GEI_GetSatUnits();
    opt.product = gProductId;
    return SatSaveBodies({body}, opt, true, out, error);
}

namespace {
// SAB of one entity made ahead of its record (GEI_PrepareBodiesForWrite), with what it was made
// from: the bytes are used only while the entity's bodies and the file information are the same.
struct PreparedBody {
    std::vector<const BodyData*> bodies;
    int16_t major = 0;
    int16_t minor = 0;
    double units = 0.0;
    std::string product;
    bool ok = false;
    std::vector<uint8_t> bytes;
    std::string error;
};
std::unordered_map<EntData*, PreparedBody> gPrepared;

bool TakePreparedBody(EntData* entity, const std::vector<const BodyData*>& bodies, const SatWriteOptions& opt,
                      bool* ok, std::vector<uint8_t>& bytes, std::string& error) {
    auto it = gPrepared.find(entity);
    if (it == gPrepared.end())
        return false;
    PreparedBody p = std::move(it->second);
    gPrepared.erase(it);
    if (p.bodies != bodies || p.major != opt.major || p.minor != opt.minor || p.units != opt.units ||
        p.product != opt.product)
        return false;
    *ok = p.ok;
    bytes = std::move(p.bytes);
    error = std::move(p.error);
    return true;
}
}  // namespace

int32_t GEI_PrepareBodiesForWrite(const std::vector<EntData*>& entities) {
    gPrepared.clear();
    // The lists are collected here, on the calling thread, exactly as the record's write
    // collects them; only the encoding runs several at a time. Lists that own bodies made for
    // the write are left to the record.
    std::vector<EntData*> which;
    std::vector<std::vector<const BodyData*>> inputs;
    for (EntData* entity : entities) {
        if (!entity || gPrepared.count(entity))
            continue;
        // Solids whose record carries the body: the same tests as the record's write.
        auto* solid = entity->IsType(0) == QEN_SOLID ? dynamic_cast<BodyEntity*>(entity) : nullptr;
        if (!solid || !solid->SavesBodyWithRecord())
            continue;
        if (!GEI_ShouldWriteBody(entity) || !GEI_IsSavable(entity, gSaveSelection))
            continue;
        AcisEntityList list;
        GEI_CollectBodyEntity(entity, &list, 1, 1);
        if (list.Bodies().empty() || !list.Points().empty())
            continue;
        which.push_back(entity);
        inputs.push_back(list.Bodies());
        gPrepared[entity].bodies = list.Bodies();
    }
    // A body listed by two entities is left to the records: each record colours it before
    // its own write.
    std::unordered_map<const BodyData*, int> uses;
    for (const auto& bodies : inputs)
        for (const BodyData* b : bodies)
            ++uses[b];
    size_t kept = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        bool shared = false;
        for (const BodyData* b : inputs[i])
            shared = shared || uses[b] > 1;
        if (shared) {
            gPrepared.erase(which[i]);
            continue;
        }
        if (kept != i) {
            which[kept] = which[i];
            inputs[kept] = std::move(inputs[i]);
        }
        ++kept;
    }
    which.resize(kept);
    inputs.resize(kept);
    if (inputs.size() < 2) {
        gPrepared.clear();
        return 0;
    }
    // The file information every record's write sets before it encodes.
    GEI_SetSatFileInfo();
    SatWriteOptions opt;
    opt.major = gSaveMajor;
    opt.minor = gSaveMinor;
    opt.units = GEI_GetSatUnits();
    opt.product = gProductId;
    std::vector<SatSaveResult> results = SatSaveBodiesOfMany(inputs, opt, true);
    for (size_t i = 0; i < which.size(); ++i) {
        PreparedBody& p = gPrepared[which[i]];
        p.major = opt.major;
        p.minor = opt.minor;
        p.units = opt.units;
        p.product = opt.product;
        p.ok = results[i].ok;
        p.bytes = std::move(results[i].bytes);
        p.error = std::move(results[i].error);
    }
    return static_cast<int32_t>(which.size());
}

void GEI_DropPreparedBodies() { gPrepared.clear(); }

bool GEI_WriteFlaggedAcisData(EntData* entity, DocumentStream* stream, uint8_t type, bool write,
                              const char* what) {
    if (!write) {
        STRM_WriteShort(stream, type, 0);
        return true;
    }
    const int64_t flagAt =
        stream && stream->GetFile() ? static_cast<int64_t>(ftello(stream->GetFile())) : -1;
    STRM_WriteShort(stream, type, 1);
    const int16_t written = GEI_WriteAcisData(entity, stream);
    if (written == 1)
        return true;
    // Nothing (or nothing whole) was written: the flag says so.
    STRM_Seek(stream, type, flagAt);
    STRM_WriteShort(stream, type, 0);
    if (written >= 0)
        return true;
    Log::Error((std::string("The body of a ") + (what ? what : "entity") +
                " could not be written; the document is incomplete.")
                   .c_str());
    return false;
}

int16_t GEI_WriteAcisData(EntData* entity, DocumentStream* stream) {
    if (!entity || !stream) return 0;
    if (!GEI_ShouldWriteBody(entity)) return 0;
    AcisEntityList list;
    if (GEI_IsSavable(entity, gSaveSelection)) {
        switch (entity->IsType(0)) {
        case QEN_SOLID:
        case QEN_ASURFACE: GEI_CollectBodyEntity(entity, &list, 1, 1); break;
        case QEN_ACURVE: GEI_CollectCurveEntity(entity, &list, 0, 1); break;
        case QEN_GROUP: GEI_CollectGroupMembers(entity, &list, 0, 1); break;
        default: break;
        }
    } else {
        return 0;
    }
    std::vector<uint8_t> bytes;
    if (!list.Empty()) {
        GEI_SetSatFileInfo();
        SatWriteOptions opt;
        opt.major = gSaveMajor;
        opt.minor = gSaveMinor;
        opt.units = GEI_GetSatUnits();
        opt.product = gProductId;
        std::string error;
        bool ok = false;
        if (!TakePreparedBody(entity, list.Bodies(), opt, &ok, bytes, error))
            ok = SatSaveBodies(list.Bodies(), opt, true, bytes, error);
        if (!ok) {
            GEI_ReportError(KernelResult::Failure(KERR_EXCEPTION, error), entity, nullptr);
            return -1;
        }
    } else {
        auto it = gRaw.find(entity);
        if (it == gRaw.end() || it->second.empty()) return 0;
        bytes = it->second;  // unchanged data of a body we could not read
    }
    const int32_t count = static_cast<int32_t>(bytes.size());
    if (IsAsciiStream(stream) && STRM_WriteLong(stream, stream->GetType(), count) <= 0) return -1;
    if (STRM_WriteHexBytes(stream, stream->GetType(), bytes.data(), count) != count) return -1;
    return 1;
}

int16_t GEI_ReadAcisData(EntData* entity, DocumentStream* stream, long limit) {
    if (!entity || !stream) return -1;
    std::vector<uint8_t> bytes;
    if (IsAsciiStream(stream)) {
        // Two hexadecimal digits a byte: a count the stream cannot hold is damage.
        int32_t count = STRM_ReadLong(stream, stream->GetType());
        if (stream->LastReadFailed() || count <= 0 || 2 * int64_t(count) > StreamBytesLeft(stream))
            return -1;
        bytes.resize(static_cast<size_t>(count));
        if (STRM_ReadHexBytes(stream, stream->GetType(), bytes.data(), count) != count) return -1;
    } else {
        // SAB ends itself. Read a growing window from here (up to the record's end when the
        // caller knows it, else the file's end) until the data parses: a document of many
        // bodies is not read to its end once per body.
        std::FILE* f = stream->GetFile();
        long start = std::ftell(f);
        if (start < 0) return -1;
        const int64_t left = StreamBytesLeft(stream);
        if (left == INT64_MAX || left > LONG_MAX - start) return -1;
        long end = start + static_cast<long>(left);
        if (limit > start && limit < end) end = limit;
        const size_t total = static_cast<size_t>(end - start);
        // The first window holds a body of the usual size; a larger one widens it.
        size_t window = std::min<size_t>(total, 16 * 1024);
        std::string error;
        size_t used = 0;
        for (;;) {
            bytes.resize(window);
            if (std::fseek(f, start, SEEK_SET) != 0) return -1;
            if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) return -1;
            error.clear();
            if (SatBinaryExtent(reinterpret_cast<const char*>(bytes.data()), bytes.size(), &used, error))
                break;
            if (window >= total) {
                Log::Warning("Kernel data of an entity is damaged: " + error);
                // Within a record whose end is known, the bytes up to that end are the entity's
                // data as stored: they are kept, to be written back unchanged while the entity
                // has no body of its own, and the read goes on behind them.
                if (limit > start && static_cast<size_t>(limit - start) == total && total > 0) {
                    bytes.resize(total);
                    if (std::fseek(f, start, SEEK_SET) != 0 ||
                        std::fread(bytes.data(), 1, total, f) != total)
                        return -1;
                    gRaw[entity] = std::move(bytes);
                    ++gUnreadBodies;
                    if (GEI_HasAcisData(entity)) GEI_StoreEntity(entity, nullptr);
                    return 0;
                }
                std::fseek(f, start, SEEK_SET);
                ++gUnreadBodies;
                return -1;
            }
            window = std::min(total, window * 4);
        }
        bytes.resize(used);
        if (std::fseek(f, start + static_cast<long>(used), SEEK_SET) != 0) return -1;
    }
    if (gHolding && entity->GetCategory() != ENT_CATEGORY_CURVE && GEI_HasAcisData(entity) &&
        GEI_IsModelerAvailable() == 1) {
        gHeld.push_back(HeldBody{entity, std::move(bytes)});
        return 1;
    }
    std::vector<SatReadBody> bodies;
    std::string error;
    const bool ok = SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), bodies, error);
    return GiveReadBody(entity, std::move(bytes), ok, bodies, error);
}

namespace {

int16_t GiveReadBody(EntData* entity, std::vector<uint8_t>&& bytes, bool ok,
                     std::vector<SatReadBody>& bodies, const std::string& error) {
    BodyData* body = ok && !bodies.empty() ? bodies.front().body : nullptr;
    for (size_t k = 1; k < bodies.size(); ++k) GEI_DeleteAcisEntity(bodies[k].body);
    if (!body) {
        // Keep the bytes: the entity shows no body and writes them back while unchanged.
        gRaw[entity] = std::move(bytes);
        Log::Warning("A body could not be read and is kept unchanged: " +
                     (ok && !bodies.empty() ? bodies.front().message : error));
        ++gUnreadBodies;
        if (GEI_HasAcisData(entity)) GEI_StoreEntity(entity, nullptr);
        return 0;
    }
    if (!GEI_HasAcisData(entity)) {
        GEI_DeleteAcisEntity(body);
        return 0;
    }
    if (PREFS_GetFileGroup() && PREFS_GetFileGroup()->GetAcisCheckOnOpen() &&
        !GEI_CheckEntity(body)) {
        // A body that fails the check is not thrown away (the next save would lose it): the
        // entity keeps the bytes as they were read and shows no body.
        GEI_DeleteAcisEntity(body);
        gRaw[entity] = std::move(bytes);
        Log::Warning("A body failed the kernel check on open and is kept unchanged");
        ++gUnreadBodies;
        GEI_StoreEntity(entity, nullptr);
        return 0;
    }
    GEI_StoreEntity(entity, body);
    if (GEI_GetEntity(entity) != body) {
        // An entity without a body slot of its own (a generic one standing for a solid):
        // the bytes stay with it as they were read.
        GEI_DeleteAcisEntity(body);
        gRaw[entity] = std::move(bytes);
        return 0;
    }
    gRaw.erase(entity);
    if (entity->GetCategory() != ENT_CATEGORY_CURVE) {
        GEI_MakeIdsUnique(body);
        GEI_AssignIds(body, 0);
        GEI_SyncIdCounter(entity);
    }
    if (entity->IsDeleted(255)) GEI_DetachEntity(entity);
    return 1;
}

} // namespace

void GEI_HoldBodiesWhileReading(bool hold) { gHolding = hold; }

int32_t GEI_GiveHeldBodies(std::vector<EntData*>* unread) {
    std::vector<HeldBody> held;
    held.swap(gHeld);
    if (held.empty())
        return 0;
    std::vector<std::pair<const char*, size_t>> inputs;
    inputs.reserve(held.size());
    for (const HeldBody& h : held)
        inputs.emplace_back(reinterpret_cast<const char*>(h.bytes.data()), h.bytes.size());
    std::vector<SatLoadResult> results = SatLoadBodiesOfMany(inputs);
    int32_t given = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        if (GiveReadBody(held[i].entity, std::move(held[i].bytes), results[i].ok, results[i].bodies,
                         results[i].error) == 1)
            ++given;
        else if (unread)
            unread->push_back(held[i].entity);
    }
    return given;
}

void GEI_DropHeldBodies() { gHeld.clear(); }

const std::vector<uint8_t>* GEI_GetRawAcisData(EntData* entity) {
    auto it = gRaw.find(entity);
    return it == gRaw.end() ? nullptr : &it->second;
}
void GEI_ForgetRawAcisData(EntData* entity) {
    gRaw.erase(entity);
    // A held body whose entity goes (a record read and then dropped) is never given.
    if (!gHeld.empty())
        gHeld.erase(std::remove_if(gHeld.begin(), gHeld.end(),
                                   [entity](const HeldBody& h) { return h.entity == entity; }),
                    gHeld.end());
}
void GEI_ResetRawAcisData() { gRaw.clear(); }

int32_t GEI_TakeUnreadBodies() {
    const int32_t n = gUnreadBodies;
    gUnreadBodies = 0;
    return n;
}

namespace {
// The remaining bytes of a stream's data: a counted run in ASCII streams; in binary streams
// everything up to the end of the file, with the position put back to the start.
bool ReadRest(DocumentStream* s, std::vector<uint8_t>& bytes, long* start) {
    if (IsAsciiStream(s)) {
        int32_t count = STRM_ReadLong(s, s->GetType());
        if (s->LastReadFailed() || count <= 0 || 2 * int64_t(count) > StreamBytesLeft(s))
            return false;
        bytes.resize(static_cast<size_t>(count));
        *start = -1;
        return STRM_ReadHexBytes(s, s->GetType(), bytes.data(), count) == count;
    }
    std::FILE* f = s->GetFile();
    *start = std::ftell(f);
    if (*start < 0 || std::fseek(f, 0, SEEK_END) != 0) return false;
    long end = std::ftell(f);
    if (end < *start || std::fseek(f, *start, SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(end - *start));
    return bytes.empty() || std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
}
}  // namespace

bool GEI_TakesPartInSatBlock(EntData* entity, int16_t mode) {
    // Exactly the entities whose old record announces a body in the block (solids: a non-zero
    // body key when the body is to be saved and there is one; kernel curves: the kernel marker
    // of their record). Only written records count (a partial write writes the marked
    // entities).
    if (mode == 3 && entity && !entity->IsHighlighted(255)) return false;
    auto* body = dynamic_cast<BodyEntity*>(entity);
    return body && body->AnnouncesSatBody();
}

int16_t GEI_SaveSolidsSat(DocumentStream* stream, int16_t major, int16_t minor, int16_t mode) {
    if (!stream || !DocEntities()) return 0;
    // One body per taking entity, in document order: the reader hands them out by position.
    std::vector<const BodyData*> list;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
        EntData* entity = e->entity;
        if (!GEI_TakesPartInSatBlock(entity, mode)) continue;
        BodyData* body = GEI_GetEntity(entity);
        if (!body) continue;
        if (std::find(list.begin(), list.end(), body) != list.end())
            Log::Warning("A kernel body is held by two entities");
        list.push_back(body);
        GEI_SetEntityId(KernelRef::Of(body), entity->GetId());
    }
    if (list.empty()) return 0;
    GEI_SetSatFileInfo();
    SatWriteOptions opt;
    opt.major = major;
    opt.minor = minor;
    opt.units = GEI_GetSatUnits();
    opt.product = gProductId;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SatSaveBodies(list, opt, false, bytes, error)) {
        GEI_ReportError(KernelResult::Failure(KERR_EXCEPTION, error), nullptr, nullptr);
        return -1;
    }
    const int32_t count = static_cast<int32_t>(bytes.size());
    if (IsAsciiStream(stream) && STRM_WriteLong(stream, stream->GetType(), count) <= 0) return -1;
    if (STRM_WriteHexBytes(stream, stream->GetType(), bytes.data(), count) != count) return -1;
    return 1;
}

int16_t GEI_ImportSatBlock(DocumentStream* stream, EntData* firstEntity) {
    if (!stream || !DocEntities()) return 0;
    // The solids whose records announced a body in the block, in document order, and any
    // entity with kernel data that holds a stand-in body to be replaced. Records of these
    // formats make no bodies, so after a document read the two are the same set as the
    // writer's (GEI_TakesPartInSatBlock).
    std::vector<EntData*> takers;
    bool from = firstEntity == nullptr;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
        if (e->entity == firstEntity) from = true;
        auto* body = dynamic_cast<BodyEntity*>(e->entity);
        if (from && GEI_HasAcisData(e->entity) && body && body->TakesSatBody())
            takers.push_back(e->entity);
    }
    if (takers.empty()) return 1;  // the block stays unread: nothing needs it
    std::vector<uint8_t> bytes;
    long start = -1;
    if (!ReadRest(stream, bytes, &start)) return 0;
    SatFile file;
    std::string error;
    size_t used = 0;
    if (!SatParse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), file, error, &used)) {
        Log::Warning("The kernel data of the document is damaged: " + error);
        gUnreadBodies += static_cast<int32_t>(takers.size());
        GEI_SetSatUnits(25.4);
        return 0;
    }
    if (start >= 0) std::fseek(stream->GetFile(), start + static_cast<long>(used), SEEK_SET);
    std::vector<SatReadBody> bodies;
    if (!SatReadBodies(file, bodies, error)) {
        gUnreadBodies += static_cast<int32_t>(takers.size());
        GEI_SetSatUnits(25.4);
        return 0;
    }
    size_t k = 0;
    for (EntData* entity : takers) {
        if (k >= bodies.size()) break;
        SatReadBody& one = bodies[k++];
        if (!one.body) {
            Log::Warning("A body of the document could not be read: " + one.message);
            ++gUnreadBodies;
            continue;
        }
        // The writer stamped each body with its entity's id; another id means the block and the
        // records disagree, and the body is taken all the same (it is the one in its place).
        // A merged entity's id was raised after its body was stamped: the id it was saved with
        // is the one its links were read with.
        const int32_t stamped = GEI_GetEntityId(KernelRef::Of(one.body));
        if (stamped != -1 && stamped != entity->GetId() && stamped != entity->SourceMark)
            Log::Warning("A body of the document's kernel data carries the id of another entity");
        GEI_DeleteAcisEntity(GEI_GetEntity(entity));
        GEI_StoreEntity(entity, one.body);
        one.body = nullptr;
        if (auto* body = dynamic_cast<BodyEntity*>(entity)) body->ForgetAwaitedSatBody();
        if (entity->GetCategory() != ENT_CATEGORY_CURVE) {
            BodyData* body = GEI_GetEntity(entity);
            GEI_MakeIdsUnique(body);
            GEI_AssignIds(body, 0);
            GEI_SyncIdCounter(entity);
        }
        if (entity->IsDeleted(255)) GEI_DetachEntity(entity);
    }
    // A count that does not match means the block and the records disagree: the entities left
    // over keep the bodies their records gave them (nothing is deleted), and bodies nobody
    // takes are dropped; both are logged.
    if (k < takers.size()) {
        Log::Warning(std::to_string(takers.size() - k) + " entities received no body from the document's kernel data");
        gUnreadBodies += static_cast<int32_t>(takers.size() - k);
    }
    if (k < bodies.size())
        Log::Warning(std::to_string(bodies.size() - k) + " bodies of the document's kernel data belong to no entity");
    for (; k < bodies.size(); ++k) GEI_DeleteAcisEntity(bodies[k].body);
    return 1;
}

// ---- the kernel-data block of the current formats -------------------------------------------

int16_t GEI_SaveBodyBlock(DocumentStream* stream, const std::vector<EntData*>& entities,
                          int16_t major, int16_t minor) {
    if (!stream) return -1;
    std::vector<const BodyData*> list;
    for (EntData* entity : entities) {
        BodyData* body = entity ? GEI_GetEntity(entity) : nullptr;
        if (!body || std::find(list.begin(), list.end(), body) != list.end()) continue;
        GEI_SetEntityColor(entity, body);
        GEI_SetEntityId(KernelRef::Of(body), entity->GetId());
        list.push_back(body);
    }
    if (list.empty()) return 0;
    GEI_SetSatFileInfo();
    SatWriteOptions opt;
    opt.major = major;
    opt.minor = minor;
    opt.units = GEI_GetSatUnits();
    opt.product = gProductId;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SatSaveBodies(list, opt, true, bytes, error)) {
        GEI_ReportError(KernelResult::Failure(KERR_EXCEPTION, error), nullptr, nullptr);
        return -1;
    }
    const int32_t count = static_cast<int32_t>(bytes.size());
    if (IsAsciiStream(stream) && STRM_WriteLong(stream, stream->GetType(), count) <= 0) return -1;
    if (STRM_WriteHexBytes(stream, stream->GetType(), bytes.data(), count) != count) return -1;
    return 1;
}

int32_t GEI_ImportBodyBlock(DocumentStream* stream, int32_t length,
                            const std::vector<EntData*>& takers) {
    if (!stream || length < 0) return -1;
    std::vector<uint8_t> bytes;
    if (IsAsciiStream(stream)) {
        const int32_t count = STRM_ReadLong(stream, stream->GetType());
        if (stream->LastReadFailed() || count <= 0 || count > length) return -1;
        bytes.resize(static_cast<size_t>(count));
        if (STRM_ReadHexBytes(stream, stream->GetType(), bytes.data(), count) != count) return -1;
    } else {
        bytes.resize(static_cast<size_t>(length));
        if (length > 0 && STRM_ReadHexBytes(stream, stream->GetType(), bytes.data(), length) != length)
            return -1;
    }
    std::vector<SatReadBody> bodies;
    std::string error;
    if (!SatLoadBodies(reinterpret_cast<const char*>(bytes.data()), bytes.size(), bodies, error)) {
        Log::Warning("The kernel-data block of the document is damaged: " + error);
        return -1;
    }
    // Each body goes to the entity whose id it carries (a merged entity: the id it was saved
    // with); one without a known id to the next entity still waiting, in order.
    std::vector<bool> served(takers.size(), false);
    int32_t given = 0;
    size_t next = 0;
    for (SatReadBody& one : bodies) {
        if (!one.body) {
            Log::Warning("A body of the document's kernel-data block could not be read: " + one.message);
            continue;
        }
        const int32_t stamped = GEI_GetEntityId(KernelRef::Of(one.body));
        size_t at = takers.size();
        for (size_t i = 0; i < takers.size() && stamped != -1; ++i)
            if (!served[i] && takers[i] &&
                (takers[i]->GetId() == stamped || takers[i]->SourceMark == stamped))
                at = i;
        if (at == takers.size()) {
            while (next < takers.size() && served[next]) ++next;
            at = next;
        }
        if (at >= takers.size()) {
            GEI_DeleteAcisEntity(one.body);
            one.body = nullptr;
            continue;
        }
        served[at] = true;
        EntData* entity = takers[at];
        GEI_DeleteAcisEntity(GEI_GetEntity(entity));
        GEI_StoreEntity(entity, one.body);
        one.body = nullptr;
        if (BodyData* body = GEI_GetEntity(entity)) {
            GEI_MakeIdsUnique(body);
            GEI_AssignIds(body, 0);
            GEI_SyncIdCounter(entity);
            ++given;
        }
        if (entity->IsDeleted(255)) GEI_DetachEntity(entity);
    }
    for (SatReadBody& one : bodies)
        if (one.body) GEI_DeleteAcisEntity(one.body);
    return given;
}
