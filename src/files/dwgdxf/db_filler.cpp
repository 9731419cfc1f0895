// The database filler: tables, symbol blocks, the entity loop, the shared entity writer and the
// layout.
#include "files/dwgdxf/db_filler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "files/drawing/database.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"

namespace {

// A pattern of this name gets no line-type record, so findLinetypeId misses it and answers the
// null handle. addLayers falls back on the name when a pen has no pattern name, which therefore
// ends in the same null line type.
constexpr char kSolidPattern[] = "SOLID";
// The margin of the layout viewport inside the paper, and the paper's share of the overall
// viewport.
constexpr double kLayoutMargin = 0.25;
// addLayout multiplies the paper by this factor and layoutViewport divides by it again, so the
// inner viewport is measured from the paper itself. The two uses must keep the same value.
constexpr double kOverallViewportScale = 1.058;

// The drawing's colour index of a layer's own named colour (the position in the named colour
// table: 2 red, 3 blue, 4 green, 5 cyan, 7 magenta, 8 yellow); the others white (7).
int LayerColorIndex(uint8_t ownIndex) {
    // The result is the drawing's numbered colour: own index 2 (red) gives 1, own index 3 (blue)
    // gives 5. The 255 that addLayers starts with, meaning no index was reported, ends in the
    // default and gives 7.
    switch (ownIndex) {
    case 2: return 1;
    case 3: return 5;
    case 4: return 3;
    case 5: return 4;
    case 7: return 6;
    case 8: return 2;
    default: return 7;
    }
}

// A layer path made a drawing name: every character other than letters, digits, "$", "-" and
// "_" becomes "_".
std::string DrawingLayerName(const char* path) {
    // A null path gives an empty name, which addLayers skips.
    std::string name = path ? path : "";
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Plain ranges instead of the locale's character tests, so the result is the same on every
        // machine. Every byte outside them is replaced singly, path separators included:
        // "Parts\Front view.1" becomes "Parts_Front_view_1". Different paths can therefore meet in
        // one name, which addLayers has to handle.
        const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                          u == '$' || u == '-' || u == '_';
        if (!keep)
            c = '_';
    }
    return name;
}

// The name of a pattern of the line-pattern table; empty when there is none.
std::string PatternName(int32_t index) {
    char name[32] = {};
    char sample[20] = {};
    if (!LinePattern_GetName(index, name, sample))
        return {};
    return name;
}

bool IsSymbolDefinition(EntData* entity) {
    return entity->IsType(QEN_SYMBOL) && entity->IsSubType(SYMBOL_DEFINITION);
}

}  // namespace

DbFiller::DbFiller(int32_t versionCode) : versionCode_(versionCode) {}

DbFiller::~DbFiller() {
    linetypes_.clear();
    layers_.clear();
}

drawing::Point3 DbFiller::scaled(const Pt3D& p) const {
    return {p.x * unitFactor_, p.y * unitFactor_, p.z * unitFactor_};
}

// The box starts inverted (minimum 1e300, maximum -1e300), so the first finite point sets both
// corners and addLayout can tell an untouched box by its minimum lying above its maximum. One
// infinite coordinate would stretch the box for good, hence the whole point is dropped.
void DbFiller::extend(const drawing::Point3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    extMin_ = {std::min(extMin_.x, p.x), std::min(extMin_.y, p.y), std::min(extMin_.z, p.z)};
    extMax_ = {std::max(extMax_.x, p.x), std::max(extMax_.y, p.y), std::max(extMax_.z, p.z)};
}

// ---- the fill ----------------------------------------------------------------------------------

void DbFiller::fillDatabase(drawing::Database& db, int16_t mode) {
    // The entity writers reach the database through this pointer, and addEntity and appendToOwner
    // do nothing while it is null. It is borrowed and stays set after the fill, so the database
    // must outlive any later call of a writer.
    db_ = &db;
    addRegApp(db, "ODA");
    addRegApp(db, "AVE_FINISH");
    addTextStyle(db, "OdaShxStyle", 0.0, 1.0, 0.2, 0.0, "txt", false, "", false, false, 0, 0);
    addTextStyle(db, "", 0.0, 1.0, 0.2, 0.0, "ltypeshp.shx", true, "", false, false, 0, 0);
    // The order of the steps matters: layers look up line-type handles, entities look up layers
    // and line types, and symbol instances need their blocks. The layout comes last because its
    // viewport is zoomed to the extents gathered before it.
    addLinetypes(db);
    addLayers(db);
    addSymbolBlocks(db);
    const drawing::Handle model = db.modelSpaceId();
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* entity = node->GetEnt();
        if (entity && isExported(entity, mode))
            addEntity(model, entity);
    }
    addLayout(db);
}

bool DbFiller::isExported(EntData* entity, int16_t mode) {
    if (!entity)
        return false;
    // Definitions are judged before the mode is looked at, so the selection has no say in them.
    // Passing them on writes nothing in model space, since addEntity writes a symbol only when it
    // is an instance.
    if (IsSymbolDefinition(entity))
        return !entity->IsDeleted(1) && entity->IsDeleted(255) == 0;
    if (mode == 3)
        return entity->IsDisplayable() && entity->IsHighlighted(1);
    // Outside the selection mode, entities with the consumed field set or a drawing view's id are
    // left out of the loop. The contents of a view are written through the view by addDrawingView
    // and would otherwise appear twice.
    return entity->IsDeleted(255) == 0 && entity->Header.consumed == 0 &&
           entity->Header.drawingViewId == 0;
}

drawing::Handle DbFiller::addRegApp(drawing::Database& db, const std::string& name) {
    // Find or add: a name the table holds already gives its existing handle, so asking twice makes
    // no second record.
    if (drawing::Handle existing = db.findRecord(drawing::TableKind::RegApp, name))
        return existing;
    return db.addRecord(std::make_unique<drawing::RegApp>(name)).handle();
}

drawing::Handle DbFiller::addTextStyle(drawing::Database& db, const std::string& name, double textSize,
                                       double widthFactor, double lastHeight, double obliquing,
                                       const std::string& fileName, bool isShapeFile,
                                       const std::string& typeface, bool bold, bool italic,
                                       int charset, int pitchAndFamily) {
    auto style = std::make_unique<drawing::TextStyle>(name);
    style->setShapeFile(isShapeFile);
    // The record belongs to the database from here on and the local pointer is empty, so the
    // remaining fields are set through the returned reference.
    drawing::TextStyle& added = db.addRecord(std::move(style));
    added.fixedHeight = textSize;
    added.widthFactor = widthFactor;
    // A shape-file style ignores the lastHeight argument: fillDatabase passes 0.2 for both of its
    // styles, but the one for "ltypeshp.shx" gets 22.45.
    added.lastHeight = isShapeFile ? 22.45 : lastHeight;
    added.obliqueAngle = obliquing;
    added.fontFile = fileName;
    // Without a typeface the bold, italic, character-set and pitch arguments are dropped and the
    // style keeps only its font file.
    if (!typeface.empty()) {
        added.typeface = typeface;
        added.bold = bold;
        added.italic = italic;
        added.charSet = static_cast<int16_t>(charset);
        added.pitchAndFamily = static_cast<int16_t>(pitchAndFamily);
    }
    return added.handle();
}

void DbFiller::addLinetypes(drawing::Database& db) {
    const int32_t count = LinePattern_GetCount();
    for (int32_t i = 0; i < count; ++i) {
        char name[32] = {};
        char sample[20] = {};
        if (!LinePattern_GetName(i, name, sample) || std::string(name) == kSolidPattern || !name[0])
            continue;
        // A name the table holds already (letter case aside) is not written twice.
        if (db.findRecord(drawing::TableKind::Linetype, name))
            continue;
        double dashes[LINE_PATTERN_MAX_DASHES + 1] = {};
        LinePattern_GetDashes(i, 1.0, dashes);
        // Slot 0 of the array holds the number of dashes and the lengths follow from slot 1. The
        // clamp keeps the loop inside the array whatever count comes back.
        const int n = std::clamp(static_cast<int>(dashes[0]), 0, LINE_PATTERN_MAX_DASHES);
        auto record = std::make_unique<drawing::Linetype>(name);
        record->description = sample;
        double length = 0.0;
        for (int j = 0; j < n; ++j) {
            drawing::Linetype::Dash dash;
            dash.length = dashes[j + 1];
            record->dashes.push_back(dash);
            // Gaps are negative lengths in a drawing's line type, so the total takes absolute
            // values: dashes of 0.5 and -0.25 make a pattern length of 0.75, not 0.25.
            length += std::fabs(dashes[j + 1]);
        }
        record->patternLength = length;
        drawing::Linetype& added = db.addRecord(std::move(record));
        // The key is the exact name, so findLinetypeId tells upper from lower case although the
        // table's own search does not.
        linetypes_[name] = added.handle();
    }
}

void DbFiller::addLayers(drawing::Database& db) {
    const LayerClass* tree = DocLayers();
    if (!tree)
        return;
    const uint32_t mask = LAYER_KIND_DRAWING | LAYER_KIND_SYSTEM;
    for (uint16_t number = tree->GetFirstLayer(mask, 1, -1); number != LAYER_NONE;
         number = tree->GetNextLayer(number, mask, 1, -1)) {
        bool direct = false;
        // A layer without entities gets no record and no entry in layers_. The direct flag is only
        // there for the call and is not used.
        if (!tree->HasEntities(number, &direct))
            continue;
        char path[256] = {};
        const std::string name = DrawingLayerName(tree->GetLayerPath(number, path, sizeof path, '\\'));
        if (name.empty())
            continue;
        int colour = 7;
        uint8_t index = 255, ownIndex = 255;
        // Colour 7 stands for a layer that does not use its layer pen. With the pen in use, the
        // layer's own named colour is translated, and 3 is taken when GetLayerColor answers false.
        if (tree->UsesLayerPen(number))
            colour = tree->GetLayerColor(number, &index, &ownIndex) ? LayerColorIndex(ownIndex) : 3;
        std::string linetype = PatternName(tree->GetItemPen(number).GetPattern());
        if (linetype.empty())
            linetype = kSolidPattern;
        bool own = true;
        // The answer of the call is ignored: the record is switched off by the layer's own flag
        // alone, and that flag counts as on unless the call changes it.
        tree->IsVisible(number, &own);
        // Two paths that become one name (a "." and a "_" in the same place) share the record.
        if (drawing::Handle existing = db.findRecord(drawing::TableKind::Layer, name)) {
            // The number still needs its entry, or entities on this layer would find no record.
            // The colour, line type and off state stay those of the record that came first.
            layers_[static_cast<int16_t>(number)] = existing;
            continue;
        }
        auto record = std::make_unique<drawing::Layer>(name);
        record->color = drawing::Color::fromIndex(colour);
        // By the exact name of the pattern ("SOLID" has no record: the null line type).
        record->linetype = findLinetypeId(linetype);
        record->off = !own;
        drawing::Layer& added = db.addRecord(std::move(record));
        layers_[static_cast<int16_t>(number)] = added.handle();
    }
}

void DbFiller::addSymbolBlocks(drawing::Database& db) {
    if (!gDocument)
        return;
    // Names that repeat are lengthened with "_" in the drawing; the model keeps its names.
    std::vector<std::string> names;
    std::vector<std::pair<EntData*, Pt3D>> definitions;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext()) {
        EntData* entity = node->GetEnt();
        // The reverse of the entity loop's test: here only definitions with the consumed field set
        // are taken.
        if (!entity || entity->IsDeleted(255) != 0 || entity->Header.consumed == 0 ||
            !IsSymbolDefinition(entity))
            continue;
        char text[129] = {};
        Pt3D base;
        ImpResult r = 0;
        // A definition whose name and base point cannot be read gets no block and no entry in
        // symbolBlocks_.
        if (ImpGetSymbolInfo(&r, &base, text, sizeof text, entity) != 0)
            continue;
        std::string name = text;
        // One pass is enough for exact repeats because the lengthened name is compared with the
        // later entries too. Three definitions called "A" become "A", "A_" and "A__": the third
        // turns into "A_" at the first entry and into "A__" at the second.
        for (const std::string& earlier : names)
            if (earlier == name)
                name += "_";
        // The drawing compares block names without letter case: lengthen until it is free.
        while (name.empty() || db.findRecord(drawing::TableKind::Block, name) ||
               std::find(names.begin(), names.end(), name) != names.end())
            name += "_";
        names.push_back(name);
        definitions.emplace_back(entity, base);
    }
    symbolBlocks_.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        drawing::BlockRecord& block = db.addBlock(std::move(names[i]));
        // The base point gets the same unit factor as the members, so the block's origin stays in
        // its place among them.
        block.origin = scaled(definitions[i].second);
        symbolBlocks_[definitions[i].first] = block.handle();
    }
    // The members go in once every block exists (a member may be an instance of another).
    for (const auto& [definition, base] : definitions)
        fillSymbolBlock(symbolBlocks_[definition], definition);
}

// ---- the layout --------------------------------------------------------------------------------

void DbFiller::layoutViewport(const drawing::Viewport& overall, drawing::Viewport& out) {
    // For 11 by 8.5 paper the overall viewport is 11.638 by 8.993. Dividing by the scale and
    // taking a margin off each side leaves w = 10.5 and h = 8. The result is 10.5 by 4 with its
    // centre 2 above the middle, reaching from 4.25 up to 8.25, a margin below the paper's top
    // edge.
    const double w = overall.width / kOverallViewportScale - 2.0 * kLayoutMargin;
    const double h = overall.height / kOverallViewportScale - 2.0 * kLayoutMargin;
    out.width = w;
    out.height = h * 0.5;
    out.centerPoint = {overall.centerPoint.x, overall.centerPoint.y + (h * 0.5) * 0.5,
                       overall.centerPoint.z};
    out.viewCenter = overall.viewCenter;
}

namespace {

// The current paper-space layout is the one whose block is "*Paper_Space": the block of the
// layout and that of the current one change names.
void makeCurrentLayout(drawing::Database& db, drawing::Handle block) {
    // Nothing to exchange when there is no current paper space or the new block already is it.
    const drawing::Handle current = db.paperSpaceId();
    if (!current || current == block)
        return;
    auto& mine = db.open<drawing::BlockRecord>(block);
    auto& other = db.open<drawing::BlockRecord>(current);
    const std::string mineName = mine.name(), otherName = other.name();
    // The exchange goes through a spare unique name so that the two blocks never carry the same
    // name at any step.
    other.setName(db.uniqueBlockName("*Paper_Space_swap"));
    mine.setName(otherName);
    other.setName(mineName);
}

}  // namespace

void DbFiller::addLayout(drawing::Database& db) {
    drawing::Layout& layout = db.addLayout("ODA Layout");
    const drawing::Handle block = layout.blockRecord;

    // The overall viewport of the new layout: the paper of its limits with the plot margin.
    const double paperW = layout.limMax.x - layout.limMin.x;
    const double paperH = layout.limMax.y - layout.limMin.y;
    auto overall = std::make_unique<drawing::Viewport>();
    overall->centerPoint = {(layout.limMin.x + layout.limMax.x) * 0.5,
                            (layout.limMin.y + layout.limMax.y) * 0.5, 0.0};
    overall->width = paperW * kOverallViewportScale;
    overall->height = paperH * kOverallViewportScale;
    overall->viewCenter = {overall->centerPoint.x, overall->centerPoint.y};
    overall->viewHeight = overall->height;
    overall->status = 1;
    // In a drawing, viewport number 1 of a layout is the one for the sheet itself; the viewport
    // that shows the model follows as number 2.
    overall->number = 1;
    db.setDatabaseDefaults(*overall);
    drawing::Viewport& first = db.appendEntity(block, std::move(overall));

    auto viewport = std::make_unique<drawing::Viewport>();
    db.setDatabaseDefaults(*viewport);
    drawing::Viewport& vp = db.appendEntity(block, std::move(viewport));
    // Sets the size, centre and view centre only. If model space gave no extents, that view centre
    // stays and the view height is whatever the new viewport came with.
    layoutViewport(first, vp);
    vp.status = 2;
    vp.number = 2;
    // Zoomed to the extents of what the drawing holds in model space.
    if (extMin_.x <= extMax_.x && extMin_.y <= extMax_.y) {
        const double ew = extMax_.x - extMin_.x, eh = extMax_.y - extMin_.y;
        vp.viewCenter = {(extMin_.x + extMax_.x) * 0.5, (extMin_.y + extMax_.y) * 0.5};
        const double aspect = vp.height > 0.0 ? vp.width / vp.height : 1.0;
        // The view must hold the box in both directions, so its width is turned into the height it
        // needs at the viewport's proportions. With a 10.5 by 4 viewport (aspect 2.625) a box 21
        // wide and 4 high needs 21 / 2.625 = 8, which wins over 4. A box without any size, such as
        // a single point, falls back to 1.
        double viewHeight = std::max(eh, aspect > 0.0 ? ew / aspect : ew);
        vp.viewHeight = viewHeight > 0.0 ? viewHeight : 1.0;
    }
    layout.lastActiveViewport = vp.handle();
    makeCurrentLayout(db, block);
    // TILEMODE 1 makes model space the active tab when the drawing is opened, although the new
    // layout is now the current paper space.
    db.header().tilemode = 1;
}

// ---- the shared writer -------------------------------------------------------------------------

void DbFiller::setEntityProps(EntData* entity, drawing::Entity& target) const {
    if (!entity)
        return;
    RGB8 colour;
    ImpResult r = 0;
    // When the pen colour or the pattern name cannot be read, the target keeps the value it came
    // with. The layer is assigned in any case, as the null handle when its number has no entry in
    // layers_.
    if (ImpGetPenColor(&r, entity, &colour) == 0)
        target.color = drawing::Color::fromRgb(colour.red, colour.green, colour.blue);
    target.layer = findLayerId(entity->GetLayer());
    char pattern[256] = {};
    if (ImpGetPatternName(&r, entity, pattern, sizeof pattern, 0) == 0)
        target.linetype = findLinetypeId(pattern);
}

bool DbFiller::appendToOwner(drawing::Handle owner, std::unique_ptr<drawing::Entity> entity) {
    if (!db_ || !entity)
        return false;
    // This way reads no model entity, so colour, layer and line type do not come from one;
    // appendWithProps is the way that copies them.
    db_->setDatabaseDefaults(*entity);
    drawing::Entity& added = db_->appendEntity(owner, std::move(entity));
    // While a group is being written, every entity appended here or in appendWithProps also leaves
    // its handle in the collection, from which the GROUP object is made. An entity appended past
    // these two methods would be missing from its group.
    if (collecting_)
        collecting_->push_back(added.handle());
    return added.handle() != drawing::kNullHandle;
}

drawing::Entity& DbFiller::appendWithProps(drawing::Handle owner, EntData* entity,
                                           std::unique_ptr<drawing::Entity> target) {
    // The defaults go first so that the model's properties have the last word. Unlike
    // appendToOwner, this tests neither db_ nor the target, so both must be set; the reference it
    // returns is to the entity the database now owns.
    db_->setDatabaseDefaults(*target);
    setEntityProps(entity, *target);
    drawing::Entity& added = db_->appendEntity(owner, std::move(target));
    if (collecting_)
        collecting_->push_back(added.handle());
    return added;
}

drawing::Handle DbFiller::findLayerId(int16_t layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? drawing::kNullHandle : it->second;
}

drawing::Handle DbFiller::findLinetypeId(const std::string& name) const {
    auto it = linetypes_.find(name);
    return it == linetypes_.end() ? drawing::kNullHandle : it->second;
}

void DbFiller::addEntity(drawing::Handle owner, EntData* entity) {
    if (!entity || !db_)
        return;
    // IsType(0) gives the type code itself here, whereas with a type as argument it is used as a
    // yes-or-no test.
    switch (entity->IsType(0)) {
    case QEN_SURFACE:
    case QEN_SOLID:
    case QEN_ASURFACE: addBody(owner, entity); break;
    case QEN_POINT: addPoint(owner, entity); break;
    case QEN_LINE: addLine(owner, entity); break;
    case QEN_CIRCLE: addCircle(owner, entity); break;
    case QEN_CONIC: addConic(owner, entity); break;
    case QEN_SPLINE:
    case QEN_BSPLINE: addSpline(owner, entity); break;
    case QEN_ELLIPSE: addEllipse(owner, entity); break;
    case QEN_ACURVE: addAcisCurve(owner, entity); break;
    case QEN_MESH: addMeshFaces(owner, entity); break;
    case QEN_TEXT: addText(owner, entity); break;
    case QEN_POLYGON: addPolygon(owner, entity); break;
    case QEN_GROUP: addGroup(owner, entity); break;
    case QEN_DRAWINGVIEW: addDrawingView(owner, entity); break;
    case QEN_HATCH: addHatch(owner, entity); break;
    case QEN_DIMENSION: addDimension(owner, entity); break;
    // An instance needs its definition's block to exist already, which fillDatabase ensures by
    // running addSymbolBlocks before the entity loop.
    case QEN_SYMBOL:
        // Definitions are written as blocks before the entities; instances refer to them.
        if (entity->IsSubType(SYMBOL_INSTANCE))
            addSymbolInstance(owner, entity);
        break;
    default:
        // Views, work planes, lights and the like are never written.
        break;
    }
}
