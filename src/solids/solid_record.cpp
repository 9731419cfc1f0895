// The solid's record in native documents: every version from 1 to 14 read, the version of the
// file format written, the exact body stored as SAB where it cannot be rebuilt.
#include "solids/solid_record.h"

#include "solids/features/feature_regen.h"
#include "solids/features/profile_regen.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <sys/stat.h>

#include "base/app_folders.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_startup.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "prefs/file_prefs_group.h"
#include "solids/features/boolean_regen.h"
#include "solids/features/feature_ref_fixup.h"
#include "solids/features/imprint_regen.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/pattern_regen.h"
#include "solids/primitives/prim_regen.h"
#include "solids/solid_class.h"
#include "solids/solid_param.h"
#include "solids/solid_regen.h"
#include "solids/features/sweep_regen.h"
#include "surfaces/asurf_class.h"

namespace {

// Solids waiting for a body from the SAT block, with the entity id they had when read (a
// pointer reused by a later entity does not match).
std::map<const EntData*, int32_t>& AwaitedBodies() {
    // The map is a function-local static, built at the first call, so it exists whichever static
    // initialiser asks for it first. The key is an address that is never dereferenced here; the
    // stored id tells whether the address still belongs to the same entity.
    static std::map<const EntData*, int32_t> awaited;
    return awaited;
}

// The last byte position the stream's file holds; -1 when it cannot be told.
int64_t FileEnd(DocumentStream* s) {
    struct stat st {};
    std::FILE* f = s ? s->GetFile() : nullptr;
    // fstat asks the descriptor and leaves the read position alone, so the offsets ReadData takes
    // with ftello around this call stay valid.
    if (f == nullptr || fstat(fileno(f), &st) != 0)
        return -1;
    return static_cast<int64_t>(st.st_size);
}

// The group is tested before it is asked, so a program without a preference store gets true, which
// keeps facets out of the record and lets Solid_ShouldSaveBody leave bodies out.
bool CompactFile() {
    // On while there is no store, as the preference's built-in value.
    return !PREFS_GetFileGroup() || PREFS_GetFileGroup()->GetCompactFile();
}

// The facet cache goes into the record: "CompactFile" off, a cache, a solid shown and alive.
bool StoresFacets(SolidClass* s) {
    return !CompactFile() && s->FaceList != nullptr && s->Header.consumed == 0 &&
           !s->IsDeleted(255);
}

// One parent link is enough, so the search starts from no previous link and is not continued. A
// link that is found but gives no entity at its other end does not count as a parent.
bool HasParent(SolidClass* s) {
    EntData* other = nullptr;
    return LinkMgr::FindNextMatching(s, nullptr, LINK_DIR_TO_PARENT, LINK_ALL, &other) !=
               nullptr &&
           other != nullptr;
}

// The cast is unchecked at run time, so the type code has to be compared first. Null comes back
// both for no entity and for an entity of another type.
SolidClass* AsSolid(EntData* e) {
    return e != nullptr && e->Header.typeCode == QEN_SOLID ? static_cast<SolidClass*>(e) : nullptr;
}

// The length counts the terminator, which keeps null and empty apart: null writes 0 and nothing
// after it, "" writes 1 and one byte, "abc" writes 4 and four bytes. ReadText relies on this to
// give null back for 0.
void WriteText(DocumentStream* s, uint8_t type, const char* text) {
    if (text == nullptr) {
        STRM_WriteLong(s, type, 0);
        return;
    }
    const size_t length = std::strlen(text) + 1;
    STRM_WriteLong(s, type, static_cast<int32_t>(std::min<size_t>(length, INT32_MAX)));
    STRM_WriteChars(s, type, text, static_cast<int32_t>(std::min<size_t>(length, INT32_MAX)));
}

// A text of `length` bytes (terminator included); false when the stream ran out.
bool ReadText(DocumentStream* s, uint8_t type, int32_t length, char** out) {
    *out = nullptr;
    if (length == 0)
        return true;
    // The extra byte guarantees a terminator even when the stored text lacks one, so the strlen
    // below cannot run past the buffer.
    std::vector<char> area(static_cast<size_t>(length) + 1, '\0');
    if (STRM_ReadChars(s, type, area.data(), length) < 0)
        return false;
    area[static_cast<size_t>(length)] = '\0';
    // Only the part up to the first zero byte is kept: six stored bytes "ab", zero, "cd", zero
    // give a text of two characters. The copy comes from MemAlloc because the owner releases it
    // with MemFree, as ReadData does before it replaces a text.
    const size_t used = std::strlen(area.data());
    char* text = static_cast<char*>(MemAlloc(used + 1));
    if (text == nullptr)
        return false;
    std::memcpy(text, area.data(), used + 1);
    *out = text;
    return true;
}

void WriteIdList(DocumentStream* s, uint8_t type, qenList& ids) {
    const int32_t n = ids.GetCount();
    STRM_WriteLong(s, type, n);
    for (int32_t i = 0; i < n; ++i) {
        // An item that cannot be fetched is written as -1 instead of being skipped, since the
        // count is already in the stream and ReadIdList takes exactly that many longs.
        const auto* id = static_cast<const int32_t*>(ids.GetItem(i));
        STRM_WriteLong(s, type, id ? *id : -1);
    }
}

// Appends count ids; false when the count is out of range or the stream ran out.
bool ReadIdList(DocumentStream* s, uint8_t type, qenList& ids) {
    const int32_t n = STRM_ReadLong(s, type);
    if (s->LastReadFailed() || n < 0 || n > kSolidRecordMaxCount)
        return false;
    // Ids are appended one at a time and stay in the list when a later read fails, so after a
    // false answer the list may be partly filled. The caller treats that answer as a damaged
    // record.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = STRM_ReadLong(s, type);
        if (s->LastReadFailed())
            return false;
        if (!ids.Append(&id))
            return false;
    }
    return true;
}

// The old facet arrays of records below version 7 (the facet mesh format of kernel surfaces)
// are read past: an empty cache has no face 0 to take them, and the facets are rebuilt later.
// Counts beyond the record are refused before anything is allocated; false when what follows
// cannot be found (indices out of range only drop the facets).
bool SkipOldFacetArrays(DocumentStream* s, uint8_t type, int32_t vertices, int32_t normals,
                        int32_t facets, int64_t bytesLeft) {
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    MeshFace* f = nullptr;
    // The arrays are read only to move the stream past them; the three pointers start as null and
    // whatever they receive is released here, whatever the answer was.
    const int16_t read = ASurfClass::ReadFacets(s, type, vertices, normals, facets, bytesLeft,
                                                &v, &n, &f);
    MemFree(v);
    MemFree(n);
    MemFree(f);
    return read != ASURF_FACETS_UNREADABLE;
}

// The mesh-buffer block of the record: short 1, the use flags 3, 1 and 2 as bytes 0 or 1, the
// percentages in the same order. Flags written as 'T' and 'F' are read as well.
void WriteMeshBuffers(const MeshBuffers& m, DocumentStream* s, uint8_t type) {
    STRM_WriteShort(s, type, 1);
    // Index 2 comes first in both loops, and ReadMeshBuffers walks the same order. Changing it on
    // one side alone would swap the buffers' settings without any read failing.
    for (int i : {2, 0, 1})
        STRM_WriteByte(s, type, m.enabled[i] ? 1 : 0);
    for (int i : {2, 0, 1})
        STRM_WriteDouble(s, type, m.percent[i]);
}

void ReadMeshBuffers(MeshBuffers* m, DocumentStream* s, uint8_t type) {
    STRM_ReadShort(s, type);
    for (int i : {2, 0, 1}) {
        // A byte other than 1 or 'T' counts as off, so 'F', 0 and a stray 2 each give 0, and the
        // field never holds anything but 0 or 1.
        const uint8_t b = STRM_ReadByte(s, type);
        m->enabled[i] = b == 1 || b == 'T' ? 1 : 0;
    }
    for (int i : {2, 0, 1})
        m->percent[i] = STRM_ReadDouble(s, type);
}

bool RefreshOne(SolidClass* solid, std::set<SolidClass*>& seen);

// Carries a refresh through the link walk. The set is shared by the whole recursion, while ok
// belongs to one solid's walk and is how a parent's failure gets back to RefreshOne, which does
// not look at the walk's own result.
struct RefreshContext {
    SolidClass* writer;
    std::set<SolidClass*>* seen;
    bool ok;
};

// Called for each parent link of the solid being written. A parent that is not a solid is passed
// over with 1; a failed rebuild clears ok and answers 0.
int16_t RefreshParent(EntData* other, void* context) {
    auto* c = static_cast<RefreshContext*>(context);
    SolidClass* parent = AsSolid(other);
    if (parent == nullptr)
        return 1;
    bool needed;
    // A split may stand without a body, so a missing body is no reason to rebuild it. The state of
    // the solid being written decides as well: if that one is changed or has no body, the split is
    // run again.
    if (parent->GetKind() == SOLID_KIND_SPLIT)
        needed = parent->IsDirty(255) || c->writer->IsDirty(255) || c->writer->Body == nullptr;
    else
        needed = parent->Body == nullptr || parent->IsDirty(255);
    // RefreshOne goes first, so that the parent's own parents are brought up to date before the
    // parent is regenerated from them. The need was decided above, because RefreshOne may already
    // have cleared the dirty state it was judged by.
    if (needed && (!RefreshOne(parent, *c->seen) || parent->Regenerate() != 1)) {
        c->ok = false;
        return 0;
    }
    return 1;
}

bool RefreshOne(SolidClass* solid, std::set<SolidClass*>& seen) {
    if (!seen.insert(solid).second)
        return true;  // a link loop: each solid once
    // A history result is not rebuilt here, though its parents are still visited below. For the
    // other kinds a change asks for a rebuild, and so does a missing body unless the solid is a
    // split.
    if (solid->GetKind() != SOLID_KIND_HISTORY_RESULT &&
        (solid->IsDirty(255) ||
         (solid->Body == nullptr && solid->GetKind() != SOLID_KIND_SPLIT))) {
        if (solid->Regenerate() != 1)
            return false;
    }
    RefreshContext context{solid, &seen, true};
    LinkMgr::ForEachParent(solid, LINK_ALL, RefreshParent, &context);
    return context.ok;
}


// Kept apart from AwaitedBodies because the cases differ: there the body is still to come from the
// SAT block, here it was in the record and could not be read. The id is stored for the same
// reason, a reused address.
std::map<const EntData*, int32_t>& UnreadBodies() {
    static std::map<const EntData*, int32_t> unread;
    return unread;
}
}  // namespace

bool SolidRecord_AwaitsBody(const EntData* solid) {
    // The lookup compares only the pointer value, so it may run before the null test; the solid
    // itself is read only once it is known not to be null.
    const auto it = AwaitedBodies().find(solid);
    return solid != nullptr && it != AwaitedBodies().end() && it->second == solid->Header.id;
}

void SolidRecord_ForgetAwaitedBody(const EntData* solid) {
    AwaitedBodies().erase(solid);
}

// Clears the notes of every solid at once, whichever document they came from, as the map is shared
// by the whole program.
void SolidRecord_ResetAwaitedBodies() {
    AwaitedBodies().clear();
}

void SolidRecord_NoteUnreadBody(const EntData* solid) {
    if (solid != nullptr)
        UnreadBodies()[solid] = solid->Header.id;
}

bool SolidRecord_BodyUnread(const EntData* solid) {
    auto it = UnreadBodies().find(solid);
    return it != UnreadBodies().end() && solid != nullptr && it->second == solid->Header.id;
}

void SolidRecord_ForgetUnreadBody(const EntData* solid) { UnreadBodies().erase(solid); }

void SolidRecord_ResetUnreadBodies() { UnreadBodies().clear(); }

// Versions 5, 7, 8, 12 and 13 are never the answer, so WriteData does not produce them, while
// ReadData still accepts them. That is why some version limits differ between the two: texts are
// written from 9 but read from 8.
int16_t SolidRecord_VersionForFormat(int16_t f) {
    if (f <= 0)
        return 3;
    if (f == 1)
        return 4;
    if (f == 2)
        return 6;
    if (f == 3)
        return 9;
    if (f <= 5)
        return 10;
    if (f <= 8)
        return 11;
    return 14;
}

bool Solid_ShouldSaveBody(SolidClass* solid) {
    if (solid == nullptr)
        return false;
    // These tests come before the kind is looked at, so even a primitive keeps its exact body when
    // it has failed or is changed: its definition cannot be relied on to give that body back. This
    // also lets the bytes of an unreadable body be written again, since ReadData marks such a
    // solid as failed.
    if (!CompactFile() || solid->FeatureState != SOLID_FEATURE_ACTIVE || solid->IsDirty(255) ||
        GetFileFormatVersion() == 0)
        return true;
    const int32_t kind = solid->GetKind();
    if (kind == SOLID_KIND_BODY || kind == SOLID_KIND_SPLIT_PART || kind == SOLID_KIND_SPLIT || kind == 229)
        return true;
    if (SolidClass::IsPrimitiveKind(kind))
        return false;
    if (!HasParent(solid))
        return true;
    // A feature's body is stored only at the end of its chain, where the walk comes back to the
    // solid itself. Solids further up answer false and are left to be rebuilt.
    return WalkFeatureChain(solid, 0, 0, 0) == solid;
}

bool Solid_RefreshForOldFile(SolidClass* solid) {
    if (solid == nullptr)
        return false;
    // The set lives for one call, so a solid reached by several links, or through a loop, is
    // entered once per refresh and can be entered again by the next one.
    std::set<SolidClass*> seen;
    return RefreshOne(solid, seen);
}

// The field order is the file format and has to match SolidParam_Read. Reals 3 and 4 stand after
// the flags because they joined the record in version 9, so older records simply end earlier.
int16_t SolidParam_Write(const SolidParam& p, DocumentStream* s, uint8_t type,
                         int16_t recordVersion) {
    for (int i = 0; i < 3; ++i)
        STRM_WriteDouble(s, type, p.real[i]);
    STRM_WriteLong(s, type, p.paramId);
    for (int32_t v : p.ints)
        STRM_WriteLong(s, type, v);
    // Only the low byte survives. A flag of -1 is written as 255 and read back as -1, while 200
    // comes back as -56, so flags have to stay within -128 to 127 to survive a save.
    STRM_WriteByte(s, type, static_cast<uint8_t>(p.flags[0] & 0xFF));
    STRM_WriteByte(s, type, static_cast<uint8_t>(p.flags[1] & 0xFF));
    if (recordVersion >= 9) {
        STRM_WriteDouble(s, type, p.real[3]);
        STRM_WriteDouble(s, type, p.real[4]);
    }
    return 1;
}

// Below version 9 reals 3 and 4 are left as the caller had them, so the caller has to pass a
// freshly made parameter, as ReadData does. The stream is checked once at the end, and on 0 the
// fields hold nothing usable.
int16_t SolidParam_Read(SolidParam* p, DocumentStream* s, uint8_t type, int16_t recordVersion) {
    for (int i = 0; i < 3; ++i)
        p->real[i] = STRM_ReadDouble(s, type);
    p->paramId = STRM_ReadLong(s, type);
    for (int32_t& v : p->ints)
        v = STRM_ReadLong(s, type);
    p->flags[0] = static_cast<int8_t>(STRM_ReadByte(s, type));
    p->flags[1] = static_cast<int8_t>(STRM_ReadByte(s, type));
    if (recordVersion >= 9) {
        p->real[3] = STRM_ReadDouble(s, type);
        p->real[4] = STRM_ReadDouble(s, type);
    }
    return s->LastReadFailed() ? 0 : 1;
}

// Uses the newest layout, with reals 3 and 4. Inside a solid's record WriteData calls
// SolidParam_Write with the record's own version instead, which can be older.
int16_t SolidParam::Write(DocumentStream* s, uint8_t type) const {
    return SolidParam_Write(*this, s, type, kSolidRecordVersion);
}

int16_t SolidParam::Read(DocumentStream* s, uint8_t type) {
    return SolidParam_Read(this, s, type, kSolidRecordVersion);
}

// ---- the record ------------------------------------------------------------------------------

int16_t SolidClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (s == nullptr)
        return 0;
    // The block's length is settled by STRM_EndBlock, so each path from here on has to reach it; a
    // failed body only changes the answer.
    const int64_t block = STRM_BeginBlock(s, type);
    // The rebuild comes before any field is written, because Regenerate clears the display and
    // renews the face and edge ids that are stored further down.
    if (formatVersion == 0)
        Solid_RefreshForOldFile(this);
    const int16_t v = SolidRecord_VersionForFormat(formatVersion);
    STRM_WriteShort(s, type, v);

    // Decided once and used for the counts here and for the facet data below, so that the two
    // cannot disagree within one record.
    const bool facets = StoresFacets(this);
    int32_t vertexCount = 0, normalCount = 0, facetCount = 0;
    if (facets)
        FaceList->Flatten(&vertexCount, &facetCount, &normalCount);
    if (v < 7 && (vertexCount == 0 || normalCount == 0 || facetCount == 0))
        vertexCount = normalCount = facetCount = 0;  // the old arrays follow only whole
    STRM_WriteLong(s, type, vertexCount);
    STRM_WriteLong(s, type, normalCount);
    STRM_WriteLong(s, type, facetCount);
    // RefId2 precedes RefId1 in the stream, and ReadData takes them in that order.
    STRM_WriteLong(s, type, RefId2);
    STRM_WriteLong(s, type, RefId1);
    for (int16_t option : {S1, S2, S3, S4})
        STRM_WriteShort(s, type, option);
    XAxis.Write(s, type);
    YAxis.Write(s, type);
    // These groups stand in the middle of the record, not at its end, so the reader has to test
    // the same versions at the same place or each later field would shift. As the writer goes from
    // 11 straight to 14, it writes the three groups together or not at all.
    if (v >= 12) {
        for (const Pt3D& p : ExtraPt)
            p.Write(s, type);
        STRM_WriteShort(s, type, ExtraShort[0]);
        STRM_WriteShort(s, type, ExtraShort[1]);
    }
    if (v >= 13) {
        STRM_WriteLong(s, type, ExtraInt[0]);
        STRM_WriteLong(s, type, ExtraInt[1]);
    }
    if (v >= 14)
        WriteMeshBuffers(MeshBufs, s, type);
    for (double d : Dim)
        STRM_WriteDouble(s, type, d);
    STRM_WriteByte(s, type, Reversed);
    STRM_WriteByte(s, type, SilhouetteMode);
    STRM_WriteByte(s, type, FacetsStale);

    if (v < 7) {
        if (facets)
            ASurfClass::WriteFacets(s, type, this);
    } else {
        STRM_WriteHex32(s, type, facets ? 1u : 0u);
        if (facets)
            FaceList->Write(s, type);
    }

    const bool saveBody = Solid_ShouldSaveBody(this);
    // Below version 11 this key is the only trace of the body in the record, and it makes ReadData
    // note the solid as waiting for one. From 11 on the body itself follows at the end.
    STRM_WriteHex32(s, type, saveBody && Body != nullptr ? 1u : 0u);

    STRM_WriteLong(s, type, GetParamCount());
    for (int32_t i = 0; i < GetParamCount(); ++i)
        if (const SolidParam* p = GetParamAt(i))
            SolidParam_Write(*p, s, type, v);
    STRM_WriteShort(s, type, IsoU);
    STRM_WriteShort(s, type, IsoV);

    if (v >= 4) {
        WriteIdList(s, type, EdgeIds);
        WriteIdList(s, type, FaceIds);
    }
    if (v >= 6) {
        STRM_WriteByte(s, type, FeatureState);
        WriteFeatureRefs(this, s, type, 1);
    }
    if (v >= 9) {
        WriteText(s, type, Text1);
        WriteText(s, type, Text2);
    }
    if (v >= 10) {
        STRM_WriteShort(s, type, AttrIndex);
        STRM_WriteDouble(s, type, AttrValue);
    }
    int16_t answer = ENT_RECORD_DONE;
    if (v >= 11) {
        // Kernel bytes kept from a body that could not be read count as data too. Without them
        // such a solid would lose its body at the first save.
        const bool hasData = Body != nullptr || GEI_GetRawAcisData(this) != nullptr;
        if (!GEI_WriteFlaggedAcisData(this, s, type, saveBody && hasData, "solid"))
            answer = 0;
    }
    STRM_EndBlock(s, type, block);
    return answer;
}

// Reads what WriteData writes, and also the versions it does not write. Fields a version lacks
// keep the values the solid already had. Damage is met with STOP, because the position in the
// stream is then unknown; a record that is merely not usable gives DROP.
int16_t SolidClass::ReadData(DocumentStream* s, uint8_t type) {
    if (s == nullptr || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    SolidRegen_RegisterFamilies();
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    // The length counts its own field: 4 bytes in binary, a 12-character line in text.
    const int64_t afterLength = ftello(s->GetFile());
    const int64_t start = afterLength - (type == STRM_BINARY_DOCUMENT ? 4 : 12);
    // The end is -1 for a length of 0 or less, which turns off each later test and seek that
    // depends on it. In text, a length line that ends at offset 112 with length 300 gives start
    // 100 and end 400.
    const int64_t end = length > 0 ? start + length : -1;
    auto stop = [&](const char* what) {
        Log::Warning(std::string("A solid record is damaged (") + what + "); reading stops.");
        return ENT_RECORD_STOP;
    };

    const int16_t v = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return stop("version");
    if (v <= 0)
        return ENT_RECORD_DROP;

    const int32_t vertexCount = STRM_ReadLong(s, type);
    const int32_t normalCount = STRM_ReadLong(s, type);
    const int32_t facetCount = STRM_ReadLong(s, type);
    RefId2 = STRM_ReadLong(s, type);
    RefId1 = STRM_ReadLong(s, type);
    S1 = STRM_ReadShort(s, type);
    S2 = STRM_ReadShort(s, type);
    S3 = STRM_ReadShort(s, type);
    S4 = STRM_ReadShort(s, type);
    XAxis.Read(s, type);
    YAxis.Read(s, type);
    if (v >= 12) {
        for (Pt3D& p : ExtraPt)
            p.Read(s, type);
        ExtraShort[0] = STRM_ReadShort(s, type);
        ExtraShort[1] = STRM_ReadShort(s, type);
    }
    if (v >= 13) {
        ExtraInt[0] = STRM_ReadLong(s, type);
        ExtraInt[1] = STRM_ReadLong(s, type);
    }
    if (v >= 14)
        ReadMeshBuffers(&MeshBufs, s, type);
    for (double& d : Dim)
        d = STRM_ReadDouble(s, type);
    Reversed = STRM_ReadByte(s, type);
    SilhouetteMode = STRM_ReadByte(s, type);
    FacetsStale = STRM_ReadByte(s, type);
    if (s->LastReadFailed())
        return stop("fixed fields");
    // A sweep's S2 has to be 1, 2 or 3. A 0 becomes 1 silently, whereas a value such as 7 is
    // logged first and then becomes 1 as well.
    if (GetKind() == SOLID_KIND_SWEEP && (S2 < 1 || S2 > 3)) {
        if (S2 != 0)
            LOGGER_Assert("data.S2 == 0", __FILE__, __LINE__);
        S2 = 1;
    }

    if (v < 7) {
        // The room left is taken from the record's end when that is known and from the file's end
        // otherwise, so that the counts can be checked against real bytes.
        const int64_t fileLeft = FileEnd(s) - ftello(s->GetFile());
        if (!SkipOldFacetArrays(s, type, vertexCount, normalCount, facetCount,
                                end > 0 ? end - ftello(s->GetFile()) : fileLeft))
            return stop("facet arrays");
    } else {
        const uint32_t mark = STRM_ReadHex32(s, type);
        if (s->LastReadFailed())
            return stop("facet mark");
        if (mark != 0) {
            // The solid may already have a cache from earlier; its faces are cleared so that the
            // ones read do not join them.
            if (FaceList == nullptr)
                FaceList = new FaceListClass();
            FaceList->ClearFaces();
            if (!FaceList->Read(s, type))
                return stop("facet cache");
        }
    }

    // The key only says whether a body followed the record in its day; it is never a body.
    const uint32_t bodyKey = STRM_ReadHex32(s, type);
    if (s->LastReadFailed())
        return stop("body key");
    // Header.id has to be set before this point, because SolidRecord_AwaitsBody compares against
    // it. The other branch removes an entry left by an earlier read at the same address.
    if (v < 11 && bodyKey != 0)
        AwaitedBodies()[this] = Header.id;
    else
        AwaitedBodies().erase(this);

    if (v >= 3) {
        const int32_t count = STRM_ReadLong(s, type);
        if (s->LastReadFailed() || count < 0 || count > kSolidRecordMaxCount)
            return stop("parameter count");
        for (int32_t i = 0; i < count; ++i) {
            SolidParam p;
            if (!SolidParam_Read(&p, s, type, v))
                return stop("parameter record");
            // The list is made with the first parameter, so a count of 0 creates none. The size
            // handed to it is capped: a count of 5 passes 5, a count of 5000 passes 256.
            if (Params == nullptr)
                Params = new qenList(static_cast<int32_t>(sizeof(SolidParam)),
                                     std::min<int32_t>(count, 256));
            if (!Params->Append(&p))
                return stop("out of memory");
        }
        IsoU = std::clamp<int16_t>(STRM_ReadShort(s, type), 0, kSolidMaxIsolines);
        IsoV = std::clamp<int16_t>(STRM_ReadShort(s, type), 0, kSolidMaxIsolines);
    }
    if (v >= 4 && (!ReadIdList(s, type, EdgeIds) || !ReadIdList(s, type, FaceIds)))
        return stop("id lists");
    // The state is read from version 5 on, but the references only from 6, so a version 5 record
    // carries a feature state without references.
    if (v >= 5)
        FeatureState = STRM_ReadByte(s, type);
    if (v >= 6 && !ReadFeatureRefs(this, s, type))
        return stop("feature references");
    if (v >= 8) {
        for (char** text : {&Text1, &Text2}) {
            const int32_t n = STRM_ReadLong(s, type);
            // Every byte of the text is at least one byte of the record and of the file: a
            // length past either is damage, refused before anything is allocated for it.
            const int64_t at = ftello(s->GetFile());
            const int64_t fileEnd = FileEnd(s);
            // With the record ending at 400 and the text starting at 390, a length of 10 is
            // accepted and 12 is refused. Either limit is skipped when it is unknown.
            if (s->LastReadFailed() || n < 0 || (end > 0 && n > end - at) ||
                (fileEnd >= 0 && n > fileEnd - at))
                return stop("text length");
            MemFree(*text);
            *text = nullptr;
            if (!ReadText(s, type, n, text))
                return stop("text");
        }
    }
    if (v >= 10) {
        AttrIndex = STRM_ReadShort(s, type);
        AttrValue = STRM_ReadDouble(s, type);
    }
    if (s->LastReadFailed())
        return stop("trailing fields");

    if (v >= 11) {
        const int16_t flag = STRM_ReadShort(s, type);
        if (s->LastReadFailed())
            return stop("body flag");
        if (flag == 1) {
            // The record's end is passed along as the limit for the kernel data, so it is -1 when
            // the length is not known.
            const int16_t read = GEI_ReadAcisData(this, s, static_cast<long>(end));
            if (read != 1) {
                // Without a readable body the solid is kept, failed, to be rebuilt from its
                // definition by the document reader where it can be; the bytes as stored are
                // kept to be written back otherwise.
                FeatureState = SOLID_FEATURE_FAILED;
                SolidRecord_NoteUnreadBody(this);
                // Whatever the failed read left attached is taken off, so the solid does not go on
                // with a partial body.
                if (Body != nullptr)
                    GEI_DetachEntity(this);
                if (end > ftello(s->GetFile()))
                    STRM_Seek(s, type, end);
            }
        }
    }
    // Done after the body has been read, not instead of reading it, so the stream has moved past
    // the data even when no modeler can use it.
    if (GEI_IsModelerAvailable() != 1 && Body != nullptr)
        GEI_DetachEntity(this);
    if (end > ftello(s->GetFile()))
        STRM_Seek(s, type, end);  // newer records: the fields this version does not know
    // A record newer than 14 is read as far as it is known and skipped to its end, so the stream
    // stays in step for the next entity, but the answer is still DROP.
    return v <= kSolidRecordVersion ? ENT_RECORD_DONE : ENT_RECORD_DROP;
}
