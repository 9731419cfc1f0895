// The drawing database: every object of one drawing by its handle, the symbol tables, the
// named-object dictionary, model and paper space, the header and the summary information.
// createDatabase gives a drawing with its default records; the codecs start from an empty
// database and add what the file holds. Handles are allocated from the drawing's own seed
// ($HANDSEED), so every handle lies below it and two databases never share a counter.
//
// Walks over a block's entities and a table's records go by index over the live lists: an
// entity appended while a walk is under way is reached by it, and erased objects are skipped.
//
// A reader of a file sets the file's handle seed before it adds the file's objects with their
// own handles, so that the handles the database gives (to what the file lacks) never meet
// the file's.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/drawing/dictionary_objects.h"
#include "files/drawing/entities.h"
#include "files/drawing/header.h"
#include "files/drawing/symbol_tables.h"

namespace drawing {

class Database;

// A walk over a list of handles that skips erased objects and handles without an object, by
// index into the live list.
template <class T> class ObjectWalk {
public:
    ObjectWalk(const Database* db, const std::vector<Handle>* ids) : db_(db), ids_(ids) {
        skip();
    }
    bool done() const { return !ids_ || index_ >= ids_->size(); }
    void step() {
        ++index_;
        skip();
    }
    Handle handle() const { return (*ids_)[index_]; }
    // The object; its class is checked when the walk is typed (Error NotThatKindOfClass).
    T& object() const;

    // Range-for over the walk.
    struct Sentinel {};
    class Iterator {
    public:
        explicit Iterator(ObjectWalk walk) : walk_(std::move(walk)) {}
        T& operator*() const { return walk_.object(); }
        Iterator& operator++() {
            walk_.step();
            return *this;
        }
        bool operator!=(Sentinel) const { return !walk_.done(); }
        bool operator==(Sentinel) const { return walk_.done(); }

    private:
        ObjectWalk walk_;
    };
    Iterator begin() const { return Iterator(*this); }
    Sentinel end() const { return {}; }

private:
    void skip();
    const Database* db_;
    const std::vector<Handle>* ids_;
    size_t index_ = 0;
};

using EntityWalk = ObjectWalk<Entity>;
using RecordWalk = ObjectWalk<SymbolTableRecord>;

// A class the drawing declares for its objects of kinds beyond the built-in ones (the exchange
// format's CLASSES section), kept for the objects written back.
struct DrawingClass {
    std::string dxfName;        // 1, the record name ("ACDBDICTIONARYWDFLT")
    std::string className;      // 2 ("AcDbDictionaryWithDefault")
    std::string application;    // 3
    int32_t proxyFlags = 0;     // 90
    int32_t instanceCount = 0;  // 91
    bool wasProxy = false;      // 280
    bool isEntity = false;      // 281
    bool operator==(const DrawingClass&) const = default;
};

class Database {
public:
    // An empty database: no tables, no dictionaries, handle seed 1.
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Header& header() { return header_; }
    const Header& header() const { return header_; }
    SummaryInfo& summaryInfo() { return summary_; }
    const SummaryInfo& summaryInfo() const { return summary_; }
    // The declared classes in the file's order, and the preview picture (the bytes of the
    // file's thumbnail, empty when it has none).
    std::vector<DrawingClass>& classes() { return classes_; }
    const std::vector<DrawingClass>& classes() const { return classes_; }
    Bytes& thumbnail() { return thumbnail_; }
    const Bytes& thumbnail() const { return thumbnail_; }
    // What the reader of the file recovered from (a stray section end, a missing EOF), one note
    // each, for the import log.
    std::vector<std::string>& readNotes() { return readNotes_; }
    const std::vector<std::string>& readNotes() const { return readNotes_; }
    // The sections of a DWG file that the drawing holds nowhere else (the auxiliary header, the
    // application's name and history, the file dependencies, the revision history, the objects'
    // free space, sections of unknown names), each its name ("AcDb:AuxHeader") and its bytes as
    // the file held them (of the data store, a store of the records of the entities kept whole
    // only), in file order, for the DWG writer.
    std::vector<std::pair<std::string, Bytes>>& dwgSections() { return dwgSections_; }
    const std::vector<std::pair<std::string, Bytes>>& dwgSections() const { return dwgSections_; }

    // ---- handles and objects --------------------------------------------------------------------

    // The next handle to give ($HANDSEED); every handle in use lies below it.
    Handle handseed() const { return handseed_; }
    // Raises the seed (a file's $HANDSEED); a value at or below a handle in use is raised above
    // the largest one.
    void setHandseed(Handle seed);
    Handle allocateHandle() { return handseed_++; }

    // Adds an object under an owner. It takes the handle given, or a new one when handle is
    // 0; a handle in use raises Error DuplicateHandle and an object already in a database
    // InvalidOwner. The object's owner becomes owner.
    template <class T> T& add(std::unique_ptr<T> object, Handle owner, Handle handle = kNullHandle) {
        T* raw = object.get();
        addObject(std::unique_ptr<Object>(std::move(object)), owner, handle);
        return *raw;
    }
    // The object of a handle, erased ones included; null when there is none.
    Object* getObject(Handle h) const;
    // The object as the class asked for: Error NullHandle, UnknownHandle, WasErased (unless
    // erased ones are asked for too) or NotThatKindOfClass.
    template <class T = Object> T& open(Handle h, bool openErased = false) const {
        return cast<T>(openObject(h, openErased));
    }
    // As open, null instead of every error.
    template <class T = Object> T* tryOpen(Handle h) const {
        Object* o = getObject(h);
        return o && !o->isErased() ? tryCast<T>(o) : nullptr;
    }
    size_t objectCount() const { return objects_.size(); }
    // Every handle in use, in increasing order.
    std::vector<Handle> handles() const;
    // Erases an object (or brings it back), with the entities it owns. An erased record frees
    // its name; bringing one back whose name was taken again raises DuplicateRecordName.
    void erase(Handle h, bool erase = true);

    // ---- tables ---------------------------------------------------------------------------------

    // Adds a symbol table owned by the root; Error InvalidInput when the kind has one already.
    SymbolTable& addTable(TableKind kind, Handle handle = kNullHandle);
    // The table of a kind; 0, or Error KeyNotFound for table(), when the database has none.
    Handle tableId(TableKind kind) const { return tables_[static_cast<int>(kind)]; }
    SymbolTable& table(TableKind kind) const;
    Handle blockTableId() const { return tableId(TableKind::Block); }
    Handle layerTableId() const { return tableId(TableKind::Layer); }
    Handle linetypeTableId() const { return tableId(TableKind::Linetype); }
    Handle textStyleTableId() const { return tableId(TableKind::TextStyle); }
    Handle dimStyleTableId() const { return tableId(TableKind::DimStyle); }
    Handle regAppTableId() const { return tableId(TableKind::RegApp); }
    Handle viewportTableId() const { return tableId(TableKind::Viewport); }
    Handle viewTableId() const { return tableId(TableKind::View); }
    Handle ucsTableId() const { return tableId(TableKind::Ucs); }

    // Adds a record to the table of its kind (owner: the table): Error KeyNotFound without the
    // table, InvalidName for an empty name (shape-file text styles may have none),
    // DuplicateRecordName for a name the table has.
    template <class R> R& addRecord(std::unique_ptr<R> record, Handle handle = kNullHandle) {
        R* raw = record.get();
        addRecordObject(std::unique_ptr<SymbolTableRecord>(std::move(record)), handle);
        return *raw;
    }
    // The record of a name (letter case aside); 0 when none.
    Handle findRecord(TableKind kind, std::string_view name) const;
    // The records of a table in order, erased ones skipped.
    RecordWalk records(TableKind kind) const;
    // The name of a record; "" when the handle names none.
    std::string recordName(Handle record) const;

    // ---- dictionaries ---------------------------------------------------------------------------

    Handle namedObjectsDictionaryId() const { return namedObjects_; }
    void setNamedObjectsDictionaryId(Handle h) { namedObjects_ = h; }
    Dictionary& namedObjectsDictionary() const { return open<Dictionary>(namedObjects_); }
    // Adds an object under a dictionary and the key (the dictionary becomes its owner and
    // reactor): Error DuplicateKey for a key the dictionary has.
    template <class T> T& addToDictionary(Handle dictionary, std::string key, std::unique_ptr<T> object,
                                          Handle handle = kNullHandle) {
        T* raw = object.get();
        addDictionaryEntry(dictionary, std::move(key), std::unique_ptr<Object>(std::move(object)), handle);
        return *raw;
    }
    // The object of a key of the named-object dictionary (ACAD_LAYOUT ...); 0 when none.
    Handle namedObject(std::string_view key) const;

    // ---- blocks and entities -----------------------------------------------------------------

    Handle modelSpaceId() const;   // "*Model_Space"; 0 when there is none
    Handle paperSpaceId() const;   // "*Paper_Space"
    // Adds a block record with new begin and end records (Error as addRecord).
    BlockRecord& addBlock(std::string name, Handle handle = kNullHandle);
    // Adds a paper-space layout: the block record "*Paper_Space" with the smallest number from
    // 0 on that no block has, and the layout under ACAD_LAYOUT, last in tab order. Error
    // DuplicateKey when a layout has the name, KeyNotFound without ACAD_LAYOUT.
    Layout& addLayout(std::string name);
    // A name "prefix" followed by the smallest number from 1 on that no block has ("*D" gives
    // "*D1", "*D2" ...).
    std::string uniqueBlockName(std::string_view prefix) const;

    // Appends an entity to a block record (its owner becomes the block and it lies in paper
    // space when the block is a paper-space layout). An owner that is no block record raises
    // Error NotThatKindOfClass.
    template <class E> E& appendEntity(Handle block, std::unique_ptr<E> entity, Handle handle = kNullHandle) {
        E* raw = entity.get();
        appendEntityObject(block, std::unique_ptr<Entity>(std::move(entity)), handle);
        return *raw;
    }
    // Gives an entity the database's current layer, line type, colour, line weight and
    // line-type scale.
    void setDatabaseDefaults(Entity& entity) const;
    // The entities of a block in order, erased ones skipped (Error as open<BlockRecord>).
    EntityWalk entities(Handle block) const;
    // The entities of a block that are not erased.
    size_t entityCount(Handle block) const;

    // Appends a vertex or face record to a polyline or mesh (the kind must fit the owner:
    // Error NotThatKindOfClass otherwise). It takes the owner's layer when it has none.
    template <class V> V& appendVertex(Handle owner, std::unique_ptr<V> vertex, Handle handle = kNullHandle) {
        V* raw = vertex.get();
        appendVertexObject(owner, std::unique_ptr<Vertex>(std::move(vertex)), handle);
        return *raw;
    }
    // Appends an attribute to a block reference.
    Attribute& appendAttribute(Handle insert, std::unique_ptr<Attribute> attribute,
                               Handle handle = kNullHandle);
    // Gives a polyline, mesh or block reference the sequence end after its vertices or
    // attributes (a new one when none is given). Error InvalidOwner when it has one, and
    // NotApplicable for another kind.
    SequenceEnd& setSequenceEnd(Handle owner, std::unique_ptr<SequenceEnd> seqEnd = nullptr,
                                Handle handle = kNullHandle);
    // Gives a block record its begin (BlockBegin) or end (BlockEnd) record, as a file holds
    // them; addBlock makes both. Error InvalidOwner when the block has that record already.
    void setBlockBoundary(Handle block, std::unique_ptr<Entity> boundary, Handle handle = kNullHandle);
    // The vertices (and face records) of a polyline or mesh, and the attributes of a block
    // reference, erased ones skipped.
    EntityWalk vertices(const Entity& owner) const;
    EntityWalk attributes(const BlockReference& insert) const;

    // The name of an entity's layer ("0" for a null layer) and line type ("ByLayer" for a null
    // one); the layer record, null when the handle names none.
    std::string layerName(const Entity& entity) const;
    std::string linetypeName(const Entity& entity) const;
    Layer* layerOf(const Entity& entity) const;

    // Moves an entity and the entities it owns.
    void transformEntity(Entity& entity, const Matrix3d& xf);
    // Copies an entity with the entities it owns into a block, with new handles, moved by xf
    // when given; the new entity's handle.
    Handle cloneEntity(const Entity& entity, Handle block, const Matrix3d* xf = nullptr);
    // Copies the graphics of a dimension or table (the entities of its anonymous block) into a
    // block: a dimension's moved by its insertion point (the clone point, group 12; as they lie
    // when it is the origin), a table's placed by its insert. The handles of the new
    // entities in order. An entity without graphics raises Error CannotExplode; when a part
    // cannot be placed, nothing is added and the part's error is raised.
    std::vector<Handle> explodeToBlock(const Entity& entity, Handle block);

private:
    void addObject(std::unique_ptr<Object> object, Handle owner, Handle handle);
    Object& openObject(Handle h, bool openErased) const;
    void addRecordObject(std::unique_ptr<SymbolTableRecord> record, Handle handle);
    void addDictionaryEntry(Handle dictionary, std::string key, std::unique_ptr<Object> object,
                            Handle handle);
    void appendEntityObject(Handle block, std::unique_ptr<Entity> entity, Handle handle);
    void appendVertexObject(Handle owner, std::unique_ptr<Vertex> vertex, Handle handle);
    Handle cloneInto(const Entity& entity, Handle block, bool append);
    void removeObject(Handle h);

    std::unordered_map<Handle, std::unique_ptr<Object>> objects_;
    Handle handseed_ = 1;
    Handle tables_[kTableKindCount] = {};
    Handle namedObjects_ = kNullHandle;
    Header header_;
    SummaryInfo summary_;
    std::vector<DrawingClass> classes_;
    Bytes thumbnail_;
    std::vector<std::string> readNotes_;
    std::vector<std::pair<std::string, Bytes>> dwgSections_;
};

// A new drawing with its default records: layer "0"; line types "ByBlock", "ByLayer" and
// "Continuous"; text style and dimension style "Standard"; application "ACAD"; the model and
// paper space block records with their layouts "Model" and "Layout1"; the named-object
// dictionary with ACAD_GROUP, ACAD_LAYOUT, ACAD_MLINESTYLE (with the multiline style
// "Standard"), ACAD_PLOTSETTINGS and ACAD_PLOTSTYLENAME (with its default "Normal"). Every
// record's owner is its table and every table's the root. measurement 1 gives a metric
// drawing.
std::unique_ptr<Database> createDatabase(int measurement = 0);

template <class T> T& ObjectWalk<T>::object() const {
    return cast<T>(*db_->getObject((*ids_)[index_]));
}
template <class T> void ObjectWalk<T>::skip() {
    while (ids_ && index_ < ids_->size()) {
        const Object* o = db_->getObject((*ids_)[index_]);
        if (o && !o->isErased())
            return;
        ++index_;
    }
}

}  // namespace drawing
