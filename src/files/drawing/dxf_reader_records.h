// The inside of the DXF reader: the records (a 0 group and the groups up to the next one) with
// their values decoded, and the reading state that the section readers and the entity readers
// share. Only the reader's own files include it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "files/drawing/database.h"
#include "files/drawing/dxf_tokens.h"
#include "files/drawing/text_codec.h"

namespace drawing::dxf {

struct Field {
    int code = 0;
    GroupValue value;     // texts decoded into UTF-8; handles as numbers when they parse
    size_t where = 0;
    std::string_view raw; // the file's own text of a text or handle group
};

struct Record {
    std::string name;     // the 0 group's value ("LINE")
    size_t where = 0;
    std::vector<Field> groups;
};

// What the common object groups of one record gave: its handle, its owner, and the 102 group
// the reader stands in.
struct Common {
    Handle handle = kNullHandle;
    Handle owner = kNullHandle;
    enum class Brace : uint8_t { None, Reactors, XDictionary, Other } brace = Brace::None;
};

class Reader {
public:
    explicit Reader(std::string_view bytes);
    std::unique_ptr<Database> read();

    // ---- for the entity readers ---------------------------------------------------------------

    Database& db() { return *db_; }
    Version version() const { return version_; }
    bool isR12() const { return version_ == Version::R12; }
    // A description prefix naming the place of a group ("DXF line 12, group 10").
    std::string at(const Field& g) const;
    [[noreturn]] void fail(const Field& g, const std::string& what) const;
    [[noreturn]] void failAt(size_t where, ErrorCode code, const std::string& what) const;

    // A group's value as a handle (Error for a text that is no hexadecimal handle).
    Handle handleOf(const Field& g) const;
    // Common object groups: handle 5, owner 330, the 102 groups of reactors and the extension
    // dictionary, the subclass markers 100; true when the group was one.
    bool readObjectGroup(Object& o, const Field& g, Common& c);
    // Error when the record's object owns itself.
    void checkSelf(const Object& o, const Common& c, const Record& r) const;
    // Common entity groups (layer, line type, colour, weight ...); true when taken.
    bool readEntityGroup(Entity& e, const Field& g);
    // The extended data: the groups from the first 1001 on; returns the index where it starts
    // (the size when there is none) and fills the object's extended data.
    size_t readXData(Object& o, const Record& r);
    // Keeps a group the reader does not model on the object.
    void keep(Object& o, const Field& g);

    // References by name: a record of the table (made when the table lacks it: layers, line
    // types, text styles and dimension styles the entities name are added as the format's
    // readers do); 0 for "ByLayer" line types and empty names.
    Handle layerByName(const std::string& name);
    Handle linetypeByName(const std::string& name);
    Handle textStyleByName(const std::string& name);
    Handle dimStyleByName(const std::string& name);
    // A block by name, looked up once every block is read: the slot is set then, and an
    // unknown name stays on the object as its group 2.
    void blockByName(Handle* slot, Object& holder, const std::string& name, int code = 2);

    // The table of a kind, made when the file has none.
    SymbolTable& ensureTable(TableKind kind);

    // ---- records ------------------------------------------------------------------------------

    // The next record; false at the end of the data.
    bool nextRecord(Record& r);
    // The name of the record that follows (empty at the end of the data).
    std::string peekName() const;
    [[noreturn]] void endsInside(const std::string& what) const;

    // Reads entity records into a block until a record named stop (which is handed back in
    // r). ENTITIES reads into model or paper space by each entity's space.
    void readEntities(Handle block, const char* stop, Record& r);
    // One entity record (with its vertices, attributes and sequence end) into the block.
    void readEntity(Handle block, Record& r);

private:
    void prescan();
    void readHeader(Record& r);
    void readClasses(Record& r);
    void readTables(Record& r);
    void readTable(Record& r);
    void readTableRecord(TableKind kind, Handle table, const Record& r);
    void readBlocks(Record& r);
    void readUnknownSection(const std::string& name, Record& r);
    void finish();
    void resolveHeaderReferences();
    void checkOwners() const;
    void ensureLayouts();
    std::unique_ptr<Object> makeRecord(TableKind kind, const std::string& name) const;

    Field toField(const Token& t, std::string_view recordName) const;
    std::string decodeText(std::string_view bytes) const;
    void setVersion(const std::string& acadver, size_t where);

    std::string_view bytes_;
    TokenStream tokens_;
    Token look_;
    bool haveLook_ = false;
    std::unique_ptr<Database> db_;
    Version version_ = Version::R12;
    bool unicode_ = false;
    int codePage_ = 1252;
    Handle fileSeed_ = 0;

    struct BlockRef {
        Handle* slot;
        Object* holder;
        std::string name;
        int code;
    };
    std::vector<BlockRef> blockRefs_;

public:
    // DIMSTYLE records of the form before R2000 name their arrow blocks (5, 6, 7).
    struct DimBlockName {
        DimStyle* style;
        DimVar var;
        std::string name;
        int code;  // 5, 6 or 7
    };

private:
    std::vector<DimBlockName> dimBlockNames_;
};

// ---- helpers of the reader's files ------------------------------------------------------------

// A handle as the file writes it (hexadecimal).
inline std::string HexHandle(Handle h) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[h & 15]);
        h >>= 4;
    } while (h);
    return out;
}

inline constexpr double kDegrees = 3.14159265358979323846 / 180.0;

inline std::string TrimName(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

// Points out of groups: code base + 0, + 10, + 20 give x, y and z.
inline bool SetPoint(Point3& p, const Field& g, int base) {
    if (g.code == base)
        p.x = g.value.asDouble();
    else if (g.code == base + 10)
        p.y = g.value.asDouble();
    else if (g.code == base + 20)
        p.z = g.value.asDouble();
    else
        return false;
    return true;
}

inline bool SetPoint2(Point2& p, const Field& g, int base) {
    if (g.code == base)
        p.x = g.value.asDouble();
    else if (g.code == base + 10)
        p.y = g.value.asDouble();
    else
        return false;
    return true;
}

inline std::optional<TableKind> TableKindOf(std::string_view name) {
    for (int k = 0; k < kTableKindCount; ++k)
        if (equalsNoCase(name, tableName(static_cast<TableKind>(k))))
            return static_cast<TableKind>(k);
    return std::nullopt;
}

// The R12 names of model and paper space.
inline std::string BlockName(std::string name) {
    if (equalsNoCase(name, "$MODEL_SPACE"))
        return "*Model_Space";
    if (equalsNoCase(name, "$PAPER_SPACE"))
        return "*Paper_Space";
    return name;
}

// Errors of the database while a record is added get the record's place.
template <class F> void AtRecord(const Reader& reader, const Record& r, F&& f) {
    try {
        f();
    } catch (const Error& e) {
        if (e.description().rfind("DXF", 0) == 0)
            throw;
        reader.failAt(r.where, e.code(), "the " + cutToCharacters(r.name, 40) + " record: " + e.description());
    }
}

}  // namespace drawing::dxf
