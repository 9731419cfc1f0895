// The catalog's 2D parts: the drawing read onto the catalog's layers and gathered into a group.
#include "links/catalog_parts_2d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/file_spec.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/poly_class.h"
#include "entities/app_fonts.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/dwgdxf/catalog/catalog_import.h"
#include "files/filters/dxf_filter.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "links/catalog_parts_3d.h"
#include "links/catalog_protocols.h"
#include "math/matrix3d.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/ui_text.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr uint32_t kTextInsertGroupName = 3652;
constexpr uint32_t kUndoInsert2dPart = 3655;
constexpr uint32_t kUndoChangePart = 3656;
constexpr uint32_t kTextChangeGroupName = 3657;
constexpr int16_t kViewFitModel = 25;
constexpr int32_t kContrast = -1;
constexpr size_t kMaxSortedGroups = 512;
constexpr float kTextHeightFactor = 1.25f;

struct CatalogLayer {
    const char* keyword;
    int32_t colourCode;  // kContrast: 7 on a black background, else 0
    const char* pattern;
    bool hidden;
};

const CatalogLayer kLayers[kCatalogLayerCount] = {
    {"OUTLINE", kContrast, nullptr, false},    {"SCREW", 8, "HIDDEN", false},
    {"HATCH", 3, nullptr, false},              {"HELP", 8, nullptr, false},
    {"AXIS", 6, "BORDER", false},              {"DIMENSION", 2, nullptr, false},
    {"FAT", 1, nullptr, false},                {"INVISIBLE", kContrast, "HIDDEN", false},
    {"TEXT", 4, nullptr, false},               {"STAMP", 4, nullptr, false},
    {"INFOPOINT", 4, nullptr, false},          {"EXTREME", 6, "DASHDOT", false},
    {"BOM", 4, nullptr, false},                {"FATAXIS", 1, "DASHDOT", false},
    {"INFIRM", 8, nullptr, false},             {"HIDE_BLOCK", 8, nullptr, true},
    {"DIMHIDDEN", 2, "HIDDEN", true},          {"CONS", 3, "DASHDOT", false},
    {"INOUTLINE", kContrast, nullptr, false},  {"TEXT1", kContrast, nullptr, false},
    {"TEXT2", kContrast, nullptr, false},      {"TEXT3", 3, nullptr, false},
    {"PATH", 2, nullptr, false},               {"SPEED", 3, nullptr, false},
    {"ACCEL", 4, nullptr, false},              {"PROF_FRM1", 1, nullptr, false},
    {"PROF_FRM2", kContrast, nullptr, false},  {"PROF_FRM3", 8, nullptr, false},
    {"PROF_TTBL1", 1, nullptr, false},         {"PROF_TTBL2", kContrast, nullptr, false},
    {"PROF_TTBL3", kContrast, nullptr, false}, {"PROF_TTBL4", 3, nullptr, false},
    {"PROF_DIMA", 1, nullptr, false},          {"PROF_DIMB", 2, nullptr, false},
    {"PROF_HIDEB", 8, nullptr, false},         {"BOM_TEXT", kContrast, nullptr, false},
    {"BOM_LINE", 4, nullptr, false},           {"BOM_HEADING", 4, nullptr, false},
    {"BOM_BORDER", 1, nullptr, false},         {"REVISION", 8, nullptr, false},
    {"HYDRAULICS", kContrast, nullptr, false},
};

// The patterned layers, in the order their patterns are given.
const int32_t kPatternedLayers[] = {1, 4, 7, 11, 13, 16, 17};

CatalogDrawingReader gReader = nullptr;

// The program's reader of the catalog's 2D parts (DXF or DWG).
int16_t ProgramReader(const FileSpec& file, qenDXFFilterC* filter) {
    return DxfToolkit_ImportFile(file, 1, filter);
}

std::string NumberText(int32_t n) { return std::to_string(n); }

// A name without blanks, in capitals.
std::string Squeezed(const char* text) {
    std::string out;
    for (const char* c = text; c && *c; ++c)
        if (*c != ' ')
            out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
    return out;
}

// The table's name of a catalog pattern: the pattern of that name (the drawing's own line type,
// read with it), else the program's pattern that is named alike but for letter case and blanks
// ("Hidden", "Dash Dot"); the name itself when the table has neither.
std::string PatternName(const char* pattern) {
    if (!pattern || LinePattern_FindByName(pattern) >= 0)
        return pattern ? pattern : "";
    const std::string wanted = Squeezed(pattern);
    for (int32_t i = 0; i < LinePattern_GetCount(); ++i)
        if (const LinePatternEntry* e = LinePattern_GetEntry(i); e && Squeezed(e->name) == wanted)
            return e->name;
    return pattern;
}

RGB8 Background() {
    if (gPrefsStore && gPrefsStore->ColorGroup())
        if (const RGB8* bg = gPrefsStore->ColorGroup()->GetBackground())
            return *bg;
    return RGB8(255, 255, 255);
}

// The layers the mapping renamed (number, keyword), put back when the reading fails, and the
// document's own numbered layers it set aside (number, name), put back afterwards in any case.
std::vector<std::pair<uint16_t, std::string>> gRenamed;
std::vector<std::pair<uint16_t, std::string>> gSetAside;

void Restore(std::vector<std::pair<uint16_t, std::string>>* names) {
    if (LayerClass* layers = DocLayers())
        for (const auto& [number, name] : *names)
            layers->SetLayerName(number, name.c_str());
    names->clear();
}

// The entities after last in list order (every entity when last is null or gone).
std::vector<EntData*> EntitiesAfter(EntData* last) {
    std::vector<EntData*> out;
    EntListClass* list = DocEntities();
    if (!list)
        return out;
    EntListElement* n = list->GetFirst();
    if (last)
        if (EntListElement* at = list->Find(last))
            n = at->GetNext();
    for (; n; n = n->GetNext())
        if (n->GetEnt())
            out.push_back(n->GetEnt());
    return out;
}

// The work plane's axes, set to the world's for the reading and put back on every path.
class WorldAxesScope {
public:
    WorldAxesScope() {
        if (!gWorkPlane)
            return;
        gWorkPlane->GetXAxis(&x_);
        gWorkPlane->GetYAxis(&y_);
        gWorkPlane->GetNormal(&n_);
        gWorkPlane->GetOrigin(&o_);
        saved_.CopyFrom(gWorkPlane);
        have_ = true;
        CPClass world;
        gWorkPlane->CopyFrom(&world);
    }
    ~WorldAxesScope() {
        if (have_ && gWorkPlane)
            gWorkPlane->CopyFrom(&saved_);
    }
    WorldAxesScope(const WorldAxesScope&) = delete;
    WorldAxesScope& operator=(const WorldAxesScope&) = delete;
    // The rotation about the world origin that turns the world's axes into the saved ones;
    // false when they are the world's.
    bool Orientation(Matrix3D* m) const {
        if (!have_)
            return false;
        const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
        const Pt3D saved[3] = {x_, y_, n_};
        bool same = true;
        for (int i = 0; i < 3; ++i)
            same = same && std::fabs(world[i].x - saved[i].x) < 1e-12 &&
                   std::fabs(world[i].y - saved[i].y) < 1e-12 &&
                   std::fabs(world[i].z - saved[i].z) < 1e-12;
        if (same)
            return false;
        const Pt3D origin(0, 0, 0);
        return MakeFrameAlignTransform(&origin, world, &origin, saved, m) == 1;
    }

private:
    CPClass saved_;
    Pt3D x_, y_, n_, o_;
    bool have_ = false;
};

// Gathers the entities read after last into a new part group; null when no group can be made.
GroupClass* BuildGroup(EntData* last, uint32_t nameText, std::vector<EntData*>* members) {
    EntData* made = nullptr;
    ImpResult r = 0;
    ImpCreateGroup(&r, Menu_Text(nameText).c_str(), &made);
    auto* group = dynamic_cast<GroupClass*>(made);
    if (!group) {
        delete made;
        return nullptr;
    }
    group->checkLayers = 1;
    std::vector<EntData*> read;
    for (EntData* e : EntitiesAfter(last))
        // Members of what was read (a symbol's entities) stay with their owner.
        if (e->IsDeleted(255) == 0 && !e->Header.consumed)
            read.push_back(e);
    const RGB8 background = Background();
    for (EntData* e : read) {
        if (!e->IsType(QEN_POLYGON))
            continue;
        e->SetPen(background);
        if (auto* poly = dynamic_cast<PolyClass*>(e))
            poly->SetFillAttribute(EntData::kFillColor, background, 0);
        ImpAddToGroup(&r, e, group);
        members->push_back(e);
    }
    const int16_t font = FONT_GetDefaultIndex();
    for (EntData* e : read) {
        if (e->IsType(QEN_POLYGON))
            continue;
        if (auto* text = dynamic_cast<TextClass*>(e)) {
            ImpSetTextFont(&r, font, text);
            float height = 1.0f;
            if (ImpGetHeight(&r, &height, text) != 0 || !(height > 0) || !std::isfinite(height))
                height = 1.0f;
            ImpSetTextHeight(&r, static_cast<float>(static_cast<double>(height) * kTextHeightFactor), text);
            text->Changed();
        }
        ImpAddToGroup(&r, e, group);
        members->push_back(e);
    }
    group->Changed();
    return group;
}

void SetCatalogFields(GroupClass* group, const char* id, const char* protocol, int32_t order) {
    group->extraValue = order;
    if (id && *id)
        group->SetExtraText(1, id);
    if (protocol && *protocol)
        group->SetExtraText(2, protocol);
}

// Takes entities that were read back out of the document: unlinked, out of the list, the
// undo history and the selection, and freed.
void Discard(const std::vector<EntData*>& entities) {
    for (EntData* e : entities)
        LinkMgr::UnlinkEntity(e, 0, 0);
    for (EntData* e : entities) {
        if (EntListClass* list = DocEntities())
            list->RemoveEnt(e);
        if (UndoList* undo = DocUndo())
            undo->ForgetEntity(e);
        if (gSelect)
            gSelect->RemoveEntity(e, 0);
        delete e;
    }
}

// The common work of insert and change; change is the old group to replace, or null.
int16_t ImportPart(const char* path, const char* id, const char* protocol, int16_t millimetres,
                   int32_t drawOrder, const char* name, GroupClass* change) {
    EntListClass* list = DocEntities();
    qenDXFFilterC filter;
    filter.CreateLayers = 1;
    filter.KeepEmptyLayers = 0;
    filter.DisplayAllLayers = 1;
    filter.Units = millimetres ? 2 : 0;
    const FileSpec file(path);
    EntData* last = list->GetLastEnt();
    Catalog_MapLayerKeywords();
    WorldAxesScope plane;
    if (!Catalog_ReadPartDrawing(file, &filter)) {
        // Whatever a failed reading left is taken back, and the layers get their names again.
        Discard(EntitiesAfter(last));
        Restore(&gRenamed);
        Restore(&gSetAside);
        return 0;
    }
    gRenamed.clear();
    Catalog_PostProcessPart(last);
    Restore(&gSetAside);
    std::vector<EntData*> members;
    GroupClass* group = BuildGroup(last, change ? kTextChangeGroupName : kTextInsertGroupName,
                                   &members);
    if (!group) {
        if (!change)
            return 1;  // the part stays as loose entities
        Discard(EntitiesAfter(last));
        return 0;
    }
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(Menu_Text(change ? kUndoChangePart : kUndoInsert2dPart).c_str(), 1);
    if (change)
        change->UndoAction(UNDO_FLAG, 1);
    // The entities read are new in the same step, so that its undo takes the whole part back.
    for (EntData* e : members)
        e->UndoAction(UNDO_REMOVE, 0);
    group->UndoAction(UNDO_REMOVE, 0);
    if (undo)
        undo->CloseList();
    Matrix3D turn;
    if (change) {
        // The old group's placement already holds the orientation it was inserted in.
        const Matrix3D placement = change->placement;
        group->Transform(XFORM_ALL_POINTS, &placement);
    } else if (plane.Orientation(&turn)) {
        group->Transform(XFORM_ALL_POINTS, &turn);
    }
    SetCatalogFields(group, id, protocol, drawOrder);
    if (name && *name)
        group->SetName(name);
    list->Add(group);
    Catalog_SortPartGroups();
    if (change) {
        if (gSelect)
            gSelect->DeselectAll(1);
        LinkMgr::UpdateAll(0);
        change->Draw(0);
        group->Draw(1);
    } else if (gCurrentView) {
        ViewClass::HandleViewCommand(gCurrentView, kViewFitModel);
    }
    return 1;
}

}  // namespace

const char* Catalog_LayerKeyword(int32_t number) {
    return number >= 0 && number < kCatalogLayerCount ? kLayers[number].keyword : nullptr;
}

int16_t Catalog_MapColor(int32_t code) {
    static const int16_t kMap[9] = {0, 2, 8, 4, 5, 3, 7, 1, 6};
    return code >= 0 && code <= 8 ? kMap[code] : 1;
}

int32_t Catalog_ContrastCode() {
    const RGB8 bg = Background();
    return bg.red == 0 && bg.green == 0 && bg.blue == 0 ? 7 : 0;
}

int32_t Catalog_DrawOrderOf(double value) {
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= 2147483647.0)
        return 2147483647;
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(t);
}

void Catalog_MapLayerKeywords() {
    gRenamed.clear();
    gSetAside.clear();
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    // The document's own layers that bear a number of the catalog's are set aside for the time
    // of the reading, so that the drawing's layers never fall onto them.
    for (int32_t n = 0; n < kCatalogLayerCount; ++n) {
        const std::string number = NumberText(n);
        for (int32_t at; (at = layers->FindLayer(number.c_str())) >= 0;) {
            const std::string aside = "\x01" + number + "#" + std::to_string(gSetAside.size());
            layers->SetLayerName(static_cast<uint16_t>(at), aside.c_str());
            gSetAside.emplace_back(static_cast<uint16_t>(at), number);
        }
    }
    // "OUTLINE" too: the drawing's layer "0" falls onto the outline layer an earlier part left
    // rather than making a second layer of that name.
    for (int32_t n = 0; n < kCatalogLayerCount; ++n) {
        const int32_t at = layers->FindLayer(kLayers[n].keyword);
        if (at < 0)
            continue;
        layers->SetLayerName(static_cast<uint16_t>(at), NumberText(n).c_str());
        gRenamed.emplace_back(static_cast<uint16_t>(at), kLayers[n].keyword);
    }
}

void Catalog_PostProcessPart(EntData* last) {
    LayerClass* layers = DocLayers();
    if (!layers)
        return;
    for (int32_t n = 0; n < kCatalogLayerCount; ++n) {
        const int32_t at = layers->FindLayer(NumberText(n).c_str());
        if (at < 0)
            continue;
        layers->SetLayerName(static_cast<uint16_t>(at), kLayers[n].keyword);
        if (kLayers[n].hidden)
            layers->SetVisible(static_cast<uint16_t>(at), false);
    }
    const int32_t contrast = Catalog_ContrastCode();
    for (const CatalogLayer& l : kLayers) {
        const int32_t code = l.colourCode == kContrast ? contrast : l.colourCode;
        ImpResult r = 0;
        ImpSetLayerColorIndexByName(&r, l.keyword, Catalog_MapColor(code));
    }
    for (int32_t n : kPatternedLayers) {
        const int32_t at = layers->FindLayer(kLayers[n].keyword);
        if (at >= 0)
            Catalog_SetLayerPattern(last, at, kLayers[n].pattern);
    }
}

void Catalog_SetLayerPattern(EntData* last, int32_t layer, const char* pattern) {
    const std::string name = PatternName(pattern);
    for (EntData* e : EntitiesAfter(last))
        if (e->GetLayer() == layer) {
            ImpResult r = 0;
            ImpSetPattern(&r, e, name.c_str());
        }
}

void Catalog_SortPartGroups() {
    EntListClass* list = DocEntities();
    if (!list)
        return;
    std::vector<GroupClass*> groups;
    for (EntListElement* n = list->GetFirst(); n && groups.size() < kMaxSortedGroups;
         n = n->GetNext())
        if (auto* g = dynamic_cast<GroupClass*>(n->GetEnt()); g && g->IsType(QEN_GROUP) &&
                                                               g->extraValue != 0)
            groups.push_back(g);
    std::stable_sort(groups.begin(), groups.end(), [](const GroupClass* a, const GroupClass* b) {
        return a->extraValue < b->extraValue;
    });
    // The last to the front first, so that the front holds them in ascending order.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (EntListElement* node = list->Find(*it))
            list->MoveNodeToFront(node);
}

int16_t Catalog_ReadPartDrawing(const FileSpec& file, qenDXFFilterC* filter) {
    return (gReader ? gReader : ProgramReader)(file, filter);
}

CatalogDrawingReader Catalog_SetDrawingReader(CatalogDrawingReader reader) {
    CatalogDrawingReader before = gReader;
    gReader = reader;
    return before;
}

int16_t Catalog_Insert2dPartImpl(const char* path, const char* id, const char* protocol,
                                 int16_t millimetres, int32_t drawOrder, const char* name) {
    int16_t result = 0;
    if (DocEntities() && path && *path)
        result = ImportPart(path, id, protocol, millimetres, drawOrder, name, nullptr);
    Catalog_RemoveTempFile(path);
    return result;
}

int16_t Catalog_Change2dPartImpl(const char* path, const char* id, const char* protocol,
                                 int16_t millimetres, int32_t drawOrder, const char* name) {
    int16_t result = 0;
    // The old group is looked for first: a change of an id no group carries reads nothing.
    if (DocEntities() && path && *path)
        if (GroupClass* old = Catalog_FindGroupPart(id))
            result = ImportPart(path, id, protocol, millimetres, drawOrder, name, old);
    Catalog_RemoveTempFile(path);
    return result;
}
