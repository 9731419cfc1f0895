// The Layer Manager page: its controls, the rebuild of its rows from the layer tree (keeping the
// selected and first visible rows and each row's expanded state on the layer items), its
// listing settings and the new layer, new sub-layer and delete buttons.
#include "dialogs/explorer/layer_manager_page.h"

#include <string>
#include <vector>

#include "base/istring.h"
#include "dialogs/explorer/design_explorer.h"
#include "dialogs/explorer/layer_row_commands.h"
#include "dialogs/explorer/layer_rows.h"
#include "document/doc_change.h"
#include "document/document.h"
#include "document/layer_class.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "toolkit/button_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tree_control.h"

namespace {

qenDELayerMgrCtlPgC* gLayerPage = nullptr;
// Button bits of a mouse event's state word.
constexpr uint32_t kLeftButton = 1, kRightButton = 2;

std::string Text(uint32_t id) {
    if (!gIString)
        return std::string();
    const char* s = gIString->GetString(id);
    std::string out = s ? s : "";
    gIString->ReleaseString(id);
    return out;
}

struct ButtonPlace {
    int16_t leftFromRight, rightFromRight;
};
constexpr ButtonPlace kDeletePlace{22, 0}, kSubPlace{55, 33}, kNewPlace{83, 61};

Rect16 ButtonRect(const Rect16& page, ButtonPlace place) {
    return Rect16{static_cast<int16_t>(page.right - place.leftFromRight), static_cast<int16_t>(page.bottom - 22),
                  static_cast<int16_t>(page.right - place.rightFromRight), page.bottom};
}

}  // namespace

qenDELayerMgrCtlPgC::qenDELayerMgrCtlPgC(qenDialog* dialog, const Rect16& rect, int32_t flags)
    : qenDesignExplCtlPg(dialog, kDELayerManagerPage, "", flags) {
    SetTitle(Text(3216).c_str());
    if (!gLayerPage)
        gLayerPage = this;
    Layout(rect);
}

qenDELayerMgrCtlPgC::~qenDELayerMgrCtlPgC() {
    if (gLayerPage == this)
        gLayerPage = nullptr;
}

qenDELayerMgrCtlPgC* DELayerMgr_Page() { return gLayerPage; }

void DELayerMgr_SetRowStyles(qenTreeItem* row, uint16_t layer) {
    LayerClass* layers = DocLayers();
    if (!row || !layers)
        return;
    row->RemoveFlags(0xFFFFFFFFu);
    const bool ownPen = DELayerRow_HasOwnPen(layer);
    if (layers->GetCurrentLayer() == layer) {
        row->AddFlags(kTreeFlagWideMark | kTreeFlagBold | kTreeFlagExplicit);
        if (ownPen)
            row->AddFlags(kTreeFlagItalic);
    } else if (ownPen) {
        row->AddFlags(kTreeFlagWideMark | kTreeFlagItalic);
    }
}

int32_t DELayerMgr_RowAfterDelete(const qenTreeItem* row) {
    if (!row)
        return -1;
    if (qenTreeItem* next = row->GetNextSibling())
        return next->GetData();
    if (qenTreeItem* prev = row->GetPrevSibling())
        return prev->GetData();
    if (qenTreeItem* parent = row->GetParentItem())
        return parent->GetData();
    return -1;
}

DELayerMgr_RebuildHold::DELayerMgr_RebuildHold() : page_(gLayerPage) {
    if (page_)
        page_->HoldRebuilds(1);
}
DELayerMgr_RebuildHold::~DELayerMgr_RebuildHold() {
    if (page_ && page_ == gLayerPage)
        page_->HoldRebuilds(0);
}
void DELayerMgr_ForgetPage() { gLayerPage = nullptr; }

qenBitmapBtnControl* qenDELayerMgrCtlPgC::Button(int32_t id) const {
    return id == kNewLayerId ? newLayer_ : id == kNewSubLayerId ? newSubLayer_ : id == kDeleteId ? delete_ : nullptr;
}

void qenDELayerMgrCtlPgC::Layout(const Rect16& rect) {
    Rect16 treeRect = rect;
    treeRect.bottom = static_cast<int16_t>(rect.bottom - kButtonStrip);
    if (tree_) {
        tree_->SetRect(treeRect, 1, 0);
        newLayer_->SetRect(ButtonRect(rect, kNewPlace), 1, 0);
        newSubLayer_->SetRect(ButtonRect(rect, kSubPlace), 1, 0);
        delete_->SetRect(ButtonRect(rect, kDeletePlace), 1, 0);
        return;
    }
    qenDialog* dialog = GetDialog();
    if (!dialog)
        return;
    tree_ = new qenTreeControl(dialog, kTreeId, 0x10000000u, treeRect, 0, 0);
    dialog->AddControl(tree_);
    AddControl(tree_, 1);
    tree_->SetFlags(kTreeFlagWideMark);
    tree_->SetLeadingWidth(44);
    tree_->SetTrailingWidth(84);
    struct {
        qenBitmapBtnControl** button;
        int32_t id, bitmap;
        uint32_t tip;
        ButtonPlace place;
    } const buttons[] = {{&newLayer_, kNewLayerId, 3071, 3184, kNewPlace},
                         {&newSubLayer_, kNewSubLayerId, 3070, 3185, kSubPlace},
                         {&delete_, kDeleteId, 3072, 3186, kDeletePlace}};
    for (const auto& b : buttons) {
        *b.button = new qenBitmapBtnControl(dialog, b.id, b.bitmap, 0, ButtonRect(rect, b.place));
        dialog->AddControl(*b.button);
        AddControl(*b.button, 1);
        (*b.button)->SetToolTip(Text(b.tip).c_str(), 0);
    }
}

void qenDELayerMgrCtlPgC::Activate(int16_t show, int16_t focus) {
    qenCtlPage::Activate(show, focus);
    if (show)
        RebuildTree(0);
}

int16_t qenDELayerMgrCtlPgC::Load() {
    const int16_t result = qenCtlPage::Load();
    if (Shown() && pending_ > 0)
        RebuildTree(0);
    return result;
}

uint32_t qenDELayerMgrCtlPgC::SetKindMask(uint32_t mask, int16_t rebuild) {
    const uint32_t previous = kindMask_;
    kindMask_ = mask;
    if (rebuild)
        RebuildTree(previous != mask ? 1 : 0);
    return previous;
}

void qenDELayerMgrCtlPgC::SaveExpanded() {
    LayerClass* layers = DocLayers();
    if (!layers || !tree_)
        return;
    // Every row, those inside collapsed rows too, writes its expanded state onto its layer.
    std::vector<qenTreeItem*> stack;
    const auto push = [&stack](const qenTree* tree) {
        for (int32_t i = 0; tree && i < tree->GetCount(); ++i)
            if (auto* row = static_cast<qenTreeItem*>(tree->GetItem(i)))
                stack.push_back(row);
    };
    push(tree_->GetTreeData());
    while (!stack.empty()) {
        qenTreeItem* row = stack.back();
        stack.pop_back();
        const uint16_t layer = static_cast<uint16_t>(row->GetData());
        if (layers->FindItem(layer))
            layers->SetItemFlag(layer, row->IsExpanded() ? 1 : 0, kLayerRowExpandedMark);
        push(row->GetChildTree());
    }
}

void qenDELayerMgrCtlPgC::AddChildRows(qenDELayerTreeItem* row, uint16_t layer) {
    LayerClass* layers = DocLayers();
    for (uint16_t sub = layers->GetFirstLayer(kindMask_, 0, layer); sub != LAYER_NONE;
         sub = layers->GetNextLayer(sub, kindMask_, 0, layer)) {
        auto* child = static_cast<qenDELayerTreeItem*>(row->AddChild(new qenDELayerTreeItem(sub), 1));
        if (!child)
            continue;
        DELayerMgr_SetRowStyles(child, sub);
        AddChildRows(child, sub);
    }
    if (row->CountChildren() > 0 && layers->TestItemFlag(layer, kLayerRowExpandedMark))
        row->SetExpanded(1, 0, nullptr);
}

void qenDELayerMgrCtlPgC::RebuildTree(int16_t force) {
    if (!tree_)
        return;
    LayerClass* layers = DocLayers();
    if (!layers) {
        tree_->Clear();
        return;
    }
    if (held_ > 0 || DesignExplorer_Command(-3, 0) != 1 || (!Shown() && !force)) {
        ++pending_;
        return;
    }
    qenTreeItem* selected = tree_->GetSelectedItem();
    qenTreeItem* top = tree_->GetTopItem(false);
    int32_t selectedLayer = selected ? selected->GetData() : -1;
    const int32_t topLayer = top ? top->GetData() : -1;
    const uint16_t first = layers->GetFirstLayer(kindMask_, 0, rootLayer_);
    SaveExpanded();
    tree_->Clear();
    for (uint16_t layer = first; layer != LAYER_NONE; layer = layers->GetNextLayer(layer, kindMask_, 0, rootLayer_)) {
        auto* row = static_cast<qenDELayerTreeItem*>(tree_->AddItem(new qenDELayerTreeItem(layer), 1));
        if (!row)
            continue;
        DELayerMgr_SetRowStyles(row, layer);
        AddChildRows(row, layer);
    }
    if (selectedLayer < 0 || !tree_->FindByData(selectedLayer))
        selectedLayer = first == LAYER_NONE ? -1 : first;
    if (selectedLayer >= 0)
        tree_->SelectByData(selectedLayer);
    if (topLayer < 0 || !tree_->ScrollToTopByData(topLayer))
        if (selectedLayer >= 0)
            tree_->ScrollToTopByData(selectedLayer);
    DELayerMgr_UpdateDeleteButton(tree_->GetSelectedItem());
    tree_->UpdateScrollBars(true);
    tree_->Repaint(true);
    pending_ = 0;
    ++rebuilds_;
}

void qenDELayerMgrCtlPgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kTreeId) {
        if (event->group == kEvGroupBasic && event->reason == kEvMouseBtn &&
            (event->state & (kLeftButton | kRightButton)))
            event->handled = 1;
        else if (event->reason == kEvTreeSelChange)
            if (auto* change = dynamic_cast<qenEventTreeSelChange*>(event))
                DELayerMgr_UpdateDeleteButton(change->item);
        return;
    }
    if (event->reason != kEvPushed || !tree_)
        return;
    if (id == kNewLayerId || id == kNewSubLayerId) {
        auto* parent = id == kNewSubLayerId ? dynamic_cast<qenDELayerTreeItem*>(tree_->GetSelectedItem()) : nullptr;
        if (DELayerMgr_NewLayer(tree_, rootLayer_, parent, 1, nullptr)) {
            tree_->UpdateScrollBars(true);
            tree_->Repaint(true);
        }
        event->handled = 1;
    } else if (id == kDeleteId) {
        qenTreeItem* row = tree_->GetSelectedItem();
        LayerClass* layers = DocLayers();
        if (row && layers && layers->FindItem(static_cast<uint16_t>(row->GetData()))) {
            const uint16_t layer = static_cast<uint16_t>(row->GetData());
            if (!DELayerMgr_CanDelete(layer)) {
                Win_Beep();
            } else {
                const int32_t after = DELayerMgr_RowAfterDelete(row);
                if (qenDialog* dialog = GetDialog())
                    dialog->Disable();
                const bool removed = layers->RemoveLayer(layer, 1, 1);
                if (qenDialog* dialog = GetDialog())
                    dialog->Enable(1);
                if (removed) {
                    RebuildTree(1);
                    if (after > 0)
                        tree_->SelectByData(after);
                    if (gAppContext && gAppContext->activeWindow >= 0)
                        SelectDrawWindow(gAppContext->activeWindow, 0);
                }
            }
        }
        event->handled = 1;
    }
}

bool DELayerMgr_CanDelete(uint16_t layer) {
    LayerClass* layers = DocLayers();
    if (!layers || layer == 0 || !layers->FindItem(layer))
        return false;
    return !layers->HoldsCurrentLayer(layer) && !layers->IsLocked(layer) &&
           !layers->IsSameOrAncestor(layer, layers->GetDimLayerId());
}

void DELayerMgr_UpdateDeleteButton(qenTreeItem* item) {
    if (!gLayerPage || !gLayerPage->Button(qenDELayerMgrCtlPgC::kDeleteId))
        return;
    gLayerPage->Button(qenDELayerMgrCtlPgC::kDeleteId)
        ->Enable(item && DELayerMgr_CanDelete(static_cast<uint16_t>(item->GetData())) ? 1 : 0);
}

bool DELayerMgr_NewLayer(qenTreeControl* tree, uint16_t parentLayer, qenDELayerTreeItem* parentRow,
                         int16_t expandParent, uint16_t* outLayer) {
    LayerClass* layers = DocLayers();
    if (!tree || !layers)
        return false;
    const uint16_t parent = parentRow ? parentRow->Layer() : parentLayer;
    if (parent != 0 && !layers->FindItem(parent))
        return false;
    const uint32_t kind = parent == 0 ? LAYER_KIND_DRAWING : layers->GetItemKind(parent);
    const int32_t made = layers->AddItem(kind, nullptr, parent, 1, false, nullptr, 0);
    if (made < 0 || made == LAYER_NONE)
        return false;
    const uint16_t layer = static_cast<uint16_t>(made);
    if (outLayer)
        *outLayer = layer;
    qenTreeItem* row = parentRow ? parentRow->AddChild(new qenDELayerTreeItem(layer), 1)
                                 : tree->AddItem(new qenDELayerTreeItem(layer), 1);
    if (!row) {
        layers->RemoveLayer(layer, 0, 1);
        return false;
    }
    if (parentRow && expandParent)
        parentRow->SetExpanded(1, 0, nullptr);
    if (!parentRow)
        tree->SelectByData(layer);
    return true;
}

void DELayerMgr_Rebuild(int16_t force) {
    if (!gLayerPage || !gAppContext || gAppContext->activeWindow < 0)
        return;
    gLayerPage->RebuildTree(force);
    SelectDrawWindow(gAppContext->activeWindow, 0);
}

uint32_t DELayerMgr_SetKindMask(uint32_t mask, int16_t rebuild) {
    return gLayerPage ? gLayerPage->SetKindMask(mask, rebuild) : 0;
}

uint32_t DELayerMgr_GetKindMask() { return gLayerPage ? gLayerPage->GetKindMask() : 0; }
