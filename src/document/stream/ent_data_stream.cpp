// The binary frame that every entity record of a native document begins with, in both stream
// forms, and the edge-id block that curve records carry inside it.
#include <stdio_ext.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/log.h"
#include "base/memory.h"
#include "base/qen_list.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/links/link_mgr.h"
#include "document/snap_cache.h"

namespace {

bool IsAscii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

// Frame values refused on reading are reported with this text and the value.
void ReportDamage(const char* what, int64_t value) {
    char text[160];
    std::snprintf(text, sizeof text, "Damaged entity record: %s %lld", what,
                  static_cast<long long>(value));
    LOGGER_Error(text, __FILE__, __LINE__);
}

} // namespace

int64_t StreamBytesLeft(DocumentStream* s) {
    if (!s || !s->GetFile())
        return 0;
    std::FILE* f = s->GetFile();
    // The C library's position allows for data it has buffered but not yet handed out, so this is
    // the reader's own place. A failure answers INT64_MAX, which makes a caller's size check pass
    // rather than refuse the record.
    const int64_t here = ftello(f);
    if (here < 0)
        return INT64_MAX;
    // A file only read keeps its size: asked of the file itself, without the seeks to its end
    // and back that would drop the stream's buffer (read again for every record asking).
    struct stat st {};
    // A stream open for writing may hold bytes that fstat does not count yet, so it takes the
    // seeking route below. A size below the position is treated as unknown.
    if (__fwritable(f) == 0 && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_size >= here ? st.st_size - here : INT64_MAX;
    if (fseeko(f, 0, SEEK_END) != 0)
        return INT64_MAX;
    const int64_t end = ftello(f);
    if (fseeko(f, here, SEEK_SET) != 0 || end < here)
        return INT64_MAX;
    return end - here;
}

int64_t StreamBytesLeftBefore(DocumentStream* s, int64_t end) {
    const int64_t left = StreamBytesLeft(s);
    if (end < 0 || !s || !s->GetFile())
        return left;
    const int64_t here = ftello(s->GetFile());
    if (here < 0)
        return left;
    // With the position at 100, 40 bytes left and an end of 160, the answer is 40, not 60. An end
    // of 90 is already passed and gives 0.
    return std::min(left, std::max<int64_t>(0, end - here));
}

// Formats up to 1 give frame 2, 2 to 5 give 3, 6 to 8 give 4, and 9 upwards give 5.
// ReadBinaryHeader also takes frame 1, which is not chosen here.
int16_t FrameVersionFor(int16_t formatVersion) {
    if (formatVersion <= 1)
        return 2;
    if (formatVersion <= 5)
        return 3;
    if (formatVersion <= 8)
        return 4;
    return 5;
}

// ---- the edge-id block --------------------------------------------------------------------------

int16_t WriteEdgeIdBlock(DocumentStream* s, uint8_t type, int32_t edgeId) {
    if (!s)
        return 0;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, 1);
    STRM_WriteGroupBegin(s, type, "CURVE");
    STRM_WriteGroupBegin(s, type, "Edge Id");
    STRM_WriteLong(s, type, edgeId);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t ReadEdgeIdBlock(DocumentStream* s, uint8_t type, int32_t* edgeId) {
    if (!s)
        return ENT_RECORD_DROP;
    const bool blocks = type == STRM_ASCII_DOCUMENT || type == STRM_BINARY_DOCUMENT;
    // Taken before the length is read, because the skip below counts the length from this point.
    // Stream types without blocks get -1 and are not moved.
    const int64_t start = blocks ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    const int16_t version = STRM_ReadShort(s, type);
    if (version != 1) {
        // Step over the rest of a block of another version, so that the record reads on.
        if (blocks && start >= 0 && length > 0)
            STRM_Seek(s, type, start + length);
        return ENT_RECORD_DROP;
    }
    STRM_ReadGroupBegin(s, type);
    STRM_ReadGroupBegin(s, type);
    const int32_t id = STRM_ReadLong(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupEnd(s, type);
    // The id is read even when the caller passes null, as ReadEdgeId does, so that the stream ends
    // up behind it either way.
    if (edgeId)
        *edgeId = id;
    return ENT_RECORD_DONE;
}

int16_t EntData::WriteEdgeId(DocumentStream* s, uint8_t type) { return WriteEdgeIdBlock(s, type, 0); }

int16_t EntData::ReadEdgeId(DocumentStream* s, uint8_t type) {
    return ReadEdgeIdBlock(s, type, nullptr);
}

// ---- writing ------------------------------------------------------------------------------------

int16_t WriteBinaryHeader(DocumentStream* s, uint8_t type, EntData* entity, int16_t formatVersion) {
    if (!s || !entity)
        return 0;
    // A reference to the entity's own header: the type and subtype changed below for the file are
    // put back after header.Write.
    FlagData& header = entity->Header;
    const int16_t frameVersion = FrameVersionFor(formatVersion);
    int32_t pointCount = entity->GetNumPts();
    const int32_t savedType = header.typeCode;
    const uint8_t savedSubtype = header.subtype;

    if (header.typeCode == QEN_PICTURE && formatVersion < 8)
        pointCount = 2;
    // A line of subtype 7 goes out with 3 points in frame 5, that is from format 9 on. Older
    // frames get subtype 1 and the entity's own point count.
    if (header.typeCode == QEN_LINE && header.subtype == 7) {
        if (frameVersion == 5)
            pointCount = 3;
        else
            header.subtype = 1;
    }
    if (formatVersion < 9 && header.subtype >= 212 && header.subtype <= 215 &&
        LinkMgr::CountLinked(entity, LINK_DIR_TO_PARENT, 124) > 1)
        header.subtype = 16;
    if (header.typeCode == QEN_GENERIC)
        header.typeCode = entity->StoredTypeCode();

    // The type written decides the layout: a record written as a curve carries the edge id.
    const int32_t writtenType = header.typeCode;
    STRM_WriteShort(s, type, frameVersion);
    STRM_WriteLong(s, type, pointCount);
    STRM_WriteLong(s, type, entity->MiscSize);
    STRM_WriteShort(s, type, entity->DPtsMode);
    header.Write(s, type, formatVersion);
    // Put back before the points are fetched, so GetPts works on the entity as it was. writtenType
    // keeps the stored type for the edge-id test further down.
    header.typeCode = savedType;
    header.subtype = savedSubtype;

    Pt3D p;
    for (int32_t i = 0; i < pointCount; ++i) {
        entity->GetPts(&p, i);
        p.Write(s, type);
    }
    // The frame has already announced MiscSize bytes, so zeros stand in when there is no buffer.
    for (int32_t i = 0; i < entity->MiscSize; ++i)
        STRM_WriteByte(s, type, entity->MiscData ? entity->MiscData[i] : 0);
    STRM_WriteHex32(s, type, 0);
    STRM_WriteHex32(s, type, 0);
    // The length counts the closing zero: "AB" gives 3, no name gives 0. The cap of 32766 plus 1
    // is 32767, the largest int16_t.
    int16_t nameLength = 0;
    if (entity->Name && entity->Name[0])
        nameLength = static_cast<int16_t>(strnlen(entity->Name, 32766) + 1);
    STRM_WriteShort(s, type, nameLength);
    if (nameLength)
        STRM_WriteChars(s, type, entity->Name, nameLength);
    if (frameVersion >= 3 && CategoryOfType(writtenType) == ENT_CATEGORY_CURVE)
        entity->WriteEdgeId(s, type);
    if (frameVersion >= 4)
        STRM_WriteByte(s, type, entity->AuxByte);
    return 1;
}

int16_t EntData::WriteBinary(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    WriteBinaryHeader(s, type, this, formatVersion);
    return WriteData(s, type, formatVersion);
}

// ---- reading ------------------------------------------------------------------------------------

int16_t ReadBinaryHeader(DocumentStream* s, uint8_t type, EntData* entity) {
    if (!s || !entity)
        return 0;
    // This answer is not 0, so ReadBinary goes on to ReadData with the entity's frame fields
    // untouched.
    if (type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    const int16_t frameVersion = STRM_ReadShort(s, type);
    if (frameVersion < 1 || frameVersion > 5) {
        LOGGER_Assert("Incorrect version of ReadBinaryHeader()", __FILE__, __LINE__);
        return 0;
    }
    const int32_t pointCount = STRM_ReadLong(s, type);
    const int32_t miscSize = STRM_ReadLong(s, type);
    entity->DPtsMode = STRM_ReadShort(s, type);

    // Counts are bounded by what the stream still holds: a damaged record never asks for a huge
    // block. Least bytes per item: binary a point is 24 bytes and a byte 1; as text every value
    // takes at least a digit and a separator.
    const bool ascii = IsAscii(type);
    const int64_t left = StreamBytesLeft(s);
    // The product is taken in 64 bits: 200,000,000 points times 24 would overflow 32. The text
    // minimum is 6, three coordinates of 2 bytes each.
    if (pointCount < 0 || static_cast<int64_t>(pointCount) * (ascii ? 6 : 24) > left) {
        ReportDamage("point count", pointCount);
        return 0;
    }
    if (miscSize < 0 || static_cast<int64_t>(miscSize) * (ascii ? 2 : 1) > left) {
        ReportDamage("class data size", miscSize);
        return 0;
    }

    // What the entity held before is released once both counts have passed, so a bad count leaves
    // its points and class data alone.
    entity->AssignDPts(nullptr, entity->DPtsMode, 0);
    entity->AssignPts(nullptr, pointCount);
    if (entity->Links)
        LinkMgr::UnlinkEntity(entity, 0, 0);
    DraftAsst_FreeSnapCache(entity->SnapCache);
    entity->SnapCache = nullptr;
    // Pointer and size are cleared together with the free, so a return further down leaves no
    // pointer to freed memory.
    MemFree(entity->MiscData);
    entity->MiscData = nullptr;
    entity->MiscSize = 0;

    if (!entity->Header.Read(s, type))
        return 0;
    if (entity->GetNumPts() > 0 || pointCount > 0) {
        if (!entity->Pts || entity->NumDefPts != pointCount)
            return 0;  // the points could not be allocated
        for (int32_t i = 0; i < entity->NumDefPts; ++i)
            entity->Pts[i].Read(s, type);
    }
    if (miscSize > 0) {
        entity->MiscData = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(miscSize)));
        if (!CheckAllocation(entity->MiscData, "ENT_ASSIGN MISCDATA"))
            return 0;
        entity->MiscSize = miscSize;
        for (int32_t i = 0; i < miscSize; ++i)
            entity->MiscData[i] = STRM_ReadByte(s, type);
    }
    STRM_ReadHex32(s, type);
    STRM_ReadHex32(s, type);
    if (frameVersion >= 2) {
        const int16_t nameLength = STRM_ReadShort(s, type);
        if (nameLength < 0 || nameLength > StreamBytesLeft(s)) {
            ReportDamage("name length", nameLength);
            return 0;
        }
        if (nameLength > 0) {
            std::vector<char> area(static_cast<size_t>(nameLength) + 1, 0);
            const int32_t got = STRM_ReadChars(s, type, area.data(), nameLength);
            // A short read ends the name at the characters received; the extra byte in area leaves
            // room for the zero after a full one.
            area[got > 0 ? static_cast<size_t>(got) : 0] = 0;
            entity->SetName(area.data());
        } else {
            entity->SetName(nullptr);
        }
    }
    // Header.Read has set the type by now, so the category is that of the record being read. The
    // writer tests the stored type, which keeps both sides agreeing on whether the block is there.
    if (frameVersion >= 3 && entity->GetCategory() == ENT_CATEGORY_CURVE)
        entity->ReadEdgeId(s, type);
    if (frameVersion >= 4)
        entity->AuxByte = STRM_ReadByte(s, type);
    // In binary, end of file is flagged when a read asked for more than was there. Text is left
    // out, as scanning the last number can reach the end in a whole record.
    if (!ascii && (std::feof(s->GetFile()) || std::ferror(s->GetFile()))) {
        ReportDamage("ends early, at frame version", frameVersion);
        return 0;
    }
    return 1;
}

int16_t EntData::ReadBinary(DocumentStream* s, uint8_t type) {
    const int16_t result = ReadBinaryHeader(s, type, this);
    if (result == 0)
        return ENT_RECORD_STOP;
    // A raw binary stream reads no frame; the class data decides (the base answers 100).
    return ReadData(s, type);
}
