// Polyline files (.edm): the document's curves written as single-precision polylines, one
// big-endian record after the other, and the records read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math/dpt3d.h"
#include "math/pt3d.h"

class DocumentStream;
class EntData;
class FileSpec;

// One record: marker 1, the set flag (1 once points were taken from an entity), the point count
// and the points as three floats each.
struct PolylineRecord {
    std::vector<DPt3D> points;
    int16_t set = 0;

    void SetFromPt3D(const Pt3D *source, int32_t count);
    void SetFromDPt3D(const DPt3D *source, int32_t count);
    // 1 when every field was written.
    int16_t Write(DocumentStream *s) const;
    // 1 when a whole record was read; 0 at the end of the file or for a record cut short or
    // with a negative count (nothing kept).
    int16_t Read(DocumentStream *s);
};

// Whether the entity is written: marked (scope 3 only), displayable, in no drawing view, and a
// curve or one of the object types that write an empty record.
bool PolylineFile_Qualifies(EntData *entity, int16_t scope);
// The records of the entity: one, except for a line of segments, which gives one record of two
// points per segment.
std::vector<PolylineRecord> PolylineFile_Records(EntData *entity);
// Writes the records of every qualifying entity in list order; scope 3 only the marked ones.
// 1 when written, 0 when the file could not be created (said in the message line).
int16_t PolylineFile_Write(const FileSpec &spec, int16_t scope);
// Reads every record of the file into records; false when the file cannot be opened or ends
// inside a record (the whole records before it are kept).
bool PolylineFile_Read(const std::string &path, std::vector<PolylineRecord> *records);
