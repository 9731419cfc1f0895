// The export of the document as an older Dorrin 3D model file: the file's leading data, one model
// "Model 1" holding the entities, and one sheet with one top view of it. Each entity becomes the
// records of its kind; in the flat form (the drafting flavour) it is first put into the plane of
// the current view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class EntData;
class FileSpec;
struct DrmFile;

// What one export shares with the entity writers.
struct DrmExportContext {
    DrmFile* file = nullptr;
    int16_t mode = 2;         // 2 every shown entity, 3 the marked ones
    int16_t flat = 0;         // 1: every entity written as 2D geometry of the current view
    int32_t groupDepth = 0;   // groups being written around the entity
};

// Writes one framed record; false when the file failed.
using DrmRecordWriter = std::function<bool(DrmFile*)>;

// Writes the document (mode 2) or its marked entities (mode 3) to the file, through a temporary
// file beside it that replaces it only when complete. 1 when the file was written; 0 when it
// could not be (the user told once, an existing file left as it was).
int16_t DrmFile_Export(const FileSpec& spec, int16_t mode, void* filter, int16_t flat);
// The same to a path (no message).
int16_t DrmFile_ExportPath(const char* path, int16_t mode, int16_t flat);

// The number of exported views so far; the next view is named "View <n + 1>".
void DrmExport_ResetViewCounter();

// Whether the entity is written on its own (not forced by a group around it).
bool DrmExport_IsExportable(EntData* entity, const DrmExportContext& context);
// Appends the top-level records the entity writes (none when it is not exported or its writer
// cannot convert it); forced: written whatever DrmExport_IsExportable says.
void DrmExport_CollectEntity(EntData* entity, DrmExportContext& context, bool forced,
                             std::vector<DrmRecordWriter>* out);
// The number of top-level records the entity writes.
int32_t DrmExport_CountRecords(EntData* entity, DrmExportContext& context);

// The text of a message of the export.
constexpr uint32_t kDrmExportFailedText = 5837;   // "The file could not be written."

// ---- splines ----
struct DrmSplineRecord;
#include <memory>
// The curve's spline form (its kernel edge, else a sample of it) with its knots scaled to 0..1;
// false when neither can be had.
bool DrmSpline_FromCurve(EntData* curve, DrmSplineRecord* record);
// Full multiplicity at both ends by knot insertion (the curve unchanged).
void DrmSpline_Clamp(DrmSplineRecord* record);
// The Bezier form (every interior knot at multiplicity order - 1, the knots the breakpoints),
// with the B-spline chained behind it.
std::unique_ptr<DrmSplineRecord> DrmSpline_ToBezier(std::unique_ptr<DrmSplineRecord> bspline);
void DrmSpline_InsertKnot(DrmSplineRecord* record, double u);
int32_t DrmKnotSpan(double u, const std::vector<double>& knots, int32_t order);
