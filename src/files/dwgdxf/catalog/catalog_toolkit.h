// The catalog's 2D-part import: the drawing of a part (DXF or DWG, read by the program's drawing
// database) delivered in the order the conversion walks it, the conversion of its tables
// (layers, line types, blocks) and of its entities into entities of the open document, the
// colour palette of drawing colour numbers and the finishing step every made entity goes
// through (pen, pattern, layer, extrusion, thickness, units, symbol membership, the list of new
// entities).
//
// One conversion runs at a time; its state is program-wide (DxfToolkit_State) and reset by
// DxfToolkit_BeginConversion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "files/drawing/database.h"
#include "math/pt3d.h"

class DimenClass;
class EntData;
class MeshClass;
class qenList;

// ---- the drawing, as the conversion reads it ----

// The kind codes of drawing entities as the conversion dispatches them.
enum DxfToolkitType : int16_t {
    kDxtNone = 0, kDxtLine = 1, kDxtPoint = 2, kDxtCircle = 3, kDxtShape = 4, kDxtEllipse = 5,
    kDxtSpline = 6, kDxtText = 7, kDxtArc = 8, kDxtTrace = 9, kDxtRegion = 10, kDxtSolid = 11,
    kDxtBlock = 12, kDxtEndBlock = 13, kDxtInsert = 14, kDxtAttDef = 15, kDxtAttrib = 16,
    kDxtSeqEnd = 17, kDxtPolyline = 19, kDxtVertex = 20, kDxt3dLine = 21, kDxt3dFace = 22,
    kDxtDimension = 23, kDxtViewport = 24, kDxt3dSolid = 25, kDxtRay = 26, kDxtXline = 27,
    kDxtMText = 28, kDxtLeader = 29, kDxtTolerance = 30, kDxtMLine = 31, kDxtBody = 35,
    // The kinds a drawing numbers itself, and the custom kinds.
    kDxtLwPolyline = 400, kDxtHatch = 401, kDxtImage = 402, kDxtOle2Frame = 403,
    kDxtCustom = 498, kDxtUnknown = 497,
};

// One entity as the conversion reads it: the database's entity (its fields carry the group
// values), its kind and, for vertices and sequence ends, the polyline that owns them.
struct DxfToolkitRecord {
    const drawing::Entity* entity = nullptr;
    int16_t type = kDxtNone;
    drawing::Handle handle = drawing::kNullHandle;
};

// The drawing of one part. open reads the file (DXF by its content, DWG by its "AC10" opening)
// and answers false with the reader's description on any damage; nothing of a failed read is
// kept.
class DxfToolkitDrawing {
public:
    bool open(const std::string& path, std::string* error);
    bool openBytes(const std::string& bytes, std::string* error);
    // Takes over a drawing read elsewhere.
    void adopt(std::unique_ptr<drawing::Database> db) { db_ = std::move(db); }
    bool isOpen() const { return db_ != nullptr; }
    const drawing::Database& database() const { return *db_; }

    // The records of the layer and line-type tables in table order, erased ones left out.
    std::vector<const drawing::Layer*> layers() const;
    std::vector<const drawing::Linetype*> linetypes() const;
    // The block records in the order the conversion walks them: every block of the table but
    // model and paper space, then paper space and model space as the last two.
    std::vector<const drawing::BlockRecord*> blockRecords() const;
    // A block's entity list as the conversion reads it: BLOCK, the entities (a polyline
    // followed by its VERTEX records and SEQEND, an INSERT by its ATTRIB records and SEQEND
    // when it has any), ENDBLK. Model and paper space give their entities without BLOCK and
    // ENDBLK.
    std::vector<DxfToolkitRecord> entities(const drawing::BlockRecord& block) const;
    // The layer and line-type record of an entity; null when none is found.
    const drawing::Layer* layerOf(const drawing::Entity& entity) const;
    const drawing::Linetype* linetypeOf(const drawing::Entity& entity) const;
    const drawing::BlockRecord* blockRecord(drawing::Handle handle) const;

    static int16_t typeOf(const drawing::Entity& entity);

private:
    void append(std::vector<DxfToolkitRecord>& out, const drawing::Entity& entity) const;
    std::unique_ptr<drawing::Database> db_;
};

// ---- conversion state ----

struct DxfToolkitOptions {
    bool createLayers = true;
    bool keepEmptyLayers = false;
    bool displayAllLayers = true;
    int16_t unitCode = 1;  // 1 inches, 2 or 3 feet, 4 mm, 5 cm, 6 m
};

struct DxfToolkitBlockName {
    std::string name;  // the symbol's name, whole
    drawing::Handle handle = drawing::kNullHandle;
    EntData* symbol = nullptr;
};

// The counts of the kinds the conversion does not convert.
struct DxfToolkitCounts {
    int32_t shapes = 0, dimensions = 0, mlines = 0, leaders = 0, mtexts = 0, viewports = 0,
            tolerances = 0, hatches = 0, images = 0, custom = 0, oleFrames = 0, unknown = 0;
};

struct DxfToolkitState {
    DxfToolkitOptions options;
    const DxfToolkitDrawing* drawing = nullptr;
    qenList* list = nullptr;  // the new entities
    EntData* currentSymbol = nullptr;
    MeshClass* pendingFaceMesh = nullptr;
    MeshClass* pendingPolyface = nullptr;
    int16_t previousType = 0;
    std::string lastLayerName;
    std::vector<DxfToolkitBlockName> blockNames;
    int32_t nameCounter = 1;
    DxfToolkitCounts counts;
    // The open polyline.
    bool polylineOpen = false;
    int16_t polyFlags = 0;  // 70, with 8 (3D), 16 (mesh) and 64 (polyface) for their kinds
    int16_t surfaceType = 0, mCount = 0, nCount = 0, mDensity = 0, nDensity = 0;
    float polyPenWidth = 1.0f;
    bool firstVertexPending = false;
    Pt3D firstVertex, previousVertex;
    double previousBulge = 0.0;
    int16_t lastVertexFlags = 0;
    std::vector<Pt3D> points;
};

DxfToolkitState& DxfToolkit_State();
// Resets the state for a conversion of the drawing into the list with the options.
void DxfToolkit_BeginConversion(const DxfToolkitDrawing* drawing, qenList* list,
                                const DxfToolkitOptions& options);
// Inches per drawing unit of a unit code: 12 for 2 and 3, 1/25.4, 1/2.54 and 1/0.0254 for 4,
// 5 and 6, else 1.
double DxfToolkit_UnitFactor(int16_t unitCode);

// ---- progress ----

// The start of a step of the conversion: bar 1 at thirteenths/13 and line 2 the text of the
// number. Record i of n of the step: bar 2 at (i + 1) / n (n at least 1) and the spinner one
// step on. Both answer nothing while no import shows its progress.
void DxfToolkit_ProgressStep(int16_t thirteenths, uint32_t textId);
void DxfToolkit_ProgressRecord(int32_t i, int32_t n);

// ---- tables, colours and finishing ----

// The tables and entities of the drawing of DxfToolkit_BeginConversion: 1 when every step
// succeeded, else 0.
int16_t DxfToolkit_ConvertDrawing();
void DxfToolkit_InitPalette();
// The colour of a drawing colour number (above 255: row 255; negative: its absolute value);
// the background preference's colour gives the foreground colour instead.
RGB8 DxfToolkit_AciToRgb(int32_t number);
// The program colour number of a layer colour number (its absolute value): 1 to 7 to their
// program colours, others to the nearest named colour; 0 and 1 give 255 (no layer colour).
int16_t DxfToolkit_MapLayerColor(int32_t number);
void DxfToolkit_ImportLayers();
void DxfToolkit_ImportLineTypes();
void DxfToolkit_ImportBlocks();
// The name of the symbol of a block: its own, or while the new entities hold a symbol of that
// name, the name with the decimal digits of the conversion's name counter appended (the counter
// raised each time): A, A, A give A, A1, A2; A, A1, A give A, A1, A12.
std::string DxfToolkit_UniqueSymbolName(const std::string& blockName);
void DxfToolkit_ConvertModelAndPaperSpace();
// The finishing step of a made entity (inGroup: not put under the current symbol; extrusion:
// the entity's object coordinates are turned into world coordinates).
void DxfToolkit_FinishEntity(const drawing::Entity& source, EntData* entity, int16_t inGroup,
                             int16_t applyExtrusion);
void DxfToolkit_ScaleToInches(EntData* entity);
Pt3D DxfToolkit_ScalePointToInches(const Pt3D& p);
void DxfToolkit_AddToCurrentSymbol(EntData* entity);
// The effective colour of an entity: through its layer when by layer.
RGB8 DxfToolkit_EntityColor(const drawing::Entity& entity);

// ---- entity converters ----

void DxfToolkit_ConvertEntity(const DxfToolkitRecord& record);
// Rewrites the text's percent, brace and backslash codes in place; 4 when it was underlined,
// else 0.
uint8_t DxfToolkit_CleanTextCodes(std::string& text);
// Removes a leading multi-line-text code: "\A1;" and its kin through the first ';', or the two
// characters of "\P", "\L", "\l", "\O", "\o".
void DxfToolkit_StripMTextLead(std::string& text);

// ---- dimensions ----

// Converts the DIMENSION of the record in the style it names (or the drawing's only style):
// linear, angular by two lines and by three points, radius, diameter and ordinate dimensions.
void DxfToolkit_ConvertDimension(const DxfToolkitRecord& record);
// The style's settings, then the overrides the dimension carries in its extended data
// ("DSTYLE"), their scale and their length factor.
void DxfToolkit_ApplyDimStyle(DimenClass* dimension, const drawing::DimStyle& style,
                              const drawing::Dimension& source);
// The drawing's text override as prefix (before "<") and suffix (after "<>").
void DxfToolkit_SetDimensionText(DimenClass* dimension, const std::string& text);
// The program's arrow kind of an arrow block name ("_ARCHTICK" 6 ...; any other 1).
int16_t DxfToolkit_ArrowKind(const std::string& name);
