// The object records of the older Dorrin 3D file beyond the curves and texts: dimensions,
// clumps, symbol instances, walls, hatches, fills, NURBS surfaces with their trim loops,
// lights and volumes, and the work-plane entry. Each kind has one transfer routine that reads
// or writes by the file's mode through the same format strings, so what this program writes
// it reads back with the same code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/drm/drm_curves.h"
#include "files/drm/drm_records.h"
#include "files/drm/drm_text.h"
#include "math/pt3d.h"

// Record classes of these kinds (DrmClassNames positions).
constexpr int16_t kDrmClassDimen = 37;
constexpr int16_t kDrmClassLinearDimen = 38;
constexpr int16_t kDrmClassRadialDimen = 39;
constexpr int16_t kDrmClassRadDimen = 40;
constexpr int16_t kDrmClassDiaDimen = 41;
constexpr int16_t kDrmClassAngularDimen = 42;
constexpr int16_t kDrmClassClump = 45;
constexpr int16_t kDrmClassInstance = 48;
constexpr int16_t kDrmClassWall = 49;
constexpr int16_t kDrmClassWorkPlane = 58;
constexpr int16_t kDrmClassUnits = 61;
constexpr int16_t kDrmClassHatch = 62;
constexpr int16_t kDrmClassFill = 63;
constexpr int16_t kDrmClassLight = 73;
constexpr int16_t kDrmClassVolume = 74;

// Bounds on counts a file gives, checked before anything is allocated.
constexpr int32_t kDrmMaxCount = 100000;
constexpr int32_t kDrmMaxSurfaceOrder = 32;
constexpr int64_t kDrmMaxNetPoints = 10000000;
constexpr int32_t kDrmMaxTrimCount = 65520;

// Reads or writes the framed records nested in a record (clump members, wall contents, hatch
// curves, volume parts): called once per member with its position; answers false to stop.
// Without one a reader skips each member by its length and a writer writes none.
using DrmMemberTransfer = std::function<bool(DrmFile*, int32_t index)>;

// Skips one framed record by its length; false when its framing cannot be read.
bool DrmSkipFramed(DrmFile* file);

// ---- dimensions ----

struct DrmDimenRecord {
    DrmGeomRecord g;
    std::string text;             // "prefix#suffix"
    float upperTolerance = 0.0f;
    float lowerTolerance = 0.0f;
    uint8_t decimals = 3;
    uint8_t toleranceMode = 0;
    uint8_t arrowType = 0;
    uint8_t flagByte = 0;         // bit 4: angular dimension below its plane
    int32_t hasText = 0;          // written as 1 exactly when there is a text record
    std::unique_ptr<DrmTextRecord> textRecord;
    // Stored by the kinds.
    uint8_t textPlacement = 0;
    uint8_t reserved = 0;
    uint8_t zeroSuppression = 0;
    uint8_t byte100 = 100;
    float arrowHeight = 1.0f;
    float arrowLength = 1.0f;
    uint8_t toleranceDecimals = 3;
    float float075 = 0.75f;
    std::string text1, text2;
    float extensionBase = 1.0f;
};

struct DrmLinearDimenRecord {
    DrmDimenRecord d;
    Pt3D p1, p2, p3;
    float value1 = 0.0f;
    float value2 = 0.5f;
    uint8_t rawByte = 0;
    double direction[3] = {0, 0, 1};
    int16_t kind = 0;             // 0 vertical, 1 horizontal, 2 aligned, 4 extension settings, 5 ordinate
    Pt3D orientation, xAxis, yAxis;
    float extensionGap = 0.4f;
    uint8_t witness = 3;          // bit 0 first extension line, bit 1 second
    float extensionOvershoot = 0.4f;
    int16_t lineInside = 0;
    float six[6] = {-1, -1, 1, -1, -1, -1};
};

struct DrmRadialDimenRecord {
    DrmDimenRecord d;
    Pt3D p1, p2, p3;
    float value1 = 0.0f;
    float value2 = 0.0f;
    uint8_t kind = 0;             // bit 1 diameter, bit 0 the second subtype
    Pt3D normal = Pt3D(0, 0, 1);
    Pt3D xAxis = Pt3D(1, 0, 0);
};

struct DrmAngularDimenRecord {
    DrmDimenRecord d;
    // Location, line 1, line 2, alternative line 1, alternative line 2, vertex, plane normal,
    // plane X axis.
    Pt3D points[8] = {Pt3D(), Pt3D(), Pt3D(), Pt3D(), Pt3D(), Pt3D(), Pt3D(), Pt3D(1, 0, 0)};
    float value1 = 0.75f;
    float value2 = 0.5f;
    float value3 = -1.0f;
    float value4 = -1.0f;
};

void DrmDimenInit(int16_t classIndex, DrmDimenRecord* record);
void DrmLinearDimenInit(int16_t classIndex, DrmLinearDimenRecord* record);
void DrmRadialDimenInit(int16_t classIndex, DrmRadialDimenRecord* record);
void DrmAngularDimenInit(int16_t classIndex, DrmAngularDimenRecord* record);
// Each -1 when the file failed; the base part first (common header included).
int32_t DrmDimenTransfer(DrmImportContext& context, DrmDimenRecord* record, DrmFile* file);
int32_t DrmLinearDimenTransfer(DrmImportContext& context, DrmLinearDimenRecord* record, DrmFile* file);
// Reads the layout of class classIndex (39-41); writes class 39.
int32_t DrmRadialDimenTransfer(DrmImportContext& context, DrmRadialDimenRecord* record, DrmFile* file);
int32_t DrmAngularDimenTransfer(DrmImportContext& context, DrmAngularDimenRecord* record, DrmFile* file);

// ---- clump ----

struct DrmClumpRecord {
    int32_t memberCount = 0;
    DrmMemberTransfer members;
    bool hasMatrix = false;       // read: version 2 and up
    double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
void DrmClumpInit(DrmClumpRecord* record);
int32_t DrmClumpTransfer(DrmClumpRecord* record, DrmFile* file);

// ---- symbol instance ----

struct DrmInstanceRecord {
    DrmGeomRecord g;
    std::string symbol;
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::string text1, text2;
};
void DrmInstanceInit(int16_t classIndex, DrmInstanceRecord* record);
// The symbol is named through the import's letter Y on read (its reader when no import runs)
// and written in the form that letter reads.
int32_t DrmInstanceTransfer(DrmInstanceRecord* record, DrmFile* file);

// ---- wall, hatch, fill ----

struct DrmWallRecord {
    DrmGeomRecord g;
    Pt3D p1, p2;
    double width = 0.0;
    int16_t side = 0;
    uint8_t flagByte = 0;         // bit 0
    int32_t contentCount = 0;
    DrmMemberTransfer contents;
};
void DrmWallInit(int16_t classIndex, DrmWallRecord* record);
int32_t DrmWallTransfer(DrmWallRecord* record, DrmFile* file);

struct DrmHatchRecord {
    DrmGeomRecord g;
    double value = 0.0;
    double six[6] = {};
    std::shared_ptr<DrmStyle> style;
    int32_t curveCount = 0;
    DrmMemberTransfer curves;
};
void DrmHatchInit(int16_t classIndex, DrmHatchRecord* record);
int32_t DrmHatchTransfer(DrmImportContext& context, DrmHatchRecord* record, DrmFile* file);

struct DrmFillRecord {
    DrmGeomRecord g;
    double a = 0.0, b = 0.0;
    double six[6] = {};
};
void DrmFillInit(int16_t classIndex, DrmFillRecord* record);
int32_t DrmFillTransfer(DrmFillRecord* record, DrmFile* file);

// ---- NURBS surface ----

// One curve of a trim loop, in the surface's parameter space: a line or a spline record
// (other classes are skipped by their length and kept as their class alone).
struct DrmTrimCurve {
    int16_t classIndex = 0;
    std::unique_ptr<DrmLineRecord> line;
    std::unique_ptr<DrmSplineRecord> spline;
};
struct DrmTrimLoop {
    int16_t flags = 0;            // bit 0: a loop whose curves the importer discards
    std::vector<std::vector<DrmTrimCurve>> sets;
};

struct DrmNurbSurfRecord {
    DrmGeomRecord g;
    int32_t uOrder = 4, vOrder = 4;
    int32_t uCount = 0, vCount = 0;
    int32_t uIsolines = 3, vIsolines = 3;
    uint8_t flags = 0;            // bit 0 rational, bit 1 trimmed
    // The net row by row in u, each row v count entries.
    std::vector<std::vector<uint8_t>> tags;
    std::vector<std::vector<Pt3D>> points;
    std::vector<std::vector<double>> weights;
    std::vector<double> uKnots, vKnots;
    std::vector<DrmTrimLoop> loops;
};
void DrmNurbSurfInit(int16_t classIndex, DrmNurbSurfRecord* record);
// Sizes the net and the knots (weights 1, everything else 0).
void DrmNurbSurfAlloc(DrmNurbSurfRecord* record, int32_t uOrder, int32_t vOrder, int32_t uCount,
                      int32_t vCount, int32_t uIsolines, int32_t vIsolines, uint8_t flags);
// -1 when the file failed or a count breaks its bounds ("count is invalid"): nothing allocated.
int32_t DrmNurbSurfTransfer(DrmImportContext& context, DrmNurbSurfRecord* record, DrmFile* file);
// The trim loops after a surface (read), or those of the record (write).
int32_t DrmTrimLoopsTransfer(DrmImportContext& context, std::vector<DrmTrimLoop>* loops, DrmFile* file);
inline int32_t DrmTrimLoopsRead(DrmImportContext& c, std::vector<DrmTrimLoop>* l, DrmFile* f) {
    return DrmTrimLoopsTransfer(c, l, f);
}

// ---- light, volume ----

struct DrmLightRecord {
    DrmGeomRecord g;
    uint8_t kind = 0;
    double intensity = 0.5;
    double colour[3] = {1, 1, 1};
    double position[3] = {};
    Pt3D target;
    double extra = 0.0;
};
void DrmLightInit(int16_t classIndex, DrmLightRecord* record);
int32_t DrmLightTransfer(DrmLightRecord* record, DrmFile* file);

struct DrmVolumeRecord {
    int32_t uIsolines = 4, vIsolines = 4;
    int32_t partCount = 0;
    std::vector<uint8_t> partIsEdge;   // per part: 1 an edge curve, 0 a surface
    DrmMemberTransfer parts;
    bool hasTransform = false;         // read: the trailing transform was in the record
    double transform[12] = {};
};
void DrmVolumeInit(DrmVolumeRecord* record);
int32_t DrmVolumeTransfer(DrmVolumeRecord* record, DrmFile* file);

// ---- work plane ----

struct DrmWorkPlaneEntry {
    std::string name;
    int16_t kind = 0;
    double plane[4] = {0, 0, 1, 0};
    double origin[3] = {};
    double yAxis[3] = {0, 1, 0};
};
// One entry without framing: the name item and "s 4d 3d 3d".
int32_t DrmWorkPlaneEntryTransfer(DrmWorkPlaneEntry* entry, DrmFile* file);
// A model's work-plane block: on write the record count 1 and one framed "wplane" record of
// the entry; on read the records, each skipped by its length. -1 when the file failed.
int32_t DrmWorkPlaneBlock(DrmFile* file, int32_t write, DrmWorkPlaneEntry* entry);

// ---- model list ----

// One header variable of a model: its name and its value's bytes as the file holds them.
struct DrmHeaderVariable {
    std::string name;
    std::vector<uint8_t> value;
};

// The head of one model of the model list: its name, the header variables (the block is
// written when there are any), the work-plane block and the count of the records that follow.
struct DrmModelEntry {
    std::string name;
    int32_t hasVariables = 0;
    std::vector<DrmHeaderVariable> variables;   // "$END" not among them
    DrmWorkPlaneEntry workPlane;
    int32_t recordCount = 0;
};
// -1 when the file failed or a count does not fit the bytes left.
int32_t DrmModelEntryTransfer(DrmFile* file, int16_t content, DrmModelEntry* entry);
