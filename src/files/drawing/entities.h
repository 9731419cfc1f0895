// The drawing entities: the entity with its layer, line type, colour, line weight, line-type
// scale, visibility, space, thickness and extrusion, and one class per kind with the fields of
// its exchange-format record. The classes hold data only; the codecs translate the formats and
// the converters read the fields.
//
// Units: lengths in drawing units; angles in radians (the exchange format's text form writes
// some in degrees, the codecs convert). Points marked OCS lie in the object coordinate system of
// the entity's extrusion (drawing_types.h: Ocs); the others in world coordinates. References
// to records (layer, line type, styles, blocks) are handles; a null layer is layer "0" and a
// null line type is "ByLayer".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/drawing/colors.h"
#include "files/drawing/object.h"

namespace drawing {

class Entity : public Object {
    DRAWING_ABSTRACT_CLASS(Entity)
public:
    Handle layer = kNullHandle;          // 8
    Handle linetype = kNullHandle;       // 6
    Color color;                         // 62, 420, 430
    int16_t lineWeight = lineweight::kByLayer;  // 370
    double linetypeScale = 1.0;          // 48
    bool invisible = false;              // 60
    bool paperSpace = false;             // 67
    double thickness = 0.0;              // 39
    Vector3 extrusion = kZAxis;          // 210

    // The block record that holds the entity (its owner); for vertices, attributes and sequence
    // ends, the entity they belong to.
    Handle blockId() const { return owner; }

    // Moves the entity by the transform. Kinds that cannot follow it raise Error
    // NotImplemented, or CannotScaleNonUniformly for a non-uniform scale of a kind without
    // that freedom (circles, arcs, texts...). Vertices and attributes, which are objects of
    // their own, are moved by the database (Database::transformEntity).
    virtual void transformBy(const Matrix3d& xf);
    // The anonymous block that holds the entity's graphics (dimensions, tables); 0 for none.
    virtual Handle graphicsBlock() const { return kNullHandle; }
    // The entities it owns in order (vertices, face records, attributes), the sequence end
    // last; empty for simple kinds.
    virtual std::vector<Handle> subEntities() const { return {}; }
};

// Curves: what the curve queries of the converters take.
class Curve : public Entity {
    DRAWING_ABSTRACT_CLASS(Curve)
};

class Line : public Curve {
    DRAWING_CLASS(Line)
public:
    Point3 start;  // 10
    Point3 end;    // 11
    void transformBy(const Matrix3d& xf) override;
};

class Point : public Entity {
    DRAWING_CLASS(Point)
public:
    Point3 position;          // 10
    double xAxisAngle = 0.0;  // 50, the X axis of the point's display in its OCS
    void transformBy(const Matrix3d& xf) override;
};

class Circle : public Curve {
    DRAWING_CLASS(Circle)
public:
    Point3 center;  // 10 (OCS)
    double radius = 0.0;  // 40
    void transformBy(const Matrix3d& xf) override;
};

class Arc : public Curve {
    DRAWING_CLASS(Arc)
public:
    Point3 center;            // 10 (OCS)
    double radius = 0.0;      // 40
    double startAngle = 0.0;  // 50, from the OCS X axis, counter-clockwise about the extrusion
    double endAngle = 0.0;    // 51
    void transformBy(const Matrix3d& xf) override;
};

class Ellipse : public Curve {
    DRAWING_CLASS(Ellipse)
public:
    Point3 center;                // 10
    Vector3 majorAxis{1, 0, 0};   // 11, the end of the major axis relative to the centre
    double radiusRatio = 1.0;     // 40, minor to major, above 0 and at most 1
    double startParam = 0.0;      // 41, 0 for a full ellipse
    double endParam = 6.283185307179586;  // 42, 2 pi for a full ellipse
    // The extrusion is the ellipse's normal.
    void transformBy(const Matrix3d& xf) override;
};

class Spline : public Curve {
    DRAWING_CLASS(Spline)
public:
    enum Flags : int16_t { kClosed = 1, kPeriodic = 2, kRational = 4, kPlanar = 8, kLinear = 16 };
    int16_t flags = 0;                 // 70
    int16_t degree = 3;                // 71
    std::vector<double> knots;         // 40
    std::vector<double> weights;       // 41, empty unless rational
    std::vector<Point3> controlPoints; // 10
    std::vector<Point3> fitPoints;     // 11
    double knotTolerance = 1e-10;      // 42
    double controlTolerance = 1e-10;   // 43
    double fitTolerance = 1e-10;       // 44
    Vector3 startTangent;              // 12, zero when not given
    Vector3 endTangent;                // 13
    Vector3 normal;                    // 210 of a planar spline; zero when not given
    bool isClosed() const { return flags & kClosed; }
    bool isPeriodic() const { return flags & kPeriodic; }
    bool isRational() const { return flags & kRational; }
    void transformBy(const Matrix3d& xf) override;
};

class Ray : public Curve {
    DRAWING_CLASS(Ray)
public:
    Point3 basePoint;            // 10
    Vector3 direction{1, 0, 0};  // 11, of length 1
    void transformBy(const Matrix3d& xf) override;
};

class Xline : public Curve {
    DRAWING_CLASS(Xline)
public:
    Point3 basePoint;            // 10
    Vector3 direction{1, 0, 0};  // 11, of length 1
    void transformBy(const Matrix3d& xf) override;
};

// ---- texts ------------------------------------------------------------------------------------

class Text : public Entity {
    DRAWING_CLASS(Text)
public:
    Point3 position;              // 10 (OCS), the first alignment point
    Point3 alignmentPoint;        // 11 (OCS), used unless both alignments are 0
    double height = 1.0;          // 40
    std::string textString;       // 1
    double rotation = 0.0;        // 50
    double widthFactor = 1.0;     // 41
    double oblique = 0.0;         // 51
    Handle style = kNullHandle;   // 7, the text style ("Standard" when null)
    int16_t generationFlags = 0;  // 71: 2 backwards, 4 upside down
    int16_t horizontalMode = 0;   // 72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    int16_t verticalMode = 0;     // 73 (74 in attributes): 0 baseline, 1 bottom, 2 middle, 3 top
    void transformBy(const Matrix3d& xf) override;
};

class Attribute : public Text {
    DRAWING_CLASS(Attribute)
public:
    enum Flags : int16_t { kInvisible = 1, kConstant = 2, kVerify = 4, kPreset = 8 };
    std::string tag;           // 2
    int16_t flags = 0;         // 70
    int16_t fieldLength = 0;   // 73
    bool lockPosition = false; // 280
    bool isInvisible() const { return flags & kInvisible; }
};

class AttributeDefinition : public Text {
    DRAWING_CLASS(AttributeDefinition)
public:
    std::string prompt;        // 3
    std::string tag;           // 2
    int16_t flags = 0;         // 70, as Attribute::Flags
    int16_t fieldLength = 0;   // 73
    bool lockPosition = false; // 280
    bool isInvisible() const { return flags & Attribute::kInvisible; }
};

class MText : public Entity {
    DRAWING_CLASS(MText)
public:
    Point3 location;                  // 10
    double textHeight = 1.0;          // 40
    double referenceWidth = 0.0;      // 41
    int16_t attachment = 1;           // 71: 1 top left ... 9 bottom right
    int16_t drawingDirection = 1;     // 72: 1 left to right, 3 top to bottom, 5 by style
    std::string contents;             // 1 and 3, with its formatting codes
    Handle style = kNullHandle;       // 7
    Vector3 direction{1, 0, 0};       // 11, the text's X axis
    int16_t lineSpacingStyle = 1;     // 73: 1 at least, 2 exactly
    double lineSpacingFactor = 1.0;   // 44
    double actualWidth = 0.0;         // 42
    double actualHeight = 0.0;        // 43
    // The background mask: its flags (1 filled with its colour, 2 with the window's colour,
    // 16 framed), the border as a factor of the text height, the colour and its transparency.
    int32_t backgroundFlags = 0;      // 90
    double backgroundScale = 1.5;     // 45
    Color backgroundColor;            // 63, 421
    int32_t backgroundTransparency = 0;  // 441
    // The rotation about the extrusion that the direction gives.
    double rotation() const;
    void setRotation(double angle);
    void transformBy(const Matrix3d& xf) override;
};

// Text along an arc.
class ArcAlignedText : public Entity {
    DRAWING_CLASS(ArcAlignedText)
public:
    std::string textString;
    std::string fontName;         // typeface or font file
    std::string bigFontName;
    Handle style = kNullHandle;
    Handle arc = kNullHandle;     // the arc the text follows
    Point3 center;
    double radius = 0.0;
    double widthFactor = 1.0;
    double textHeight = 1.0;
    double charSpacing = 0.0;
    double offsetFromArc = 0.0;
    double rightOffset = 0.0;
    double leftOffset = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool reversed = false;
    int16_t direction = 0;
    int16_t alignment = 0;
    int16_t textPosition = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t charSet = 0;
    int16_t pitchAndFamily = 0;
    bool isShxFont = false;
};

class Shape : public Entity {
    DRAWING_CLASS(Shape)
public:
    Point3 position;              // 10
    double size = 1.0;            // 40
    std::string name;             // 2
    int16_t shapeNumber = 0;      // the number inside the shape file
    Handle style = kNullHandle;   // the shape file's text style
    double rotation = 0.0;        // 50
    double widthFactor = 1.0;     // 41
    double oblique = 0.0;         // 51
    void transformBy(const Matrix3d& xf) override;
};

// ---- planar outlines and faces ------------------------------------------------------------------

// 2D solid: four corners in the exchange format's order (the outline runs 0, 1, 3, 2; a
// triangle repeats its third corner).
class Solid2d : public Entity {
    DRAWING_CLASS(Solid2d)
public:
    std::array<Point3, 4> corners{};  // 10, 11, 12, 13 (OCS)
    void transformBy(const Matrix3d& xf) override;
};

class Trace : public Entity {
    DRAWING_CLASS(Trace)
public:
    std::array<Point3, 4> corners{};  // 10, 11, 12, 13 (OCS)
    void transformBy(const Matrix3d& xf) override;
};

// 3D face.
class Face : public Entity {
    DRAWING_CLASS(Face)
public:
    std::array<Point3, 4> corners{};  // 10, 11, 12, 13; a triangle repeats its third corner
    int16_t invisibleEdges = 0;       // 70: bit i hides edge i
    void transformBy(const Matrix3d& xf) override;
};

// ---- polylines -------------------------------------------------------------------------------

// The lightweight polyline: 2D vertices in the OCS at one elevation.
class LwPolyline : public Curve {
    DRAWING_CLASS(LwPolyline)
public:
    struct Vertex {
        Point2 point;            // 10, 20
        double startWidth = 0.0; // 40
        double endWidth = 0.0;   // 41
        double bulge = 0.0;      // 42: tan of a quarter of the arc's angle, positive counter-clockwise
        int32_t id = 0;          // 91
        bool operator==(const Vertex&) const = default;
    };
    enum Flags : int16_t { kClosed = 1, kPlinegen = 128 };
    int16_t flags = 0;            // 70
    double constantWidth = 0.0;   // 43
    double elevation = 0.0;       // 38
    std::vector<Vertex> vertices;

    bool isClosed() const { return flags & kClosed; }
    void setClosed(bool closed);
    bool hasBulges() const;
    // Any vertex with a start or end width.
    bool hasWidths() const;
    // Segment i runs from vertex i to vertex i + 1 (to vertex 0 for the closing segment of a
    // closed polyline); it is an arc when its bulge is not 0 and its ends differ.
    size_t segmentCount() const;
    bool isArcSegment(size_t i) const;
    // A vertex's point in the OCS at the elevation.
    Point3 pointAt(size_t i) const;
    void transformBy(const Matrix3d& xf) override;
};

class Vertex : public Entity {
    DRAWING_ABSTRACT_CLASS(Vertex)
public:
    Point3 position;    // 10 (OCS for the vertices of 2D polylines)
    int16_t flags = 0;  // 70
    void transformBy(const Matrix3d& xf) override { position = xf.apply(position); }
};

// A vertex of a 2D polyline.
class Vertex2d : public Vertex {
    DRAWING_CLASS(Vertex2d)
public:
    enum Flags : int16_t { kExtra = 1, kCurveFitTangent = 2, kSplineFit = 8, kSplineFrame = 16 };
    double startWidth = 0.0;       // 40
    double endWidth = 0.0;         // 41
    double bulge = 0.0;            // 42
    double tangentDirection = 0.0; // 50
    int32_t id = 0;                // 91
};

class Vertex3d : public Vertex {
    DRAWING_CLASS(Vertex3d)
};

class PolygonMeshVertex : public Vertex {
    DRAWING_CLASS(PolygonMeshVertex)
};

class PolyFaceMeshVertex : public Vertex {
    DRAWING_CLASS(PolyFaceMeshVertex)
};

// A face of a polyface mesh: up to four vertex numbers counted from 1, negative for an invisible
// edge, 0 for none.
class FaceRecord : public Vertex {
    DRAWING_CLASS(FaceRecord)
public:
    std::array<int16_t, 4> vertexIndices{};  // 71 to 74
    void transformBy(const Matrix3d&) override {}
};

class SequenceEnd : public Entity {
    DRAWING_CLASS(SequenceEnd)
};

// The vertices of the heavy polylines and meshes (objects of their own, owned by the polyline)
// and the sequence end after them.
class VertexOwner {
public:
    std::vector<Handle> vertices;
    Handle seqEnd = kNullHandle;
    std::vector<Handle> ownedEntities() const;
};

class Polyline2d : public Curve, public VertexOwner {
    DRAWING_CLASS(Polyline2d)
public:
    enum Flags : int16_t { kClosed = 1, kCurveFit = 2, kSplineFit = 4 };
    int16_t flags = 0;          // 70
    double elevation = 0.0;     // the z of 10
    double startWidth = 0.0;    // 40, the default of the vertices
    double endWidth = 0.0;      // 41
    int16_t curveType = 0;      // 75: 0 none, 5 quadratic, 6 cubic, 8 Bezier
    bool isClosed() const { return flags & kClosed; }
    std::vector<Handle> subEntities() const override { return ownedEntities(); }
};

class Polyline3d : public Curve, public VertexOwner {
    DRAWING_CLASS(Polyline3d)
public:
    enum Flags : int16_t { kClosed = 1, kSplineFit = 4 };
    int16_t flags = 0;       // 70 (without the 3D bit 8, which the class stands for)
    int16_t curveType = 0;   // 75
    bool isClosed() const { return flags & kClosed; }
    std::vector<Handle> subEntities() const override { return ownedEntities(); }
    void transformBy(const Matrix3d&) override {}
};

// A grid of M rows of N vertices, the vertices row by row.
class PolygonMesh : public Entity, public VertexOwner {
    DRAWING_CLASS(PolygonMesh)
public:
    enum Flags : int16_t { kClosedM = 1, kClosedN = 32 };
    int16_t flags = 0;        // 70 (without the mesh bit 16)
    int16_t mSize = 0;        // 71
    int16_t nSize = 0;        // 72
    int16_t mDensity = 0;     // 73
    int16_t nDensity = 0;     // 74
    int16_t surfaceType = 0;  // 75: 0 none, 5 quadratic, 6 cubic, 8 Bezier
    bool isMClosed() const { return flags & kClosedM; }
    bool isNClosed() const { return flags & kClosedN; }
    std::vector<Handle> subEntities() const override { return ownedEntities(); }
    void transformBy(const Matrix3d&) override {}
};

// Vertices followed by face records, in one list as the exchange format orders them.
class PolyFaceMesh : public Entity, public VertexOwner {
    DRAWING_CLASS(PolyFaceMesh)
public:
    int16_t numVertices = 0;  // 71, as written (the list is what counts)
    int16_t numFaces = 0;     // 72
    std::vector<Handle> subEntities() const override { return ownedEntities(); }
    void transformBy(const Matrix3d&) override {}
};

// ---- blocks ------------------------------------------------------------------------------------

// The block's begin and end records; the block record holds the block's name, origin and flags.
class BlockBegin : public Entity {
    DRAWING_CLASS(BlockBegin)
};

class BlockEnd : public Entity {
    DRAWING_CLASS(BlockEnd)
};

class BlockReference : public Entity {
    DRAWING_CLASS(BlockReference)
public:
    Handle block = kNullHandle;   // 2, the block record
    Point3 position;              // 10 (OCS)
    Vector3 scale{1, 1, 1};       // 41, 42, 43
    double rotation = 0.0;        // 50
    std::vector<Handle> attributes;
    Handle seqEnd = kNullHandle;
    // Block coordinates into world coordinates: the block's origin to the position, scaled,
    // turned and set in the OCS of the extrusion. origin is the block's origin.
    Matrix3d blockTransform(const Point3& origin) const;
    std::vector<Handle> subEntities() const override;
    void transformBy(const Matrix3d& xf) override;
};

// An insert repeated in rows and columns.
class MInsertBlock : public BlockReference {
    DRAWING_CLASS(MInsertBlock)
public:
    int16_t columns = 1;          // 70
    int16_t rows = 1;             // 71
    double columnSpacing = 0.0;   // 44
    double rowSpacing = 0.0;      // 45
};

// A table: an insert of the anonymous block that draws it, with its cells.
class Table : public BlockReference {
    DRAWING_CLASS(Table)
public:
    struct Cell {
        int16_t type = 1;              // 171: 1 text, 2 block
        int16_t flags = 0;             // 172
        bool merged = false;           // 173
        bool autofit = false;          // 174
        int16_t borderWidth = 1;       // 175, in columns
        int16_t borderHeight = 1;      // 176, in rows
        double rotation = 0.0;         // 145
        std::string text;              // 1 (and 2, 3 for long texts)
        Handle textStyle = kNullHandle;   // 7
        Handle blockRecord = kNullHandle; // 340, for a block cell
        double blockScale = 1.0;       // 144
        bool operator==(const Cell&) const = default;
    };
    Handle tableStyle = kNullHandle;   // 342
    Vector3 horizontalDirection{1, 0, 0};  // 11
    int32_t rowCount = 0;              // 91
    int32_t columnCount = 0;           // 92
    std::vector<double> rowHeights;    // 141
    std::vector<double> columnWidths;  // 142
    std::vector<Cell> cells;           // row by row
    Handle graphicsBlock() const override { return block; }
};

// ---- dimensions --------------------------------------------------------------------------------

class Dimension : public Entity {
    DRAWING_ABSTRACT_CLASS(Dimension)
public:
    Handle block = kNullHandle;       // 2, the anonymous block that draws it
    Handle dimStyle = kNullHandle;    // 3
    Point3 textPosition;              // 11 (OCS), the middle of the text
    Point3 clonePoint;                // 12 (OCS), the insertion point of baseline copies
    std::string textOverride;         // 1: empty the measurement, "<>" stands for it
    double measurement = 0.0;         // 42, as the drawing measured it
    int16_t attachment = 5;           // 71
    int16_t lineSpacingStyle = 1;     // 72
    double lineSpacingFactor = 1.0;   // 41
    double textRotation = 0.0;        // 53
    double horizontalDirection = 0.0; // 51
    bool userTextPosition = false;    // bit 128 of 70
    Handle graphicsBlock() const override { return block; }
    // The normal is the extrusion.
    const Vector3& normal() const { return extrusion; }
};

class AlignedDimension : public Dimension {
    DRAWING_CLASS(AlignedDimension)
public:
    Point3 xLine1Point;   // 13
    Point3 xLine2Point;   // 14
    Point3 dimLinePoint;  // 10
    double oblique = 0.0; // 52
    void transformBy(const Matrix3d& xf) override;
};

class RotatedDimension : public Dimension {
    DRAWING_CLASS(RotatedDimension)
public:
    Point3 xLine1Point;    // 13
    Point3 xLine2Point;    // 14
    Point3 dimLinePoint;   // 10
    double rotation = 0.0; // 50
    double oblique = 0.0;  // 52
    void transformBy(const Matrix3d& xf) override;
};

class RadialDimension : public Dimension {
    DRAWING_CLASS(RadialDimension)
public:
    Point3 center;              // 10
    Point3 chordPoint;          // 15
    double leaderLength = 0.0;  // 40
    void transformBy(const Matrix3d& xf) override;
};

class DiametricDimension : public Dimension {
    DRAWING_CLASS(DiametricDimension)
public:
    Point3 farChordPoint;       // 10
    Point3 chordPoint;          // 15
    double leaderLength = 0.0;  // 40
    void transformBy(const Matrix3d& xf) override;
};

class TwoLineAngularDimension : public Dimension {
    DRAWING_CLASS(TwoLineAngularDimension)
public:
    Point3 xLine1Start;  // 13
    Point3 xLine1End;    // 14
    Point3 xLine2Start;  // 15
    Point3 xLine2End;    // 10
    Point3 arcPoint;     // 16 (OCS)
    void transformBy(const Matrix3d& xf) override;
};

class ThreePointAngularDimension : public Dimension {
    DRAWING_CLASS(ThreePointAngularDimension)
public:
    Point3 xLine1Point;  // 13
    Point3 xLine2Point;  // 14
    Point3 centerPoint;  // 15
    Point3 arcPoint;     // 10
    void transformBy(const Matrix3d& xf) override;
};

class OrdinateDimension : public Dimension {
    DRAWING_CLASS(OrdinateDimension)
public:
    Point3 origin;          // 10
    Point3 definingPoint;   // 13
    Point3 leaderEndPoint;  // 14
    bool usingXAxis = false;  // bit 64 of 70
    void transformBy(const Matrix3d& xf) override;
};

class ArcDimension : public Dimension {
    DRAWING_CLASS(ArcDimension)
public:
    Point3 xLine1Point;        // 13
    Point3 xLine2Point;        // 14
    Point3 centerPoint;        // 15
    Point3 arcPoint;           // 10
    double arcStartParam = 0.0;
    double arcEndParam = 0.0;
    bool isPartial = false;
    bool hasLeader = false;
    Point3 leader1Point;
    Point3 leader2Point;
    void transformBy(const Matrix3d& xf) override;
};

// A radius dimension with a jogged line.
class RadialDimensionLarge : public Dimension {
    DRAWING_CLASS(RadialDimensionLarge)
public:
    Point3 center;          // 10
    Point3 chordPoint;
    Point3 overrideCenter;
    Point3 jogPoint;
    double jogAngle = 0.0;
    void transformBy(const Matrix3d& xf) override;
};

// ---- annotation ----------------------------------------------------------------------------------

class Leader : public Curve {
    DRAWING_CLASS(Leader)
public:
    Handle dimStyle = kNullHandle;     // 3
    bool hasArrowhead = true;          // 71
    int16_t pathType = 0;              // 72: 0 straight, 1 spline
    int16_t annotationType = 3;        // 73: 0 text, 1 tolerance, 2 block, 3 none
    int16_t hooklineDirection = 0;     // 74
    bool hasHookline = false;          // 75
    double textHeight = 0.0;           // 40
    double textWidth = 0.0;            // 41
    std::vector<Point3> vertices;      // 10
    Handle annotation = kNullHandle;   // 340
    Vector3 horizontalDirection{1, 0, 0};  // 211
    Vector3 blockOffset;               // 212
    Vector3 annotationOffset;          // 213
    void transformBy(const Matrix3d& xf) override;
};

// A feature control frame (the exchange format's TOLERANCE).
class FeatureControlFrame : public Entity {
    DRAWING_CLASS(FeatureControlFrame)
public:
    Handle dimStyle = kNullHandle;   // 3
    Point3 location;                 // 10
    std::string text;                // 1, with its formatting codes
    Vector3 direction{1, 0, 0};      // 11
    void transformBy(const Matrix3d& xf) override;
};

class MLine : public Entity {
    DRAWING_CLASS(MLine)
public:
    struct Segment {
        Point3 position;            // 11
        Vector3 direction;          // 12
        Vector3 miter;              // 13
        // Per element of the style: the parameters along the element (74, 41) and of its area
        // fill (75, 42).
        std::vector<std::vector<double>> elementParams;
        std::vector<std::vector<double>> fillParams;
        bool operator==(const Segment&) const = default;
    };
    Handle style = kNullHandle;       // 340
    double scale = 1.0;               // 40
    int16_t justification = 0;        // 70: 0 top, 1 zero, 2 bottom
    int16_t flags = 1;                // 71: 1 has vertices, 2 closed, 4 no start caps, 8 no end caps
    int16_t styleElementCount = 0;    // 73
    Point3 startPoint;                // 10
    std::vector<Segment> segments;
};

class Ole2Frame : public Entity {
    DRAWING_CLASS(Ole2Frame)
public:
    int16_t version = 2;          // 70
    int16_t oleType = 2;          // 71: 1 link, 2 embedded, 3 static
    int16_t tileMode = 0;         // 72: 0 model space, 1 paper space
    Point3 upperLeft;             // 10
    Point3 lowerRight;            // 11
    Bytes data;                   // 310
};

// An entity whose class the program lacks, kept with the data its application wrote.
class ProxyEntity : public Entity {
    DRAWING_CLASS(ProxyEntity)
public:
    int32_t proxyClassId = 498;            // 90
    int32_t applicationClassId = 500;      // 91
    std::string originalClassName;         // the class it stands for ("AcAdPart" ...)
    std::string originalDxfName;
    Bytes graphicsData;                    // 92, 310
    Bytes entityData;                      // 93, 310
    int32_t entityDataBits = 0;            // 93
    std::vector<Handle> objectIds;         // 330, 340, 350, 360
    int32_t dataFormat = 0;                // 95
    bool originalDataIsDxf = false;        // 70
};

class RasterImage : public Entity {
    DRAWING_CLASS(RasterImage)
public:
    int32_t classVersion = 0;         // 90
    Point3 insertionPoint;            // 10, the lower left corner
    Vector3 uVector{1, 0, 0};         // 11, one pixel along the width
    Vector3 vVector{0, 1, 0};         // 12, one pixel along the height
    Point2 imageSize;                 // 13, in pixels
    Handle imageDef = kNullHandle;    // 340
    Handle imageDefReactor = kNullHandle;  // 360
    int16_t displayProperties = 7;    // 70
    bool clipping = false;            // 280
    int16_t brightness = 50;          // 281
    int16_t contrast = 50;            // 282
    int16_t fade = 0;                 // 283
    int16_t clipBoundaryType = 1;     // 71: 1 rectangle, 2 polygon
    std::vector<Point2> clipBoundary; // 14, in pixel coordinates
    void transformBy(const Matrix3d& xf) override;
};

class Wipeout : public RasterImage {
    DRAWING_CLASS(Wipeout)
};

// A paper-space viewport.
class Viewport : public Entity {
    DRAWING_CLASS(Viewport)
public:
    Point3 centerPoint;            // 10
    double width = 0.0;            // 40
    double height = 0.0;           // 41
    int16_t status = 0;            // 68: -1 on but not shown, 0 off, above 0 its stacking
    int16_t number = 0;            // 69
    Point2 viewCenter;             // 12
    Point2 snapBase;               // 13
    Point2 snapSpacing;            // 14
    Point2 gridSpacing;            // 15
    Vector3 viewDirection{0, 0, 1};// 16
    Point3 viewTarget;             // 17
    double lensLength = 50.0;      // 42
    double frontClip = 0.0;        // 43
    double backClip = 0.0;         // 44
    double viewHeight = 1.0;       // 45
    double snapAngle = 0.0;        // 50
    double twistAngle = 0.0;       // 51
    int16_t circleSides = 1000;    // 72
    std::vector<Handle> frozenLayers;  // 341
    int32_t statusFlags = 0;       // 90
    Handle clipBoundary = kNullHandle;  // 340
    std::string plotStyleSheet;    // 1
    int16_t renderMode = 0;        // 281
    double customScale = 1.0;
    void transformBy(const Matrix3d& xf) override;
};

// ---- hatches -----------------------------------------------------------------------------------

class Hatch : public Entity {
    DRAWING_CLASS(Hatch)
public:
    struct Edge {
        enum class Type : uint8_t { Line = 1, CircularArc = 2, EllipticArc = 3, Spline = 4 };
        Type type = Type::Line;
        Point2 start, end;                  // line
        Point2 center;                      // arcs
        double radius = 0.0;                // circular arc
        Point2 majorAxis;                   // elliptic arc, relative to the centre
        double minorRatio = 1.0;            // elliptic arc
        double startAngle = 0.0, endAngle = 0.0;  // arcs
        bool counterClockwise = true;       // arcs
        int16_t degree = 3;                 // spline
        bool rational = false, periodic = false;
        std::vector<double> knots;
        std::vector<Point2> controlPoints;
        std::vector<double> weights;
        std::vector<Point2> fitPoints;
        Point2 startTangent, endTangent;
        bool operator==(const Edge&) const = default;
    };
    struct PolylineVertex {
        Point2 point;
        double bulge = 0.0;
        bool operator==(const PolylineVertex&) const = default;
    };
    struct Loop {
        enum Flags : int32_t { kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 16 };
        int32_t flags = 0;                       // 92
        bool closed = true;                      // 73, of a polyline loop
        std::vector<PolylineVertex> polyline;    // a polyline loop
        std::vector<Edge> edges;                 // any other loop
        std::vector<Handle> sourceObjects;       // 330
        bool isPolyline() const { return flags & kPolyline; }
        bool operator==(const Loop&) const = default;
    };
    struct PatternLine {
        double angle = 0.0;                 // 53
        Point2 base;                        // 43, 44
        Point2 offset;                      // 45, 46
        std::vector<double> dashes;         // 49
        bool operator==(const PatternLine&) const = default;
    };
    double elevation = 0.0;           // the z of 10
    std::string patternName = "SOLID";// 2
    bool solidFill = true;            // 70
    bool associative = false;         // 71
    std::vector<Loop> loops;          // 91
    int16_t style = 0;                // 75: 0 odd parity, 1 outermost, 2 whole area
    int16_t patternType = 1;          // 76: 0 user defined, 1 predefined, 2 custom
    double patternAngle = 0.0;        // 52
    double patternScale = 1.0;        // 41
    bool patternDouble = false;       // 77
    std::vector<PatternLine> patternLines;  // 78
    double pixelSize = 0.0;           // 47
    std::vector<Point2> seedPoints;   // 98, 10
    // A gradient fill: its colours each at its place along the gradient, its angle, whether it
    // is shifted from the centre, one colour with its tint or two, and its kind by name
    // ("LINEAR", "SPHERICAL" ...).
    struct GradientColor {
        double value = 0.0;                 // 463
        Color color;                        // 63, 421
        bool operator==(const GradientColor&) const = default;
    };
    bool gradientFill = false;        // 450
    int32_t gradientReserved = 0;     // 451
    double gradientAngle = 0.0;       // 460, in radians
    double gradientShift = 0.0;       // 461
    bool gradientOneColor = false;    // 452
    double gradientTint = 0.0;        // 462
    std::vector<GradientColor> gradientColors;  // 453
    std::string gradientName;         // 470
    bool hasGradient() const { return gradientFill || !gradientName.empty() || !gradientColors.empty(); }
};

// ---- modeler geometry ----------------------------------------------------------------------

// Region, body and 3D solid: a kernel body kept as the modeler's data.
class ModelerEntity : public Entity {
    DRAWING_ABSTRACT_CLASS(ModelerEntity)
public:
    int16_t modelerVersion = 1;  // 70
    // The body as SAT text (lines ending in "\n"), decoded from the drawing's own form.
    std::string satData;
    // The binary form (SAB) of the drawings that keep it so; empty when the body is SAT text.
    Bytes sabData;
    bool hasData() const { return !satData.empty() || !sabData.empty(); }
};

class Region : public ModelerEntity {
    DRAWING_CLASS(Region)
};

class Body : public ModelerEntity {
    DRAWING_CLASS(Body)
};

class Solid3d : public ModelerEntity {
    DRAWING_CLASS(Solid3d)
public:
    Handle history = kNullHandle;  // 350
};

// ---- the kinds the database does not model --------------------------------------------------

class GenericEntity : public Entity {
    DRAWING_CLASS(GenericEntity)
public:
    GenericEntity() = default;
    GenericEntity(std::string dxfName, std::string className)
        : dxfName_(std::move(dxfName)), className_(std::move(className)) {}
    std::string dxfName() const override { return dxfName_; }
    std::string className() const override { return className_; }
    void setNames(std::string dxfName, std::string className) {
        dxfName_ = std::move(dxfName);
        className_ = std::move(className);
    }

private:
    std::string dxfName_, className_;
};

}  // namespace drawing
