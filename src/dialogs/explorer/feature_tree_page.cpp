// The feature tree page, its nodes, the node table, the status marks and the expanded state.
#include "dialogs/explorer/feature_tree_page.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <memory>
#include <unordered_map>

#include "dialogs/dimension_names.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/explorer/feature_tree_build.h"
#include "dialogs/explorer/feature_tree_menu.h"
#include "dialogs/explorer/feature_tree_select.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "base/istring.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/event_pump.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/qen_event.h"

namespace {

// Handed to the tree control as its default icon and drawn by PaintIcon for a node whose own icon
// has no bitmap.
constexpr int32_t kDefaultIcon = 6129;
constexpr uint32_t kLeftButton = 1, kRightButton = 2, kNotOverControl = 0x80000000u;

// The page that was made first, not owned here. The destructor and DEFeatTree_ForgetPage set it
// back to null, so callers must test DEFeatTree_Page() on each use.
qenDEObjectsCtlPgC* gPage = nullptr;
// Allocated once by DEFeatTree_ResetNodeTable and then reused. The pairs do not own their nodes,
// and only the first gTableCount pairs may be read: a count of 0 hides old pairs whose nodes are
// already deleted.
std::unique_ptr<DENodePair[]> gTable;
int32_t gTableCount = 0;

// Every node of a tree, before its children, collapsed ones included.
template <typename Visit>
void ForEachNode(qenTree* tree, const Visit& visit) {
    // A null child tree ends the recursion.
    if (!tree)
        return;
    for (int32_t i = 0; i < tree->GetCount(); ++i) {
        qenTreeItem* item = tree->GetItemAt(i);
        if (!item)
            continue;
        visit(item);
        ForEachNode(item->GetChildTree(), visit);
    }
}

// Whether the id names a picture of the program (asked once per id).
bool HasPicture(int32_t id) {
    static std::unordered_map<int32_t, bool> known;
    auto found = known.find(id);
    if (found != known.end())
        return found->second;
    bool have = false;
    // A resource id has 16 bits, so zero, negative and larger ids are answered with false without
    // asking Windows.
    if (id > 0 && id <= 0xFFFF) {
        w32::HBITMAP bitmap = w32::LoadBitmapA(w32::GetModuleHandleA(nullptr),
                                               w32::MAKEINTRESOURCEA(static_cast<int>(id)));
        // The bitmap is loaded only to see whether it exists. It must be deleted again, or each
        // new id would leave a GDI handle behind.
        have = bitmap != nullptr;
        if (bitmap)
            w32::DeleteObject(bitmap);
    }
    // Only answers with a picture are kept: pictures can come later (tests load them).
    if (have)
        known[id] = true;
    return have;
}

}  // namespace

// ---- the page ----

qenDEObjectsCtlPgC::qenDEObjectsCtlPgC(qenDialog* dialog, const Rect16& rect, int32_t flags)
    : qenDesignExplCtlPg(dialog, 1, "", flags) {
    if (gIString) {
        // The string is borrowed from the table: the title is set before ReleaseString gives it
        // back.
        const char* title = gIString->GetString(606);
        SetTitle(title ? title : "");
        gIString->ReleaseString(606);
    }
    // A second page does not replace the first, so the free functions keep working on the page
    // registered first.
    if (!gPage)
        gPage = this;
    Layout(rect);
}

qenDEObjectsCtlPgC::~qenDEObjectsCtlPgC() {
    // Another page going away leaves the registered page and its table alone.
    if (gPage == this) {
        gPage = nullptr;
        // The nodes go with the tree control (the dialog deletes it): none stays recorded.
        gTableCount = 0;
    }
}

qenDEObjectsCtlPgC* DEFeatTree_Page() { return gPage; }

void DEFeatTree_ForgetPage() {
    gPage = nullptr;
    gTableCount = 0;
}

void qenDEObjectsCtlPgC::Activate(int16_t show, int16_t focus) {
    qenCtlPage::Activate(show, focus);
    // dirty_ starts at 1, so the first showing fills the tree. DEFeatTree_SaveRestoreState(0)
    // clears it after a full rebuild.
    if (show && dirty_)
        DEFeatTree_Rebuild(0);
}

int16_t qenDEObjectsCtlPgC::Load() {
    const int16_t result = qenCtlPage::Load();
    if (result)
        DEFeatTree_Rebuild(0);
    return result;
}

void qenDEObjectsCtlPgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event || id != kTreeControlId || event->group != kEvGroupBasic)
        return;
    // A move counts only while the top bit of the state is clear, and a button event only with the
    // left or right button bit set. Everything else stays unhandled.
    if (event->reason == kEvMouseMove && !(event->state & kNotOverControl))
        event->handled = 1;
    else if (event->reason == kEvMouseBtn && (event->state & (kLeftButton | kRightButton)))
        event->handled = 1;
}

void qenDEObjectsCtlPgC::Layout(const Rect16& rect) {
    // Later calls only move the control, so its nodes and the pointers to it stay valid across a
    // resize.
    if (tree_) {
        tree_->SetRect(rect, 1, 0);
        return;
    }
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    tree_ = new qenTreeControl(dialog, kTreeControlId, 0x10000000u, rect, 0, kDefaultIcon);
    dialog->AddControl(tree_);
    AddControl(tree_, 0);
}

qenDETreeItem* qenDEObjectsCtlPgC::AddRootNode(qenDETreeItem* node, int16_t deleteOnFail) {
    // With deleteOnFail 0 a refused node still belongs to the caller, who must delete it.
    if (!tree_) {
        if (deleteOnFail)
            delete node;
        return nullptr;
    }
    return static_cast<qenDETreeItem*>(tree_->AddItem(node, deleteOnFail));
}

// ---- items ----

qenTreeControl* qenDETreeItem::GetTreeControl() const {
    // The root tree is the one that knows its control. An item that hangs in no control has no
    // such root and gets null.
    auto* root = dynamic_cast<qenTreeCtrlData*>(GetRootTree());
    return root ? root->GetOwnerControl() : nullptr;
}

qenDialog* qenDETreeItem::GetDialog() const {
    qenTreeControl* control = GetTreeControl();
    return control ? control->GetDialog() : nullptr;
}

EntData* DEFeatTree_FindEntity(int32_t id) {
    if (id == 0)
        return nullptr;
    // A walk through the whole entity list for each call. Passes over many nodes build a map by id
    // instead, as DEFeatTree_UpdateAllMarks does.
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        EntData* e = n->GetEnt();
        if (e && e->GetId() == id)
            return e;
    }
    return nullptr;
}

EntData* qenDEObjsTreeItem::Entity() const { return DEFeatTree_FindEntity(EntityId()); }

int16_t qenDEObjsTreeItem::OnDoubleClick(uint32_t* state, TreePoint, const TreeRect&) {
    // Only the label opens the object; the expander and the icon do nothing here.
    EntData* entity = Entity();
    if (!entity || !gSelect || !state || !(*state & kTreeZoneText))
        return 0;
    // The selection shows the entity alone for the palette; then it is put back as it was.
    const int32_t count = gSelect->GetCount();
    SelHit* first = gSelect->Slot(0);
    if (!first)
        return 0;
    // Only the entity pointer of slot 0 and the count are changed here, so putting these two back
    // restores the selection. With three entities selected, the count goes 3, 1, 3 and slots 1 and
    // 2 are not touched.
    EntData* firstEntity = first->entity;
    first->entity = entity;
    gSelect->SetCount(1);
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    EntEditDlg_Command(1);
    first->entity = firstEntity;
    gSelect->SetCount(count);
    // Messages are handled only after the selection is back, so their handlers see the user's
    // selection and not the borrowed one.
    Win_PumpUntilIdle();
    return 1;
}

int16_t qenDEObjsTreeItem::OnContextMenu(uint32_t*, int32_t x, int32_t y) {
    // A node without a live entity, such as the render group node with id 0, answers 0 and shows
    // no menu.
    if (!onContext || !Entity())
        return 0;
    return onContext(this, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void qenDEObjsTreeItem::OnSelectionChanged() {
    // Losing the selection does nothing. A node whose onSelect is null also stops here, which
    // DEFeatTree_SaveRestoreState relies on when it marks nodes again after a rebuild.
    if (!IsSelected() || !onSelect)
        return;
    // The id, the control and its generation go into locals before the callback, because no member
    // may be read afterwards until the node is known to exist still.
    const int32_t id = EntityId();
    qenTreeControl* control = GetTreeControl();
    const uint32_t generation = control ? control->Generation() : 0;
    onSelect(this, 0);
    // The handler pumps messages: the tree may have been rebuilt and this node deleted.
    qenDEObjectsCtlPgC* page = DEFeatTree_Page();
    // The order of the tests matters: the page must still hold this control before the control is
    // asked for its generation. A different generation means the nodes were replaced.
    if (!control || !page || page->Tree() != control || control->Generation() != generation)
        return;
    for (int32_t i = 0; i < gTableCount; ++i) {
        // The pair is copied, since selecting a node can change the table. If entity 42 has nodes
        // A and B and A was clicked, A is passed over here and B is selected too.
        const DENodePair pair = gTable[static_cast<size_t>(i)];
        if (pair.node == this || pair.entityId != id || !pair.node || pair.node->IsSelected())
            continue;
        // A node in a collapsed subtree has no row to select through: it is marked selected
        // (its entity's selection was just made).
        if (!control->Select(pair.node, false, true) && control->Generation() == generation)
            pair.node->SetSelected(1);
        if (control->Generation() != generation)
            return;
    }
}

void qenDEObjsTreeItem::SetText(const char* text) {
    EntData* entity = Entity();
    if (!entity)
        return;
    // The equations are renamed first, while the entity still carries its old name.
    RenameDimensionInEquations(entity, text, RENAME_FROM_FEATURE_TREE);
    entity->SetName(text);
}

const char* qenDEObjsTreeItem::GetTextOverride() const {
    EntData* entity = Entity();
    if (!entity)
        return nullptr;
    const char* name = entity->GetName(nullptr, 0);
    // The copy in name_ keeps the returned pointer valid until the next call on this node.
    name_ = name ? name : "";
    return name_.c_str();
}

int16_t qenDEObjsTreeItem::CanRename(const TreeRect&) { return EntityId() && Entity() ? 1 : 0; }

int16_t qenDEObjsTreeItem::ApplyEditText(const char* text) {
    if (!text || !Entity())
        return 1;
    // Compares with the label as shown, so ending the edit without a change neither renames the
    // entity nor marks the document modified.
    const char* shown = GetDisplayText(nullptr, 0);
    if (shown && std::strcmp(shown, text) == 0)
        return 1;
    qenTreeControl* control = GetTreeControl();
    const uint32_t generation = control ? control->Generation() : 0;
    // SetText may rebuild the tree, so the new name is held in a copy that does not depend on the
    // buffer behind text. After that call no member of this node may be used.
    const std::string copy = text;
    SetText(copy.c_str());
    // The name is saved with the document: closing it now asks whether to save.
    SetDocumentModified(true);
    // A rename may rebuild the tree (the equations' refresh): then this node is gone.
    if (control && control->Generation() == generation)
        control->Repaint(true);
    EntEditDlg_Update(0);
    return 1;
}

int16_t qenDEObjsTreeItem::PaintIcon(int16_t phase, const TreeRect& rect) {
    const int32_t icon = GetIcon(0);
    if (icon <= 0 || HasPicture(icon))
        return qenTreeItem::PaintIcon(phase, rect);
    // The default icon is set just for this one paint. A node with icon 7000 and no such bitmap is
    // drawn with 6129 and then holds 7000 again, so its own picture appears as soon as it can be
    // loaded.
    SetIcon(kDefaultIcon);
    SetOpenIcon(kDefaultIcon);
    const int16_t answer = qenTreeItem::PaintIcon(phase, rect);
    SetIcon(icon);
    SetOpenIcon(icon);
    return answer;
}

// ---- node table ----

void DEFeatTree_ResetNodeTable() {
    // A failed allocation leaves the table null. Nodes can still be registered then and get their
    // callbacks, but none is recorded.
    if (!gTable)
        gTable.reset(new (std::nothrow) DENodePair[kDENodeTableCapacity]);
    gTableCount = 0;
    if (gTable)
        for (int32_t i = 0; i < kDENodeTableCapacity; ++i)
            gTable[static_cast<size_t>(i)] = DENodePair();
}

bool DEFeatTree_RegisterNode(qenDEObjsTreeItem* node, EntData* entity) {
    if (!node || !entity)
        return false;
    node->onSelect = DEFeatTree_OnNodeSelected;
    node->onContext = DEFeatTree_OnContextMenu;
    // A node beyond the 10000th still gets its callbacks and the answer true. It is not in the
    // table, so DEFeatTree_UpdateAllMarks and the selection of an entity's other nodes pass it by.
    if (gTable && gTableCount < kDENodeTableCapacity)
        gTable[static_cast<size_t>(gTableCount++)] = DENodePair{entity->GetId(), node};
    return true;
}

int32_t DEFeatTree_NodeCount() { return gTableCount; }

const DENodePair* DEFeatTree_NodeAt(int32_t index) {
    // The pointer leads into the table itself, so its contents change with the next reset. Copy
    // the pair if it must last longer.
    return gTable && index >= 0 && index < gTableCount ? &gTable[static_cast<size_t>(index)] : nullptr;
}

// ---- marks ----

int16_t DEFeatTree_MarkOf(EntData* entity) {
    if (!entity)
        return kDEMarkNone;
    // Later tests override earlier ones: a changed solid whose feature failed gets 2 first and
    // ends with 4.
    int16_t mark = kDEMarkNone;
    if (entity->IsDirty(255))
        mark = kDEMarkChanged;
    if (auto* solid = dynamic_cast<SolidClass*>(entity); solid && entity->IsType(QEN_SOLID)) {
        if (solid->FeatureState == SOLID_FEATURE_SUPPRESSED || solid->FeatureState == SOLID_FEATURE_UNSUPPRESSING)
            mark = kDEMarkSuppressed;
        else if (solid->FeatureState == SOLID_FEATURE_FAILED)
            mark = kDEMarkFailed;
    }
    if (auto* surface = dynamic_cast<ASurfClass*>(entity); surface && entity->IsType(QEN_ASURFACE))
        if (surface->State == ASURF_STATE_FAILED)
            mark = kDEMarkFailed;
    return mark;
}

void DEFeatTree_SetNodeMark(EntData* entity, qenDETreeItem* node) {
    if (!entity || !node)
        return;
    // kDEMarkNone is written as well, so a mark from an earlier state does not stay on the node.
    node->SetOverlayMark(DEFeatTree_MarkOf(entity));
}

void DEFeatTree_UpdateAllMarks() {
    if (!gTable || gTableCount == 0)
        return;
    // One pass over the entities serves all nodes. With a duplicate id emplace keeps the first
    // entity, the same one DEFeatTree_FindEntity returns.
    std::unordered_map<int32_t, EntData*> byId;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (EntData* e = n->GetEnt())
            byId.emplace(e->GetId(), e);
    for (int32_t i = 0; i < gTableCount; ++i) {
        const DENodePair& pair = gTable[static_cast<size_t>(i)];
        auto found = byId.find(pair.entityId);
        // A node whose entity is gone keeps the mark it had.
        if (found != byId.end())
            DEFeatTree_SetNodeMark(found->second, pair.node);
    }
}

// ---- refresh ----

void DEFeatTree_SaveRestoreState(int16_t mode) {
    qenDEObjectsCtlPgC* page = DEFeatTree_Page();
    qenTreeControl* tree = page ? page->Tree() : nullptr;
    if (!tree)
        return;
    switch (mode) {
    case 0: {
        // The expanded state lives on the entities, so it outlives the nodes. Entities that
        // leave the tree keep their mark for when they come back.
        std::unordered_map<int32_t, EntData*> byId;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (EntData* e = n->GetEnt())
                byId.emplace(e->GetId(), e);
        // Captures the map by reference, so it also finds entities added to the map after the
        // build. Id 0 gives null.
        auto entityOf = [&](qenTreeItem* item) -> EntData* {
            auto found = byId.find(item->GetData());
            return item->GetData() && found != byId.end() ? found->second : nullptr;
        };
        // Clearing and setting are separate passes because an entity can have several nodes. If
        // its first node is expanded and its second collapsed, the result must be 1; a single pass
        // would end with 0.
        ForEachNode(tree->GetTreeData(), [&](qenTreeItem* item) {
            if (EntData* e = entityOf(item))
                e->TreeExpanded = 0;
        });
        ForEachNode(tree->GetTreeData(), [&](qenTreeItem* item) {
            int16_t expanded = 0;
            if (EntData* e = entityOf(item); e && item->GetChildTree(&expanded) && expanded)
                e->TreeExpanded = 1;
        });
        // The selected nodes, by their entities, are selected again after the rebuild.
        std::vector<int32_t> selected;
        // Ids are kept instead of node pointers, because Clear deletes the nodes.
        ForEachNode(tree->GetTreeData(), [&](qenTreeItem* item) {
            if (item->GetData() && item->IsSelected())
                selected.push_back(item->GetData());
        });
        // The order is fixed: the old nodes go, the table is emptied, then the build registers new
        // nodes from index 0. Without the reset, pairs of deleted nodes would stay in front of the
        // new ones.
        tree->Clear();
        DEFeatTree_ResetNodeTable();
        DEFeatTree_BuildSelected();
        // New nodes were made expanded; those whose entity is not marked close again.
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (EntData* e = n->GetEnt())
                byId.emplace(e->GetId(), e);
        ForEachNode(tree->GetTreeData(), [&](qenTreeItem* item) {
            // Nodes without an entity, such as the render group, keep the state they were built
            // with.
            if (EntData* e = entityOf(item)) {
                int16_t changed = 0;
                item->SetExpanded(e->TreeExpanded ? 1 : 0, 0, &changed);
            }
        });
        // Marked without their selection callbacks: the document's selection stays as it is.
        ForEachNode(tree->GetTreeData(), [&](qenTreeItem* item) {
            auto* node = dynamic_cast<qenDETreeItem*>(item);
            if (!node || std::find(selected.begin(), selected.end(), item->GetData()) == selected.end())
                return;
            // With the callback in place, marking the node could run DEFeatTree_OnNodeSelected,
            // which replaces the document's selection and handles messages in the middle of this
            // walk.
            const qenDETreeItem::SelectCallback callback = node->onSelect;
            node->onSelect = nullptr;
            node->SetSelected(1);
            node->onSelect = callback;
        });
        page->SetDirty(false);
        page->CountRebuild();
        tree->Repaint(true);
        tree->UpdateScrollBars(true);
        break;
    }
    case 1: DEFeatTree_UpdateAllMarks(); break;
    case 2:
        // The table records the current nodes only: none is left.
        tree->Clear();
        // TreeExpanded is not touched in this mode. A later full rebuild finds no nodes to read it
        // from, so the entities keep the values they had.
        gTableCount = 0;
        break;
    default: break;
    }
}
