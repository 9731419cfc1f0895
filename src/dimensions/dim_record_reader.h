// A reader over the document stream for the dimension records that remembers whether any of
// its reads failed (the stream itself only tells about the last one).
#pragma once

#include <cstdint>

#include "document/stream/document_stream.h"
#include "math/pt3d.h"

struct DimRecordReader {
    DocumentStream* s;
    uint8_t t;
    bool failed = false;

    template <class V>
    V Note(V v) {
        failed = failed || s->LastReadFailed();
        return v;
    }
    int16_t Short() { return Note(STRM_ReadShort(s, t)); }
    uint8_t Byte() { return Note(STRM_ReadByte(s, t)); }
    int16_t Bool() { return Note(STRM_ReadBool(s, t)); }
    int32_t Long() { return Note(STRM_ReadLong(s, t)); }
    double Double() { return Note(STRM_ReadDouble(s, t)); }
    void Point(Pt3D* p) {
        p->x = Double();
        p->y = Double();
        p->z = Double();
    }
    int32_t String(char* area, int32_t size) { return Note(STRM_ReadString(s, t, area, size)); }
};
