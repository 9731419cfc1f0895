// The walk of a drawing database in an import: line patterns from the line types, layers from
// the layer table, a symbol definition for every block with its entities as members, and one
// object for every entity of the blocks and layouts, each made by the converter of its kind.
// Everything made is collected in the created-object list, which the import driver takes over;
// afterwards dimensions that a converter built on temporary lines are linked to the imported
// lines they measure.
//
// The text-style, dimension-style, application, viewport, view, multiline-style and UCS records
// and the named-object dictionary are read and nothing is made of them, so that a damaged
// table fails the walk. A database error outside one converter (a record or entity of another
// class, a damaged table) ends the walk: it leaves ImportDatabase, and the objects made so far
// stay in the walker's list, which the walker frees unless they were taken.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "files/drawing/database.h"

class EntData;
class qenList;

// The texts of the complex-line-type report in the import log (before and after the names).
inline constexpr uint32_t kComplexLinetypesHeading = 5731;
inline constexpr uint32_t kComplexLinetypesNote = 5732;

class DbDumper {
public:
    DbDumper();
    // Frees the objects of the list unless they were taken.
    ~DbDumper();
    DbDumper(const DbDumper&) = delete;
    DbDumper& operator=(const DbDumper&) = delete;

    // Import the layer table and put every converted object on the layer of its drawing
    // layer's name (true after construction).
    bool createLayers = true;
    // Show every layer that is off in the drawing unless it is frozen (true after
    // construction).
    bool showAllLayers = true;

    // Walks the database and answers the created-object list (still the walker's). Raises the
    // database's Error when the walk fails.
    qenList* ImportDatabase(const drawing::Database& db);
    // The created-object list, handed over: the walker frees nothing of it afterwards.
    qenList* TakeList();
    qenList* List() const { return list_; }

    void ImportLineTypes(const drawing::Database& db);
    void ImportLayers(const drawing::Database& db);
    void ReadTables(const drawing::Database& db);
    void ReadObject(const drawing::Database& db, drawing::Handle handle, int depth = 0);
    // The symbol of every block that is no layout: each made after the blocks its inserts name
    // (an insert of a block on the way there closes a cycle: it is cut, and the log says so),
    // then the layouts' entities.
    void ImportBlocks(const drawing::Database& db);
    void ImportBlock(const drawing::Database& db, const drawing::BlockRecord& block);
    void ConvertEntity(drawing::Entity& entity);
    // The drawing's groups (ACAD_GROUP) as groups of what their entities became.
    void ImportGroups(const drawing::Database& db);
    void RelinkDimensions();

    // The complex-line-type report the last line-type step wrote (empty when none).
    const std::string& ComplexLinetypeReport() const { return report_; }

private:
    // The first line of the list with the end points of the parent, either way round, found
    // among the lines that have an end point of the parent's x (lineEnds_).
    EntData* FindMatchingLine(EntData* parent) const;

    // The block an insert names, when it is one the walk makes a symbol of.
    const drawing::BlockRecord* InsertedBlock(const drawing::Database& db, const drawing::Entity& entity) const;

    qenList* list_ = nullptr;
    // The x of both end points of every line of the list with its index, by x, while the
    // dimensions are moved onto the imported lines.
    std::vector<std::pair<double, int32_t>> lineEnds_;
    EntData* currentSymbol_ = nullptr;
    std::unordered_map<drawing::Handle, uint8_t> blockStates_;  // 1 on the path, 2 made
    std::vector<std::string> blockPath_;
    // What each drawing entity became (for the groups that name them).
    std::unordered_map<drawing::Handle, EntData*> made_;
    std::string report_;
};

// Unlinks every object of a created-object list and destroys the objects and the list.
void DwgImport_FreeCreated(qenList* list);
