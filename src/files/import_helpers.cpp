// The importers' construction helpers: lists, attributes, points, lines, circles and the
// symbol placement and grid mesh rules.
#include "files/import_helpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/qen_list.h"
#include "curves/splines/bspline_class.h"
#include "curves/splines/bspline_makers.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "views/view_class.h"
#include "model/gei_entity.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_fit.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "base/named_color_table.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "entities/text_class.h"
#include "entities/group_class.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "document/symbol_layers.h"
#include "document/entity_names.h"
#include "drafting/symbol_class.h"
#include "drafting/poly_class.h"
#include "model/mesh_class.h"
#include "document/document.h"
#include "renderdata/light_class.h"

namespace {

// Builds and edits entities from the plain values an importer has read: points, radii, angles,
// names and colours. The creators clear the out pointer or fill it with the new object, test their
// input, and hand over an entity that the caller then owns. Such entities are usually collected in
// a list, which ImpAddToDocument empties into the document or ImpDeleteList destroys. Layers and
// symbol definitions are looked up by name, and two file-level caches speed this up while a guard
// object of the matching class lives. Store writes a function's code through its optional first
// argument and returns the same code.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kMinRadius = 1e-14;
constexpr double kMaxRadius = 1e16;
// The mesh parameter of an entity's mesh: the samples taken along a curve.
constexpr double kEntityMeshSamples = 20.0;
// The most points of a smooth grid mesh (its counts multiply into a 32-bit index).
constexpr int64_t kMaxGridPoints = 0x7FFFFFFF / 4;

ImpResult Store(ImpResult* result, ImpResult value) {
    if (result)
        *result = value;
    return value;
}

// Both limits are exclusive. Zero and negative radii fail the first comparison, infinity fails the
// second, and a NaN fails both, so callers need no separate finite test for the radius.
bool RadiusAllowed(double r) { return r > kMinRadius && r < kMaxRadius; }

// Null stands for no entity as well as for an entity of another type, which lets callers make one
// test before they use the circle.
CircleClass* AsCircle(EntData* entity) {
    return entity && entity->IsType(QEN_CIRCLE) ? static_cast<CircleClass*>(entity) : nullptr;
}

}  // namespace

// ---- import lists and the document ----

ImpResult ImpNewList(ImpResult* result, qenList** listOut) {
    // A missing argument answers 1 and a failed allocation -1, so callers of the list functions
    // have to test for a result other than 0, not for -1 alone.
    if (!listOut)
        return Store(result, 1);
    *listOut = new (std::nothrow) qenList();
    if (!*listOut)
        return Store(result, -1);
    (*listOut)->SetGrowBy(25);
    return Store(result, 0);
}

// Destroys the entities and the list object itself, so the caller's pointers to both are dead
// afterwards. After ImpAddToDocument the list is empty, and this call then frees just the list.
ImpResult ImpDeleteList(ImpResult* result, qenList* list) {
    if (!list)
        return Store(result, 1);
    // An entity appended twice is destroyed once.
    std::unordered_set<EntData*> done;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list->GetItem(i));
        if (entity && done.insert(entity).second)
            delete entity;
    }
    delete list;
    return Store(result, 0);
}

ImpResult ImpAppendToList(ImpResult* result, qenList* list, EntData* entity) {
    if (!list || !entity)
        return Store(result, 1);
    // An entity that answers 0 to this test is not appended although the result is still 0. It
    // then stays with the caller, because ImpDeleteList will not find it in the list.
    if (entity->IsType(0) != 0)
        list->Append(entity);
    return Store(result, 0);
}

// Moves the entities into the document and leaves the list object alive but empty. The caller
// still has to delete the list.
ImpResult ImpAddToDocument(ImpResult* result, qenList** listRef, int16_t /*showProgress*/,
                           int16_t applyMemberMarks) {
    if (!listRef)
        return Store(result, 1);
    qenList* list = *listRef;
    if (!list || !DocEntities())
        return Store(result, -1);
    std::unordered_set<EntData*> added;  // an entity appended twice joins the document once
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* entity = static_cast<EntData*>(list->GetItem(i));
        if (!entity || !added.insert(entity).second)
            continue;
        const int32_t mark = entity->SourceMark;
        // The mark is split into two 16-bit halves, through unsigned so that a negative mark
        // shifts without sign bits. A mark of 0x00020005 has halves 5 and 2 and sets consumed when
        // applyMemberMarks is on; a mark of 5 has a high half of 0 and does not.
        const auto low = static_cast<uint16_t>(static_cast<uint32_t>(mark) & 0xFFFFu);
        const auto high = static_cast<uint16_t>(static_cast<uint32_t>(mark) >> 16);
        if (applyMemberMarks && low != 0 && high != 0 && mark != 1)
            entity->Header.consumed = 1;
        // Reset only after its halves were read above, and before the entity joins the document,
        // so the import's mark does not go in with it.
        entity->SourceMark = 0;
        DocEntities()->Add(entity);
    }
    // The document holds the entities now. Taking them out of the list keeps a later ImpDeleteList
    // from destroying them a second time.
    list->RemoveAll(0, 0);
    return Store(result, 0);
}

// Does nothing and reports failure to whoever calls it.
ImpResult ImpNoOp(ImpResult* result) { return Store(result, -1); }

// ---- layers ----

namespace {

// The names the layer helpers found while an ImpLayerNameCache lives, for the layer tree they
// were found in.
struct NameHash {
    using is_transparent = void;
    // Together with std::equal_to<> and is_transparent this lets the maps be searched with a
    // string_view, so a lookup builds no temporary std::string. Both the hash and the comparison
    // have to be transparent for that.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

struct LayerNameCacheState {
    // How many ImpLayerNameCache objects live at the moment. At 0 the map is neither read nor
    // filled.
    int32_t depth = 0;
    // The layer tree the remembered numbers belong to; numbers found in one tree mean nothing in
    // another. It is compared and not followed.
    const LayerClass* tree = nullptr;
    std::unordered_map<std::string, uint16_t, NameHash, std::equal_to<>> numbers;
};
LayerNameCacheState gLayerNames;

}  // namespace

// The old depth is tested, so the outermost object starts with an empty cache and a nested one
// goes on using what was already found.
ImpLayerNameCache::ImpLayerNameCache() {
    if (gLayerNames.depth++ == 0) {
        gLayerNames.tree = nullptr;
        gLayerNames.numbers.clear();
    }
}

// The new depth is tested here: the names are dropped when the outermost object ends, not when a
// nested one does.
ImpLayerNameCache::~ImpLayerNameCache() {
    if (--gLayerNames.depth == 0) {
        gLayerNames.tree = nullptr;
        gLayerNames.numbers.clear();
    }
}

// Answers LAYER_NONE for a null name, for no layer tree and for an unknown name. While a cache
// lives, a remembered number is tried first and the tree is searched only when that gives nothing
// usable.
uint16_t ImpFindLayerNumber(const char* name) {
    LayerClass* layers = DocLayers();
    if (!name || !layers)
        return LAYER_NONE;
    LayerNameCacheState& cache = gLayerNames;
    if (cache.depth > 0) {
        // Another tree, for example that of another document, makes the remembered numbers
        // worthless, so they go before the first lookup in the new tree.
        if (cache.tree != layers) {
            cache.numbers.clear();
            cache.tree = layers;
        }
        // A remembered layer answers while it is still a drawing layer of that name.
        if (auto it = cache.numbers.find(std::string_view(name)); it != cache.numbers.end()) {
            // The layer may have been renamed or removed since it was remembered, so the number is
            // checked against the tree before it is used. An item without a name of its own is
            // compared by its display name.
            const LayerItem* item = layers->GetLayerItem(it->second);
            if (item && (item->flags & LAYER_KIND_DRAWING) &&
                (item->name.empty() ? layers->DisplayName(it->second) == name : item->name == name))
                return it->second;
            // The stale entry has to go, because the emplace further down does not overwrite a key
            // that is already there.
            cache.numbers.erase(it);
        }
    }
    const int32_t number = layers->FindLayer(name);
    if (number < 0)
        return LAYER_NONE;
    // Only hits are remembered. A name that was not found is searched again next time, so a layer
    // added in between is found; GetOrMakeLayer depends on this when it looks twice for the same
    // name.
    if (cache.depth > 0)
        cache.numbers.emplace(name, static_cast<uint16_t>(number));
    return static_cast<uint16_t>(number);
}

namespace {

// Index 255 clears the layer colour, 0 to 9 takes that entry of the named colour table; other
// values (and entries the table does not have) change nothing. False for an unknown layer.
bool SetLayerColorIndex(uint16_t number, int16_t index) {
    return DocLayers() && DocLayers()->SetItemColorIndex(number, index);
}

// The number of the named layer, made with its states when missing; LAYER_NONE on failure.
uint16_t GetOrMakeLayer(const char* name, int16_t shown, int16_t locked, int16_t colourIndex,
                        const RGB8* colour) {
    if (!name || !DocLayers())
        return LAYER_NONE;
    // The states and the colour are given to a layer made here and to no other. A layer that
    // exists already keeps its visibility, lock and colour, whatever the arguments say.
    if (ImpFindLayerNumber(name) == LAYER_NONE) {
        const int32_t made = DocLayers()->AddLayer(name, 0);
        // The range is checked while the number still has 32 bits. After the cast to 16 bits,
        // 65537 would look like layer 1.
        if (made <= 0 || made >= LAYER_NONE)
            return LAYER_NONE;
        const auto number = static_cast<uint16_t>(made);
        DocLayers()->SetVisible(number, shown != 0);
        DocLayers()->SetLocked(number, locked != 0);
        if (colour)
            DocLayers()->SetItemColor(number, *colour);
        else
            SetLayerColorIndex(number, colourIndex);
    }
    // This second lookup serves both cases: it gives the number of the old or the new layer, and
    // while a cache lives it leaves a new layer in it.
    return ImpFindLayerNumber(name);
}

}  // namespace

ImpResult ImpGetLayer(ImpResult* result, const char* name, int16_t shown, int16_t locked,
                      int16_t colourIndex) {
    return Store(result, GetOrMakeLayer(name, shown, locked, colourIndex, nullptr) == LAYER_NONE ? -1 : 0);
}

ImpResult ImpGetLayerWithColor(ImpResult* result, const char* name, int16_t shown, int16_t locked,
                               RGB8 colour) {
    // The 255 has no effect here, since a given colour takes precedence over the index.
    return Store(result, GetOrMakeLayer(name, shown, locked, 255, &colour) == LAYER_NONE ? -1 : 0);
}

ImpResult ImpSetLayerColorIndexByName(ImpResult* result, const char* name, int16_t colourIndex) {
    const uint16_t number = ImpFindLayerNumber(name);
    if (number == LAYER_NONE)
        return Store(result, -1);
    return Store(result, SetLayerColorIndex(number, colourIndex) ? 0 : -1);
}

ImpResult ImpSetLayerPenByNumber(ImpResult* result, int16_t number, const dsLineFont* pen) {
    // Layer numbers above 32767 arrive as negative values in the signed argument, and the cast
    // restores them: 40000 comes in as -25536 and is 40000 again here.
    const auto n = static_cast<uint16_t>(number);
    if (!pen || !DocLayers() || n == 0 || n == LAYER_NONE || !DocLayers()->FindItem(n))
        return Store(result, -1);
    return Store(result, DocLayers()->SetItemPen(n, *pen) ? 0 : -1);
}

ImpResult ImpSetLayerPenByName(ImpResult* result, const char* name, const dsLineFont* pen) {
    // An unknown name needs no test of its own. LAYER_NONE survives the trip through the signed
    // type and is refused by ImpSetLayerPenByNumber.
    return ImpSetLayerPenByNumber(result, static_cast<int16_t>(ImpFindLayerNumber(name)), pen);
}

ImpResult ImpSetLayerPen(ImpResult* result, const char* name, const dsLineFont* pen) {
    return ImpSetLayerPenByName(result, name, pen);
}

ImpResult ImpGetLayerPenByNumber(ImpResult* result, int16_t number, dsLineFont* penOut) {
    const auto n = static_cast<uint16_t>(number);
    if (!penOut || !DocLayers() || n == 0 || n == LAYER_NONE || !DocLayers()->FindItem(n))
        return Store(result, -1);
    return Store(result, DocLayers()->CopyItemPen(n, penOut) ? 0 : -1);
}

ImpResult ImpGetLayerPenByName(ImpResult* result, const char* name, dsLineFont* penOut) {
    return ImpGetLayerPenByNumber(result, static_cast<int16_t>(ImpFindLayerNumber(name)), penOut);
}

ImpResult ImpGetLayerName(ImpResult* result, EntData* entity, char* buffer, int32_t length) {
    if (!entity || !buffer || length <= 0 || !DocLayers())
        return Store(result, -1);
    // Emptied before the layer is checked, so an entity without a known layer leaves an empty name
    // behind together with the -1.
    buffer[0] = '\0';
    const auto number = static_cast<uint16_t>(entity->Header.layer);
    if (number == 0 || number == LAYER_NONE || !DocLayers()->FindItem(number))
        return Store(result, -1);
    return Store(result, DocLayers()->GetLayerName(number, buffer, length) ? 0 : -1);
}

// Puts the entity on the named layer and makes that layer when it is missing. Unlike ImpGetLayer
// it gives the new layer no states or colour, so it stays as AddLayer made it.
ImpResult ImpSetLayer(ImpResult* result, EntData* entity, const char* name) {
    if (!entity)
        return Store(result, -1);
    uint16_t number = LAYER_NONE;
    // A symbol of subtype 1 goes to the layer that CreateSymbolConLayer answers; the name is not
    // used for it and may be null.
    if (entity->IsType(QEN_SYMBOL) && entity->IsSubType(1)) {
        number = CreateSymbolConLayer();
    } else if (name && DocLayers()) {
        number = ImpFindLayerNumber(name);
        if (number == LAYER_NONE) {
            const int32_t made = DocLayers()->AddLayer(name, 0);
            if (made > 0 && made < LAYER_NONE)
                number = static_cast<uint16_t>(made);
        }
    }
    // The number is still LAYER_NONE when there was no name, no layer tree or no room for a new
    // layer, so this one check covers those failures and the symbol layer's as well.
    if (!IsValidLayerNumber(number))
        return Store(result, -1);
    entity->SetLayer(static_cast<int16_t>(number), entity);
    return Store(result, 0);
}

// The caller's number is passed on without a lookup, so it has to belong to an existing layer
// already. For a symbol of subtype 1 it is replaced by the symbol layer, and that number is
// checked.
ImpResult ImpSetLayerNumber(ImpResult* result, EntData* entity, int16_t number) {
    if (!entity)
        return Store(result, -1);
    if (entity->IsType(QEN_SYMBOL) && entity->IsSubType(1)) {
        const uint16_t symbolLayer = CreateSymbolConLayer();
        if (!IsValidLayerNumber(symbolLayer))
            return Store(result, -1);
        number = static_cast<int16_t>(symbolLayer);
    }
    entity->SetLayer(number, entity);
    return Store(result, 0);
}

ImpResult ImpFindLayer(ImpResult* result, const char* name, int16_t* numberOut) {
    if (!name || !numberOut)
        return Store(result, -1);
    // An unknown name is reported through the number, which becomes -1, while the result stays 0.
    // Callers therefore have to look at numberOut as well as at the result.
    const uint16_t number = ImpFindLayerNumber(name);
    *numberOut = number == LAYER_NONE ? int16_t(-1) : static_cast<int16_t>(number);
    return Store(result, number == 0 ? -1 : 0);
}

ImpResult ImpLookupLayer(ImpResult* result, const char* name, int16_t* numberOut) {
    return ImpFindLayer(result, name, numberOut);
}

ImpResult ImpSetLayerVisible(ImpResult* result, const char* name, int16_t shown) {
    const uint16_t number = ImpFindLayerNumber(name);
    if (number == LAYER_NONE)
        return Store(result, -1);
    // A number other than LAYER_NONE proves that DocLayers() is not null, since ImpFindLayerNumber
    // tested it. The setters below rest on the same fact.
    DocLayers()->SetVisible(number, shown != 0);
    return Store(result, 0);
}

ImpResult ImpSetLayerLockedByName(ImpResult* result, const char* name, int16_t locked) {
    const uint16_t number = ImpFindLayerNumber(name);
    if (number == LAYER_NONE)
        return Store(result, -1);
    DocLayers()->SetLocked(number, locked != 0);
    return Store(result, 0);
}

ImpResult ImpSetCurrentLayerByName(ImpResult* result, const char* name) {
    const uint16_t number = ImpFindLayerNumber(name);
    if (number == LAYER_NONE)
        return Store(result, -1);
    DocLayers()->SetCurrentLayer(number);
    return Store(result, 0);
}

// ---- attributes ----

ImpResult ImpSetName(ImpResult* result, EntData* entity, const char* text) {
    if (!entity)
        return Store(result, -1);
    entity->SetName(text);
    return Store(result, 0);
}

ImpResult ImpGetName(ImpResult* result, EntData* entity, char* buffer, int32_t length) {
    if (!entity || !buffer || length <= 0)
        return Store(result, -1);
    buffer[0] = 0;
    entity->GetName(buffer, length);
    return Store(result, 0);
}

// Turns channels from 0 to 1 into bytes, clamped at both ends: -0.2 gives 0, 0.5 gives 127.5 and
// rounds to 128, and 1.7 gives 255.
RGB8 ImpPenOfUnitColour(double r, double g, double b) {
    const auto channel = [](double v) {
        // Written as a negation so that a NaN, which fails every comparison, becomes 0 and does
        // not reach lround.
        if (!(v > 0.0))
            return static_cast<uint8_t>(0);
        if (v >= 1.0)
            return static_cast<uint8_t>(255);
        return static_cast<uint8_t>(std::lround(v * 255.0));
    };
    return RGB8(channel(r), channel(g), channel(b));
}

ImpResult ImpSetPen(ImpResult* result, EntData* entity, RGB8 colour) {
    if (!entity)
        return Store(result, -1);
    entity->SetPen(colour);
    return Store(result, 0);
}

ImpResult ImpGetPenColor(ImpResult* result, EntData* entity, RGB8* colourOut) {
    if (!colourOut)
        return Store(result, -1);
    *colourOut = entity ? entity->Header.lineStyle.color : RGB8();
    return Store(result, entity ? 0 : -1);
}

ImpResult ImpSetWeight(ImpResult* result, EntData* entity, float weight) {
    if (!entity)
        return Store(result, -1);
    entity->Header.lineStyle.weight = weight;
    return Store(result, 0);
}

ImpResult ImpSetWeightD(ImpResult* result, EntData* entity, double weight) {
    return ImpSetWeight(result, entity, static_cast<float>(weight));
}

ImpResult ImpGetWeight(ImpResult* result, EntData* entity, float* weightOut) {
    if (!entity || !weightOut)
        return Store(result, -1);
    *weightOut = entity->Header.lineStyle.weight;
    return Store(result, 0);
}

ImpResult ImpSetScale(ImpResult* result, EntData* entity, float scale) {
    if (!entity)
        return Store(result, -1);
    entity->Header.lineStyle.scale = scale;
    return Store(result, 0);
}

ImpResult ImpSetScaleD(ImpResult* result, EntData* entity, double scale) {
    return ImpSetScale(result, entity, static_cast<float>(scale));
}

ImpResult ImpGetScale(ImpResult* result, EntData* entity, float* scaleOut) {
    if (!entity || !scaleOut)
        return Store(result, -1);
    *scaleOut = entity->Header.lineStyle.scale;
    return Store(result, 0);
}

ImpResult ImpSetLineTypeScale(ImpResult* result, EntData* entity, float scale) {
    if (!entity)
        return Store(result, -1);
    // Goes through the line style's own setter, whereas ImpSetScale writes the same style's scale
    // field directly.
    entity->Header.lineStyle.SetScale(scale);
    return Store(result, 0);
}

ImpResult ImpSetFlagBit0(ImpResult* result, EntData* entity, int16_t on) {
    if (!entity)
        return Store(result, -1);
    if (on)
        entity->Header.flagMask |= 1u;
    else
        entity->Header.flagMask &= ~1u;
    return Store(result, 0);
}

ImpResult ImpGetFlagBit0(ImpResult* result, EntData* entity, int16_t* valueOut) {
    if (!entity || !valueOut)
        return Store(result, -1);
    *valueOut = (entity->Header.flagMask & 1u) ? 1 : 0;
    return Store(result, 0);
}

ImpResult ImpSetLockedByte(ImpResult* result, EntData* entity, uint8_t value) {
    if (!entity)
        return Store(result, -1);
    entity->Header.locked = value;
    return Store(result, 0);
}

ImpResult ImpGetLockedByte(ImpResult* result, EntData* entity, int16_t* valueOut) {
    if (!entity || !valueOut)
        return Store(result, -1);
    *valueOut = entity->Header.locked;
    return Store(result, 0);
}

ImpResult ImpSetShowPoints(ImpResult* result, EntData* entity, int16_t on) {
    if (!entity)
        return Store(result, -1);
    if (on)
        entity->Header.displayFlags |= 1u;
    else
        entity->Header.displayFlags &= static_cast<uint8_t>(~1u);
    return Store(result, 0);
}

ImpResult ImpGetShowPoints(ImpResult* result, EntData* entity, int16_t* valueOut) {
    if (!entity || !valueOut)
        return Store(result, -1);
    *valueOut = entity->Header.displayFlags & 1;
    return Store(result, 0);
}

ImpResult ImpGetCenter(ImpResult* result, EntData* entity, Pt3D* pointOut) {
    CircleClass* c = AsCircle(entity);
    if (!c || !pointOut)
        return Store(result, -1);
    c->GetCenter(pointOut);
    return Store(result, 0);
}

// ---- points ----

ImpResult ImpSetPoints(ImpResult* result, const Pt3D* points, int32_t n, EntData* entity) {
    // A count of 0 is let through even without an array; a null array is refused when the count
    // says that there is something to read. The entity is untouched on failure.
    if (!entity || n < 0 || (n > 0 && !points))
        return Store(result, -1);
    entity->AssignPts(points, n);
    // Has to follow AssignPts, since the entity is regenerated from the points it holds at this
    // moment.
    entity->Changed();
    return Store(result, 0);
}

ImpResult ImpSetPoint(ImpResult* result, const Pt3D& point, EntData* entity) {
    return ImpSetPoints(result, &point, 1, entity);
}

ImpResult ImpSetPoints2(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData* entity) {
    const Pt3D points[2] = {p1, p2};
    return ImpSetPoints(result, points, 2, entity);
}

ImpResult ImpSetTwoPoints(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData* entity) {
    return ImpSetPoints2(result, p1, p2, entity);
}

ImpResult ImpGetFirstPoint(ImpResult* result, Pt3D* pointOut, EntData* entity) {
    if (!pointOut)
        return Store(result, -1);
    pointOut->Clear();
    if (!entity)
        return Store(result, -1);
    // An entity without points still answers 0, and the point keeps the cleared value set above.
    // The result alone does not show that a point was read.
    if (entity->NumDefPts > 0 && entity->Pts)
        *pointOut = entity->Pts[0];
    return Store(result, 0);
}

ImpResult ImpGetFirstPointOf(ImpResult* result, Pt3D* pointOut, EntData* entity) {
    return ImpGetFirstPoint(result, pointOut, entity);
}

ImpResult ImpGetEndPoints(ImpResult* result, Pt3D* p1Out, Pt3D* p2Out, EntData* entity) {
    if (!p1Out || !p2Out)
        return Store(result, -1);
    p1Out->Clear();
    p2Out->Clear();
    if (!entity)
        return Store(result, -1);
    // An entity with fewer than two points reports the origin for the missing ones.
    if (entity->Pts && entity->NumDefPts > 0)
        *p1Out = entity->Pts[0];
    if (entity->Pts && entity->NumDefPts > 1)
        *p2Out = entity->Pts[1];
    return Store(result, 0);
}

ImpResult ImpGetTwoPoints(ImpResult* result, Pt3D* p1Out, Pt3D* p2Out, EntData* entity) {
    return ImpGetEndPoints(result, p1Out, p2Out, entity);
}

ImpResult ImpGetPoints(ImpResult* result, Pt3D* firstOut, int32_t* countOut, EntData* entity) {
    // Cleared even if firstOut is missing, so a caller who ignores the result sees a count of 0
    // and not an old number.
    if (countOut)
        *countOut = 0;
    if (!firstOut || !countOut)
        return Store(result, -1);
    firstOut->Clear();
    if (!entity)
        return Store(result, -1);
    *countOut = entity->GetNumPts();
    if (entity->Pts && entity->NumDefPts > 0)
        *firstOut = entity->Pts[0];
    return Store(result, 0);
}

// ---- lines ----

ImpResult ImpCreateLine(ImpResult* result, const Pt3D& p1, const Pt3D& p2, EntData** lineOut) {
    if (!lineOut)
        return Store(result, -1);
    *lineOut = new (std::nothrow) LineClass(p1, p2);
    return Store(result, *lineOut ? 0 : -1);
}

ImpResult ImpCreateText(ImpResult* result, const Pt3D& position, EntData** textOut) {
    if (!textOut)
        return Store(result, -1);
    *textOut = new (std::nothrow) TextClass(position);
    return Store(result, *textOut ? 0 : -1);
}

ImpResult ImpCreateLineWithPts(ImpResult* result, const Pt3D* points, int32_t n, EntData** lineOut) {
    if (!lineOut)
        return Store(result, -1);
    *lineOut = nullptr;
    if (n < 0 || (n > 0 && !points))
        return Store(result, -1);
    auto* line = new (std::nothrow) LineClass();
    if (!line)
        return Store(result, -1);
    line->AssignPts(points, n);
    // AssignPts reports nothing here, so the stored count is compared with the wanted one. A line
    // that did not take the points is destroyed and not handed out incomplete.
    if (n > 0 && line->NumDefPts != n) {
        delete line;
        return Store(result, -1);
    }
    *lineOut = line;
    return Store(result, 0);
}

ImpResult ImpCreateLineFromArray(ImpResult* result, const Pt3D* points, int32_t n, EntData** lineOut) {
    if (!lineOut)
        return Store(result, -1);
    *lineOut = nullptr;
    if (n < 0 || (n > 0 && !points))
        return Store(result, -1);
    auto* line = new (std::nothrow) LineClass(points, n, 1);
    if (!line)
        return Store(result, -1);
    // Here the count is compared for 0 points as well, unlike in ImpCreateLineWithPts, so an empty
    // array gives a line only if the constructor leaves it without points.
    if (line->NumDefPts != n) {
        delete line;
        return Store(result, -1);
    }
    *lineOut = line;
    return Store(result, 0);
}

ImpResult ImpCreatePoint(ImpResult* result, const Pt3D& position, EntData** pointOut) {
    if (!pointOut)
        return Store(result, -1);
    *pointOut = nullptr;
    // The point is refused before PointClassAt is called, so nothing has been made that would need
    // freeing.
    if (!ImpPointInRange(position))
        return Store(result, -1);
    PointClass* point = PointClass::PointClassAt(&position);
    if (!point)
        return Store(result, -1);
    *pointOut = point;
    return Store(result, 0);
}

ImpResult ImpCreateConstructionLine(ImpResult* result, const Pt3D& p1, const Pt3D& p2,
                                    EntData** lineOut) {
    if (!lineOut)
        return Store(result, -1);
    *lineOut = nullptr;
    // The current view comes first, then the main one. Without either the width stays 0, and the
    // test below refuses the line.
    const ViewClass* view = gCurrentView ? gCurrentView : gMainView;
    const double w = view ? view->viewMax.x - view->viewMin.x : 0.0;
    const Pt3D d(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The negated comparisons also catch NaN. A length of 0 has to be refused, because it is the
    // divisor below and two equal points give no direction.
    if (!(w > 0.0) || !std::isfinite(w) || !(length > 0.0) || !std::isfinite(length))
        return Store(result, -1);
    // Scales the direction to twice the view's width and adds that at both ends. In a view 100
    // wide, p1 at x 0 and p2 at x 10 give k = 20 and e = 200, so the line runs from x -200 to x
    // 210.
    const double k = 2.0 * w / length;
    const Pt3D e(d.x * k, d.y * k, d.z * k);
    auto* line = new (std::nothrow) LineClass(Pt3D(p1.x - e.x, p1.y - e.y, p1.z - e.z),
                                              Pt3D(p2.x + e.x, p2.y + e.y, p2.z + e.z));
    if (!line)
        return Store(result, -1);
    line->MakeConstructionLine();
    line->Changed();
    *lineOut = line;
    return Store(result, 0);
}

ImpResult ImpCreateBSpline(ImpResult* result, const Pt3D* points, int32_t n, EntData** splineOut) {
    if (!splineOut)
        return Store(result, -1);
    *splineOut = nullptr;
    // At least four points are needed; three or fewer are refused.
    if (!points || n <= 3)
        return Store(result, -1);
    auto* spline = new (std::nothrow) BSplClass();
    if (!spline)
        return Store(result, -1);
    spline->SetSubType(3);
    spline->AssignPts(points, n);
    if (spline->NumDefPts != n) {
        delete spline;
        return Store(result, -1);
    }
    *splineOut = spline;
    // The spline is handed out before Changed is asked, so with a -1 from here splineOut still
    // holds an object that the caller owns. The -1 answers above leave it null.
    return Store(result, spline->Changed() ? 0 : -1);
}

// ---- circles and arcs ----

ImpResult ImpCreateBSplineFromPoints(ImpResult* result, int16_t kind, const Pt3D* points, int32_t n,
                                     EntData** splineOut) {
    if (!splineOut)
        return Store(result, -1);
    *splineOut = nullptr;
    // Kind 0 is taken as kind 1. The range test below then allows 1 to 4, which also makes the
    // later cast to a byte lossless.
    if (kind == 0)
        kind = 1;
    if (!points || n < 2 || kind < 1 || kind > 4)
        return Store(result, -1);
    BSplClass* spline = nullptr;
    if (kind == 4) {
        // Points with handles fitted through them.
        spline = new (std::nothrow) BSplClass();
        if (spline) {
            spline->SetSubType(4);
            spline->AssignPts(points, n);
            // Both failures end the same way: the spline is freed and the pointer cleared, so the
            // shared null test below reports them together with a failed allocation.
            if (spline->NumDefPts != n || !BSpl_FitThroughPoints(spline, true)) {
                delete spline;
                spline = nullptr;
            }
        }
    } else {
        spline = BSplClass::BSplClassFromPoints(points, n, static_cast<uint8_t>(kind));
    }
    if (!spline)
        return Store(result, -1);
    // A spline that cannot be regenerated is destroyed and splineOut stays null, so a -1 from this
    // function leaves the caller nothing to free.
    if (!spline->Changed()) {
        delete spline;
        return Store(result, -1);
    }
    *splineOut = spline;
    return Store(result, 0);
}

// Makes a spline of kind 1 through the points and then overwrites its last two definition points
// with the end slopes. start and end are vectors relative to the end points, not positions.
ImpResult ImpCreateBSplineWithEnds(ImpResult* result, const Pt3D* points, int32_t n,
                                   const Pt3D& start, const Pt3D& end, EntData** splineOut) {
    if (!splineOut)
        return Store(result, -1);
    *splineOut = nullptr;
    BSplClass* spline = nullptr;
    if (!points || n < 2 || !SetBSplineFromPoints(points, n, 1, &spline) || !spline)
        return Store(result, -1);
    // Both end slopes are given: the slope points after the n through points.
    const int32_t m = spline->NumDefPts - 2;
    // Guarantees that Pts[m - 1] and the two slope points exist before they are used below.
    if (m < 2) {
        delete spline;
        return Store(result, -1);
    }
    spline->SlopeStatus.assign(2, 1);
    // With 7 definition points m is 5: Pts[0] to Pts[4] are passed through, Pts[5] becomes Pts[0]
    // + start and Pts[6] becomes Pts[4] + end. Changed has to follow, so that the curve is
    // regenerated with these slopes.
    spline->Pts[m] = spline->Pts[0] + start;
    spline->Pts[m + 1] = spline->Pts[m - 1] + end;
    spline->Changed();
    *splineOut = spline;
    return Store(result, 0);
}

ImpResult ImpCreateCircle(ImpResult* result, const Pt3D& centre, double radius, EntData** circleOut) {
    if (!circleOut)
        return Store(result, -1);
    *circleOut = nullptr;
    if (!RadiusAllowed(radius))
        return Store(result, -1);
    *circleOut = new (std::nothrow) CircleClass(centre, radius, Pt3D(0, 0, 1));
    return Store(result, *circleOut ? 0 : -1);
}

ImpResult ImpCreateCircleWithNormal(ImpResult* result, const Pt3D& centre, double radius,
                                    const Pt3D& normal, EntData** circleOut) {
    if (!circleOut)
        return Store(result, -1);
    *circleOut = nullptr;
    // The length serves to refuse a zero or non-finite normal; the normal itself is passed on as
    // given and not scaled to length 1.
    const double len = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!RadiusAllowed(radius) || !(len > 1e-12) || !std::isfinite(len))
        return Store(result, -1);
    *circleOut = new (std::nothrow) CircleClass(centre, radius, normal);
    return Store(result, *circleOut ? 0 : -1);
}

// Takes the angles in radians and turns them into degrees for the circle: an end of pi / 2 is
// passed as 90. ImpGetArc reads the stored angles back without converting them. The arc lies in a
// plane with normal +Z and its angle 0 points along +X.
ImpResult ImpCreateArc(ImpResult* result, const Pt3D& centre, double radius, double start,
                       double end, EntData** arcOut) {
    if (!arcOut)
        return Store(result, -1);
    *arcOut = nullptr;
    if (!RadiusAllowed(radius) || !std::isfinite(start) || !std::isfinite(end))
        return Store(result, -1);
    *arcOut = new (std::nothrow) CircleClass(centre, radius, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                             start * kRadToDeg, end * kRadToDeg);
    return Store(result, *arcOut ? 0 : -1);
}

// The array has to hold four points, and the four are read whatever the kind is. The kind is
// limited to 0 to 255 so that the cast to a byte keeps its value.
ImpResult ImpCreateCircleFromDef(ImpResult* result, int16_t kind, const Pt3D& normal,
                                 const Pt3D* points, EntData** circleOut) {
    if (!circleOut)
        return Store(result, -1);
    *circleOut = nullptr;
    if (!points || kind < 0 || kind > 255)
        return Store(result, -1);
    for (int k = 0; k < 4; ++k)
        if (!std::isfinite(points[k].x) || !std::isfinite(points[k].y) || !std::isfinite(points[k].z))
            return Store(result, -1);
    const Pt3D& c = points[1];
    const Pt3D& b = points[2];
    // The radius is the distance from points[1] to points[2]: (0, 0, 0) and (3, 4, 0) give 5. It
    // is computed just to refuse circles that are too small or too large, and the constructor gets
    // the points themselves.
    const double radius = std::sqrt((b.x - c.x) * (b.x - c.x) + (b.y - c.y) * (b.y - c.y) + (b.z - c.z) * (b.z - c.z));
    if (!RadiusAllowed(radius))
        return Store(result, -1);
    auto* circle = new (std::nothrow) CircleClass(static_cast<uint8_t>(kind), points[0], c, b, points[3], normal);
    if (!circle)
        return Store(result, -1);
    *circleOut = circle;
    return Store(result, 0);
}

ImpResult ImpSetCircle(ImpResult* result, const Pt3D& centre, double radius, EntData* circle) {
    CircleClass* c = AsCircle(circle);
    // Both tests come before the first change, so a refused call leaves the circle as it was.
    if (!c || !RadiusAllowed(radius))
        return Store(result, -1);
    // The circle's own setters move its definition points so that it regenerates with the new
    // centre and radius.
    c->MoveCenterTo(centre);
    c->SetRadius(radius);
    c->Changed();
    return Store(result, 0);
}

ImpResult ImpGetCircle(ImpResult* result, Pt3D* centreOut, double* radiusOut, EntData* circle) {
    // Whatever outputs exist are cleared before the tests, so a failure leaves zeros in them.
    // ImpGetArc differs: it leaves its outputs alone on failure.
    if (centreOut)
        centreOut->Clear();
    if (radiusOut)
        *radiusOut = 0.0;
    CircleClass* c = AsCircle(circle);
    if (!c || !centreOut || !radiusOut)
        return Store(result, -1);
    c->GetCenter(centreOut);
    *radiusOut = c->GetRadius();
    return Store(result, 0);
}

ImpResult ImpGetArc(ImpResult* result, Pt3D* centreOut, double* radiusOut, double* startOut,
                    double* endOut, EntData* circle) {
    CircleClass* c = AsCircle(circle);
    if (!c || !centreOut || !radiusOut || !startOut || !endOut)
        return Store(result, -1);
    c->GetCenter(centreOut);
    *radiusOut = c->GetRadius();
    *startOut = c->StartAngle;
    *endOut = c->EndAngle;
    return Store(result, 0);
}

ImpResult ImpGetEllipse(ImpResult* result, EntData* ellipse, Pt3D* centreOut, Pt3D* majorEndOut,
                        double* ratioOut, double* startOut, double* endOut) {
    auto* e = ellipse && ellipse->IsType(QEN_ELLIPSE) ? static_cast<EllipseClass*>(ellipse) : nullptr;
    if (!e || !centreOut || !majorEndOut || !ratioOut || !startOut || !endOut)
        return Store(result, -1);
    const EllipseGeometry& g = e->Geom();
    // The radii may be stored with a negative sign, so the magnitudes are compared and used. Both
    // must be above 0, since one of them is the divisor of the ratio.
    const double a = std::fabs(g.MajorRadius), b = std::fabs(g.MinorRadius);
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b))
        return Store(result, -1);
    *centreOut = g.Center;
    *startOut = g.StartAngle;
    *endOut = g.EndAngle;
    // Brought to length 1 because the radius is multiplied in separately below.
    Pt3D x = g.XAxis;
    x.Normalize();
    // With radius 2 along X and 5 along Y the major end is 5 along Y, the ratio is 0.4, and angles
    // 90 to 180 become 0 to 90. A start of 0 becomes -90, so negative angles can come out. Equal
    // radii take the other branch with ratio 1.
    if (b > a) {
        // The Y axis carries the larger radius: it becomes the major axis and X the minor one
        // (turned so that the plane keeps its side), the parameter angles a quarter back.
        Pt3D y = g.YAxis;
        y.Normalize();
        *majorEndOut = g.Center + y * b;
        *ratioOut = a / b;
        *startOut -= 90.0;
        *endOut -= 90.0;
    } else {
        *majorEndOut = g.Center + x * a;
        *ratioOut = b / a;
    }
    return Store(result, 0);
}

// ---- groups ----

ImpResult ImpCreateGroup(ImpResult* result, const char* name, EntData** groupOut) {
    if (!groupOut)
        return Store(result, -1);
    *groupOut = nullptr;
    auto* group = new (std::nothrow) GroupClass();
    if (!group)
        return Store(result, -1);
    group->SetSubType(1);
    if (name) {
        // Names longer than 79 characters are cut; snprintf terminates the copy in either case.
        char text[80];
        std::snprintf(text, sizeof text, "%s", name);
        group->SetName(text);
    }
    *groupOut = group;
    return Store(result, 0);
}

// The link runs from the member to the group, and an entity cannot be its own member. Setting
// consumed marks the member as used by something else, as ImpAddToSymbol does too. Neither
// function puts the member into a list.
ImpResult ImpAddToGroup(ImpResult* result, EntData* member, EntData* group) {
    if (!member || !group || member == group)
        return Store(result, -1);
    LinkMgr::AddLink(member, group, LINK_GROUP, 0, 1);
    member->Header.groupKind = static_cast<uint8_t>(group->IsSubType(255));
    member->Header.consumed = 1;
    return Store(result, 0);
}

// ---- placement and grid rules ----

ImpResult ImpApplyExtrusion(ImpResult* result, EntData* entity, const Pt3D& normal) {
    if (!entity)
        return Store(result, -1);
    const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return Store(result, -1);
    // The frame below needs a normal of length 1. The test above has already excluded a length of
    // 0.
    const Pt3D n(normal.x / length, normal.y / length, normal.z / length);
    Matrix3D matrix;
    auto* circle = dynamic_cast<CircleClass*>(entity);
    // For a circle facing straight down, a half turn about its own X axis through its own centre
    // flips the side it faces and leaves the centre where it is. The general path turns about the
    // world origin and would move the centre along with the rest.
    if (circle && std::abs(normal.x) <= 1e-6 && std::abs(normal.y) <= 1e-6 && std::abs(normal.z + 1.0) <= 1e-6) {
        Pt3D centre;
        circle->GetCenter(&centre);
        MakeAxisRotation(&centre, circle->XAxis, 180.0, &matrix);
        entity->Transform(XFORM_ALL_POINTS, &matrix);
        return Store(result, 0);
    }
    Pt3D frame[3];
    // The unit normal is the third axis, and MakeFrameFromNormal supplies the first two. The
    // transform takes the world axes onto this frame with the origin fixed, so what pointed along
    // +Z then points along the normal.
    frame[2] = n;
    MakeFrameFromNormal(n, &frame[0], &frame[1]);
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    const Pt3D origin;
    MakeFrameAlignTransform(&origin, world, &origin, frame, &matrix);
    entity->Transform(XFORM_ALL_POINTS, &matrix);
    return Store(result, 0);
}

// Rewrites the scales and the angle in place so that the scales are positive, and answers the
// mirrored axis: 0 for none, 1 to 3 for X to Z. Scales (-2, 0, 3) become (2, 1, 3) with answer 1.
// When several scales are negative, the last of them gives the answer.
int16_t ImpNormalizeSymbolPlacement(double scales[3], double* angle) {
    int16_t mirror = 0;
    if (scales) {
        for (int16_t axis = 0; axis < 3; ++axis) {
            if (scales[axis] == 0.0) {
                scales[axis] = 1.0;
            } else if (scales[axis] < 0.0) {
                scales[axis] = -scales[axis];
                mirror = static_cast<int16_t>(axis + 1);
            }
        }
    }
    // The angle is in radians: -pi / 2 becomes -90 + 360 = 270 degrees and is stored as 3 pi / 2.
    // A single turn is added, so the result lies in 0 to 360 degrees only if the angle was not
    // below -360. Null skips this step.
    if (angle && *angle < 0.0)
        *angle = (*angle * kRadToDeg + 360.0) * kDegToRad;
    return mirror;
}

ImpResult ImpCreateSymbol(ImpResult* result, const Pt3D& insertion, const char* name,
                          EntData** symbolOut) {
    if (!symbolOut)
        return Store(result, -1);
    *symbolOut = nullptr;
    auto* symbol = new (std::nothrow) SymbolClass();
    if (!symbol)
        return Store(result, -1);
    symbol->SetSubType(SYMBOL_DEFINITION);
    symbol->AssignPts(&insertion, 1);
    if (name) {
        symbol->SetSymbolName(name);
    } else {
        // Without a name the definition gets one built from its own id.
        char text[32] = {};
        BuildEntityName(QEN_SYMBOL, SYMBOL_DEFINITION, text, sizeof text, symbol->GetId());
        symbol->SetSymbolName(text);
    }
    // A definition is marked as used and kept on the symbol layer. These header values and the
    // name are set before Changed, which runs once at the end.
    symbol->Header.consumed = 1;
    symbol->Header.layer = static_cast<int16_t>(CreateSymbolConLayer());
    symbol->Changed();
    *symbolOut = symbol;
    return Store(result, 0);
}

ImpResult ImpGetSymbolInfo(ImpResult* result, Pt3D* pointOut, char* nameOut, int32_t length,
                           EntData* symbol) {
    if (!symbol || !symbol->IsType(QEN_SYMBOL) || !pointOut || !nameOut || length <= 0)
        return Store(result, -1);
    symbol->GetPts(pointOut, 0);
    // A name that does not fit is cut to length - 1 characters and the call still succeeds.
    std::snprintf(nameOut, static_cast<size_t>(length), "%s",
                  static_cast<SymbolClass*>(symbol)->SymbolName());
    return Store(result, 0);
}

namespace {

// The definitions of one list by name while an ImpSymbolNameIndex lives: the index of the first
// definition of each name (its first 80 characters), for the items indexed so far.
struct SymbolIndexState {
    // How many ImpSymbolNameIndex objects live; at 0 the search below goes through the list item
    // by item.
    int32_t depth = 0;
    // The list the positions belong to. Null stands for no usable index and makes the next search
    // build it afresh.
    const qenList* list = nullptr;
    // The items before this position have been looked at, whether or not they were definitions.
    int32_t indexed = 0;
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> first;
};
SymbolIndexState gSymbolNames;

// Cuts a name to the length that names are compared with, so two names alike in these characters
// count as the same. The view points into the given text and is good only as long as that text
// lives.
std::string_view NameKey(const char* name) {
    return std::string_view(name, strnlen(name, SymbolClass::kNameChars));
}

// Confirms that a remembered position still holds a definition of that name.
bool IsDefinitionNamed(const EntData* e, const char* name) {
    return e && e->IsType(QEN_SYMBOL) && e->IsSubType(SYMBOL_DEFINITION) &&
           std::strncmp(static_cast<const SymbolClass*>(e)->SymbolName(), name, SymbolClass::kNameChars) == 0;
}

}  // namespace

// As with the layer names, the outermost object starts from an empty index and nested ones share
// it.
ImpSymbolNameIndex::ImpSymbolNameIndex() {
    if (gSymbolNames.depth++ == 0) {
        gSymbolNames.list = nullptr;
        gSymbolNames.first.clear();
    }
}

ImpSymbolNameIndex::~ImpSymbolNameIndex() {
    if (--gSymbolNames.depth == 0) {
        gSymbolNames.list = nullptr;
        gSymbolNames.first.clear();
    }
}

// Gives the first definition of that name in list order, or null. While an index lives, it is
// first brought up to the end of the list and then asked; without one the list is searched
// directly, with the same rule for which definition wins.
SymbolClass* FindSymbolDefByName(const char* name, const qenList* list) {
    if (!name || !list)
        return nullptr;
    SymbolIndexState& index = gSymbolNames;
    if (index.depth > 0) {
        // The index is rebuilt from item 0 for another list, and also when the list has become
        // shorter, since the stored positions may then lie past its end.
        if (index.list != list || index.indexed > list->GetCount()) {
            index.list = list;
            index.indexed = 0;
            index.first.clear();
        }
        // The items appended since the last look join the index.
        for (; index.indexed < list->GetCount(); ++index.indexed) {
            const auto* e = static_cast<const EntData*>(list->GetItem(index.indexed));
            // emplace keeps the entry that is already there, so of two definitions with one name,
            // at positions 3 and 7, position 3 stays. That is also the one the plain search would
            // meet first.
            if (e && e->IsType(QEN_SYMBOL) && e->IsSubType(SYMBOL_DEFINITION))
                index.first.emplace(NameKey(static_cast<const SymbolClass*>(e)->SymbolName()), index.indexed);
        }
        const auto it = index.first.find(NameKey(name));
        // A name missing from the index is answered at once, without going through the list again.
        if (it == index.first.end())
            return nullptr;
        auto* e = static_cast<EntData*>(list->GetItem(it->second));
        // The item at that position may have been replaced or renamed since it was indexed, so it
        // is compared once more before it is returned.
        if (IsDefinitionNamed(e, name))
            return static_cast<SymbolClass*>(e);
        index.list = nullptr;  // the list changed under the index: look through it as below
    }
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        if (e && e->IsType(QEN_SYMBOL) && e->IsSubType(SYMBOL_DEFINITION) &&
            std::strncmp(static_cast<SymbolClass*>(e)->SymbolName(), name, SymbolClass::kNameChars) == 0)
            return static_cast<SymbolClass*>(e);
    }
    return nullptr;
}

ImpResult ImpFindSymbolByName(ImpResult* result, const char* name, SymbolClass** definitionOut,
                              const qenList* list) {
    SymbolClass* found = FindSymbolDefByName(name, list);
    if (definitionOut)
        *definitionOut = found;
    return Store(result, found ? 0 : -1);
}

// The counter has to point to an int32_t, because the cast has nothing to check it by.
int16_t ImpCountCallback(EntData* entity, void* counter) {
    if (entity && counter)
        ++*static_cast<int32_t*>(counter);
    return 1;
}

// Marks definitions without members as deleted. They stay in the list, so positions and pointers
// held elsewhere remain usable.
ImpResult ImpDeleteEmptySymbolDefs(ImpResult* result, qenList* list) {
    if (!list)
        return Store(result, -1);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        // Passed over are other entities, definitions already deleted, and those that are
        // themselves an instance of another symbol.
        if (!e || !e->IsType(QEN_SYMBOL) || !e->IsSubType(SYMBOL_DEFINITION) || e->IsDeleted(255) ||
            SymbolClass::GetInstanceOf(e, nullptr))
            continue;
        int32_t members = 0;
        // Members are the parents of the definition, because ImpAddToSymbol links from the member
        // to the symbol. One member is enough to keep the definition.
        LinkMgr::ForEachParent(e, LINK_SYMBOL, ImpCountCallback, &members);
        if (members > 0)
            continue;
        int32_t instances = 0;
        // Instances hang on the other side, as children. They are invalidated before the
        // definition is marked, while it still counts as present.
        LinkMgr::ForEachChild(e->Links, LINK_INSTANCE, ImpCountCallback, &instances);
        if (instances > 0)
            LinkMgr::InvalidateChildren(e, 0, 1);
        e->Header.deleted = 2;
    }
    return Store(result, 0);
}

ImpResult ImpAddToSymbol(ImpResult* result, EntData* symbol, EntData* member) {
    if (!symbol || !member || symbol == member)
        return Store(result, -1);
    // The direction matters: ImpDeleteEmptySymbolDefs counts the members by going from the symbol
    // to its parents.
    LinkMgr::AddLink(member, symbol, LINK_SYMBOL, 0, 3);
    member->Header.consumed = 1;
    return Store(result, 0);
}

ImpResult ImpCreateSymbolInstance(ImpResult* result, const char* name, const Pt3D& position,
                                  const double scales[3], double angle, EntData** instanceOut,
                                  qenList* list) {
    if (!instanceOut)
        return Store(result, -1);
    *instanceOut = nullptr;
    // The import's own list is searched before the document, so a definition that came with the
    // import wins over one of the same name that is already there.
    SymbolClass* definition = FindSymbolDefByName(name, list);
    if (!definition && name)
        definition = FindSymbolDefinitionInDocument(name);
    // A local copy, because the next call rewrites it and the caller's scales are const. Scales
    // (-2, 2, 2) with an angle of -pi / 2 give mirror 1, scales (2, 2, 2) and a rotation of 270
    // degrees about Z. Without scales it stays (1, 1, 1).
    double scale[3] = {1, 1, 1};
    if (scales)
        for (int k = 0; k < 3; ++k)
            scale[k] = scales[k];
    const int16_t mirror = ImpNormalizeSymbolPlacement(scale, &angle);
    const double rotation[3] = {0, 0, angle * kRadToDeg};
    SymbolClass* instance = SymbolClass_NewInstance(definition, 1, &position,
                                                    static_cast<uint8_t>(mirror), scale, rotation);
    if (!instance)
        return Store(result, -1);
    // An instance is made even if no definition was found. It then carries the name itself, so the
    // name is not lost.
    if (!definition && name)
        instance->SetSymbolName(name);
    instance->Changed();
    *instanceOut = instance;
    return Store(result, 0);
}

// The coordinates have to be finite, and the limit applies to their sum and not to each one: (4e8,
// 4e8, 4e8) adds up to 1.2e9 and is refused.
bool ImpPointInRange(const Pt3D& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return false;
    return position.x + position.y + position.z < 1e9;
}

ImpResult ImpCreateEllipseByAxis(ImpResult* result, const Pt3D& centre, const Pt3D& majorEnd,
                                 double ratio, double start, double end, EntData** ellipseOut) {
    if (!ellipseOut)
        return Store(result, -1);
    *ellipseOut = nullptr;
    const Pt3D axis(majorEnd.x - centre.x, majorEnd.y - centre.y, majorEnd.z - centre.z);
    // The major radius is the distance from the centre to the given end, and the minor one is that
    // times the ratio. Centre (1, 1, 0), end (5, 1, 0) and ratio 0.5 give 4 and 2, and both have
    // to pass RadiusAllowed.
    const double major = axis.Length();
    if (!ImpPointInRange(centre) || !ImpPointInRange(majorEnd) || !std::isfinite(ratio) ||
        !std::isfinite(start) || !std::isfinite(end) || !RadiusAllowed(major) || !(ratio > 0.0) ||
        !RadiusAllowed(major * ratio))
        return Store(result, -1);
    // Changes just this function's copies, and has to come before the angles go into params.
    ImpNormalizeEllipseAngles(&start, &end);
    EllipseParams params;
    params.Center = centre;
    params.MajorAxis = axis;
    params.Normal = Pt3D(0, 0, 1);
    params.Ratio = ratio;
    params.StartAngle = start;
    params.EndAngle = end;
    *ellipseOut = EllipseClass::EllipseClassFromImport(params, major);
    return Store(result, *ellipseOut ? 0 : -1);
}

// Angles of exactly 0 and 0 stand for the whole ellipse. Other equal pairs such as 45 and 45 are
// left as they are, and so are both values when either pointer is null.
void ImpNormalizeEllipseAngles(double* start, double* end) {
    if (start && end && *start == 0.0 && *end == 0.0)
        *end = 360.0;
}

// Writes four point indices per face for a grid stored row by row, where row i and column k have
// index i * columns + k, and answers the number of faces or -1. The vector is emptied first, even
// when the call then fails.
int32_t ImpGridMeshFaces(int32_t n, int32_t rows, int32_t columns, int16_t closeRows,
                         int16_t closeColumns, std::vector<int32_t>* faces) {
    if (faces)
        faces->clear();
    // The product is taken in 64 bits so that it cannot overflow. Since it is at most n, the
    // 32-bit indices built below fit too.
    if (!faces || rows < 2 || columns < 2 || static_cast<int64_t>(rows) * columns > n)
        return -1;
    const int32_t c = columns;
    // Three rows give two strips between them, and a third one when the rows are closed.
    const int32_t strips = closeRows ? rows : rows - 1;
    for (int32_t i = 0; i < strips; ++i) {
        const int32_t next = (i + 1) % rows;  // the closing strip joins the last row to row 0
        // In a grid of 3 x 3 the first face is 0, 1, 4, 3. Two strips of two faces make 4 faces in
        // all.
        for (int32_t k = 0; k + 1 < c; ++k)
            faces->insert(faces->end(), {i * c + k, i * c + k + 1, next * c + k + 1, next * c + k});
        // One more face per strip joins the first and the last column; for the first strip of that
        // grid it is 0, 2, 5, 3. Closed both ways, the 3 x 3 grid has 9 faces.
        if (closeColumns)
            faces->insert(faces->end(), {i * c, i * c + c - 1, next * c + c - 1, next * c});
    }
    return static_cast<int32_t>(faces->size() / 4);
}

// ---- polygons and meshes ----

namespace {

// Reads n points without a null test, so callers have to check the pointer first.
bool AllFinite(const Pt3D* points, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return false;
    return true;
}

}  // namespace

ImpResult ImpCreatePoly(ImpResult* result, const Pt3D* points, int32_t n, EntData** polyOut) {
    if (!polyOut)
        return Store(result, -1);
    *polyOut = nullptr;
    if (!points || n < 3 || !AllFinite(points, n))
        return Store(result, -1);
    // The plane's normal by Newell's sums over the outline.
    Pt3D normal;
    // The index wraps so that the last point is paired with the first one. For the unit square in
    // XY, taken counterclockwise, the sums are (0, 0, 2): the length is twice the area. It works
    // for concave outlines as well, where a single corner could give the wrong side.
    for (int32_t i = 0; i < n; ++i) {
        const Pt3D& a = points[i];
        const Pt3D& b = points[(i + 1) % n];
        normal.x += (a.y - b.y) * (a.z + b.z);
        normal.y += (a.z - b.z) * (a.x + b.x);
        normal.z += (a.x - b.x) * (a.y + b.y);
    }
    const double length = normal.Length();
    // Points on one line enclose no area and give a length of 0, so there is no plane to lay the
    // polygon in. The negation also refuses a NaN.
    if (!(length > 1e-12))
        return Store(result, -1);
    normal = normal * (1.0 / length);
    // The normal is turned to point upwards, so a clockwise and a counterclockwise outline get the
    // same plane axes. The order of the points is not changed.
    if (normal.z < 0.0)
        normal = normal * -1.0;
    Pt3D xAxis, yAxis;
    MakeFrameFromNormal(normal, &xAxis, &yAxis);
    auto* poly = new (std::nothrow) PolyClass(points, n, xAxis, yAxis);
    if (!poly)
        return Store(result, -1);
    // Fewer points than given means that the polygon could not take them, and a partial outline is
    // not handed out.
    if (poly->GetNumPts() != n) {
        delete poly;
        return Store(result, -1);
    }
    poly->SetSubType(5);
    poly->ReverseOrientation = 0;
    poly->ShowOutline = 1;
    poly->Changed();
    *polyOut = poly;
    return Store(result, 0);
}

ImpResult ImpCreateGridMesh(ImpResult* result, const Pt3D* points, int32_t n, int32_t rows,
                            int32_t columns, int16_t closeRows, int16_t closeColumns,
                            EntData** meshOut) {
    if (!meshOut)
        return Store(result, -1);
    *meshOut = nullptr;
    std::vector<int32_t> indices;
    // The order counts: the pointer is tested first, and the face builder makes sure that n covers
    // the grid. n may be larger than the grid, and the surplus points have to be finite too.
    if (!points || ImpGridMeshFaces(n, rows, columns, closeRows, closeColumns, &indices) <= 0 ||
        !AllFinite(points, n))
        return Store(result, -1);
    // The closing strip of a mesh closed in M joins its last row to row M when the points hold
    // one (the first M x N indices all lie in the grid, so an index below N in that strip is
    // the next row's).
    const int64_t gridCount = static_cast<int64_t>(rows) * columns;
    if (closeRows && gridCount + columns <= n) {
        // The number of indices in one strip, which is also the size of the closing strip at the
        // end of the array. With 3 rows of 4 columns and 16 points it is 12, and the closing
        // strip's first face 8, 9, 1, 0 becomes 8, 9, 13, 12.
        const int32_t perRow = static_cast<int32_t>((columns - 1 + (closeColumns ? 1 : 0)) * 4);
        for (size_t i = indices.size() - static_cast<size_t>(perRow); i < indices.size(); ++i)
            if (indices[i] < columns)
                indices[i] += static_cast<int32_t>(gridCount);
    }
    std::vector<MeshFace> faces(indices.size() / 4);
    for (size_t f = 0; f < faces.size(); ++f)
        for (int c = 0; c < 4; ++c) {
            // The corners of the faces share normal 0, the single normal stored further down.
            faces[f].vertex[c] = indices[f * 4 + static_cast<size_t>(c)];
            faces[f].normal[c] = 0;
        }
    const Pt3D u = points[1] - points[0];
    // The diagonal of the first face. Rows and columns are at least 2 here, so this index exists.
    // The normal comes from this one face and stands for the whole mesh.
    const Pt3D v = points[columns + 1] - points[0];
    Pt3D normal = u.Cross(v);
    const double length = normal.Length();
    // When the first three corners used lie on one line there is no direction, and +Z takes its
    // place so that nothing is divided by 0.
    normal = length > 0.0 ? normal * (1.0 / length) : Pt3D(0, 0, 1);
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return Store(result, -1);
    mesh->AssignPts(points, n);
    mesh->SetVertices(points, n);
    mesh->SetNormals(&normal, 1);
    // The mesh is accepted only if the points, vertices, normal and faces were stored completely
    // and the indices fit. Otherwise it is destroyed before the caller sees it.
    if (mesh->GetNumPts() != n || mesh->VertexCount != n || mesh->NormalCount != 1 ||
        mesh->AssignFaces(faces.data(), static_cast<int32_t>(faces.size())) != 1 ||
        !mesh->IndicesValid()) {
        delete mesh;
        return Store(result, -1);
    }
    mesh->Changed();
    *meshOut = mesh;
    return Store(result, 0);
}

ImpResult ImpGetQuadPoints(ImpResult* result, Pt3D pointsOut[4], int32_t* countOut, EntData* polygon) {
    if (!countOut)
        return Store(result, -1);
    *countOut = 0;
    if (!polygon || !polygon->IsType(QEN_POLYGON) || !polygon->IsSubType(5))
        return Store(result, -1);
    *countOut = polygon->GetNumPts();
    // The real number of points is reported even if it is not four, so a caller can tell another
    // polygon, with its count and -1, from an entity of the wrong type, which gives 0 and -1.
    if (*countOut != 4 || !pointsOut)
        return Store(result, -1);
    for (int32_t i = 0; i < 4; ++i)
        polygon->GetPts(&pointsOut[i], i);
    return Store(result, 0);
}

ImpResult ImpCreateGridMeshSmooth(ImpResult* result, const Pt3D* points, int32_t rows, int32_t columns,
                                  EntData** meshOut) {
    if (!meshOut)
        return Store(result, -1);
    *meshOut = nullptr;
    // Tested in 64 bits before the 32-bit product below is formed, which could overflow otherwise.
    if (!points || rows < 2 || columns < 2 || static_cast<int64_t>(rows) * columns > kMaxGridPoints)
        return Store(result, -1);
    const int32_t n = rows * columns;
    if (!AllFinite(points, n))
        return Store(result, -1);
    const auto at = [&](int32_t i, int32_t k) { return &points[static_cast<size_t>(i) * columns + k]; };
    std::vector<Pt3D> normals(static_cast<size_t>(n));
    const int32_t lastRow = rows - 1, lastColumn = columns - 1;
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t k = 0; k < columns; ++k) {
            Pt3D* out = &normals[static_cast<size_t>(i) * columns + k];
            // A point takes its normal from two neighbours that exist, so the last row and column
            // look backwards. The order of the two is chosen in each case so that the normal stays
            // on the same side: column direction times row direction, also where the steps are
            // negative.
            if (i < lastRow && k < lastColumn)
                NormalOfThreePoints(out, at(i, k), at(i, k + 1), at(i + 1, k));
            else if (i < lastRow)  // the last column
                NormalOfThreePoints(out, at(i, k), at(i + 1, k - 1), at(i, k - 1));
            else if (k < lastColumn)  // the last row
                NormalOfThreePoints(out, at(i, k), at(i - 1, k), at(i, k + 1));
            else  // the last point
                NormalOfThreePoints(out, at(i, k), at(i, k - 1), at(i - 1, k));
        }
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return Store(result, -1);
    // The counts passed are those of the facets and not of the points: 4 x 5 points make 3 x 4
    // facets.
    if (!Mesh_FromFacets(mesh, lastRow, lastColumn, points, normals.data(), 1, 1)) {
        delete mesh;
        return Store(result, -1);
    }
    mesh->Changed();
    *meshOut = mesh;
    return Store(result, 0);
}

// ---- helpers of the catalog-part import ----

ImpResult ImpFinishSymbols(ImpResult* result, qenList* list) {
    if (!list)
        return Store(result, -1);
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        auto* e = static_cast<EntData*>(list->GetItem(i));
        if (e && e->IsType(QEN_SYMBOL) && e->IsSubType(1))
            e->Changed();
    }
    return Store(result, 0);
}

// Sweeps the entity into a mesh. Despite its name, origin is the sweep's direction and length,
// which is why a zero vector is refused.
ImpResult ImpCreateMeshFromEntity(ImpResult* result, EntData* entity, const Pt3D& origin,
                                  EntData** meshOut) {
    if (!meshOut)
        return Store(result, -1);
    *meshOut = nullptr;
    const double length = std::sqrt(origin.x * origin.x + origin.y * origin.y + origin.z * origin.z);
    if (!entity || !(length > 0.0) || !std::isfinite(length))
        return Store(result, -1);
    auto* mesh = new (std::nothrow) MeshClass();
    if (!mesh)
        return Store(result, -1);
    // The subtype, vector and sample count have to be on the mesh before Mesh_FromSurfaceGrid,
    // which gets nothing but the mesh and the entity.
    mesh->SetSubType(MESH_EXTRUSION);
    mesh->ExtrusionVector = origin;
    // A line's sweep is one flat strip whatever the count.
    mesh->SampleCount = entity->IsType(QEN_LINE) ? 2.0 : kEntityMeshSamples;
    if (!Mesh_FromSurfaceGrid(mesh, entity)) {
        delete mesh;
        return Store(result, -1);
    }
    // Linked only after the mesh was built, so the failure path above can delete it without a link
    // to undo.
    LinkMgr::AddLink(entity, mesh, LINK_EXTRUDE_MESH, 0, 1);
    *meshOut = mesh;
    return Store(result, 0);
}

ImpResult ImpCreateSurfaceMesh(ImpResult* result, const Pt3D* points, int32_t n, int32_t rows,
                               int32_t columns, EntData** meshOut) {
    if (meshOut)
        *meshOut = nullptr;
    // ImpCreateGridMeshSmooth is not told how many points there are, so it has to be made certain
    // here that n covers the grid.
    if (!points || rows < 2 || columns < 2 || static_cast<int64_t>(rows) * columns > n)
        return Store(result, -1);
    return ImpCreateGridMeshSmooth(result, points, rows, columns, meshOut);
}

ImpResult ImpCreateBSplineWithTangents(ImpResult* result, const Pt3D* points, int32_t n,
                                       const Pt3D& start, const Pt3D& end, EntData** splineOut) {
    if (!splineOut)
        return Store(result, -1);
    *splineOut = nullptr;
    if (!points || n < 2)
        return Store(result, -1);
    auto isZero = [](const Pt3D& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; };
    // A zero vector stands for a slope that was not given. Without either slope the plain spline
    // through the points is made.
    const bool hasStart = !isZero(start), hasEnd = !isZero(end);
    if (!hasStart && !hasEnd) {
        ImpCreateBSplineFromPoints(result, 1, points, n, splineOut);
        return Store(result, *splineOut ? 0 : -1);
    }
    // A missing slope is replaced by the step between the two nearest points, because
    // ImpCreateBSplineWithEnds needs both. Points starting (0, 0, 0), (2, 1, 0) give a start of
    // (2, 1, 0). The end step also points forward along the curve.
    const Pt3D chordStart = points[1] - points[0];
    const Pt3D chordEnd = points[n - 1] - points[n - 2];
    return ImpCreateBSplineWithEnds(result, points, n, hasStart ? start : chordStart,
                                    hasEnd ? end : chordEnd, splineOut);
}

ImpResult ImpCreateLight(ImpResult* result, const Pt3D& position, const Pt3D& target, uint8_t kind,
                         double red, double green, double blue, double intensity,
                         EntData** lightOut) {
    if (!lightOut)
        return Store(result, -1);
    *lightOut = nullptr;
    // Gathered into one array so that a single loop can refuse a NaN or an infinity in whichever
    // value it occurs.
    const double values[] = {position.x, position.y, position.z, target.x, target.y, target.z,
                             red, green, blue, intensity};
    for (double v : values)
        if (!std::isfinite(v))
            return Store(result, -1);
    if (kind != LIGHT_DISTANT && kind != LIGHT_POINT && kind != LIGHT_SPOT && kind != LIGHT_AMBIENT)
        return Store(result, -1);
    // The light gets a direction and not the target point: from (0, 0, 10) to (0, 0, 0) it is (0,
    // 0, -10).
    auto* light = new (std::nothrow) LightClass(kind, position, target - position, intensity);
    if (!light)
        return Store(result, -1);
    light->MutableData().on = 1;
    // A result of its own keeps ImpSetPen from writing into the caller's. It need not be read,
    // since ImpSetPen fails only without an entity.
    ImpResult r = 0;
    ImpSetPen(&r, light, ImpPenOfUnitColour(red, green, blue));
    light->Changed();
    *lightOut = light;
    return Store(result, 0);
}
