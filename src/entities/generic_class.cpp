// The placeholder entity of records kept as raw bytes.
#include "entities/generic_class.h"

#include "base/log.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"

GenericClass::GenericClass() { SetType(QEN_GENERIC); }

GenericClass::~GenericClass() {
    // The buffer comes from MemAlloc in ReadData, so MemFree releases it; with copying deleted,
    // one object owns it.
    MemFree(data);
    data = nullptr;
    length = 0;
}

int16_t GenericClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    // Ten kept bytes are written with the length 14; an empty record still writes its 4.
    STRM_WriteLong(s, type, length + 4);
    if (length > 0 && data)
        STRM_WriteHexBytes(s, type, data, length);
    return ENT_RECORD_DONE;
}

int16_t GenericClass::ReadData(DocumentStream* s, uint8_t type) {
    // The stored code has to be taken before the header is overwritten, or it would be lost for
    // writing back.
    storedType = static_cast<uint8_t>(Header.typeCode);
    wasGeneric = Header.typeCode == QEN_GENERIC ? 1 : 0;
    Header.typeCode = QEN_GENERIC;
    MemFree(data);
    data = nullptr;
    length = 0;
    const int32_t stored = STRM_ReadLong(s, type);
    if (stored < 4)
        return ENT_RECORD_DONE;  // no data
    const int32_t n = stored - 4;
    if (n == 0)
        return ENT_RECORD_DONE;
    // The bytes must be in the stream (two hex digits each as text).
    const bool ascii = type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII;
    // Checked before allocating, so a damaged length cannot ask for memory the document could not
    // fill. The product is formed in 64 bits because doubling n could overflow 32. A stored 104
    // means 100 bytes, or 200 characters as text.
    if (static_cast<int64_t>(n) * (ascii ? 2 : 1) > StreamBytesLeft(s)) {
        LOGGER_Error("Damaged entity record: kept data longer than the document", __FILE__, __LINE__);
        return ENT_RECORD_STOP;
    }
    data = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(n)));
    if (!CheckAllocation(data, "GenericClass data"))
        return ENT_RECORD_STOP;
    const int32_t got = STRM_ReadHexBytes(s, type, data, n);
    if (got != n) {
        LOGGER_Error("Damaged entity record: kept data ends early", __FILE__, __LINE__);
        MemFree(data);
        data = nullptr;
        return ENT_RECORD_STOP;
    }
    // Set only after a full read, so length and data agree for WriteData.
    length = n;
    return ENT_RECORD_DONE;
}

int16_t GenericClass::HitTest(SelFilter* /*filter*/, const double* /*pickBox*/, SelHit* /*hit*/) {
    return 0;
}

int16_t GenericClass::WriteEdgeId(DocumentStream* s, uint8_t type) {
    return WriteEdgeIdBlock(s, type, edgeId);
}

int16_t GenericClass::ReadEdgeId(DocumentStream* s, uint8_t type) {
    return ReadEdgeIdBlock(s, type, &edgeId);
}
