// The curve records of the older Dorrin 3D file (line, the arc family, point, ellipse, chain and
// spline): one layout routine per class that reads or writes by the file's mode, and the
// conversion of each into the program's entities.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/drm/drm_records.h"
#include "math/pt3d.h"

// An arrow kind of the file and its size as the program's arrow style, width and length.
struct DrmArrow {
    uint8_t style = 1;
    float width = 0.0f;
    float length = 0.0f;
};
DrmArrow DrmArrowTable(uint8_t kind, float size);

struct DrmLineRecord {
    DrmGeomRecord g;
    Pt3D start, end;
    uint8_t patternValues[2] = {0, 16};
    uint16_t arrows = 0;   // kDrmArrowStart, kDrmArrowEnd; the low byte the arrow kind
    float one = 1.0f;
};

constexpr uint16_t kDrmArcReversed = 0x0400;
constexpr uint16_t kDrmArcKeepTangent = 0x0800;

struct DrmArcRecord {
    DrmGeomRecord g;
    Pt3D p1, p2, tangent, centre;
    double radius = 1.0;
    double sweep = 1.0;
    uint16_t flags = 0;
    uint16_t arrows = 0;
    Pt3D q;
    Pt3D extra;   // classes 29, 30 and 31; (0, 0, 1) for class 31
};

struct DrmPointRecord {
    DrmGeomRecord g;
    Pt3D at;
};

struct DrmEllipseRecord {
    DrmGeomRecord g;
    double m[9] = {};
    double start = 0.0, end = 0.0;   // radians
    int16_t words[2] = {};           // bit 0 of the first: defined by its centre
    // Derived after reading.
    double sinStart = 0.0, cosStart = 1.0, sinEnd = 0.0, cosEnd = 1.0;
    double rowAngles[3] = {};
};

struct DrmChainRecord {
    DrmGeomRecord g;
    std::vector<Pt3D> points;
};

constexpr int32_t kDrmSplineMaxPoints = 100000;

struct DrmSplineRecord {
    DrmGeomRecord g;
    int16_t order = 4;
    int16_t dimension = 3;
    int32_t count = 0;
    int32_t capacity = 5;
    int16_t segmentIndex = 0;
    int16_t flags = 1;   // bit 0 rational, bit 1 the Bezier form
    std::vector<double> x, y, z, w, knots;
    std::unique_ptr<DrmSplineRecord> chained;
};

void DrmLine_Init(int16_t classIndex, DrmLineRecord* record);
void DrmArc_Init(int16_t classIndex, DrmArcRecord* record);
void DrmPoint_Init(int16_t classIndex, DrmPointRecord* record);
void DrmEllipse_Init(int16_t classIndex, DrmEllipseRecord* record);
void DrmChain_Init(int16_t classIndex, DrmChainRecord* record);
void DrmSpline_Init(int16_t classIndex, DrmSplineRecord* record);

// Layouts: -1 when the file failed or the record cannot be read (nothing is to be converted).
int32_t DrmLineLayout(DrmImportContext& context, DrmLineRecord* record, DrmFile* file);
int32_t DrmArcLayout(DrmImportContext& context, DrmArcRecord* record, DrmFile* file);
int32_t DrmPointLayout(DrmPointRecord* record, DrmFile* file);
int32_t DrmEllipseLayout(DrmEllipseRecord* record, DrmFile* file);
int32_t DrmChainLayout(DrmChainRecord* record, DrmFile* file);
// Reads a spline record (and the records chained to it); false when its point count is outside
// 0 to 100000 or its arrays are not all in the file.
bool DrmRecords_Visit(DrmSplineRecord* record, DrmFile* file);
// Reads or writes a spline record and its chain. The writer writes the count and capacity as
// 16-bit values, sets flag bit 2 and announces each chained spline; nothing is normalised.
bool DrmSplineTransfer(DrmSplineRecord* record, DrmFile* file);

// Converters: each makes the entities of the record and gives each DrmApplyAttributes. The
// arc's kind is its circle definition kind: 9 for classes 28 and 31, 8 for 29, 10 for 30.
void DrmConvertLine(DrmImportContext& context, const DrmLineRecord& record);
void DrmConvertArc(DrmImportContext& context, const DrmArcRecord& record, int16_t kind);
void DrmConvertPoint(DrmImportContext& context, const DrmPointRecord& record);
void DrmConvertEllipse(DrmImportContext& context, const DrmEllipseRecord& record);
void DrmConvertChain(DrmImportContext& context, const DrmChainRecord& record);
// 1 when it made an entity.
int16_t DrmConvertSpline(DrmImportContext& context, const DrmSplineRecord& record);
