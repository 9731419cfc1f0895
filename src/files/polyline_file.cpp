// Polyline files: each qualifying entity of the document gives its polyline record (lines their
// points, other curves their display polyline, other objects an empty record) through the
// document stream's big-endian writers.
#include "files/polyline_file.h"

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/file_progress.h"

namespace {

// Passed to the open, to each read and write, and to the close, so both directions use one stream
// format; changing it changes how existing files are read.
constexpr uint8_t kStream = STRM_PLAIN_BINARY;
constexpr uint32_t kTextCannotCreate = 3994;
constexpr uint8_t kLinePolyline = 1;
constexpr uint8_t kLineSegments = 2;

// An empty result means the path could not be joined; PolylineFile_Write then skips the open and
// reports that the file cannot be created.
std::string PathOf(const FileSpec &spec) {
    char path[kFileSpecTextSize * 2];
    return FileSpec_JoinPath(&spec, path, sizeof path) ? std::string(path) : std::string();
}

// The object types written as an empty record.
bool IsRecordedObject(int32_t type) {
    switch (type) {
    case QEN_GROUP:
    case QEN_DIMENSION:
    case QEN_POLYGON:
    case QEN_ASURFACE:
    case QEN_MESH:
    case QEN_SOLID:
    case QEN_TEXT:
    case QEN_HATCH:
    case QEN_DRAWINGVIEW:
        return true;
    default:
        return false;
    }
}

}  // namespace

// A null source or a count of zero or less leaves no points but still sets the flag, so flag 1
// with count 0 differs from an untouched record, whose flag is 0.
void PolylineRecord::SetFromPt3D(const Pt3D *source, int32_t count) {
    points.clear();
    if (source && count > 0) {
        points.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            points[static_cast<size_t>(i)].SetFromPt3D(source[i]);
    }
    set = 1;
}

void PolylineRecord::SetFromDPt3D(const DPt3D *source, int32_t count) {
    points.clear();
    if (source && count > 0)
        points.assign(source, source + count);
    set = 1;
}

// Two shorts, a long and three 4-byte floats per point: an empty record takes 8 bytes, one of 3
// points 8 + 3 x 12 = 44. The first short write ends the record, and the bytes already written
// stay in the stream.
int16_t PolylineRecord::Write(DocumentStream *s) const {
    bool ok = STRM_WriteShort(s, kStream, 1) == 2 && STRM_WriteShort(s, kStream, set) == 2 &&
              STRM_WriteLong(s, kStream, static_cast<int32_t>(points.size())) == 4;
    for (const DPt3D &p : points) {
        if (!ok)
            break;
        ok = STRM_WriteFloat(s, kStream, p.x) == 4 && STRM_WriteFloat(s, kStream, p.y) == 4 &&
             STRM_WriteFloat(s, kStream, p.z) == 4;
    }
    return ok ? 1 : 0;
}

// The fields must be read in the order Write puts them out. The record is emptied first and filled
// only at the end, so a failure part way leaves no points and flag 0.
int16_t PolylineRecord::Read(DocumentStream *s) {
    points.clear();
    set = 0;
    if (!s)
        return 0;
    STRM_ReadShort(s, kStream);  // the record marker, not checked
    if (s->LastReadFailed())
        return 0;
    const int16_t flag = STRM_ReadShort(s, kStream);
    // A failed flag read gives -1 here, so the count is not read and the test below rejects the
    // record.
    const int32_t count = s->LastReadFailed() ? -1 : STRM_ReadLong(s, kStream);
    if (s->LastReadFailed() || count < 0)
        return 0;
    // Points are taken as they come, so a count beyond the file's end allocates nothing.
    std::vector<DPt3D> read;
    for (int32_t i = 0; i < count; ++i) {
        DPt3D p(0, 0, 0);
        p.x = STRM_ReadFloat(s, kStream);
        p.y = STRM_ReadFloat(s, kStream);
        p.z = STRM_ReadFloat(s, kStream);
        if (s->LastReadFailed())
            return 0;
        read.push_back(p);
    }
    // Reached only after all the counted points were read; a count of 0 gives a valid empty
    // record.
    points = std::move(read);
    set = flag;
    return 1;
}

bool PolylineFile_Qualifies(EntData *entity, int16_t scope) {
    if (!entity)
        return false;
    // Scope 3 is the only value that narrows the choice; with any other the highlight is not
    // looked at.
    if (scope == 3 && !entity->IsHighlighted(255))
        return false;
    if (!entity->IsDisplayable() || entity->Header.drawingViewId != 0)
        return false;
    const int32_t type = entity->IsType(0);
    return type == QEN_LINE || entity->GetCategory() == ENT_CATEGORY_CURVE ||
           IsRecordedObject(type);
}

// Starts from one untouched record, which is what comes back for a null entity, an object without
// a polyline, or a line of neither subtype.
std::vector<PolylineRecord> PolylineFile_Records(EntData *entity) {
    std::vector<PolylineRecord> records(1);
    if (!entity)
        return records;
    if (entity->IsType(0) == QEN_LINE) {
        const int32_t n = entity->GetNumPts();
        const Pt3D *points = entity->AccessPts(0);
        if (entity->IsSubType(kLinePolyline)) {
            records[0].SetFromPt3D(points, n);
        } else if (entity->IsSubType(kLineSegments) && points && n >= 2) {
            // Each segment is a polyline of its own, so that no segment is joined to the next.
            records.clear();
            // Points are taken in pairs: with n = 5 the segments are 0-1 and 2-3, and the unpaired
            // point 4 is left out.
            for (int32_t i = 0; i + 1 < n; i += 2) {
                PolylineRecord segment;
                segment.SetFromPt3D(points + i, 2);
                records.push_back(std::move(segment));
            }
        }
        return records;
    }
    if (entity->GetCategory() == ENT_CATEGORY_CURVE) {
        // A curve not drawn since it was read keeps no display polyline yet.
        if (!entity->DPts || entity->NumDPts <= 0)
            entity->Tessellate(1, 0, 0);
        // Tested again because tessellating may yield no points; the record then keeps flag 0.
        if (entity->DPts && entity->NumDPts > 0)
            records[0].SetFromDPt3D(entity->DPts, entity->NumDPts);
    }
    return records;
}

int16_t PolylineFile_Write(const FileSpec &spec, int16_t scope) {
    const std::string path = PathOf(spec);
    DocumentStream *s =
        path.empty() ? nullptr : STRM_OpenFile(kStream, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    if (!s) {
        Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextCannotCreate).c_str());
        return 0;
    }
    bool ok = true;
    // The first failed write ends the walk, leaving the later entities unwritten.
    for (EntListElement *e = EntListClass::GetFirst(DocEntities()); e && ok; e = e->GetNext()) {
        EntData *entity = e->GetEnt();
        if (!PolylineFile_Qualifies(entity, scope))
            continue;
        for (const PolylineRecord &record : PolylineFile_Records(entity))
            ok = ok && record.Write(s) == 1;
    }
    // The close stands first in the condition so that it runs even after a failed write; a failed
    // close also makes the result 0.
    ok = STRM_CloseFile(s, kStream) == 0 && ok;
    Alerts().ShowMessage(kMessagePromptAgain, "");
    return ok ? 1 : 0;
}

// The list is emptied before the open, so a file that cannot be opened leaves no earlier records
// in it.
bool PolylineFile_Read(const std::string &path, std::vector<PolylineRecord> *records) {
    if (!records)
        return false;
    records->clear();
    DocumentStream *s = STRM_OpenFile(kStream, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return false;
    bool whole = true;
    for (;;) {
        // The end of the file between records ends the read; anywhere else the file is cut.
        std::FILE *f = s->GetFile();
        // One byte is read ahead to tell a clean end from a cut record, then pushed back so that
        // Read starts at the marker. With two empty records, the third pass meets the end after 16
        // bytes and the result stays true.
        const int c = std::fgetc(f);
        if (c == EOF)
            break;
        std::ungetc(c, f);
        PolylineRecord record;
        if (!record.Read(s)) {
            whole = false;
            break;
        }
        records->push_back(std::move(record));
    }
    STRM_CloseFile(s, kStream);
    return whole;
}
