// The kernel surface's record in native documents: its kind fields, display settings, facets
// and (record version 3) its body as kernel data, and the facet mesh format that solids and
// meshes of old records share.
#include "surfaces/asurf_class.h"

#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/log.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "kernel/kernel_startup.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "prefs/file_prefs_group.h"

namespace {

bool CompactFile() {
    return PREFS_FilePrefs().GetCompactFile();
}

int64_t Position(DocumentStream* s) {
    return s && s->GetFile() ? static_cast<int64_t>(ftello(s->GetFile())) : -1;
}

// The facet cache goes into the record: "CompactFile" off, a cache with faces, a surface that
// is neither hidden nor deleted.
bool StoresFacets(const ASurfClass* surface) {
    return !CompactFile() && surface->FaceList != nullptr && surface->FaceList->GetFaceCount() > 0 &&
           surface->Header.consumed == 0 && surface->IsDeleted(255) == 0;
}

bool HasLink(ASurfClass* surface, uint8_t direction) {
    EntData* other = nullptr;
    return LinkMgr::FindNextMatching(surface, nullptr, direction, LINK_ALL, &other) != nullptr &&
           other != nullptr;
}

// Puts a version-1 mesh into face 0 of the surface's cache.
void TakeMesh(ASurfClass* surface, const DPt3D* vertices, int32_t vertexCount, const DPt3D* normals,
              int32_t normalCount, const MeshFace* facets, int32_t facetCount) {
    if (surface->FaceList == nullptr)
        surface->FaceList = new (std::nothrow) FaceListClass();
    if (surface->FaceList == nullptr)
        return;
    surface->FaceList->ClearFaces();
    if (FaceRecord* face = surface->FaceList->OpenFace(0, 0, 0, 0))
        FACET_SetFaceFromPairs(face, vertices, vertexCount, normals, normalCount, facets,
                               facetCount);
}

}  // namespace

int16_t ASurfClass::RecordVersionFor(int16_t formatVersion) {
    if (formatVersion <= 2)
        return 1;
    if (formatVersion <= 5)
        return 2;
    return 3;
}

bool ASurfClass::ShouldWriteBody() {
    if (!CompactFile() || IsDirty(255) || State != 0 || GetFileFormatVersion() == 0)
        return true;
    switch (IsSubType(255)) {
    case ASURF_KIND_SOURCE_GONE:
    case 224:
    case ASURF_KIND_SPLINE_DATA:
    case 227:
        return true;
    default:
        break;
    }
    return !HasLink(this, LINK_DIR_TO_PARENT) || HasLink(this, LINK_DIR_TO_CHILD);
}

void ASurfClass::WriteFacets(DocumentStream* s, uint8_t type, EntData* entity) {
    MeshArrays_WriteFacets(s, type, entity);
}

int16_t ASurfClass::ReadFacets(DocumentStream* s, uint8_t type, int32_t vertexCount,
                               int32_t normalCount, int32_t facetCount, int64_t bytesLeft,
                               DPt3D** vertices, DPt3D** normals, MeshFace** facets) {
    return MeshArrays_ReadFacets(s, type, vertexCount, normalCount, facetCount, bytesLeft,
                                 vertices, normals, facets);
}

int16_t ASurfClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (s == nullptr)
        return 0;
    const int64_t block = STRM_BeginBlock(s, type);
    const int16_t v = RecordVersionFor(formatVersion);
    STRM_WriteShort(s, type, v);

    const bool facets = StoresFacets(this);
    int32_t vertexCount = 0, normalCount = 0, facetCount = 0;
    if (facets)
        FaceList->Flatten(&vertexCount, &facetCount, &normalCount);
    if (vertexCount == 0 || normalCount == 0 || facetCount == 0)
        vertexCount = normalCount = facetCount = 0;
    STRM_WriteLong(s, type, vertexCount);
    STRM_WriteLong(s, type, normalCount);
    STRM_WriteLong(s, type, facetCount);
    STRM_WriteLong(s, type, FaceId);
    STRM_WriteLong(s, type, KindValue2);
    for (int16_t word : {OptionValue[0], OptionValue[1], IsoU, IsoV})
        STRM_WriteLong(s, type, word);
    XAxis.Write(s, type);
    YAxis.Write(s, type);
    for (double d : Dimension)
        STRM_WriteDouble(s, type, d);
    STRM_WriteByte(s, type, Reversed);
    STRM_WriteByte(s, type, SilhouetteMode);
    STRM_WriteByte(s, type, FacetsStale);

    if (v == 1) {
        if (facets)
            WriteFacets(s, type, this);
    } else {
        STRM_WriteHex32(s, type, facets ? 1u : 0u);
        if (facets)
            FaceList->Write(s, type);
    }
    // Whether the surface had a body; a marker, never the body's address.
    STRM_WriteHex32(s, type, Body != nullptr ? 1u : 0u);

    int16_t answer = ENT_RECORD_DONE;
    if (v >= 3) {
        STRM_WriteByte(s, type, State);
        const bool hasData = Body != nullptr || GEI_GetRawAcisData(this) != nullptr;
        if (!GEI_WriteFlaggedAcisData(this, s, type, hasData && ShouldWriteBody(), "surface"))
            answer = 0;
    }
    STRM_EndBlock(s, type, block);
    return answer;
}

int16_t ASurfClass::ReadData(DocumentStream* s, uint8_t type) {
    if (s == nullptr || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    PendingBody = 0;
    const int32_t length = STRM_ReadBlockLength(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    // The length counts its own field: 4 bytes in binary, a 12-character line in text.
    const int64_t field = type == STRM_BINARY_DOCUMENT ? 4 : 12;
    const int64_t start = Position(s) - field;
    if (length <= field) {
        // The empty class data of documents that kept surface bodies in one block behind their
        // sections: the body comes from there.
        PendingBody = ASURF_BODY_IN_DOCUMENT;
        return ENT_RECORD_DONE;
    }
    const int64_t end = start + length;
    auto stop = [&](const char* what) {
        Log::Warning(std::string("A surface record is damaged (") + what + "); reading stops.");
        return ENT_RECORD_STOP;
    };
    auto toEnd = [&] {
        if (end > Position(s))
            STRM_Seek(s, type, end);
    };

    const int16_t v = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return stop("version");
    if (v < 1 || v > 3)
        return ENT_RECORD_DROP;

    const int32_t vertexCount = STRM_ReadLong(s, type);
    const int32_t normalCount = STRM_ReadLong(s, type);
    const int32_t facetCount = STRM_ReadLong(s, type);
    FaceId = STRM_ReadLong(s, type);
    KindValue2 = STRM_ReadLong(s, type);
    for (int16_t* word : {&OptionValue[0], &OptionValue[1], &IsoU, &IsoV})
        *word = static_cast<int16_t>(STRM_ReadLong(s, type));
    XAxis.Read(s, type);
    YAxis.Read(s, type);
    for (double& d : Dimension)
        d = STRM_ReadDouble(s, type);
    Reversed = STRM_ReadByte(s, type);
    SilhouetteMode = STRM_ReadByte(s, type);
    FacetsStale = STRM_ReadByte(s, type);
    if (s->LastReadFailed())
        return stop("fixed fields");

    // Damaged facets are dropped (the cache is made again from the body); where the data
    // cannot be told apart from what follows, the rest of the record goes with them.
    auto dropFacets = [&] {
        Log::Warning("The facets of a surface record are damaged; they are made again.");
        if (FaceList)
            FaceList->ClearFaces();
        FacetsStale = 1;
    };
    if (v == 1) {
        DPt3D* vertices = nullptr;
        DPt3D* normals = nullptr;
        MeshFace* facets = nullptr;
        const int16_t read = ReadFacets(s, type, vertexCount, normalCount, facetCount,
                                        end - Position(s), &vertices, &normals, &facets);
        if (read == 1) {
            TakeMesh(this, vertices, vertexCount, normals, normalCount, facets, facetCount);
        } else if (read < 0) {
            dropFacets();
            if (read == ASURF_FACETS_UNREADABLE) {
                toEnd();
                return ENT_RECORD_DONE;
            }
        }
        MemFree(vertices);
        MemFree(normals);
        MemFree(facets);
    } else {
        const uint32_t mark = STRM_ReadHex32(s, type);
        if (s->LastReadFailed())
            return stop("facet mark");
        if (mark != 0) {
            if (FaceList == nullptr)
                FaceList = new (std::nothrow) FaceListClass();
            if (FaceList == nullptr)
                return stop("out of memory");
            FaceList->ClearFaces();
            if (!FaceList->Read(s, type) || Position(s) > end) {
                dropFacets();
                if (v == 3)
                    State = ASURF_STATE_FAILED;  // the body behind the cache is lost with it
                toEnd();
                return ENT_RECORD_DONE;
            }
        }
    }

    // Only zero or non-zero: whether the surface had a body when it was written.
    const uint32_t bodyMarker = STRM_ReadHex32(s, type);
    if (s->LastReadFailed())
        return stop("body marker");
    if (v < 3) {
        // The body comes from the document's SAT block.
        PendingBody = bodyMarker != 0 ? ASURF_BODY_IN_DOCUMENT : 0;
        toEnd();
        return ENT_RECORD_DONE;
    }
    State = STRM_ReadByte(s, type);
    const int16_t flag = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return stop("body flag");
    if (Body != nullptr)
        GEI_DetachEntity(this);
    if (flag != 0) {
        if (GEI_ReadAcisData(this, s, static_cast<long>(end)) != 1) {
            // Kept without a body, failed; the bytes as stored are written back unchanged.
            State = ASURF_STATE_FAILED;
            PendingBody = ASURF_BODY_UNREAD;
            if (Body != nullptr)
                GEI_DetachEntity(this);
        }
    } else if (bodyMarker != 0 && State == 0) {
        // Stored without its body because its parents rebuild it.
        PendingBody = ASURF_BODY_REBUILD;
    }
    if (GEI_IsModelerAvailable() != 1 && Body != nullptr)
        GEI_DetachEntity(this);
    toEnd();
    return ENT_RECORD_DONE;
}
