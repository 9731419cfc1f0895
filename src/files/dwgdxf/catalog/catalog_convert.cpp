// The conversion of a catalog part: its tables (layers, line types, blocks), the colour palette,
// the finishing step of every made entity and the per-kind entity converters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/named_color_table.h"
#include "base/qen_list.h"
#include "curves/curve_makers.h"
#include "curves/line_class.h"
#include "document/ent_data.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "files/drawing/colors.h"
#include "files/dwgdxf/catalog/catalog_toolkit.h"
#include "files/dwgdxf/converters_texts.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "views/view_class.h"

using namespace drawing;

namespace {

// One state serves the whole conversion, and the converters in the other files reach it through
// DxfToolkit_State(). Two conversions can therefore not run side by side.
DxfToolkitState gState;

// The texts of the conversion's steps on line 2 of the progress window.
constexpr uint32_t kTextLayers = 722, kTextLineTypes = 723, kTextFirstOfSixTables = 724,
                   kTextBlocks = 730, kTextEntities = 731, kTextFirstTable = 732;

Pt3D P(const drawing::Point3& p) { return Pt3D(p.x, p.y, p.z); }

// Components are compared with a tolerance of 1e-6, so a normal of (0, 0, 0.9999999) still counts
// as the plain z axis and causes no extrusion work.
bool IsDefaultZ(const drawing::Vector3& v) {
    return std::fabs(v.x) < 1e-6 && std::fabs(v.y) < 1e-6 && std::fabs(v.z - 1.0) < 1e-6;
}

void Finish(const Entity& source, EntData* e, int16_t inGroup, int16_t applyExtrusion) {
    if (e)
        DxfToolkit_FinishEntity(source, e, inGroup, applyExtrusion);
}

}  // namespace

DxfToolkitState& DxfToolkit_State() { return gState; }

// Assigning a fresh state drops everything an earlier conversion left behind: pending meshes, the
// current symbol, the last layer name. The drawing and the list are kept as bare pointers, so both
// must outlive the conversion.
void DxfToolkit_BeginConversion(const DxfToolkitDrawing* drawing, qenList* list,
                                const DxfToolkitOptions& options) {
    gState = DxfToolkitState();
    gState.options = options;
    gState.drawing = drawing;
    gState.list = list;
}

double DxfToolkit_UnitFactor(int16_t unitCode) {
    switch (unitCode) {
    case 2:
    case 3: return 12.0;
    case 4: return 1.0 / (0.0254 * 1000.0);
    case 5: return 1.0 / (0.0254 * 100.0);
    case 6: return 1.0 / 0.0254;
    default: return 1.0;
    }
}

// ---- palette ----

void DxfToolkit_InitPalette() { (void)palette(); }

// Numbers above 255 are read as 255. A colour equal to the preferred background is replaced by the
// preferred foreground, since the entity could not be seen otherwise. Without both preferences the
// palette colour stands.
RGB8 DxfToolkit_AciToRgb(int32_t number) {
    const Rgb c = aciToRgb(number > 255 ? 255 : number);
    RGB8 out(c.r, c.g, c.b);
    const qenColorPrefsGroup* prefs = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
    if (prefs && prefs->GetBackground() && prefs->GetForeground()) {
        const RGB8& bg = *prefs->GetBackground();
        if (bg.red == out.red && bg.green == out.green && bg.blue == out.blue)
            return *prefs->GetForeground();
    }
    return out;
}

// The sign is dropped because DXF marks a layer that is off by a negative colour number. Numbers 0
// to 7 go through the small table, higher ones through a search of the named colours by their RGB
// value.
int16_t DxfToolkit_MapLayerColor(int32_t number) {
    number = std::abs(number);
    static const int16_t kFirst[8] = {0, 2, 8, 4, 5, 3, 7, 1};
    int32_t mapped;
    if (number <= 7) {
        mapped = kFirst[number];
    } else {
        const Rgb c = aciToRgb(number > 255 ? 255 : number);
        mapped = gNamedColorTable ? gNamedColorTable->FindByColor(RGB8(c.r, c.g, c.b), -1, 4) : -1;
    }
    // Results outside 2 to 9 become 255, which includes a failed search (-1). So 1 gives 2 and 6
    // gives 7, while 0 and 7 map to 0 and 1 and both end as 255.
    return mapped <= 1 || mapped > 9 ? 255 : static_cast<int16_t>(mapped);
}

// ---- finishing ----

RGB8 DxfToolkit_EntityColor(const Entity& entity) {
    if (entity.color.isTrueColor()) {
        const Rgb c = entity.color.rgb();
        return RGB8(c.r, c.g, c.b);
    }
    if (entity.color.isByLayer()) {
        const Layer* layer = gState.drawing ? gState.drawing->layerOf(entity) : nullptr;
        if (!layer)
            return RGB8(0, 0, 0);
        if (layer->color.isTrueColor()) {
            const Rgb c = layer->color.rgb();
            return RGB8(c.r, c.g, c.b);
        }
        return DxfToolkit_AciToRgb(std::abs(layer->color.index()));
    }
    return DxfToolkit_AciToRgb(entity.color.index());
}

// The range 2 to 6 must match the one in DxfToolkit_ScalePointToInches. Points added to an already
// scaled entity would otherwise land at another scale than the entity itself.
void DxfToolkit_ScaleToInches(EntData* entity) {
    const int16_t code = gState.options.unitCode;
    if (entity && code >= 2 && code <= 6)
        DxfReader_ScaleObject(entity, DxfToolkit_UnitFactor(code));
}

// Meant for points that join an entity after its finishing step, when the entity is already in
// inches; see ConvertFace.
Pt3D DxfToolkit_ScalePointToInches(const Pt3D& p) {
    const int16_t code = gState.options.unitCode;
    const double f = code >= 2 && code <= 6 ? DxfToolkit_UnitFactor(code) : 1.0;
    return Pt3D(p.x * f, p.y * f, p.z * f);
}

// A symbol is itself finished while it is the current symbol (DefineBlock sets it first), so
// without the last test it would be added to itself as a member.
void DxfToolkit_AddToCurrentSymbol(EntData* entity) {
    if (gState.currentSymbol && entity && entity != gState.currentSymbol) {
        ImpResult r;
        ImpAddToSymbol(&r, gState.currentSymbol, entity);
    }
}

// Pen, pattern and layer are set first, then the extrusion, then the scaling, and at the end the
// entity joins symbol and list. Pass inGroup when the caller adds a whole group to the symbol
// itself, and applyExtrusion 0 when the entity was already built in its final plane.
void DxfToolkit_FinishEntity(const Entity& source, EntData* entity, int16_t inGroup,
                             int16_t applyExtrusion) {
    if (!entity)
        return;
    ImpResult r;
    ImpSetPen(&r, entity, DxfToolkit_EntityColor(source));
    const DxfToolkitDrawing* d = gState.drawing;
    if (const Linetype* lt = d ? d->linetypeOf(source) : nullptr)
        ImpSetPattern(&r, entity, lt->name().c_str());
    // The line-type scale is the pen's pattern scale; the pen width is its weight.
    ImpSetLineTypeScale(&r, entity, static_cast<float>(source.linetypeScale));
    if (gState.options.createLayers) {
        if (const Layer* layer = d ? d->layerOf(source) : nullptr) {
            // The name is kept for later users: the thickness mesh below, the group of a light
            // polyline, and the test by which ConvertFace joins faces.
            gState.lastLayerName = layer->name();
            ImpSetLayer(&r, entity, layer->name().c_str());
        }
    }
    EntData* mesh = nullptr;
    const int16_t type = DxfToolkitDrawing::typeOf(source);
    const bool carries = !IsDefaultZ(source.extrusion) || source.thickness != 0.0;
    if (carries) {
        const drawing::Vector3& n = source.extrusion;
        // Lines are left out because DXF stores their end points in world coordinates. The last
        // three tests reject a zero vector, which is not the default normal either but gives no
        // direction.
        if (applyExtrusion && type != kDxtLine && !IsDefaultZ(n) &&
            (std::fabs(n.x) >= 1e-6 || std::fabs(n.y) >= 1e-6 || std::fabs(n.z) >= 1e-6))
            ImpApplyExtrusion(&r, entity, P(n));
        // A positive thickness sweeps the curve along the normal: thickness 3 with normal (0, 0,
        // 1) gives the vector (0, 0, 3). Other kinds, and zero or negative thickness, leave mesh
        // null, and the calls below skip it.
        if (source.thickness > 0.0 && (type == kDxtLine || type == kDxtArc || type == kDxtCircle))
            ImpCreateMeshFromEntity(&r, entity, Pt3DScaleToLength(P(n), source.thickness), &mesh);
    }
    DxfToolkit_ScaleToInches(entity);
    // A group member stays out of the symbol here but is still appended to the list. The symbol
    // gets it through the group.
    if (!inGroup) {
        DxfToolkit_AddToCurrentSymbol(entity);
        DxfToolkit_AddToCurrentSymbol(mesh);
    }
    ImpAppendToList(&r, gState.list, entity);
    if (mesh) {
        ImpSetPen(&r, mesh, DxfToolkit_EntityColor(source));
        if (gState.options.createLayers && !gState.lastLayerName.empty())
            ImpSetLayer(&r, mesh, gState.lastLayerName.c_str());
        ImpAppendToList(&r, gState.list, mesh);
    }
}

// ---- tables ----

void DxfToolkit_ImportLayers() {
    if (!gState.drawing)
        return;
    const std::vector<const Layer*> layers = gState.drawing->layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer* layer = layers[i];
        DxfToolkit_ProgressRecord(static_cast<int32_t>(i), static_cast<int32_t>(layers.size()));
        const int16_t colour = DxfToolkit_MapLayerColor(layer->color.index());
        ImpResult r;
        // The layer is made with its on and locked state. Frozen then hides it whatever the
        // options say, while displayAllLayers shows a layer that is merely off.
        ImpGetLayer(&r, layer->name().c_str(), layer->isOff() ? 0 : 1, layer->isLocked() ? 1 : 0, colour);
        if (layer->isFrozen())
            ImpSetLayerVisible(&r, layer->name().c_str(), 0);
        else if (gState.options.displayAllLayers)
            ImpSetLayerVisible(&r, layer->name().c_str(), 1);
    }
}

void DxfToolkit_ImportLineTypes() {
    if (!gState.drawing)
        return;
    const std::vector<const Linetype*> linetypes = gState.drawing->linetypes();
    for (size_t i = 0; i < linetypes.size(); ++i) {
        const Linetype* lt = linetypes[i];
        DxfToolkit_ProgressRecord(static_cast<int32_t>(i), static_cast<int32_t>(linetypes.size()));
        // A line type without dashes is a continuous line, so there is no pattern to add.
        if (lt->dashes.empty())
            continue;
        std::vector<double> lengths;
        for (const Linetype::Dash& dash : lt->dashes)
            lengths.push_back(dash.length);
        LinePattern_Add(lt->name().c_str(), lt->description.c_str(), static_cast<int32_t>(lengths.size()),
                        lengths.data());
    }
}

namespace {

// Blocks are matched by handle, since the symbol's name may differ from the block's. The pointer
// leads into the blockNames vector and is no longer valid once an entry is added.
const DxfToolkitBlockName* NameOf(Handle handle) {
    for (const DxfToolkitBlockName& b : gState.blockNames)
        if (b.handle == handle)
            return &b;
    return nullptr;
}

// First-pass work for one block: an empty symbol under a free name, with the pairing of handle and
// name recorded for BeginBlock and ConvertInsert. If no symbol is made, nothing is recorded and
// the current symbol is null.
void DefineBlock(const BlockRecord& block, const Entity& begin) {
    const std::string name = DxfToolkit_UniqueSymbolName(block.name());
    ImpResult r;
    EntData* symbol = nullptr;
    ImpCreateSymbol(&r, P(block.origin), name.c_str(), &symbol);
    gState.currentSymbol = symbol;
    if (!symbol)
        return;
    gState.blockNames.push_back({name, block.handle(), symbol});
    DxfToolkit_FinishEntity(begin, symbol, 0, 1);
}

// Second-pass counterpart of DefineBlock: it makes the block's symbol current again so that the
// entities that follow are added to it. The symbol is looked up in the list by its recorded name;
// a result of 0 means found.
void BeginBlock(const BlockRecord& block, const Entity& begin) {
    const DxfToolkitBlockName* known = NameOf(block.handle());
    if (known) {
        ImpResult found = 0;
        SymbolClass* s = nullptr;
        if (ImpFindSymbolByName(&found, known->name.c_str(), &s, gState.list) == 0) {
            gState.currentSymbol = s;
            return;
        }
    }
    // Reached when the first pass recorded no symbol or the list no longer holds it. The new
    // symbol takes the block's own name, which is also what ConvertInsert falls back to for a
    // block without a record.
    ImpResult r;
    EntData* symbol = nullptr;
    ImpCreateSymbol(&r, P(block.origin), block.name().c_str(), &symbol);
    gState.currentSymbol = symbol;
    if (symbol)
        DxfToolkit_FinishEntity(begin, symbol, 0, 1);
}

}  // namespace

// The counter runs on through the whole conversion and digits are added to the name as it has
// grown. If "DOOR" is taken and the counter is 1, "DOOR1" is tried; if that is taken too, "DOOR12"
// is next.
std::string DxfToolkit_UniqueSymbolName(const std::string& blockName) {
    std::string name = blockName;
    while (FindSymbolDefByName(name.c_str(), gState.list))
        name += std::to_string(gState.nameCounter++);
    return name;
}

// Two passes are needed because a block can contain an insert of a block that comes later in the
// table. After the first pass the symbols and their final names exist, so an insert can be
// resolved in any order.
void DxfToolkit_ImportBlocks() {
    if (!gState.drawing)
        return;
    const std::vector<const BlockRecord*> blocks = gState.drawing->blockRecords();
    // Both passes count towards one total. Layout blocks are counted before they are skipped, so
    // the progress still runs to its end.
    const auto steps = static_cast<int32_t>(2 * blocks.size());
    int32_t step = 0;
    // First pass: a symbol for every block.
    for (const BlockRecord* block : blocks) {
        DxfToolkit_ProgressRecord(step++, steps);
        if (block->isLayout())
            continue;
        for (const DxfToolkitRecord& rec : gState.drawing->entities(*block)) {
            if (rec.type == kDxtBlock)
                DefineBlock(*block, *rec.entity);
            else if (rec.type == kDxtEndBlock) {
                gState.currentSymbol = nullptr;
                break;
            }
        }
    }
    // Second pass: the entities of every block but model and paper space.
    for (const BlockRecord* block : blocks) {
        DxfToolkit_ProgressRecord(step++, steps);
        if (block->isLayout())
            continue;
        // Resetting the type keeps a 3D face at the start of this block from joining the face mesh
        // left pending by the previous block.
        gState.previousType = 0;
        for (const DxfToolkitRecord& rec : gState.drawing->entities(*block)) {
            if (rec.type == kDxtBlock) {
                BeginBlock(*block, *rec.entity);
                continue;
            }
            if (rec.type == kDxtEndBlock) {
                gState.currentSymbol = nullptr;
                break;
            }
            DxfToolkit_ConvertEntity(rec);
        }
        // Covers a block whose records have no end marker; the next block's entities must not fall
        // into this symbol.
        gState.currentSymbol = nullptr;
    }
}

// Runs after the blocks, since the inserts met here need finished symbols. Clearing the current
// symbol matters twice: entities would be added to the last block, and ConvertConstruction makes
// nothing while a symbol is open.
void DxfToolkit_ConvertModelAndPaperSpace() {
    if (!gState.drawing)
        return;
    gState.previousType = 0;
    gState.currentSymbol = nullptr;
    const Database& db = gState.drawing->database();
    // The records of both spaces are gathered first so that the progress has one total. Paper
    // space comes before model space.
    std::vector<DxfToolkitRecord> records;
    for (Handle h : {db.paperSpaceId(), db.modelSpaceId()})
        if (const BlockRecord* block = gState.drawing->blockRecord(h))
            for (const DxfToolkitRecord& rec : gState.drawing->entities(*block))
                records.push_back(rec);
    for (size_t i = 0; i < records.size(); ++i) {
        DxfToolkit_ProgressRecord(static_cast<int32_t>(i), static_cast<int32_t>(records.size()));
        DxfToolkit_ConvertEntity(records[i]);
    }
}

// DxfToolkit_BeginConversion must have set the drawing and the list. The order counts: layers and
// line types come before the entities that name them, and blocks before the inserts that use them.
// Returns 0 when there is nothing to work on, otherwise 1, even if some entities were merely
// counted.
int16_t DxfToolkit_ConvertDrawing() {
    if (!gState.drawing || !gState.drawing->isOpen() || !gState.list)
        return 0;
    gState.blockNames.clear();
    gState.nameCounter = 1;
    gState.counts = DxfToolkitCounts();
    // The table of registered applications, read and passed over; the header is in hand.
    DxfToolkit_ProgressStep(3, kTextFirstTable);
    DxfToolkit_ProgressRecord(0, 1);
    if (gState.options.createLayers) {
        DxfToolkit_ProgressStep(4, kTextLayers);
        DxfToolkit_ImportLayers();
    }
    DxfToolkit_ProgressStep(5, kTextLineTypes);
    DxfToolkit_ImportLineTypes();
    // Six further tables (text styles, dimension styles, views, coordinate systems, viewports,
    // the block table's own records), passed over; the dimensions read their styles themselves.
    for (int16_t k = 0; k < 6; ++k) {
        // For k = 0 to 5 this reports steps 6 to 11 with the texts 724 to 729, just below the text
        // of the blocks step.
        DxfToolkit_ProgressStep(static_cast<int16_t>(6 + k), kTextFirstOfSixTables + k);
        DxfToolkit_ProgressRecord(0, 1);
    }
    DxfToolkit_ProgressStep(12, kTextBlocks);
    DxfToolkit_ImportBlocks();
    DxfToolkit_ProgressStep(13, kTextEntities);
    DxfToolkit_ConvertModelAndPaperSpace();
    // ConvertFace calls Changed() on a mesh when the next one begins, so the last mesh of the
    // drawing has to be completed here.
    if (gState.pendingFaceMesh) {
        gState.pendingFaceMesh->Changed();
        gState.pendingFaceMesh = nullptr;
    }
    gState.blockNames.clear();
    return 1;
}
