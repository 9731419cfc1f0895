// The selection of a feature tree node and the highlighting of a solid's own edges and faces.
#include "dialogs/explorer/feature_tree_select.h"

#include <algorithm>

#include "base/qen_list.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/feature_tree_page.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "model/body_entity.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/window_table.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

// The last argument of SetRefs when edge ids are handed over; clearing calls pass 0 ids and 1
// instead.
constexpr int16_t kEdgeRefs = 5;
constexpr uint8_t kWholeEntity = 3;

// Features that act on one face: their edges are that face's.
bool ActsOnOneFace(int32_t kind) {
    // For these kinds DEFeatTree_HighlightFaceEdges takes the face from the feature's RefId1
    // instead of comparing the feature with its parent.
    return kind == 225 || kind == 231 || kind == 234 || kind == 239 || kind == 244;
}

// The refresh switch of the tree is off while the selection changes and back on however the
// handler leaves.
class TreeRefreshOff {
public:
    // Use one object at a time: the destructor sets 1 and not the earlier value, so the end of a
    // nested one would switch the refresh on too soon.
    TreeRefreshOff() {
        if (gAppContext)
            gAppContext->featureTreeRefresh = 0;
    }
    ~TreeRefreshOff() {
        if (gAppContext)
            gAppContext->featureTreeRefresh = 1;
    }
    // A copy's destructor would switch the refresh back on while the first object still needs it
    // off.
    TreeRefreshOff(const TreeRefreshOff&) = delete;
    TreeRefreshOff& operator=(const TreeRefreshOff&) = delete;
};

bool LayerShown(EntData* e) {
    LayerClass* layers = DocLayers();
    // Without a layer table every entity counts as shown.
    return !layers || layers->IsVisible(static_cast<uint16_t>(e->GetLayer()));
}

}  // namespace

std::vector<int32_t> DEFeatTree_CollectIds(EntData* solid, int16_t kind) {
    std::vector<int32_t> out;
    if (!solid || !solid->IsType(QEN_SOLID))
        return out;
    qenList ids(static_cast<int32_t>(sizeof(int32_t)), 16);
    // Kind 2 asks for edges and kind 1 for faces, here and in the callers.
    GEI_GetEntityIds(solid, kind, &ids);
    // The kernel body's ids first; a solid without a body answers with its stored list.
    const qenList* from = &ids;
    if (ids.GetCount() == 0)
        if (auto* s = dynamic_cast<SolidClass*>(solid))
            from = kind == 2 ? &s->EdgeIds : &s->FaceIds;
    for (int32_t i = 0; i < from->GetCount(); ++i)
        if (const void* item = from->GetItem(i))
            out.push_back(*static_cast<const int32_t*>(item));
    return out;
}

std::vector<int32_t> DEFeatTree_NewIds(EntData* solid, int16_t kind) {
    std::vector<int32_t> own;
    if (!solid || !solid->IsType(QEN_SOLID))
        return own;
    EntData* parent = nullptr;
    // Only the first parent link found is used. When it leads to no solid, nothing is subtracted
    // and all ids count as new.
    LinkMgr::FindNextMatching(solid, nullptr, LINK_DIR_TO_PARENT, LINK_ALL, &parent);
    const std::vector<int32_t> mine = DEFeatTree_CollectIds(solid, kind);
    const std::vector<int32_t> theirs =
        parent && parent->IsType(QEN_SOLID) ? DEFeatTree_CollectIds(parent, kind) : std::vector<int32_t>();
    // Keeps the ids the parent lacks, in the solid's own order: 2, 3, 7, 8 against a parent with
    // 1, 2, 3 gives 7, 8.
    for (int32_t id : mine)
        if (std::find(theirs.begin(), theirs.end(), id) == theirs.end())
            own.push_back(id);
    return own;
}

void DEFeatTree_UnhighlightSelection() {
    if (!gSelect)
        return;
    bool any = false;
    for (int32_t i = 0; i < gSelect->GetCount(); ++i) {
        EntData* e = gSelect->ItemEntity(i);
        if (!e || !e->IsHighlighted(255))
            continue;
        e->SetRefs(0, nullptr, 1);
        e->SetHighlighted(0);
        // The edges of a feature are highlighted on the last solid of its chain, so both the
        // selected entity and that solid must be cleared.
        EntData* last = WalkFeatureChain(e, 0, 0, 0);
        if (!last)
            last = e;
        last->SetRefs(0, nullptr, 1);
        last->SetHighlighted(0);
        if (last->IsDisplayable())
            last->Draw(1);
        any = true;
    }
    // The view is drawn once after the loop, and only when something was highlighted.
    if (any && gCurrentView)
        ViewClass::DrawView(gCurrentView);
}

std::vector<int32_t> DEFeatTree_FaceEdgeIds(EntData* result, int32_t faceId) {
    std::vector<int32_t> out;
    if (!result)
        return out;
    // The edge records when the entity keeps them, else the edges of its body.
    auto* bodyEntity = dynamic_cast<BodyEntity*>(result);
    // A record names the two faces its edge lies between. For face 12, an edge 40 between faces 12
    // and 15 is taken, whichever side names the face.
    if (qenList* records = bodyEntity ? bodyEntity->EdgeRecordList() : nullptr; records && records->GetCount() > 0) {
        for (int32_t i = 0; i < records->GetCount(); ++i)
            if (const auto* r = static_cast<const SolidEdgeRecord*>(records->GetItem(i)))
                if (r->face1 == faceId || r->face2 == faceId)
                    out.push_back(r->edgeId);
        return out;
    }
    for (int32_t edge : DEFeatTree_CollectIds(result, 2)) {
        int32_t face1 = -1, face2 = -1;
        // The faces are compared only when the query succeeded.
        if (GEI_GetEdgeFaceIds(result, edge, &face1, &face2) && (face1 == faceId || face2 == faceId))
            out.push_back(edge);
    }
    return out;
}

bool DEFeatTree_HighlightFaceEdges(EntData* result, EntData* feature) {
    auto* solid = feature ? dynamic_cast<SolidClass*>(feature) : nullptr;
    if (!result || !solid || !ActsOnOneFace(solid->GetKind()))
        return false;
    const std::vector<int32_t> edges = DEFeatTree_FaceEdgeIds(result, solid->RefId1);
    // With no edges this call still removes the refs set earlier. The answer is true even then, so
    // DEFeatTree_HighlightFeature does not go on to its comparison of ids.
    result->SetRefs(static_cast<int32_t>(edges.size()), edges.empty() ? nullptr : edges.data(), kEdgeRefs);
    if (!edges.empty()) {
        result->SetHighlighted(1);
        result->Draw(1);
    }
    return true;
}

void DEFeatTree_HighlightFeature(EntData* feature) {
    if (!feature || !gSelect)
        return;
    // Highlighting is done on the last solid of the chain, while the ids to show come from the
    // feature itself.
    EntData* result = WalkFeatureChain(feature, 0, 0, 0);
    if (!result)
        return;
    auto* solid = dynamic_cast<SolidClass*>(feature);
    const int32_t kind = solid ? solid->GetKind() : 0;
    if (DEFeatTree_HighlightFaceEdges(result, feature))
        return;
    const std::vector<int32_t> resultEdges = DEFeatTree_CollectIds(result, 2);
    const std::vector<int32_t> ownEdges = DEFeatTree_NewIds(feature, 2);
    std::vector<int32_t> ownFaces;
    // Kinds 247 and 248 get no face highlighting, only edges.
    if (kind != 248 && kind != 247)
        ownFaces = DEFeatTree_NewIds(feature, 1);
    if (!ownFaces.empty()) {
        // The list counts only while featureFace is 1. DEFeatTree_OnNodeSelected sets that flag to
        // 0 first, so a list left from an earlier node is not used.
        gSelect->featureFaces = ownFaces;
        gSelect->featureFace = 1;
    }
    std::vector<int32_t> matched;
    // Later features may have removed some of these edges. Own edges 7, 8, 9 and a result with 1,
    // 7, 9 leave 7 and 9 to highlight.
    for (int32_t id : ownEdges)
        if (std::find(resultEdges.begin(), resultEdges.end(), id) != resultEdges.end())
            matched.push_back(id);
    result->SetRefs(static_cast<int32_t>(matched.size()), matched.empty() ? nullptr : matched.data(), kEdgeRefs);
    if (!matched.empty()) {
        result->SetHighlighted(1);
        result->Draw(1);
    }
}

void DEFeatTree_OnNodeSelected(qenDETreeItem* node, int32_t) {
    if (gSelect)
        gSelect->featureFace = 0;
    // The node may be gone once messages were handled: its entity is read first, and the tree
    // is kept from rebuilding until the selection is made.
    const int32_t id = node ? node->GetData() : 0;
    TreeRefreshOff refreshOff;
    Win_PumpUntilIdle();
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    // Must run before slot 0 is overwritten, because it finds the highlighted entities through the
    // old selection.
    DEFeatTree_UnhighlightSelection();
    // Looked up after the messages were handled, since they may have deleted the entity. When it
    // is gone, the selection entries stay as they are but are no longer highlighted.
    EntData* entity = DEFeatTree_FindEntity(id);
    if (entity && gSelect && gSelect->Slot(0)) {
        SelHit* first = gSelect->Slot(0);
        SelHit_Reset(first);
        first->entity = entity;
        first->kind = kWholeEntity;
        // Set on the feature itself as well, because DEFeatTree_UnhighlightSelection skips
        // selected entities without this flag and would leave the result's edges highlighted.
        entity->SetHighlighted(1);
        if (entity->IsType(QEN_SOLID)) {
            auto* solid = dynamic_cast<SolidClass*>(entity);
            // Kind 248 is selected without highlighting its edges.
            if (!solid || solid->GetKind() != 248)
                DEFeatTree_HighlightFeature(entity);
        } else if (!entity->Header.consumed && entity->IsDeleted(255) == 0 && entity->Header.shown &&
                   LayerShown(entity)) {
            entity->Draw(1);
        }
        gSelect->SetCount(1);
    }
    // Runs on every path, so the Edit Object palette is updated even when no entity was found.
    EntEditDlg_Update(0);
}
