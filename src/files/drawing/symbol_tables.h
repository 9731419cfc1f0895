// The symbol tables and their records: blocks (with their ordered entities), layers, line
// types (with dashes and shapes), text styles, dimension styles, registered applications,
// viewports, views and user coordinate systems. A table finds its records by name without
// regard to ASCII letter case and keeps them in the order they were added.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/drawing/colors.h"
#include "files/drawing/dim_vars.h"
#include "files/drawing/object.h"

namespace drawing {

enum class TableKind : uint8_t {
    Block, Layer, Linetype, TextStyle, DimStyle, RegApp, Viewport, View, Ucs,
};
inline constexpr int kTableKindCount = 9;
// The exchange format's table name ("BLOCK_RECORD", "LAYER", "LTYPE", "STYLE", "DIMSTYLE",
// "APPID", "VPORT", "VIEW", "UCS").
const char* tableName(TableKind kind);

class SymbolTable;

class SymbolTableRecord : public Object {
    DRAWING_ABSTRACT_CLASS(SymbolTableRecord)
public:
    enum Flags : int16_t { kXrefDependent = 16, kXrefResolved = 32, kReferenced = 64 };
    virtual TableKind tableKind() const = 0;

    const std::string& name() const { return name_; }
    // Renames the record. In a table, a name that another record of it has (letter case
    // aside) raises Error DuplicateRecordName and an empty one InvalidName.
    void setName(std::string name);

    int16_t flags = 0;  // 70, the bits above and the kind's own
    bool isXrefDependent() const { return flags & kXrefDependent; }

protected:
    SymbolTableRecord() = default;
    // A copy belongs to no table; an assignment keeps the table and renames through it.
    SymbolTableRecord(const SymbolTableRecord& o) : Object(o), flags(o.flags), name_(o.name_) {}
    SymbolTableRecord& operator=(const SymbolTableRecord& o) {
        if (this != &o) {
            Object::operator=(o);
            flags = o.flags;
            setName(o.name_);
        }
        return *this;
    }
    explicit SymbolTableRecord(std::string name) : name_(std::move(name)) {}

private:
    friend class SymbolTable;
    friend class Database;
    std::string name_;
    SymbolTable* table_ = nullptr;  // the table that holds it, while it does
};

class SymbolTable : public Object {
    DRAWING_CLASS(SymbolTable)
public:
    SymbolTable() = default;
    explicit SymbolTable(TableKind kind) : kind_(kind) {}
    std::string dxfName() const override { return "TABLE"; }

    TableKind kind() const { return kind_; }
    // The records in the order they were added, erased ones included.
    const std::vector<Handle>& recordIds() const { return records_; }
    // The record of the name (letter case aside) that is not erased; 0 when none (and for
    // the empty name of shape-file styles).
    Handle find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != kNullHandle; }
    // The records that are not erased.
    size_t count() const;

private:
    friend class Database;
    friend class SymbolTableRecord;
    // Error InvalidName for an empty name (unless allowed), DuplicateRecordName for one a
    // record has.
    void checkNewName(std::string_view name, bool namelessAllowed) const;
    // Shape-file text styles may go without a name (and any number of them).
    bool mayBeNameless(const SymbolTableRecord& record) const;
    void insert(SymbolTableRecord& record);
    void rename(SymbolTableRecord& record, std::string name);
    // An erased record frees its name; one brought back takes it again.
    void setErased(SymbolTableRecord& record, bool erased);

    TableKind kind_ = TableKind::Block;
    std::vector<Handle> records_;
    std::unordered_map<std::string, Handle> byName_;  // folded names of the records not erased
};

// ---- blocks --------------------------------------------------------------------------------------

class BlockRecord : public SymbolTableRecord {
    DRAWING_CLASS(BlockRecord)
public:
    enum BlockFlags : int16_t {
        kAnonymous = 1, kHasAttributes = 2, kXref = 4, kXrefOverlay = 8, kExternallyDependent = 16,
    };
    BlockRecord() = default;
    explicit BlockRecord(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::Block; }

    int16_t blockFlags = 0;           // 70 of the block's begin record
    Point3 origin;                    // 10 of the begin record, the base point
    std::string description;          // 4
    std::string xrefPath;             // 1
    Handle layout = kNullHandle;      // 340, for model space and paper-space layouts
    Handle blockBegin = kNullHandle;  // the BLOCK record
    Handle blockEnd = kNullHandle;    // the ENDBLK record
    int16_t insertUnits = 0;          // 70 of the record: the $INSUNITS codes
    bool explodable = true;           // 280
    bool scaleUniformly = false;      // 281
    Bytes preview;                    // 310
    // The entities in the order they were appended, erased ones included (the database's
    // entity walk skips those).
    std::vector<Handle> entities;

    bool isAnonymous() const;
    bool isXref() const { return blockFlags & (kXref | kXrefOverlay); }
    // Model space or a paper-space layout ("*Model_Space", "*Paper_Space", "*Paper_Space0"...).
    bool isLayout() const;
    bool isModelSpace() const;
    bool isPaperSpace() const;
};

// ---- layers and line types ----------------------------------------------------------------------

class Layer : public SymbolTableRecord {
    DRAWING_CLASS(Layer)
public:
    enum LayerFlags : int16_t { kFrozen = 1, kFrozenInNewViewports = 2, kLocked = 4 };
    Layer() = default;
    explicit Layer(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::Layer; }

    Color color = Color::fromIndex(7);  // 62 (its sign is the on flag), 420
    bool off = false;                   // a negative 62
    Handle linetype = kNullHandle;      // 6; null is "Continuous"
    bool plottable = true;              // 290
    int16_t lineWeight = lineweight::kDefault;  // 370
    Handle plotStyle = kNullHandle;     // 390
    Handle material = kNullHandle;      // 347

    bool isFrozen() const { return flags & kFrozen; }
    bool isLocked() const { return flags & kLocked; }
    bool isOff() const { return off; }
    void setFrozen(bool on);
    void setLocked(bool on);
};

class Linetype : public SymbolTableRecord {
    DRAWING_CLASS(Linetype)
public:
    struct Dash {
        enum ShapeFlags : int16_t { kAbsoluteRotation = 1, kText = 2, kShape = 4 };
        double length = 0.0;        // 49: positive a dash, negative a gap, 0 a dot
        int16_t shapeFlags = 0;     // 74
        int16_t shapeNumber = 0;    // 75
        Handle style = kNullHandle; // 340, the shape file or text style
        double scale = 1.0;         // 46
        double rotation = 0.0;      // 50
        Point2 offset;              // 44, 45
        std::string text;           // 9
        // A dash that draws a shape or a text.
        bool isComplex() const { return shapeNumber != 0 || !text.empty() || (shapeFlags & (kText | kShape)); }
        bool operator==(const Dash&) const = default;
    };
    Linetype() = default;
    explicit Linetype(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::Linetype; }

    std::string description;    // 3, the sample text
    int16_t alignment = 'A';    // 72
    double patternLength = 0.0; // 40
    std::vector<Dash> dashes;   // 73 of them

    // The sum of the absolute dash lengths.
    double computedPatternLength() const;
    bool isByLayer() const;
    bool isByBlock() const;
};

class TextStyle : public SymbolTableRecord {
    DRAWING_CLASS(TextStyle)
public:
    enum StyleFlags : int16_t { kShapeFile = 1, kVertical = 4 };
    TextStyle() = default;
    explicit TextStyle(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::TextStyle; }

    double fixedHeight = 0.0;     // 40, 0 when texts choose their height
    double widthFactor = 1.0;     // 41
    double obliqueAngle = 0.0;    // 50
    int16_t generationFlags = 0;  // 71
    double lastHeight = 0.2;      // 42
    std::string fontFile = "txt"; // 3
    std::string bigFontFile;      // 4
    // A TrueType font chosen by name instead of a font file.
    std::string typeface;
    bool bold = false;
    bool italic = false;
    int16_t charSet = 0;
    int16_t pitchAndFamily = 0;

    bool isShapeFile() const { return flags & kShapeFile; }
    void setShapeFile(bool on);
};

class DimStyle : public SymbolTableRecord {
    DRAWING_CLASS(DimStyle)
public:
    DimStyle() = default;
    explicit DimStyle(std::string name, bool metric = false)
        : SymbolTableRecord(std::move(name)), vars(metric) {}
    TableKind tableKind() const override { return TableKind::DimStyle; }

    DimVars vars;
};

class RegApp : public SymbolTableRecord {
    DRAWING_CLASS(RegApp)
public:
    RegApp() = default;
    explicit RegApp(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::RegApp; }
};

// ---- views ------------------------------------------------------------------------------------

// A model-space viewport configuration (the exchange format's VPORT).
class ViewportRecord : public SymbolTableRecord {
    DRAWING_CLASS(ViewportRecord)
public:
    ViewportRecord() = default;
    explicit ViewportRecord(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::Viewport; }

    Point2 lowerLeft;                  // 10
    Point2 upperRight{1, 1};           // 11
    Point2 viewCenter;                 // 12
    Point2 snapBase;                   // 13
    Point2 snapSpacing{0.5, 0.5};      // 14
    Point2 gridSpacing{0.5, 0.5};      // 15
    Vector3 viewDirection{0, 0, 1};    // 16
    Point3 viewTarget;                 // 17
    double viewHeight = 1.0;           // 40
    double aspectRatio = 1.0;          // 41
    double lensLength = 50.0;          // 42
    double frontClip = 0.0;            // 43
    double backClip = 0.0;             // 44
    double snapRotation = 0.0;         // 50
    double viewTwist = 0.0;            // 51
    int16_t viewMode = 0;              // 71
    int16_t circleSides = 1000;        // 72
    bool snapOn = false;               // 75
    bool gridOn = false;               // 76
    int16_t snapStyle = 0;             // 77
    int16_t snapIsoPair = 0;           // 78
    int16_t renderMode = 0;            // 281
    Point3 ucsOrigin;                  // 110
    Vector3 ucsXAxis{1, 0, 0};         // 111
    Vector3 ucsYAxis{0, 1, 0};         // 112
};

class View : public SymbolTableRecord {
    DRAWING_CLASS(View)
public:
    View() = default;
    explicit View(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::View; }

    double height = 1.0;             // 40
    double width = 1.0;              // 41
    Point2 center;                   // 10
    Vector3 viewDirection{0, 0, 1};  // 11
    Point3 target;                   // 12
    double lensLength = 50.0;        // 42
    double frontClip = 0.0;          // 43
    double backClip = 0.0;           // 44
    double twist = 0.0;              // 50
    int16_t viewMode = 0;            // 71
    int16_t renderMode = 0;          // 281
    bool ucsAssociated = false;      // 72
};

class Ucs : public SymbolTableRecord {
    DRAWING_CLASS(Ucs)
public:
    Ucs() = default;
    explicit Ucs(std::string name) : SymbolTableRecord(std::move(name)) {}
    TableKind tableKind() const override { return TableKind::Ucs; }

    Point3 origin;              // 10
    Vector3 xAxis{1, 0, 0};     // 11
    Vector3 yAxis{0, 1, 0};     // 12
    int16_t orthoType = 0;      // 79
    double elevation = 0.0;     // 146
    Handle baseUcs = kNullHandle;  // 346
};

}  // namespace drawing
