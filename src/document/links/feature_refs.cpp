// Feature references: the record and its stored form.
#include "document/links/feature_refs.h"

#include "document/stream/document_stream.h"
#include "document/ent_data.h"

int16_t FeatureRef::Read(DocumentStream* s, uint8_t format) {
    const int16_t version = STRM_ReadShort(s, format);
    // Every version above 0 is read with the same layout. The failure flag is asked before the
    // fields, so a failed read of the version leaves the record untouched.
    if (version <= 0 || s->LastReadFailed())
        return ENT_RECORD_DONE;
    for (Pt3D& p : points)
        p.Read(s, format);
    neighbour1 = STRM_ReadLong(s, format);
    neighbour2 = STRM_ReadLong(s, format);
    measure = STRM_ReadDouble(s, format);
    kind = STRM_ReadLong(s, format);
    id = STRM_ReadLong(s, format);
    extra = STRM_ReadLong(s, format);
    return ENT_RECORD_DONE;
}

int16_t FeatureRef::Write(DocumentStream* s, uint8_t format, int16_t version) const {
    if (version == 0)
        return ENT_RECORD_DONE;
    // The stored version is 1 whatever non-zero version was passed in. The order of the writes
    // below has to match Read, which takes the fields by position alone.
    STRM_WriteShort(s, format, 1);
    for (const Pt3D& p : points)
        p.Write(s, format);
    STRM_WriteLong(s, format, neighbour1);
    STRM_WriteLong(s, format, neighbour2);
    STRM_WriteDouble(s, format, measure);
    STRM_WriteLong(s, format, kind);
    STRM_WriteLong(s, format, id);
    STRM_WriteLong(s, format, extra);
    return ENT_RECORD_DONE;
}

// Compares exactly, without tolerance: a coordinate or measure that differs in its last bit makes
// two records unequal.
bool FeatureRef::operator==(const FeatureRef& o) const {
    for (int i = 0; i < 4; ++i)
        if (points[i].x != o.points[i].x || points[i].y != o.points[i].y ||
            points[i].z != o.points[i].z)
            return false;
    return neighbour1 == o.neighbour1 && neighbour2 == o.neighbour2 && measure == o.measure &&
           kind == o.kind && id == o.id && extra == o.extra;
}
