// The drawing-database walker of the import.
#include "files/dwgdxf/db_dumper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <unordered_set>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "document/ent_data.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "entities/group_class.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/dwgdxf/import_losses.h"
#include "files/import_helpers.h"

namespace {

constexpr int32_t kMaxDashes = 512;
// Type codes of the dimensions that the re-linking looks at.
constexpr int32_t kOldDimensionType = 6;
constexpr int32_t kDimensionType = 33;

void Report(const std::string& text) { LOGGER_Assert(text.c_str(), kDbDumperSource, -1); }

Pt3D PointOf(const EntData* e, int32_t i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

bool SamePoint(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.z - b.z) < 1e-6;
}

std::unordered_set<EntData*> Members(const qenList* list) {
    std::unordered_set<EntData*> members;
    for (int32_t i = 0; list && i < list->GetCount(); ++i)
        members.insert(static_cast<EntData*>(list->GetItem(i)));
    return members;
}

// A parent of a dimension that is not in the list: a temporary line of its converter. It is cut
// from the dimension and destroyed.
void DropTemporaryParent(EntData* dimension, EntData* parent) {
    LinkMgr::Unlink(dimension, parent);
    LinkMgr::UnlinkEntity(parent, 0, 0);
    delete parent;
}

}  // namespace

void DwgImport_FreeCreated(qenList* list) {
    if (!list)
        return;
    // Every link is cut while both ends still live, then the objects go.
    for (int32_t i = 0; i < list->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list->GetItem(i)))
            LinkMgr::UnlinkEntity(e, 0, 0);
    ImpResult r = 0;
    ImpDeleteList(&r, list);
}

DbDumper::DbDumper() {
    ImpResult r = 0;
    ImpNewList(&r, &list_);
    // A drawing makes many objects: the list doubles when full instead of taking 25 more.
    if (list_)
        list_->SetGrowBy(-1);
}

DbDumper::~DbDumper() { DwgImport_FreeCreated(list_); }

qenList* DbDumper::TakeList() {
    qenList* list = list_;
    list_ = nullptr;
    return list;
}

qenList* DbDumper::ImportDatabase(const drawing::Database& db) {
    if (!list_)
        throw drawing::Error(drawing::ErrorCode::OutOfMemory);
    currentSymbol_ = nullptr;
    ImportLineTypes(db);
    if (createLayers)
        ImportLayers(db);
    ReadTables(db);
    ReadObject(db, db.namedObjectsDictionaryId());
    ImportBlocks(db);
    ImportGroups(db);
    return list_;
}

// ---- line types --------------------------------------------------------------------------------

void DbDumper::ImportLineTypes(const drawing::Database& db) {
    report_.clear();
    for (drawing::SymbolTableRecord& record : db.records(drawing::TableKind::Linetype)) {
        const auto& linetype = drawing::cast<drawing::Linetype>(record);
        std::vector<double> lengths;
        bool reported = false;
        for (const drawing::Linetype::Dash& dash : linetype.dashes) {
            if (static_cast<int32_t>(lengths.size()) >= kMaxDashes)
                break;
            lengths.push_back(dash.length);
            if (!reported && dash.isComplex()) {
                reported = true;
                if (report_.empty()) {
                    IStringRef heading(kComplexLinetypesHeading);
                    report_ = std::string(heading.Text() ? heading.Text() : "") + "\n" + linetype.name();
                } else {
                    report_ += ",\n" + linetype.name();
                }
            }
        }
        // The table keeps what it can of the pattern (its name, sample and first dashes) and
        // passes over a line type without dashes or a name it has.
        LinePattern_Add(linetype.name().c_str(), linetype.description.c_str(),
                        static_cast<int32_t>(lengths.size()), lengths.data());
    }
    if (!report_.empty()) {
        IStringRef note(kComplexLinetypesNote);
        report_ += "\n" + std::string(note.Text() ? note.Text() : "");
        MSGLOG_Write(report_);
    }
}

// ---- layers ------------------------------------------------------------------------------------

void DbDumper::ImportLayers(const drawing::Database& db) {
    for (drawing::SymbolTableRecord& record : db.records(drawing::TableKind::Layer)) {
        const auto& layer = drawing::cast<drawing::Layer>(record);
        const std::string& name = layer.name();
        ImpResult r = 0;
        ImpGetLayer(&r, name.c_str(), layer.isOff() ? 0 : 1, layer.isLocked() ? 1 : 0, 255);
        if (r != 0) {
            Report("Error: Cannot create layer");
            continue;
        }
        if (layer.isFrozen())
            ImpSetLayerVisible(&r, name.c_str(), 0);
        else if (showAllLayers || !layer.isOff())
            ImpSetLayerVisible(&r, name.c_str(), 1);

        dsLineFont pen;
        const double width = DwgImport_LineWeightToWidth(layer.lineWeight);
        if (width == 0.0)
            Report("Incorrect line weight value");
        else
            pen.SetWeight(static_cast<float>(width));
        // A null line type is "Continuous", the solid default.
        if (layer.linetype != drawing::kNullHandle) {
            const auto& linetype = db.open<drawing::Linetype>(layer.linetype);
            const int32_t index = LinePattern_FindByName(linetype.name().c_str());
            if (index >= 0)
                pen.SetPattern(static_cast<uint8_t>(index));
            else if (linetype.name() == "Continious")
                Report("Cannot find font");
        }
        const drawing::Rgb rgb = layer.color.rgb();
        pen.SetColor(RGB8(rgb.r, rgb.g, rgb.b));
        ImpSetLayerPen(&r, name.c_str(), &pen);
    }
}

// ---- what is read and not made -------------------------------------------------------------

void DbDumper::ReadTables(const drawing::Database& db) {
    using drawing::TableKind;
    for (drawing::SymbolTableRecord& r : db.records(TableKind::TextStyle))
        drawing::cast<drawing::TextStyle>(r);
    for (drawing::SymbolTableRecord& r : db.records(TableKind::DimStyle))
        drawing::cast<drawing::DimStyle>(r);
    for (drawing::SymbolTableRecord& r : db.records(TableKind::RegApp))
        drawing::cast<drawing::RegApp>(r);
    for (drawing::SymbolTableRecord& r : db.records(TableKind::Viewport))
        drawing::cast<drawing::ViewportRecord>(r);
    for (drawing::SymbolTableRecord& r : db.records(TableKind::View))
        drawing::cast<drawing::View>(r);
    for (drawing::SymbolTableRecord& r : db.records(TableKind::Ucs))
        drawing::cast<drawing::Ucs>(r);
}

void DbDumper::ReadObject(const drawing::Database& db, drawing::Handle handle, int depth) {
    // A dictionary nested deeper than any drawing writes is taken as damaged.
    constexpr int kMaxDepth = 64;
    if (handle == drawing::kNullHandle)
        return;
    if (depth > kMaxDepth)
        throw drawing::Error(drawing::ErrorCode::DamagedFile, "The drawing's dictionaries nest too deeply");
    const drawing::Object* object = db.getObject(handle);
    if (!object || object->isErased())
        return;
    if (const auto* dictionary = drawing::tryCast<drawing::Dictionary>(object)) {
        for (const auto& entry : dictionary->entries())
            ReadObject(db, entry.value, depth + 1);
    }
}

// ---- blocks and entities ---------------------------------------------------------------------

void DbDumper::ImportBlocks(const drawing::Database& db) {
    currentSymbol_ = nullptr;
    blockStates_.clear();
    blockPath_.clear();
    for (drawing::SymbolTableRecord& record : db.records(drawing::TableKind::Block)) {
        auto& block = drawing::cast<drawing::BlockRecord>(record);
        if (!block.isLayout())
            ImportBlock(db, block);
    }
    currentSymbol_ = nullptr;
    for (drawing::SymbolTableRecord& record : db.records(drawing::TableKind::Block)) {
        auto& block = drawing::cast<drawing::BlockRecord>(record);
        if (!block.isLayout())
            continue;
        for (drawing::Entity& entity : db.entities(block.handle()))
            ConvertEntity(entity);
    }
    RelinkDimensions();
}

const drawing::BlockRecord* DbDumper::InsertedBlock(const drawing::Database& db, const drawing::Entity& entity) const {
    const auto* reference = drawing::tryCast<drawing::BlockReference>(&entity);
    if (!reference || drawing::tryCast<drawing::Table>(&entity))
        return nullptr;
    const auto* block = drawing::tryCast<drawing::BlockRecord>(db.getObject(reference->block));
    return block && !block->isLayout() ? block : nullptr;
}

void DbDumper::ImportBlock(const drawing::Database& db, const drawing::BlockRecord& block) {
    // Deeper than any drawing nests its blocks: the inserts below find no definition.
    constexpr size_t kMaxNesting = 256;
    uint8_t& state = blockStates_[block.handle()];
    if (state != 0)
        return;
    state = 1;  // on the path
    blockPath_.push_back(block.name());
    // The blocks its inserts name are made first, so that an insert finds its definition
    // whatever the order of the table.
    if (blockPath_.size() < kMaxNesting)
        for (drawing::Entity& entity : db.entities(block.handle()))
            if (const drawing::BlockRecord* inserted = InsertedBlock(db, entity))
                ImportBlock(db, *inserted);
    ImpResult r = 0;
    EntData* symbol = nullptr;
    ImpCreateSymbol(&r, DwgImport_PointToPt3D(block.origin), block.name().c_str(), &symbol);
    if (r == 0 && symbol) {
        ImpAppendToList(&r, list_, symbol);
        EntData* outer = currentSymbol_;
        currentSymbol_ = symbol;
        for (drawing::Entity& entity : db.entities(block.handle())) {
            // An insert of a block on the path (itself, or one that holds it) would make the
            // symbol contain itself: it is cut, and the log names the cycle.
            const drawing::BlockRecord* inserted = InsertedBlock(db, entity);
            const auto at = inserted ? blockStates_.find(inserted->handle()) : blockStates_.end();
            if (at != blockStates_.end() && at->second == 1) {
                std::string cycle;
                const auto from = std::find(blockPath_.begin(), blockPath_.end(), inserted->name());
                for (auto it = from; it != blockPath_.end(); ++it)
                    cycle += "\"" + *it + "\" -> ";
                cycle += "\"" + inserted->name() + "\"";
                Report("Block cycle cut: " + cycle);
                DwgImport_NoteLeftOut("INSERT", "it closes a cycle of blocks (" + cycle + ")");
                continue;
            }
            ConvertEntity(entity);
        }
        symbol->Changed();
        currentSymbol_ = outer;
    }
    blockPath_.pop_back();
    state = 2;
}

void DbDumper::ConvertEntity(drawing::Entity& entity) {
    EntData* made = nullptr;
    OdDbEntity_Dumper& converter = DwgConverterFor(entity);
    DwgImport_TakeExploded();
    const int32_t lossesBefore = DwgImport_LeftOutCount();
    bool damaged = false;
    try {
        made = converter.Convert(entity, list_);
    } catch (const std::exception&) {
        Report("Bad entity: " + entity.className());
        made = nullptr;
        damaged = true;
    } catch (...) {
        Report("Bad entity: " + entity.className());
        made = nullptr;
        damaged = true;
    }
    // An entity that made nothing and put nothing into its block is left out, and counted so
    // unless its converter noted why (viewports hold no drawing; attribute definitions stand
    // for the references' attributes, which make their own texts).
    const bool exploded = DwgImport_TakeExploded();
    const bool drawsNothing =
        drawing::tryCast<drawing::Viewport>(&entity) || drawing::tryCast<drawing::AttributeDefinition>(&entity);
    if (!made && !exploded && DwgImport_LeftOutCount() == lossesBefore && !drawsNothing)
        DwgImport_NoteLeftOut(DwgImport_KindName(entity),
                              damaged ? kLossDamaged : converter.HasNoKind() ? kLossNoSuchKind : kLossNotMade);
    if (!made)
        return;
    ImpResult r = 0;
    if (createLayers) {
        const std::string layer = entity.database() ? entity.database()->layerName(entity) : "0";
        ImpSetLayer(&r, made, layer.c_str());
        // The members of a group the converter made (a polyline's segments) lie on its layer.
        if (made->IsType(QEN_GROUP))
            for (EntData* member : static_cast<GroupClass*>(made)->Members())
                ImpSetLayer(&r, member, layer.c_str());
    }
    if (currentSymbol_)
        ImpAddToSymbol(&r, currentSymbol_, made);
    ImpAppendToList(&r, list_, made);
    made_[entity.handle()] = made;
}

void DbDumper::ImportGroups(const drawing::Database& db) {
    const auto* groups = db.tryOpen<drawing::Dictionary>(db.namedObject("ACAD_GROUP"));
    if (!groups)
        return;
    for (const drawing::Dictionary::Entry& entry : groups->entries()) {
        const auto* group = db.tryOpen<drawing::Group>(entry.value);
        if (!group)
            continue;
        std::vector<EntData*> members;
        for (drawing::Handle h : group->entities)
            if (auto it = made_.find(h); it != made_.end() && it->second)
                members.push_back(it->second);
        if (members.empty())
            continue;
        ImpResult r = 0;
        EntData* made = nullptr;
        ImpCreateGroup(&r, group->unnamed ? nullptr : entry.key.c_str(), &made);
        if (r != 0 || !made) {
            delete made;
            continue;
        }
        for (EntData* member : members)
            ImpAddToGroup(&r, member, made);
        made->Changed();
        ImpAppendToList(&r, list_, made);
    }
}

// ---- dimensions on temporary lines ---------------------------------------------------------

EntData* DbDumper::FindMatchingLine(EntData* parent) const {
    if (!parent || !list_)
        return nullptr;
    const Pt3D a = PointOf(parent, 0), b = PointOf(parent, 1);
    if (std::isnan(a.x))
        return nullptr;  // no point is the same as it
    // A line that matches has an end point at a (whichever way round), so its x lies within
    // the tolerance of a's: only the lines of an end point near that x (the window twice the
    // tolerance, SamePoint decides) are compared, and the first in the list wins.
    constexpr double kSlack = 2e-6;
    int32_t best = -1;
    auto it = std::lower_bound(lineEnds_.begin(), lineEnds_.end(), std::make_pair(a.x - kSlack, INT32_MIN));
    for (; it != lineEnds_.end() && it->first <= a.x + kSlack; ++it) {
        const int32_t i = it->second;
        if (best >= 0 && i >= best)
            continue;
        auto* e = static_cast<EntData*>(list_->GetItem(i));
        if (!e || e == parent)
            continue;
        const Pt3D p = PointOf(e, 0), q = PointOf(e, 1);
        if ((SamePoint(p, a) && SamePoint(q, b)) || (SamePoint(p, b) && SamePoint(q, a)))
            best = i;
    }
    return best >= 0 ? static_cast<EntData*>(list_->GetItem(best)) : nullptr;
}

void DbDumper::RelinkDimensions() {
    if (!list_)
        return;
    const std::unordered_set<EntData*> listed = Members(list_);
    lineEnds_.clear();
    for (int32_t i = 0; i < list_->GetCount(); ++i)
        if (auto* e = static_cast<EntData*>(list_->GetItem(i)); e && e->IsType(QEN_LINE))
            for (const double x : {PointOf(e, 0).x, PointOf(e, 1).x})
                if (!std::isnan(x))  // an end without an x is the same as no point
                    lineEnds_.emplace_back(x, i);
    std::sort(lineEnds_.begin(), lineEnds_.end());
    for (int32_t i = 0; i < list_->GetCount(); ++i) {
        auto* dimension = static_cast<EntData*>(list_->GetItem(i));
        if (!dimension || !(dimension->IsType(kOldDimensionType) || dimension->IsType(kDimensionType)))
            continue;
        EntData* first = nullptr;
        EntData* second = nullptr;
        if (!LinkMgr::GetParent(dimension, LINK_DIMENSION, 1, &first) ||
            !LinkMgr::GetParent(dimension, LINK_DIMENSION, 2, &second))
            continue;
        EntData* line1 = FindMatchingLine(first);
        EntData* line2 = FindMatchingLine(second);
        if (line1 && line2) {
            LinkMgr::UnlinkEntity(dimension, 0, 0);
            LinkMgr::AddLink(line1, dimension, LINK_DIMENSION, 0, 1);
            LinkMgr::AddLink(line2, dimension, LINK_DIMENSION, 0, 1);
            dimension->Changed();
        }
        // The temporary lines belong to no list: whether the dimension moved to the imported
        // lines or not, they are cut from it and destroyed.
        if (!listed.count(first))
            DropTemporaryParent(dimension, first);
        if (second != first && !listed.count(second))
            DropTemporaryParent(dimension, second);
    }
    lineEnds_.clear();
}
