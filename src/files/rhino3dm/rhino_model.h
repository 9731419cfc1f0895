// The model record of a Rhino 3DM file as the program reads it: the start section, properties,
// settings (the unit system), the layer, group and object tables with the geometry of the
// classes the import converts, counts of the bitmap, material and light tables and the ids of
// the user tables, and the warnings met while reading. Rhino3dm_ReadModel fills it from a file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/rhino3dm/rhino_archive.h"

namespace rhino3dm {

// The object kinds of the object record's type field.
enum ObjectType : uint32_t {
    kTypePoint = 0x1,
    kTypePointSet = 0x2,
    kTypeCurve = 0x4,
    kTypeSurface = 0x8,
    kTypeBrep = 0x10,
    kTypeMesh = 0x20,
    kTypeAnnotation = 0x200,
    kTypeTextDot = 0x2000,
    kTypeHatch = 0x10000,
    kTypeSubD = 0x40000,
    kTypeExtrusion = 0x40000000,
};

// The classes the reader knows.
enum class ClassKind {
    Unknown,
    NurbsCurve,
    LineCurve,
    PolyCurve,
    ArcCurve,
    PolylineCurve,
    CurveOnSurface,
    CurveProxy,
    Point,
    PointCloud,
    NurbsSurface,
    PlaneSurface,
    RevSurface,
    SumSurface,
    SurfaceProxy,
    Extrusion,
    Brep,
    Mesh,
    TextV2,           // the text annotation of version 2
    Text5,            // the text object of versions 5 and before
    Text,             // the text of versions 6 and later
    LinearDimension,
    AngularDimension,
    RadialDimension,
    OrdinateDimension,
    Leader,
    Layer,
    Group,
};
ClassKind ClassOfUuid(const Uuid& id);
const char* ClassName(ClassKind kind);
Uuid UuidOfClass(ClassKind kind);

struct Point3 {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct NurbsCurveData {
    int32_t dim = 3;
    int32_t isRational = 0;
    int32_t order = 0;
    int32_t cvCount = 0;
    std::vector<double> knots;   // order + cvCount - 2
    std::vector<double> cvs;     // cvCount * (dim + isRational), homogeneous when rational
    // Control point i (the stored values, x y z and the weight; z 0 for a 2-D curve).
    void Cv(int32_t i, double* x, double* y, double* z, double* w) const;
};

// A mesh: float positions, vertex normals when the file holds them, faces of four corner
// indices (a triangle repeats its third corner, as the format stores it). The format keeps no
// face normals.
struct MeshData {
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
    std::vector<float> vertices;     // 3 per vertex
    std::vector<float> normals;      // 3 per vertex, or empty
    std::vector<int32_t> faces;      // 4 per face
    bool IsQuad(int32_t f) const { return faces[static_cast<size_t>(f) * 4 + 2] != faces[static_cast<size_t>(f) * 4 + 3]; }
};

// A brep: its geometry arrays (a missing item is null) and its topology. The indices between
// vertices, edges, trims, loops and faces are checked while reading; those into the geometry
// arrays (a trim's 2D curve, an edge's 3D curve, a face's surface) are checked by their users.
struct Geometry;
struct BrepVertex {
    Point3 point;
};
struct BrepEdge {
    int32_t curve3d = -1;
    int32_t vertex[2] = {-1, -1};
    std::vector<int32_t> trims;
};
struct BrepTrim {
    int32_t curve2d = -1;
    int32_t edge = -1;           // -1 for a singular trim
    int32_t loop = -1;
    int32_t iso = 0;             // 0 none, else the side of the parameter rectangle it runs on
};
struct BrepLoop {
    std::vector<int32_t> trims;
    int32_t type = 1;            // 1 outer, 2 inner
    int32_t face = -1;
};
struct BrepFace {
    int32_t surface = -1;
    bool reversed = false;
    std::vector<int32_t> loops;
};
struct BrepData {
    std::vector<std::unique_ptr<Geometry>> curves2d, curves3d, surfaces;
    std::vector<BrepVertex> vertices;
    std::vector<BrepEdge> edges;
    std::vector<BrepTrim> trims;
    std::vector<BrepLoop> loops;
    std::vector<BrepFace> faces;
    // One face whose single loop runs round its surface's whole parameter rectangle.
    bool IsSurface() const;
    // No edge shared by more than two trims.
    bool IsManifold() const;
    // Manifold and every edge shared by exactly two trims.
    bool IsSolid() const;
};

// A text object: its plain characters (lines joined by "\r\n"), face name, plane origin and
// height in the file's unit, all as UTF-8.
struct TextData {
    std::string text;
    std::string faceName;
    Point3 origin;
    double height = 1.0;
};

// A read surface of a class held in NURBS form (NURBS, plane, revolution and sum surfaces).
bool HasNurbsSurface(const Geometry& g);
// The NURBS form of a read NURBS, line or arc curve into *out; false for other curves.
bool CurveNurbsForm(const Geometry& g, NurbsCurveData* out);

// The plain characters of a rich text: groups of fonts, colours, styles and other
// destinations dropped, control words dropped, \par and \line a line end ("\r\n", none
// after the last line), \'hh and \uN their characters in UTF-8. A text that does not begin
// with "{\rtf" comes back as it is.
std::string PlainTextOfRichText(const std::string& rich);

struct LineCurveData {
    Point3 from, to;
    double t0 = 0.0, t1 = 1.0;
    int32_t dim = 3;
};

struct NurbsSurfaceData {
    int32_t dim = 3;
    int32_t isRational = 0;
    int32_t order[2] = {0, 0};
    int32_t cvCount[2] = {0, 0};
    std::vector<double> knots[2];   // order + count - 2 in each direction
    std::vector<double> cvs;        // (i, j) at (i * cvCount[1] + j) * (dim + isRational)
    void Cv(int32_t i, int32_t j, double* x, double* y, double* z, double* w) const;
};

// One object of the file: its class and, for the classes read, its geometry. Arcs are held in
// their NURBS form (nurbsCurve), plane, revolution and sum surfaces in theirs (nurbsSurface).
struct Geometry {
    ClassKind kind = ClassKind::Unknown;
    Uuid classId;
    bool read = false;               // the class's data was understood
    // The NURBS form runs through the object's own parameters, so curves in its parameter
    // space lie where the file means them (not so for the angle of a revolution).
    bool exactParameters = true;
    NurbsCurveData nurbsCurve;
    LineCurveData line;
    Point3 point;
    int32_t pointCount = 0;          // a point cloud's points
    NurbsSurfaceData nurbsSurface;
    std::vector<std::unique_ptr<Geometry>> segments;   // a poly curve's segments
    std::string layerName;           // a layer object
    uint32_t layerColour = 0;
    bool layerVisible = true, layerLocked = false;
    std::string groupName;
    MeshData mesh;
    BrepData brep;
    TextData text;
};

struct ObjectAttributes {
    Uuid id;
    int32_t layerIndex = 0;
    int32_t materialIndex = -1;
    uint32_t colour = 0;             // red in the low byte
    int32_t colourSource = 0;        // 0 layer, 1 object, 2 material, 3 parent
    int32_t mode = 0;                // 0 normal, 1 hidden, 2 locked
    std::string name;
    bool itemCoded = false;          // the form of versions 5 and later
};

struct ModelObject {
    uint32_t type = 0;               // the record's object type
    std::unique_ptr<Geometry> geometry;
    ObjectAttributes attributes;
};

struct Layer {
    std::string name;
    uint32_t colour = 0;
    bool visible = true;
    bool locked = false;
};

struct Settings {
    int32_t unitSystem = 0;          // 0 none, 2 millimetres, 8 inches, ...
    double metersPerCustomUnit = 0.0;
    std::string customUnitName;
    double absoluteTolerance = 0.0, angleTolerance = 0.0, relativeTolerance = 0.0;
    bool unitsRead = false;
};

struct Properties {
    int64_t openNurbsVersion = 0;
};

struct Model {
    int32_t fileVersion = 0;
    int64_t fileLength = 0;
    std::string comments;
    Properties properties;
    Settings settings;
    int32_t bitmapCount = 0;
    int32_t materialCount = 0;
    std::vector<Layer> layers;
    int32_t lightCount = 0;
    std::vector<std::string> groups;
    std::vector<ModelObject> objects;
    std::vector<Uuid> userTables;
    // Traces of the reading, in order; corrupt marks a file that was damaged where it was read.
    std::vector<std::string> warnings;
    bool corrupt = false;
    std::string failure;             // why the reading stopped early ("" when it did not)

    void Clear() { *this = Model(); }
};

// The factor that turns lengths in the unit system into inches; 1 for no unit, inches and
// any unit the format does not define.
double UnitScaleToInches(const Settings& settings);

// Reads the file's tables in file order into the cleared model. 1 when the object table was
// read to its end, else 0 (model.failure then says why). Whatever was read stays in the model.
int32_t ReadModel(const std::string& path, Model* model);
// The same over bytes in memory.
int32_t ReadModelBytes(std::vector<uint8_t> bytes, Model* model);

}  // namespace rhino3dm
