// The inside of the DXF reader: the records (a 0 group and the groups up to the next one) with
// their values decoded, and the reading state that the section readers and the entity readers
// share. Only the reader's own files include it.
#pragma once

#include <algorithm>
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

    // A group's value as a handle (none for a text that is no hexadecimal handle).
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
    void readObjects(Record& r);
    // An ACDSDATA record of modeler data, held until every entity is read; false for another
    // kind of record.
    bool takeAcdsRecord(const Record& r);
    // Gives the held modeler data to the entities they name.
    void attachSabData();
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
        int code;  // 5, 6 or 7; 0 for a name in a handle group (left out when no block has it)
    };

private:
    std::vector<DimBlockName> dimBlockNames_;

    struct PendingSab {
        Handle entity;
        int64_t size;
        Bytes bytes;
        Record record;
    };
    std::vector<PendingSab> pendingSab_;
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

// ---- entity records ---------------------------------------------------------------------------

inline double Real(const Field& g) { return g.value.asDouble(); }
inline int16_t Short(const Field& g) { return static_cast<int16_t>(g.value.asInt()); }
inline double Angle(const Field& g) { return g.value.asDouble() * kDegrees; }

// Reads the groups of a record into an entity: the kind's own routine first, then the common
// object and entity groups; what none takes is kept. Extended data goes to the entity's
// extended data.
template <class E, class F> std::unique_ptr<E> ReadGroups(Reader& rd, const Record& r, Common& c, F&& field,
                                                           std::unique_ptr<E> e = nullptr) {
    if (!e)
        e = std::make_unique<E>();
    const size_t xstart = rd.readXData(*e, r);
    for (size_t i = 0; i < xstart; ++i) {
        const Field& g = r.groups[i];
        if (c.brace != Common::Brace::None || g.code == 102) {
            rd.readObjectGroup(*e, g, c);
            continue;
        }
        if (field(*e, g))
            continue;
        if (rd.readObjectGroup(*e, g, c) || rd.readEntityGroup(*e, g))
            continue;
        rd.keep(*e, g);
    }
    rd.checkSelf(*e, c, r);
    return e;
}

inline int64_t FirstInt(const Record& r, int code, int64_t fallback = 0) {
    for (const Field& g : r.groups)
        if (g.code == code)
            return g.value.asInt();
    return fallback;
}

inline size_t CountOf(const Record& r, int code) {
    return static_cast<size_t>(std::count_if(r.groups.begin(), r.groups.end(),
                                             [&](const Field& g) { return g.code == code; }));
}

inline const Field* FirstField(const Record& r, int code) {
    for (const Field& g : r.groups)
        if (g.code == code)
            return &g;
    return nullptr;
}

// A count the record gives (code) may not exceed the groups that follow it (item).
inline void CheckCount(const Reader& rd, const Record& r, int code, int item, const char* what) {
    const Field* count = FirstField(r, code);
    if (!count)
        return;
    const int64_t n = count->value.asInt();
    const size_t have = CountOf(r, item);
    if (n < 0 || static_cast<uint64_t>(n) > have)
        rd.fail(*count, "the record counts " + std::to_string(n) + " " + what + ", it holds " +
                            std::to_string(have));
}

// The groups that every kind of dimension shares (block, style, text, measurement ...).
bool DimensionField(Reader& rd, Dimension& e, const Field& g);

// The groups of a proxy entity or object (chunkTarget: the data the binary chunks belong to,
// starting at 0), and the names of the class a proxy object stands for.
template <class P> bool ProxyField(Reader& rd, P& p, const Field& g, int& chunkTarget);
void ProxyClassNames(Reader& rd, ProxyObject& p);

// The kinds of the second entity file (hatches, modeler geometry, tables, leaders, proxies ...);
// null for a kind it does not read either.
std::unique_ptr<Entity> MakeMoreEntity(Reader& rd, const Record& r, Common& c);

}  // namespace drawing::dxf
