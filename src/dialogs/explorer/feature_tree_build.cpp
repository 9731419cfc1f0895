// Building the feature tree: the rebuild conditions, the listed entities, their nodes, labels,
// icons and render links.
#include "dialogs/explorer/feature_tree_build.h"

#include <cstdio>
#include <vector>

#include "constraints/constraint_record.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "model/xform_copy_link.h"
#include "renderdata/render_props.h"
#include "shell/app_context.h"

namespace {

constexpr uint8_t kLinkLightChild = 58;

// A value table: the icon of the first row whose key matches, else the default.
struct Row {
    int16_t key;
    int16_t icon;
};
template <size_t N>
int16_t Lookup(const Row (&rows)[N], int32_t key, int16_t otherwise = kDEDefaultIcon) {
    for (const Row& r : rows)
        if (r.key == key)
            return r.icon;
    return otherwise;
}

int16_t CurveIcon(EntData* e, int32_t sub) {
    switch (e->IsType(0)) {
    case QEN_LINE: return sub == 7 ? 127 : 400;
    case QEN_CIRCLE: {
        static constexpr Row rows[] = {{3, 7002}, {4, 7005}, {8, 7005}, {5, 7004}, {9, 7004}, {7, 7001}, {10, 7006}};
        return Lookup(rows, sub, 7000);
    }
    case QEN_CONIC: return sub == 1 ? 603 : sub == 2 ? 604 : 605;
    case QEN_ELLIPSE: {
        static constexpr Row rows[] = {{1, 8001}, {2, 8002}, {4, 8003}, {6, 8000}};
        return Lookup(rows, sub, 600);
    }
    case QEN_ACURVE: return sub == 1 || sub == 2 || sub == 20 ? 706 : sub == 10 ? 707 : 705;
    case QEN_BSPLINE: return sub == 3 ? 706 : sub == 4 ? 221 : 705;
    default: return kDEDefaultIcon;
    }
}

int16_t MeshIcon(EntData* e, int32_t sub) {
    switch (sub) {
    case 1: return e->GetNumPts() == 4 ? 801 : 800;
    case 4: return 804;
    case 5: return 803;
    case 2: case 3: case 6: return 234;
    default: return kDEDefaultIcon;
    }
}

int16_t CopyIcon(EntData* copy) {
    if (!XformCopy_FindRecord(copy, nullptr))
        return 6134;
    switch (XformCopy_GetMatrixKind(copy)) {
    case 1: return 1451;
    case 2: return 1501;
    case 4: return 222;
    case 8: return 1503;
    default: return 6134;
    }
}

int16_t SolidIcon(EntData* e, int32_t sub) {
    static constexpr Row rows[] = {
        {1, 1058}, {3, 1060}, {4, 1059}, {241, 1059}, {16, 6128}, {250, 6128}, {46, 1701},
        {50, 285}, {51, 331}, {52, 329}, {53, 297}, {54, 322}, {100, 5000}, {101, 5001},
        {102, 5002}, {110, 1051}, {120, 5020}, {121, 5021}, {122, 5022}, {130, 5033}, {131, 5034},
        {132, 5035}, {135, 5030}, {136, 5031}, {137, 5032}, {140, 11020}, {141, 11021},
        {142, 11022}, {150, 5026}, {151, 5027}, {152, 5028}, {160, 5023}, {161, 5024}, {162, 5025},
        {163, 5010}, {164, 5011}, {165, 5012}, {175, 1084}, {176, 1084}, {211, 1084}, {200, 1080},
        {201, 1079}, {202, 1082}, {204, 1089}, {206, 284}, {210, 1083}, {221, 1083}, {222, 1083},
        {235, 1083}, {236, 1083}, {212, 1071}, {213, 1070}, {214, 264}, {215, 1086}, {217, 1093},
        {218, 1087}, {219, 1088}, {223, 1094}, {224, 1061}, {225, 5501}, {226, 3000}, {227, 283},
        {228, 292}, {230, 1091}, {246, 1091}, {231, 5500}, {232, 1092}, {233, 5504}, {234, 5502},
        {237, 309}, {239, 5503}, {242, 164}, {243, 5505}, {244, 750}, {245, 316}, {247, 992},
        {248, 993}, {251, 991}, {252, 990}, {253, 1453}, {254, 1553},
    };
    if (sub == kXformCopySolidKind)
        return CopyIcon(e);
    return Lookup(rows, sub);
}

int16_t SurfaceIcon(int32_t sub) {
    static constexpr Row rows[] = {
        {11, 320}, {12, 902}, {24, 902}, {13, 903}, {14, 905}, {64, 905}, {20, 906}, {32, 906},
        {21, 153}, {31, 153}, {22, 6144}, {57, 6144}, {23, 186}, {25, 187}, {27, 138}, {28, 188},
        {29, 898}, {66, 898}, {30, 161}, {33, 5036}, {34, 5037}, {35, 5038}, {36, 136},
        {50, 1701}, {60, 1701}, {51, 1702}, {52, 1700}, {53, 1703}, {55, 1706}, {63, 5400},
        {223, 899}, {225, 131}, {251, 904},
    };
    return Lookup(rows, sub);
}

int16_t DimensionIcon(int32_t sub) {
    if (sub >= 84 && sub <= 91)
        return static_cast<int16_t>(550 + (sub - 84));
    static constexpr Row rows[] = {
        {77, 1200}, {78, 1201}, {79, 1202}, {80, 1204}, {82, 1205}, {83, 1206}, {92, 1209},
        {93, 1208}, {94, 1210}, {95, 1211}, {96, 1127}, {98, 1127}, {97, 1132}, {99, 135},
        {100, 135}, {101, 135}, {102, 171}, {106, 171}, {103, 220}, {104, 225}, {105, 295},
    };
    return Lookup(rows, sub);
}

int16_t ConstraintIcon(int32_t kind) {
    static constexpr Row rows[] = {
        {11, 314}, {18, 270}, {19, 276}, {20, 273}, {21, 271}, {22, 272}, {34, 272}, {23, 1800},
        {24, 224}, {25, 224}, {26, 224}, {27, 275}, {28, 269}, {29, 305}, {30, 277}, {31, 315},
        {33, 315}, {32, 313},
    };
    return Lookup(rows, kind);
}

bool Listable(EntData* e) { return e && e->IsDeleted(255) == 0 && e->Header.shown; }

// The members of a group (its parents by the group link), members of member groups included.
void SetMembersHighlight(EntData* group, uint8_t on, int depth = 0) {
    if (!group || depth > 64)
        return;
    std::vector<EntData*> members;
    for (LinkRecord* r = group->Links; r; r = r->next)
        if (r->kind == LINK_GROUP && r->direction == LINK_DIR_TO_PARENT && r->other &&
            r->other != group && r->other->IsDeleted(255) == 0)
            members.push_back(r->other);
    for (EntData* m : members) {
        m->SetHighlighted(on);
        if (m->IsType(QEN_GROUP))
            SetMembersHighlight(m, on, depth + 1);
    }
}

// The children of the entity by one link kind, in chain order, deleted ones left out.
std::vector<EntData*> ChildrenByKind(EntData* entity, uint8_t kind) {
    std::vector<EntData*> out;
    for (LinkRecord* r = entity->Links; r; r = r->next)
        if (r->kind == kind && r->direction == LINK_DIR_TO_CHILD && r->other && r->other->IsDeleted(255) == 0)
            out.push_back(r->other);
    return out;
}

}  // namespace

int16_t DEFeatTree_GetIcon(EntData* entity) {
    if (!entity)
        return kDEDefaultIcon;
    const int32_t sub = entity->IsSubType(255);
    switch (entity->GetCategory()) {
    case ENT_CATEGORY_CURVE: return CurveIcon(entity, sub);
    case QEN_SURFACE: return 900;
    case QEN_MESH: return MeshIcon(entity, sub);
    case QEN_SOLID: return SolidIcon(entity, sub);
    case QEN_TEXT: return sub == 1 ? 300 : sub == 2 ? 302 : sub == 3 ? 301 : sub == 4 ? 323 : kDEDefaultIcon;
    case QEN_POLYGON: {
        static constexpr Row rows[] = {{5, 9003}, {6, 9004}, {7, 9001}, {8, 9002}, {9, 9000},
                                       {10, 9000}, {11, 9000}, {12, 9000}, {13, 910}};
        return Lookup(rows, sub);
    }
    case QEN_POINT: return sub == 0 || sub == 20 ? 147 : sub == 21 ? 148 : sub == 53 ? 330 : kDEDefaultIcon;
    // Render properties whose material was edited and not yet put into a library are marked.
    case QEN_MATERIAL:
    case QEN_RENDERPROPS: {
        auto* props = dynamic_cast<qenRenderProps*>(entity);
        return props && props->modified != 0 ? 6147 : 6138;
    }
    case QEN_ASURFACE: return SurfaceIcon(sub);
    case QEN_SYMBOL: return 263;
    case QEN_GROUP: return 298;
    case QEN_LIGHT: {
        static constexpr Row rows[] = {{0, 1232}, {1, 1230}, {2, 1231}, {5, 1233}, {6, 1236}};
        return Lookup(rows, sub);
    }
    case QEN_PICTURE: return 9006;
    case QEN_DRAWINGVIEW: return 254;
    case QEN_DIMENSION: return DimensionIcon(sub);
    case QEN_DECAL: return 6142;
    case QEN_HATCH: return 259;
    case QEN_CONSTRAINT: {
        auto* record = dynamic_cast<DCMClass*>(entity);
        return record ? ConstraintIcon(record->kind) : kDEDefaultIcon;
    }
    case QEN_ATTRIBUTE: return 328;
    default: return kDEDefaultIcon;
    }
}

bool DEFeatTree_HasRenderLinks(int32_t t) {
    return t == QEN_SURFACE || t == QEN_MESH || t == QEN_SOLID || t == QEN_ASURFACE || t == QEN_GROUP ||
           t == QEN_LIGHT;
}

void DEFeatTree_LinkCounts(EntData* entity, int32_t* parents, int32_t* children, int32_t* flagged) {
    *parents = LinkMgr::CountLinked(entity, LINK_DIR_TO_PARENT, LINK_ALL);
    *children = LinkMgr::CountLinked(entity, LINK_DIR_TO_CHILD, LINK_ALL);
    *flagged = LinkMgr::CountLinked(entity, LINK_DIR_TO_CHILD, LINK_FLAG4_ONLY);
}

qenDEObjsTreeItem* DEFeatTree_AddNode(EntData* entity, qenDETreeItem* parent, const char* prefix) {
    qenDEObjectsCtlPgC* page = DEFeatTree_Page();
    if (!entity || !page)
        return nullptr;
    const char* name = entity->GetName(nullptr, 0);
    auto* node = new qenDEObjsTreeItem(name ? name : "", entity->GetId(), DEFeatTree_GetIcon(entity));
    if (parent) {
        if (!parent->AddChild(node, 1))
            return nullptr;
    } else if (!page->AddRootNode(node, 1)) {
        return nullptr;
    }
    node->parentNode = parent;
    if (prefix)
        node->SetAltText(prefix);
    DEFeatTree_SetNodeMark(entity, node);
    DEFeatTree_RegisterNode(node, entity);
    int16_t changed = 0;
    node->SetExpanded(1, 0, &changed);
    int32_t parents = 0, children = 0, flagged = 0;
    DEFeatTree_LinkCounts(entity, &parents, &children, &flagged);
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, " [%d/%d/%d]", parents, children, flagged);
    node->SetSuffixText(suffix);
    if (DEFeatTree_HasRenderLinks(entity->IsType(0)))
        DEFeatTree_AddRenderLinks(entity, node);
    return node;
}

int32_t DEFeatTree_AddRenderLinks(EntData* entity, qenDETreeItem* node) {
    if (!entity)
        return 0;
    const std::vector<EntData*> props = ChildrenByKind(entity, LINK_RENDER_PROPS);
    const std::vector<EntData*> decals = ChildrenByKind(entity, LINK_RENDER_DECAL);
    const std::vector<EntData*> lightChildren =
        entity->IsType(QEN_LIGHT) ? ChildrenByKind(entity, kLinkLightChild) : std::vector<EntData*>();
    const int32_t total = static_cast<int32_t>(props.size() + decals.size() + lightChildren.size());
    qenDETreeItem* parent = node;
    if (decals.size() + lightChildren.size() > 0 && node) {
        auto* group = new qenDEObjsTreeItem("Links", 0, kDERenderGroupIcon);
        if (node->AddChild(group, 1)) {
            char prefix[48];
            std::snprintf(prefix, sizeof prefix, ">>>> [+%d] Render ", total);
            group->SetAltText(prefix);
            group->parentNode = node;
            int16_t changed = 0;
            group->SetExpanded(1, 0, &changed);
            parent = group;
        } else {
            parent = nullptr;
        }
    }
    for (const auto* list : {&props, &decals, &lightChildren})
        for (EntData* child : *list)
            DEFeatTree_AddNode(child, parent, " ");
    return total;
}

qenDEObjsTreeItem* DEFeatTree_AddTopNode(EntData* entity) {
    return DEFeatTree_Page() ? DEFeatTree_AddNode(entity, nullptr, nullptr) : nullptr;
}

qenDEObjsTreeItem* DEFeatTree_AddSelected(EntData* entity) {
    if (!Listable(entity))
        return nullptr;
    return DEFeatTree_AddTopNode(entity);
}

void DEFeatTree_BuildSelected() {
    if (!gSelect || gSelect->GetCount() == 0)
        return;
    const int32_t wanted = gSelect->GetCount();
    std::vector<EntData*> listed;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        if (static_cast<int32_t>(listed.size()) >= wanted || static_cast<int32_t>(listed.size()) >= kDEMaxListed)
            break;
        EntData* e = n->GetEnt();
        if (e && e->IsHighlighted(255) && Listable(e))
            listed.push_back(e);
    }
    for (auto it = listed.rbegin(); it != listed.rend(); ++it)
        DEFeatTree_AddSelected(*it);
}

namespace {

int32_t gDeferDepth = 0;
// The rebuild asked for while deferred: -1 none, 0 a full rebuild, 1 the marks; the menu's
// refresh is remembered apart.
int16_t gDeferredMode = -1;
bool gDeferredRefresh = false;

}  // namespace

void DEFeatTree_DeferRebuilds(bool defer) {
    if (defer) {
        ++gDeferDepth;
        return;
    }
    if (gDeferDepth == 0 || --gDeferDepth > 0)
        return;
    const int16_t mode = gDeferredMode;
    const bool refresh = gDeferredRefresh;
    gDeferredMode = -1;
    gDeferredRefresh = false;
    if (mode >= 0)
        DEFeatTree_Update(mode);
    if (refresh && mode != 0)
        DEFeatTree_SaveRestoreState(0);
}

bool DEFeatTree_RebuildsDeferred() { return gDeferDepth > 0; }

void DEFeatTree_RequestRefresh() {
    if (gDeferDepth > 0) {
        gDeferredRefresh = true;
        return;
    }
    DEFeatTree_SaveRestoreState(0);
}

void DEFeatTree_Rebuild(int16_t mode) {
    if (gSelect)
        gSelect->featureFace = 0;
    qenDEObjectsCtlPgC* page = DEFeatTree_Page();
    if (!page)
        return;
    page->SetDirty(true);
    if (gDeferDepth > 0 && mode != 2) {
        if (gDeferredMode != 0)
            gDeferredMode = mode;
        return;
    }
    if (gAppContext && !gAppContext->featureTreeRefresh)
        return;
    if (mode == 2) {
        DEFeatTree_SaveRestoreState(2);
        return;
    }
    if (DesignExplorer_Command(-3, 0) != 1)
        return;
    if (!page->Shown())
        return;
    if (gSelect && gSelect->GetCount() == 0)
        Select_SelectHighlighted();
    if (!gAppContext || gAppContext->activeWindow == -1)
        return;
    DEFeatTree_SaveRestoreState(mode);
}

void DEFeatTree_Update(int16_t mode) {
    std::vector<EntData*> groups;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->IsType(QEN_GROUP) && e->IsDeleted(255) == 0 && e->IsHighlighted(255))
            groups.push_back(e);
    }
    for (EntData* g : groups)
        SetMembersHighlight(g, 0);
    DEFeatTree_Rebuild(mode);
    for (EntData* g : groups)
        SetMembersHighlight(g, 1);
}
