// The database filler of a DXF export: it turns the model of the open document into the
// contents of a new drawing database — the registered applications, two text styles, a line
// type per line pattern, a layer per layer that holds entities, a block per symbol definition
// with the definition's members, the exported entities in model space (symbol instances as
// references of their blocks) and a paper-space layout.
//
// Lengths of the model are inches; every writer multiplies the points it writes by the unit
// factor itself, so nothing is copied and the document is left exactly as it was (symbol names
// that repeat are lengthened with "_" in the drawing only).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/drawing/drawing_types.h"

class EntData;
struct Pt3D;

namespace drawing {
class Database;
class Dimension;
class Entity;
class Spline;
class Viewport;
}  // namespace drawing

class DimenClass;
class MeshClass;

// The source name of the export's reports in the application log.
inline constexpr char kDxfWriterSource[] = "modeling/files/DxfWriter";

class DbFiller {
public:
    // versionCode: the drawing-version code the file will be written in (16 is R12).
    explicit DbFiller(int32_t versionCode);
    virtual ~DbFiller();
    DbFiller(const DbFiller&) = delete;
    DbFiller& operator=(const DbFiller&) = delete;

    // The drawing units per model inch.
    void init(double unitFactor) { unitFactor_ = unitFactor; }
    double unitFactor() const { return unitFactor_; }
    int32_t versionCode() const { return versionCode_; }

    // Fills the database with the objects of the mode (3: the selected ones; any other: every
    // object of the model the export takes). Errors of the database leave as drawing::Error.
    void fillDatabase(drawing::Database& db, int16_t mode);

    // Whether the entity loop takes the entity in the mode.
    static bool isExported(EntData* entity, int16_t mode);

    // Writes one model entity into the block (model space or a block); null writes nothing.
    void addEntity(drawing::Handle owner, EntData* entity);
    // Gives the drawing entity the model entity's colour (RGB), layer and line type.
    void setEntityProps(EntData* entity, drawing::Entity& target) const;
    // Appends the entity to the block with the database's defaults (Error NotThatKindOfClass
    // for an owner that is no block); true when it got a handle.
    bool appendToOwner(drawing::Handle owner, std::unique_ptr<drawing::Entity> entity);

    // The database's defaults, then the model entity's properties, then the append.
    drawing::Entity& appendWithProps(drawing::Handle owner, EntData* entity,
                                     std::unique_ptr<drawing::Entity> target);

    drawing::Handle findLayerId(int16_t layer) const;
    drawing::Handle findLinetypeId(const std::string& name) const;

    // The steps of the fill.
    drawing::Handle addRegApp(drawing::Database& db, const std::string& name);
    drawing::Handle addTextStyle(drawing::Database& db, const std::string& name, double textSize,
                                 double widthFactor, double lastHeight, double obliquing,
                                 const std::string& fileName, bool isShapeFile,
                                 const std::string& typeface, bool bold, bool italic,
                                 int charset, int pitchAndFamily);
    void addLinetypes(drawing::Database& db);
    void addLayers(drawing::Database& db);
    void addSymbolBlocks(drawing::Database& db);
    void addLayout(drawing::Database& db);
    // The viewport of the layout inside its overall viewport: the paper less its margins, half
    // its height, in the upper half; the view centre the overall one's.
    static void layoutViewport(const drawing::Viewport& overall, drawing::Viewport& out);

    // ---- the entity writers (each takes the model entity and the owning block) -----------------
    void addPoint(drawing::Handle owner, EntData* entity);
    void addLine(drawing::Handle owner, EntData* entity);
    void addCircle(drawing::Handle owner, EntData* entity);
    void addEllipse(drawing::Handle owner, EntData* entity);
    void addConic(drawing::Handle owner, EntData* entity);
    void addSpline(drawing::Handle owner, EntData* entity);
    void addFitSpline(drawing::Handle owner, EntData* entity);
    // The curve's control form (degree, knots, control points, weights) into the spline; false
    // when the curve has no spline form (the spline is left as it was).
    bool controlForm(EntData* entity, drawing::Spline& s) const;
    // An open 3D polyline through the entity's display points (nothing with fewer than two).
    void add3dPolyline(drawing::Handle owner, EntData* entity);
    // Solids, kernel surfaces and plane surfaces (and at R12 their facets as 3D faces).
    void addBody(drawing::Handle owner, EntData* entity);
    // Kernel curves: written as the drawing's curves of their kind, or as a body.
    void addAcisCurve(drawing::Handle owner, EntData* entity);
    // Polygons: a four-point one of kind 5 as a 2D solid, kinds 5 to 13 otherwise as a 3D
    // polyline through the display points; the other kinds nothing.
    void addPolygon(drawing::Handle owner, EntData* entity);
    // A mesh of subtype 1: one 3D face per mesh face (a triangle repeats its first vertex).
    void addMeshFaces(drawing::Handle owner, EntData* entity);
    // A text with its special signs and underline as the drawing's text codes, on its own plane
    // (its normal the extrusion, the rotation its baseline's in the object coordinates).
    void addText(drawing::Handle owner, EntData* entity);
    // A group of lines and arcs that join end to end in one plane (the program's polyline) as a
    // light-weight polyline with bulges; any other group as its members, each by the shared
    // writer, and a GROUP object naming what they became. The members are left as they are.
    void addGroup(drawing::Handle owner, EntData* entity);
    void addGroupMember(drawing::Handle owner, EntData* member);
    // The polyline of a group's members; false (nothing written) when they form none.
    bool addPolyline(drawing::Handle owner, EntData* group, const std::vector<EntData*>& members);
    // The 2D contents of a drawing view (the members of the groups among them), each once by
    // the shared writer at its place on the sheet.
    void addDrawingView(drawing::Handle owner, EntData* entity);
    // The generated lines of a hatch, in the hatch's pen.
    void addHatch(drawing::Handle owner, EntData* entity);
    // A symbol instance as a reference of its definition's block with the instance's whole
    // placement: extrusion, rotation in its object coordinates and scales (negative when
    // mirrored).
    void addSymbolInstance(drawing::Handle owner, EntData* entity);

    // ---- dimensions (filler_dimensions.cpp) ----------------------------------------------------
    // A dimension of the seven kinds as the drawing's dimension of its kind with its "*D" block;
    // any other kind as the plain entities of its explode.
    void addDimension(drawing::Handle owner, EntData* entity);
    void addRotatedDimension(drawing::Handle owner, DimenClass* dimension);
    void addAlignedDimension(drawing::Handle owner, DimenClass* dimension);
    void add3PointAngularDimension(drawing::Handle owner, DimenClass* dimension);
    void addRadialDimension(drawing::Handle owner, DimenClass* dimension);
    void addDiametricDimension(drawing::Handle owner, DimenClass* dimension);
    void addOrdinateDimension(drawing::Handle owner, DimenClass* dimension);
    // The displayed text with the measurement mark and without diameter signs, then the
    // dimension's colour, layer and line type.
    void setDimensionText(DimenClass* dimension, drawing::Dimension& target);
    // A text of just "#" becomes empty; otherwise the first "#" becomes "<>".
    static void replaceMeasurementMark(std::string& text);
    // Takes every diameter sign (0xD8) out.
    static void removeDiameterSigns(std::string& text);

    // The program's 8-bit text (the database's code page) with the drawing's text codes: the
    // degree, plus-minus and diameter signs as %%D, %%P and %%C, every other character above
    // 127 as %%nnn, and a leading %%u for the underline style.
    static std::string encodeText(const std::string& text, uint8_t styleFlags);

private:
    // A model point in drawing units.
    drawing::Point3 scaled(const Pt3D& p) const;
    // Widens the box of what model space holds (the layout viewport is zoomed to it).
    void extend(const drawing::Point3& p);
    // A mesh of the facets of a solid or kernel surface (owned by the caller), null when it has
    // none; and its faces written as 3D faces with the entity's properties (a triangle repeats
    // its third corner, or with repeatThird off its first, as a mesh writes it).
    MeshClass* meshFromBody(EntData* entity);
    void addBodyFaces(drawing::Handle owner, EntData* entity, const MeshClass& mesh,
                      bool repeatThird = true);
    // The body's SAT in the drawing's modeler entity of its kind.
    void addBodySat(drawing::Handle owner, EntData* entity);
    // The members of a symbol definition written into its block.
    void fillSymbolBlock(drawing::Handle block, EntData* definition);
    // A new anonymous "*D" block holding the pieces of the dimension's explode.
    drawing::Handle addDimensionBlock(DimenClass* dimension);
    // The block, the measurement, the append and the text of a drawing dimension.
    void appendDimension(drawing::Handle owner, DimenClass* dimension,
                         std::unique_ptr<drawing::Dimension> target);

    double unitFactor_ = 1.0;
    int32_t versionCode_ = 27;
    drawing::Database* db_ = nullptr;
    std::map<std::string, drawing::Handle> linetypes_;
    std::map<int16_t, drawing::Handle> layers_;
    std::map<const EntData*, drawing::Handle> symbolBlocks_;
    drawing::Point3 extMin_{1e300, 1e300, 1e300};
    drawing::Point3 extMax_{-1e300, -1e300, -1e300};
    // While a group's members are written: the handles of the entities they become.
    std::vector<drawing::Handle>* collecting_ = nullptr;
    // The unnamed groups named so far (*A1, *A2 ...).
    int32_t unnamedGroups_ = 0;
};
